// A word is first fitted to the current search (its length, source, prefix and case) and then placed: merged into an
// equal entry, appended, or put in place of the worst. A completion also leaves a stem, the part that was typed.
#include "candidates/store_word.h"

#include <optional>

#include "base/hash.h"
#include "base/symbols.h"
#include "candidates/compare.h"
#include "candidates/list_word.h"
#include "candidates/merge.h"
#include "candidates/storage.h"
#include "candidates/trees.h"
#include "language/symbol_rules.h"
#include "language/traits.h"

namespace zo {
namespace {

using Word = LUMAWPrivWordInfo;

constexpr float kStemKeyScore = 1e-10f;
constexpr uint32_t kCommonestWordId = 100;  // a one-letter word this common may stand for any key that has its letter
constexpr uint8_t kSourceAboveAll = 1;

bool _LUMAWSelLstIsNotSpecialSource(const Word& word) { return !isSpecialSource(word.bWordSource); }
bool _LUMAWSelLstHasCompletion(const Word& word) { return word.wCompletionLen != 0; }
bool _LUMAWSelLstAnyEntry(const Word&) { return true; }

bool isAsPressed(const LUMSymbInfo& position, LUMSYMB symb) {
  return symb == position.firstLower() || symb == position.firstUpper();
}

// What a completion's stem is made from, noted before the prefix adds its own errors.
struct StemDraft {
  size_t length;
  ErrorCounts errors;
};

class Store {
 public:
  Store(LUMAWEngineInfo& engine, uint32_t pass)
      : engine_(engine),
        shared_(*engine.pShared),
        input_(engine.wordSymb()),
        list_(activeList(shared_)),
        prefixLength_(list_.sPrefixWord.wWordLen),
        pass_(pass) {}

  LUMStatus storeWord(Word& word) {
    if (const std::optional<LUMStatus> refusal = admit(word, shared_.list.wMaxCandLength)) return *refusal;
    demoteShortWord(word);
    const StemDraft stem{word.wWordLen + prefixLength_ - word.wCompletionLen, word.errors()};

    word.bWordSource = sourceInPass(word.bWordSource, pass_);
    word.wPrefixLen = 0;
    if (prefixLength_ != 0 && !word.bNoPrefix && !_LUMAWSelLstPrependPrefix(word, list_.sPrefixWord, prefixLength_)) {
      return LUMSTATUS_ERROR;
    }
    word.bIsSpellCorrection = word.bEditCount != 0;
    recaseCompletion(word);
    if (isRefusedByHost(word)) return LUMSTATUS_ERROR;
    word.dwWordHash = _LUM_HashSymbs(word.word());

    if (word.wCompletionLen != 0 && wantsStem(word, stem)) offerStem(word, stem);
    if (word.substitution() == word.word()) return LUMSTATUS_NONE;
    if (_LUMAWSelLstMergeDuplicate(engine_, word)) return LUMSTATUS_WORD_FOUND;
    return place(word);
  }

 private:
  // What words and stems both go through. Gives the result of the store if it ends here.
  std::optional<LUMStatus> admit(Word& word, size_t longest) {
    ListState& build = shared_.list;
    if (build.bSpellMode3Completion && (word.bEditCount != 0 || word.bFreeLetterCount > 1)) return LUMSTATUS_NONE;
    expandSubstitution(word);
    if (word.bEditCount != 0 || word.bFreeLetterCount != 0) build.bCorrectionsInWord = 1;
    ++list_.iAddCount;
    if (word.source() == LUMAW_SOURCE_LDB) list_.bHasUserWord = true;
    word.bHasSpellEdits = word.bEditCount != 0;
    word.bSearchPass = static_cast<uint8_t>(pass_);

    if (prefixLength_ >= kMaxWordLength) return LUMSTATUS_ERROR;
    if (!fitLength(word, longest) || !demoteCutWord(word)) return LUMSTATUS_NONE;
    return std::nullopt;
  }

  // A shortcut is listed as what it stands for, but only when it was typed in full and without errors.
  void expandSubstitution(Word& word) const {
    if (word.wSubstitutionLen == 0 || !shared_.settings.bExpandAutoSubstitutions) return;
    if (input_.bSymbCount == 0 || (word.wCompletionLen == 0 && word.bEditCount == 0)) {
      word.setWord(word.substitution());
      word.wCompletionLen = 0;
      // A free letter keeps the longer text from being cut to a stem.
      if (word.wWordLen > shared_.list.wMaxCandLength && !word.bHasSpellEdits && word.bFreeLetterCount == 0) {
        word.bFreeLetterCount = 1;
      }
    }
    word.wSubstitutionLen = 0;
  }

  // False when the word is too long to follow the prefix, or too short to cover the locked keys.
  bool fitLength(Word& word, size_t longest) const {
    if (word.wWordLen + prefixLength_ > kMaxWordLength) {
      if (word.bHasSpellEdits) return false;
      word.bExactLength = 0;
    }
    if (word.wWordLen > longest && word.bEditCount == 0 && word.bFreeLetterCount == 0) {
      word.wWordLen = static_cast<uint16_t>(longest);
      word.wCompletionLen = 0;
    }
    return word.wWordLen + prefixLength_ >= shared_.list.wLockedLength;
  }

  // Without stems, the start of a longer word is only a fallback, and false when that word was doubtful itself.
  bool demoteCutWord(Word& word) const {
    if (word.bExactLength || word.wCompletionLen != 0) return true;
    word.wSubstitutionLen = 0;
    if (shared_.list.bAllowStems) return true;
    word.bWordSource = LUMAW_SOURCE_FALLBACK;
    return !word.bInexactDrop && !word.bInexactDrop2 && !word.hasCorrectionMark();
  }

  // Almost any one or two letters are a word, so a rare one must not push aside the keys as they were pressed.
  void demoteShortWord(Word& word) const {
    if (word.wWordLen > 2 || word.wWordLen != input_.bSymbCount || !word.bExactLength) return;
    if (word.bShortWordExempt || word.wGdbCode != 0 || !_LUMAWWordLangIsNot17(engine_, &word)) return;
    if (word.bWordSource != word.source() || word.bWordSource == kSourceAboveAll) return;
    if (isStrayLetter(word) || isStrayPair(word)) word.bWordSource = LUMAW_SOURCE_SHORT_WORD;
  }

  bool isStrayLetter(const Word& word) const {
    const LUMSymbInfo& position = input_.sPositions[0];
    return word.wWordLen == 1 && shared_.list.bInputAmbiguous && position.eSymbType != SymbType::NonLetterKey &&
           (word.dwWordId == 0 || word.dwWordId > kCommonestWordId) && !isAsPressed(position, word.awWord[0]);
  }

  bool isStrayPair(const Word& word) const {
    return word.wWordLen == 2 && !word.bForgiveTransposition && _LUMAWSelLstModeIs3Or4(shared_) &&
           !(isAsPressed(input_.sPositions[0], word.awWord[0]) && isAsPressed(input_.sPositions[1], word.awWord[1]));
  }

  // Letters that have no key take their case from the shift state.
  void recaseCompletion(Word& word) const {
    size_t capitals = 0;
    if (input_.eLastShiftState == ShiftState::CapsLock) capitals = word.wCompletionLen;
    if (input_.eLastShiftState == ShiftState::Shift && word.wCompletionLen == word.wWordLen) capitals = 1;
    if (capitals == 0 || word.wCompletionLen == 0 || word.wCompletionLen > word.wWordLen) return;
    if (!_LUMAWWordLangIsNot17_18(engine_, &word)) return;
    for (LUMSYMB& symb : word.wordSymbs().last(word.wCompletionLen).first(capitals)) {
      symb = _LUM_SymToUpper(symb, searchLanguageOf(shared_, word));
    }
  }

  // Converts the word's symbols. The host cannot refuse what the user typed.
  bool isRefusedByHost(Word& word) const {
    if (engine_.pfConvertSymb == nullptr) return false;
    const LUMStatus status = _LUMAWConvertWordSymbs(engine_, word);
    return (status == LUMSTATUS_SYMB_REFUSED || status == LUMSTATUS_ERROR) && !word.isTypedEntry();
  }

  bool isFull() const { return list_.dwCount >= list_.dwCapacity; }

  // Without stems, or from inexact keys, the typed part is only a fallback.
  bool isFallbackStem(const StemDraft& draft) const {
    return !shared_.list.bAllowStems || draft.errors.bInexactCount != 0;
  }

  // Few completions leave a stem, so this is asked before the call that makes one.
  bool wantsStem(const Word& word, const StemDraft& draft) const {
    if ((list_.bHasUserWord && !shared_.list.bAllowStems) || (isFallbackStem(draft) && isFull())) return false;
    return draft.length != 0 && draft.length <= word.wWordLen;
  }

  void offerStem(const Word& word, const StemDraft& draft) {
    const bool allowed = shared_.list.bAllowStems;
    const bool fallback = isFallbackStem(draft);
    const SymbView text = word.word().substr(0, draft.length);
    const Spelling key{_LUM_HashSymbs(text), text, false};
    if (Word* listed = _LUMAWSelLstTreeFind(shared_, key)) {
      if (allowed && listed->bPriorityClass < LUMAW_CLASS_FALLBACK) {
        setPriorityClass(shared_, *listed, LUMAW_CLASS_FALLBACK);
      }
      return;
    }

    Word stem = word;
    static_cast<LUMAWWordInfo&>(stem) = freshCandidate(text);
    stem.errors() = draft.errors;
    stem.dwWordHash = key.hash;
    stem.bExactLength = 0;
    stem.bIsSpellCorrection = stem.bEditCount != 0;
    stem.bWordSource = fallback ? LUMAW_SOURCE_FALLBACK : LUMAW_SOURCE_STEM;
    stem.bPriorityClass = fallback ? fallbackClass(shared_) : LUMAW_CLASS_ORDINARY;
    stem.fKeyMatchScore = kStemKeyScore;
    stem.wPrefixLen = 0;
    if (!admit(stem, kMaxWordLength)) place(stem);
  }

  // These words may add to an equal entry, but make none of their own.
  bool servesOnlyToMerge(const Word& word) const {
    if (word.bInexactDrop2) return true;
    if (word.wCompletionLen != 0 && word.wCompletionLen < word.wWordLen &&
        word.bSearchLanguage == shared_.list.bOtherLangSlot) {
      return true;
    }
    if (word.bEditCount == 0 || word.wWordLen == 0 || input_.bSymbCount == 0) return false;
    const SymbType lastKey = input_.positions().back().eSymbType;
    return (lastKey == SymbType::NonLetterKey || lastKey == SymbType::Punctuation) &&
           _LUM_IsPunctSymb(word.word().back());
  }

  LUMStatus place(const Word& word) {
    if (servesOnlyToMerge(word)) {
      --list_.iAddCount;
      return LUMSTATUS_NONE;
    }
    if (word.wCompletionLen != 0 && word.bEditCount != 0) shared_.list.bCorrectedCompletionStored = 1;
    if (isFull()) return replaceWorst(word);
    Word& entry = list_.pRecords[growList(list_)];
    entry = word;
    _LUMAWSelLstTreesAdd(shared_, entry);
    return LUMSTATUS_NONE;
  }

  LUMStatus replaceWorst(const Word& word) {
    Word*& worst = list_.pEvictCand;
    if (worst == nullptr) worst = _LUMAWSelLstTreeFindFirstMatch(shared_, _LUMAWSelLstIsNotSpecialSource);
    if (worst == nullptr) worst = _LUMAWSelLstTreeFindFirstMatch(shared_, _LUMAWSelLstAnyEntry);
    if (worst == nullptr) return LUMSTATUS_ERROR;

    Word* victim = victimFor(word, *worst);
    if (victim == nullptr) return LUMSTATUS_NONE;
    worst = nullptr;
    _LUMAWSelLstTreesRemove(shared_, *victim, Trees::Both);
    *victim = word;
    _LUMAWSelLstTreesReinsert(shared_, *victim, Trees::Both);
    return LUMSTATUS_NONE;
  }

  // Special sources rank last and yet must be listed; a stem only at the cost of a completion.
  Word* victimFor(const Word& word, Word& worst) const {
    if (isSpecialSource(word.bWordSource) && !isSpecialSource(worst.bWordSource)) {
      if (word.bWordSource != LUMAW_SOURCE_STEM) return &worst;
      return _LUMAWSelLstTreeFindFirstMatch(shared_, _LUMAWSelLstHasCompletion);
    }
    return compareForStoring(shared_, worst, word) > 0 ? nullptr : &worst;
  }

  LUMAWEngineInfo& engine_;
  LUMAWSharedInfo& shared_;
  const LUMWordSymbInfo& input_;
  LUMAWSelLstInfo& list_;
  const size_t prefixLength_;
  const uint32_t pass_;
};

}  // namespace

LUMStatus _LUMAWSelLstStoreWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, uint32_t pass) {
  return Store{engine, pass}.storeWord(word);
}

}  // namespace zo
