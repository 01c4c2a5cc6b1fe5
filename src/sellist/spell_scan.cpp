// Finding the next misspelt word of a text, by entering each word in turn and judging the list that it gets.
#include <algorithm>

#include "base/scoped.h"
#include "base/symbols.h"
#include "candidates/storage.h"
#include "core/engine_check.h"
#include "core/word_shapes.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/trim_punctuation.h"
#include "sellist/spell_check.h"

namespace zo {
namespace {

constexpr uint8_t kFirstKnownSource = 5;  // an entry with a lower one is just the typed text

bool isSeparator(LUMSYMB symb) { return !_LUM_GetFullSymbolKeyAndClass(symb); }

// A word that some source offers, but that does not vouch for a spelling.
bool isUnreliable(const LUMAWPrivWordInfo& entry) {
  return entry.bCorrectionMark || entry.bInexactDrop2 || isUnconfirmedEntry(entry);
}

bool confirmsSpelling(const LUMAWPrivWordInfo& entry) {
  return entry.bExactLength && !entry.bIsSpellCorrection && !isUnreliable(entry);
}

class SpellScan {
 public:
  SpellScan(LUMAWEngineInfo& engine, SymbView range, uint8_t& listCount)
      : engine_{engine}, next_{range.data()}, end_{range.data() + range.size()}, listCount_{listCount} {}

  // The word is empty when the range holds no misspelt one.
  SymbView findMisspeltWord() {
    while (next_ < end_) {
      const SymbView token = readToken();
      if (!token.empty()) lastToken_ = token;
      if (const SymbView word = judge(token); !word.empty()) return word;
    }
    return {};
  }

  LUMStatus lastCheckStatus() const { return status_; }

  // The last token read, widened to the separators on both sides.
  SymbView lastExtent(const LUMSYMB* textStart) const {
    if (lastToken_.empty()) return {};
    const LUMSYMB* begin = lastToken_.data();
    while (begin > textStart && !isSeparator(begin[-1])) --begin;
    return {begin, std::find_if(lastToken_.data(), end_, isSeparator)};
  }

 private:
  SymbView readToken() {
    if (byParts_) next_ = std::find_if_not(next_, end_, _LUM_IsPunctSymb);
    const auto endsToken = [this](LUMSYMB symb) { return isSeparator(symb) || (byParts_ && _LUM_IsPunctSymb(symb)); };
    const SymbView token{next_, std::find_if(next_, end_, endsToken)};
    next_ += token.size();
    if (next_ < end_) ++next_;
    return token;
  }

  // Returns the word of a token if it is misspelt, leaving it entered.
  SymbView judge(SymbView token) {
    const TokenMix mix = mixOf(token);
    // What follows the first real part of a token is read as a token of its own.
    byParts_ = byParts_ && token.size() <= kMaxWordLength && _LUM_AreAllDigits(token);
    const bool punctuatedWord = mix.punctuation != 0 && mix.mostlyOthers();
    const SymbView word = punctuatedWord ? withoutOuterPunctuation(token) : token;
    if (mix.others == 0 || word.size() > kMaxWordLength) return {};

    if (isUnknown(word)) {
      if (listCount_ < 2 && punctuatedWord && mixOf(word).punctuation != 0) {
        byParts_ = true;  // nothing resembles the whole, so it may be several words, like a web address
        next_ = word.data();
      } else if (!isConfirmedByLaterEntry()) {
        return word;
      }
    }
    LUMClearAllSymbs(&engine_.wordSymb());
    return {};
  }

  // Enters the word and builds its list, whose first entry tells whether a source has just this spelling.
  bool isUnknown(SymbView word) {
    LUMWordSymbInfo& wordSymb = engine_.wordSymb();
    LUMAWSharedInfo& shared = *engine_.pShared;
    for (const LUMSYMB symb : word) {
      const ShiftState shift = _LUM_SymIsUpper(symb, wordSymb.dwLocale) ? ShiftState::Shift : ShiftState::None;
      if (LUMAddExplicitSymb(&wordSymb, symb, 0, shift, kNoListIndex) != LUMSTATUS_NONE) continue;
      wordSymb.positions().back().eInputKind = InputKind::Multitap;  // explicit symbols would not be corrected
      shared.stems.abPrefixStamp[wordSymb.positions().size() - 1] = 0;
    }

    uint8_t defaultIndex = 0;
    status_ = _LUMAWSpellCheckWord(engine_, shared.languages.dwPrimaryLdbNum, listCount_, defaultIndex);
    if (status_ != LUMSTATUS_NONE) return false;
    const LUMAWPrivWordInfo& first = activeList(shared).at(0);
    return first.source() < kFirstKnownSource || isUnreliable(first);
  }

  bool isConfirmedByLaterEntry() const {
    const LUMAWSelLstInfo& list = activeList(*engine_.pShared);
    for (size_t position = 1; position < listCount_; ++position) {
      if (confirmsSpelling(list.at(position))) return true;
    }
    return false;
  }

  LUMAWEngineInfo& engine_;
  const LUMSYMB* next_;
  const LUMSYMB* end_;
  uint8_t& listCount_;
  bool byParts_ = false;  // punctuation separates too
  SymbView lastToken_;
  LUMStatus status_ = LUMSTATUS_NONE;
};

SymbView scanWithFixedSettings(LUMAWSharedInfo& shared, SpellScan& scan) {
  Settings& settings = shared.settings;
  const ScopedValue exactInList{shared.list.bExactInList, 1};
  const ScopedValue exactAsCandidate{shared.list.bExactInListAsCandidate, 0};
  const ScopedValue exactAsDefault{shared.list.bExactInListDefault, 0};
  const ScopedValue autoAppend{shared.list.bAutoAppendInList, 0};
  const ScopedValue completion{settings.bDBCompletion, 0};
  const ScopedValue mode{settings.dwSpellCorrectionMode, SpellCorrectionMode::Exact};
  const ScopedValue filter{settings.dwSpellCorrSearchFilter, kFilterNone};
  const ScopedValue otherLanguage{settings.bSpellCorrectOtherLanguage};
  if (shared.languages.hasSecondary()) settings.bSpellCorrectOtherLanguage = 1;
  return scan.findMisspeltWord();
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWScanBufForNextSpellCorrection(LUMAWEngineInfo* engine, const LUMSYMB* text, const LUMSYMB* position,
                                             uint16_t count, uint8_t* listCount, const LUMSYMB** wordStart,
                                             const LUMSYMB** tokenStart, uint16_t* tokenLength) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!text || !position || count == 0 || !listCount || !wordStart) return LUMSTATUS_BAD_POINTER;
  *listCount = 0;
  LUMClearAllSymbs(&engine->wordSymb());

  SpellScan scan{*engine, {position, count}, *listCount};
  const SymbView word = scanWithFixedSettings(*engine->pShared, scan);
  engine->pShared->changes.bContextChanged = false;  // so that the host may read the list

  const SymbView extent = tokenStart && tokenLength ? scan.lastExtent(text) : SymbView{};
  if (tokenStart) *tokenStart = extent.data();
  if (tokenLength) *tokenLength = static_cast<uint16_t>(extent.size());
  if (word.empty()) return scan.lastCheckStatus() != LUMSTATUS_NONE ? scan.lastCheckStatus() : LUMSTATUS_NO_MATCH;
  *wordStart = word.data();
  return LUMSTATUS_NONE;
}
