#include "candidates/input_case.h"

#include <algorithm>
#include <span>

#include "base/symbols.h"
#include "candidates/list_word.h"
#include "language/traits.h"

namespace zo {
namespace {

using Keys = std::span<LUMSymbInfo>;

enum class WordCase : uint8_t { AsTyped, Upper, Lower };

bool wasLowered(const LUMSymbInfo& key) { return key.bLowerCased || key.bLoweredByCaseMode; }

// Whether the key's symbol has a case to give, caps lock apart.
bool isCasedKey(const LUMSymbInfo& key) {
  return key.eSymbType != SymbType::Punctuation && key.eSymbType != SymbType::Digit &&
         key.eSymbType != SymbType::NonLetterKey;
}

// Whether recasing would leave the word and the input as they are: no caps lock, no lowering asked of the input, and
// no key locked, or of a letter that was shifted or lowered. Most words meet plain keys, so this spares them the work.
bool leavesCaseAlone(const LUMWordSymbInfo& input, Keys keys) {
  if (input.bLowerCase != 0 || input.eLastShiftState == ShiftState::CapsLock) return false;
  for (const LUMSymbInfo& key : keys) {
    if (key.bLockCovered || (isCasedKey(key) && (key.isShifted() || wasLowered(key)))) return false;
  }
  return true;
}

// The keys up to the last locked one.
size_t lockedCount(Keys keys) {
  size_t count = keys.size();
  while (count > 0 && !keys[count - 1].bLockCovered) --count;
  return count;
}

// Notes whether the word brings capitals of its own, which makes it a less likely reading of unshifted keys.
void markUnshiftedCapitals(LUMAWPrivWordInfo& word, Keys keys, uint32_t locale) {
  word.bUnshiftedCapitals = false;
  word.bUnshiftedInitialCap = false;
  if (keys.size() < 2 || word.wWordLen < 2) return;

  // The word is read up to its first small letter, and as many keys as letters with it.
  size_t capitals = 0;
  bool lowerFound = false;
  size_t read = std::max(keys.size(), size_t{word.wWordLen});
  for (size_t i = 0; i < word.wWordLen; ++i) {
    if (_LUM_SymIsLower(word.awWord[i], locale)) {
      lowerFound = true;
      read = i + 1;
      break;
    }
    if (_LUM_SymIsUpper(word.awWord[i], locale)) ++capitals;
  }
  if (capitals == 0) return;  // neither mark can be set

  bool allShifted = true;
  size_t shifted = 0;
  for (const LUMSymbInfo& key : keys.first(std::min(read, keys.size()))) {
    allShifted = allShifted && key.isShifted();
    if (key.isShifted() && (!key.isTraced() || key.bAnchor != 0)) ++shifted;
  }
  word.bUnshiftedCapitals = capitals > 1 && shifted < capitals && !allShifted;
  word.bUnshiftedInitialCap = capitals == 1 && lowerFound && shifted == 0;
}

// Recases one word. The input remembers which of its letters were lowered, so it changes too.
class Recaser {
 public:
  Recaser(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t start, Keys keys)
      : input_(*shared.pWordSymbInfo),
        word_(word),
        keys_(keys),
        language_(searchLanguageOf(shared, word)),
        capsLock_(input_.eLastShiftState == ShiftState::CapsLock),
        wordCase_(readWordCase(start, shared.list.wLockedLength)) {}

  void recaseTypedPart(size_t skipped) {
    const size_t locked = lockedCount(keys_);
    for (size_t i = 0; i < keys_.size(); ++i) {
      LUMSYMB& symb = word_.awWord[skipped != 0 && i >= skipped ? i + 1 : i];
      if (i < locked) {
        symb = keys_[i].sLockedSymb;
        keys_[i].bLowerCased = false;
      } else if (hasCase(keys_[i])) {
        recaseLetter(symb, keys_[i]);
      }
    }
  }

  void recaseCompletion(size_t first) {
    if (first >= word_.wWordLen) return;
    const bool upper = wordCase_ == WordCase::Upper || capsLock_;
    const WordCase wanted = upper ? WordCase::Upper : input_.bLowerCase != 0 ? WordCase::Lower : WordCase::AsTyped;
    recase(word_.wordSymbs().subspan(first), wanted);
  }

  void recaseSubstitution() {
    const std::span<LUMSYMB> symbs = word_.substitutionSymbs();
    if (symbs.empty() || keys_.empty()) return;
    if (wordCase_ == WordCase::AsTyped && keys_[0].isShifted() && hasCase(keys_[0])) {
      recase(symbs.first(1), WordCase::Upper);
    } else {
      recase(symbs, wordCase_);
    }
  }

 private:
  bool hasCase(const LUMSymbInfo& key) const { return capsLock_ || isCasedKey(key); }

  // Two or more letters, all shifted, ask for capitals throughout; letters that were all lowered ask for none.
  WordCase readWordCase(size_t start, size_t lockedLength) {
    size_t shifted = 0;
    size_t lowered = 0;
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (!hasCase(keys_[i])) continue;
      if (keys_[i].isShifted()) {
        ++shifted;
        if (start + i >= lockedLength) input_.bLowerCase = 0;
      } else if (wasLowered(keys_[i])) {
        ++lowered;
      } else {
        return WordCase::AsTyped;
      }
    }
    if (shifted >= 2 && lowered == 0) return WordCase::Upper;
    return shifted == 0 && lowered != 0 ? WordCase::Lower : WordCase::AsTyped;
  }

  void recaseLetter(LUMSYMB& symb, LUMSymbInfo& key) const {
    if (key.isShifted()) {
      symb = _LUM_SymToUpper(symb, language_);
      key.bLowerCased = false;
      return;
    }
    if (input_.bLowerCase != 0 && !wasLowered(key)) key.bLowerCased = true;
    if (wasLowered(key)) symb = _LUM_SymToLower(symb, language_);
  }

  void recase(std::span<LUMSYMB> symbs, WordCase wanted) const {
    if (wanted == WordCase::Lower) _LUM_SymbsToLower(symbs, language_);
    if (wanted != WordCase::Upper) return;
    for (LUMSYMB& symb : symbs) symb = _LUM_SymToUpper(symb, language_);
  }

  LUMWordSymbInfo& input_;
  LUMAWPrivWordInfo& word_;
  const Keys keys_;
  const LdbNum language_;
  const bool capsLock_;
  const WordCase wordCase_;
};

}  // namespace

void _LUMAWSelLstApplyInputCase(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count,
                                size_t skipped) {
  word.wCompletionLen = lettersBeyondKeys(word, count);
  word.wOrigFirstSymb = word.awWord[0];
  if (start + count > kMaxWordLength) return;

  LUMWordSymbInfo& input = engine.wordSymb();
  const Keys keys = Keys{input.sPositions}.subspan(start, skipped != 0 && count != 0 ? count - 1 : count);
  const bool autoSpace = word.source() == LUMAW_SOURCE_AUTO_SPACE;
  if (autoSpace || !_LUMAWWordLangIsNot17_18(engine, &word)) {
    // Only what is locked changes. An auto-space word has its space where the last key is.
    for (size_t i = 0, locked = lockedCount(keys); i < locked; ++i) {
      if (!autoSpace || i + 1 < keys.size()) word.awWord[i] = keys[i].sLockedSymb;
    }
    return;
  }

  markUnshiftedCapitals(word, keys, input.dwLocale);
  if (leavesCaseAlone(input, keys)) return;
  Recaser recaser{*engine.pShared, word, start, keys};
  recaser.recaseTypedPart(skipped);
  recaser.recaseCompletion(count);
  recaser.recaseSubstitution();
}

}  // namespace zo
