#include "candidates/merge.h"

#include <algorithm>

#include "base/symbols.h"
#include "candidates/compare.h"
#include "candidates/criteria.h"
#include "candidates/list_word.h"
#include "candidates/scoring.h"
#include "candidates/storage.h"
#include "candidates/trees.h"
#include "language/punctuation.h"

namespace zo {
namespace {

using Word = LUMAWPrivWordInfo;

// The user's stores add this to a probability to lift their words above the database's.
constexpr float kUserWordBoost = 1073741824.0f;
constexpr size_t kMinDigitsOnKey = 2;

// A word of the user dictionary that the user never confirmed counts only once the database knows it too.
void setProbabilityAside(const LUMAWSharedInfo& shared, Word& word) {
  word.fMergeWordProb = word.fWordProb;
  word.fWordProb = 1.0f;
  if (shared.list.bCtxPredictionAvailable) return;
  if (word.fMergeWordProb > kUserWordBoost) word.fMergeWordProb -= kUserWordBoost;
  word.fWordProb = word.fMergeWordProb;
}

// May demote the word as well.
LUMAWWordPriorityClass classify(const LUMAWSharedInfo& shared, Word& word) {
  switch (baseSource(word.bWordSource)) {
    case LUMAW_SOURCE_FIRST_SEARCH:
    case LUMAW_SOURCE_DLM:
    case LUMAW_SOURCE_CDB:
    case LUMAW_SOURCE_MDB:
    case LUMAW_SOURCE_LDB:
    case LUMAW_SOURCE_GDB: return LUMAW_CLASS_DICTIONARY;
    case LUMAW_SOURCE_RUDB:
      if (word.bIsUserWord) return LUMAW_CLASS_DICTIONARY;
      setProbabilityAside(shared, word);
      return LUMAW_CLASS_WEAK;
    case LUMAW_SOURCE_ASDB:
    case LUMAW_SOURCE_LDB_AS:
      if (shared.pWordSymbInfo->bSymbCount != 0 && (word.wCompletionLen != 0 || word.bHasSpellEdits)) {
        word.bWordSource = LUMAW_SOURCE_FALLBACK;
        return LUMAW_CLASS_FALLBACK;
      }
      return word.wSubstitutionLen != 0 ? LUMAW_CLASS_SHORTCUT : LUMAW_CLASS_DICTIONARY;
    case LUMAW_SOURCE_FALLBACK: return fallbackClass(shared);
    default: return LUMAW_CLASS_ORDINARY;
  }
}

bool isLearned(const Word& word) { return baseSource(word.bWordSource) == LUMAW_SOURCE_DLM; }
bool isUsersOwn(const Word& word) { return isLearned(word) || baseSource(word.bWordSource) == LUMAW_SOURCE_RUDB; }
bool isPrimary(const Word& word) { return isPrimarySource(word.bWordSource); }
bool isSet(uint8_t languageSlot) { return languageSlot != 0 && languageSlot != kSlotUnset; }

void copyErrors(Word& to, const Word& from) {
  to.errors() = from.errors();
  to.bHasSpellEdits = from.bHasSpellEdits;
  to.bIsSpellCorrection = from.bIsSpellCorrection;
}

void copyKeyScores(Word& to, const Word& from) {
  to.fKeyMatchScore = from.fKeyMatchScore;
  to.fRawKeyMatchScore = from.fRawKeyMatchScore;
  to.fKeyDistanceSum = from.fKeyDistanceSum;
}

// Whether the input starts with a tap that leaves a choice among digits, and among nothing else.
bool startsWithChoiceOfDigits(const LUMWordSymbInfo& input) {
  if (input.bSymbCount == 0 || input.sPositions[0].isTraced()) return false;
  const auto allDigits = [](SymbView forms) { return std::all_of(forms.begin(), forms.end(), _LUM_IsDigitSymb); };
  size_t digits = 0;
  for (const LUMSymbAlternative& alternative : input.sPositions[0].alternatives()) {
    if (alternative.bOtherKind) break;
    if (!allDigits(alternative.lower()) || !allDigits(alternative.upper())) return false;
    digits += alternative.bSymbCount;
  }
  return digits >= kMinDigitsOnKey;
}

// Merges a newcomer into the listed entry. Each stage sees the entry as the stages before it have left it.
class Merge {
 public:
  Merge(LUMAWEngineInfo& engine, Word& entry, Word& newcomer)
      : engine_(engine),
        shared_(*engine.pShared),
        entry_(entry),
        newcomer_(newcomer),
        formerContextOrder_(entry.bContextOrder),
        formerLanguageSlot_(entry.bSearchLanguage) {}

  void run() {
    levelErrors();
    newcomerIsBetter_ = _LUMAWSelLstCompareWords(shared_, newcomer_, entry_, CompareUse::Storing) > 0;
    keepBestMatchScores();
    mergeWordId();
    mergeLanguage();
    if (entry_.isTypedEntry()) {
      vouchForTypedEntry();
    } else if (newcomerIsBetter_) {
      takeMatch();
    }
    mergeDropMark(&Word::bInexactDrop);
    mergeDropMark(&Word::bInexactDrop2);
    mergeSource();
    keepBestRanks();
    mergeCorrectionMarks();
    mergeSubstitution();
    mergeProbability();
  }

 private:
  // The newcomer is not compared by errors that the entry shows the word to be free of.
  void levelErrors() {
    if (!newcomer_.bExactLength) newcomer_.bInexactCount = entry_.bInexactCount;
    if (newcomer_.bHasSpellEdits && !entry_.bHasSpellEdits) copyErrors(newcomer_, entry_);
    if (entry_.isTypedEntry()) newcomer_.bWordSource |= kTypedEntryFlag;
  }

  void keepBestMatchScores() {
    entry_.fKeyMatchScore = std::max(entry_.fKeyMatchScore, newcomer_.fKeyMatchScore);
    entry_.fRawKeyMatchScore = std::max(entry_.fRawKeyMatchScore, newcomer_.fRawKeyMatchScore);
    entry_.iErrorPoints = std::min(entry_.iErrorPoints, newcomer_.iErrorPoints);
    entry_.fKeyDistanceSum = std::min(entry_.fKeyDistanceSum, newcomer_.fKeyDistanceSum);
  }

  // Positive when the newcomer has the better claim to say what the word is.
  int newcomerStanding() const {
    if (const int order = higherFirst(newcomer_.bPriorityClass, entry_.bPriorityClass)) return order;
    if (const int order = trueFirst(newcomer_.bExactLength, entry_.bExactLength)) return order;
    if (const int order = lowerFirst(newcomer_.bSearchPass, entry_.bSearchPass)) return order;
    return trueFirst(isPrimary(newcomer_), isPrimary(entry_));
  }

  void adoptWordId(uint8_t languageSlot) {
    entry_.bSearchLanguage = languageSlot;
    entry_.dwWordId = newcomer_.dwWordId;
    entry_.fEntryWordProb = newcomer_.fEntryWordProb;
    entry_.wPrefixLen = newcomer_.wPrefixLen;
  }

  void mergeWordId() {
    const int exactness = trueFirst(newcomer_.bExactLength, entry_.bExactLength);
    if (exactness < 0) return;
    const bool outranks = exactness > 0 ? newcomer_.bPriorityClass != LUMAW_CLASS_ORDINARY : newcomerStanding() > 0;
    if (outranks || (entry_.dwWordId == 0 && newcomer_.dwWordId != 0)) {
      adoptWordId(newcomer_.bSearchLanguage);
    } else if ((entry_.dwWordId == 0 || newcomer_.dwWordId != 0) && shared_.languages.hasSecondary() &&
               entry_.bSearchLanguage != newcomer_.bSearchLanguage) {
      mergeAcrossLanguages();
    }
  }

  // A word of both languages keeps the id that it has in the language in use.
  void mergeAcrossLanguages() {
    if (entry_.bSearchLanguage == 0) {
      adoptWordId(newcomer_.bSearchLanguage);
    } else if (entry_.bSearchLanguage != kSlotBoth) {
      entry_.bSearchLanguage = kSlotBoth;
      if (shared_.languages.dwActiveLdbNum == searchLanguageOf(shared_, newcomer_)) adoptWordId(kSlotBoth);
    }
  }

  void mergeLanguage() {
    const int standing = newcomerStanding();
    if (standing > 0 || (standing == 0 && !isSet(entry_.bLanguage))) {
      entry_.bLanguage = newcomer_.bLanguage;
    } else if (standing == 0 && isSet(newcomer_.bLanguage) && newcomer_.bLanguage != entry_.bLanguage) {
      entry_.bLanguage = kSlotBoth;
    }
  }

  // The entry takes the newcomer's errors, and the shorter of the two completions.
  void takeMatch() {
    if (entry_.bExactLength) {
      newcomer_.bExactLength = 1;
      newcomer_.wCompletionLen = 0;
    }
    copyErrors(entry_, newcomer_);
    entry_.bExactLength = newcomer_.bExactLength;
    entry_.wCompletionLen = std::min(entry_.wCompletionLen, newcomer_.wCompletionLen);
    tookOver_ = true;
  }

  // The typed text has no source until a search shows it to be a word.
  void vouchForTypedEntry() {
    const uint8_t source = newcomer_.source();
    if (!newcomer_.bExactLength) return;
    const bool loneDigit = newcomer_.wWordLen == 1 && _LUM_IsDigitSymb(newcomer_.awWord[0]);
    if (loneDigit && source != LUMAW_SOURCE_LOCKED_WORD && !startsWithChoiceOfDigits(engine_.wordSymb())) return;

    if (isPrimary(newcomer_) && source != LUMAW_SOURCE_DIGIT) activeList(shared_).dwListFlags |= kListTypedWordKnown;
    if (isExcludedSource(source) || (isTermPunctSource(source) && !endsWithFirstTermPunct())) return;
    if (entry_.source() != LUMAW_SOURCE_NONE && !newcomerIsBetter_) return;
    if (source != LUMAW_SOURCE_LDB || entry_.source() != LUMAW_SOURCE_DLM) {
      entry_.bWordSource = source | kTypedEntryFlag;
    }
    tookOver_ = true;
  }

  bool endsWithFirstTermPunct() const {
    return newcomer_.word().ends_with(_LUMAWGetLangTermPunct(engine_, shared_.languages.dwCurrentLdbNum, 0));
  }

  // Only the user's own stores have a say in the marks of the user's own word, and a trusted one of theirs clears them.
  void mergeDropMark(bool Word::*mark) {
    if (isUsersOwn(entry_) == isUsersOwn(newcomer_)) {
      entry_.*mark = entry_.*mark || newcomer_.*mark;
    } else if (isUsersOwn(newcomer_) && (newcomer_.*mark || !newcomer_.hasCorrectionMark())) {
      entry_.*mark = newcomer_.*mark;
    }
  }

  void mergeSource() {
    if (entry_.bWordSource == LUMAW_SOURCE_FALLBACK && newcomer_.bWordSource != LUMAW_SOURCE_FALLBACK) {
      entry_.wPrefixLen = newcomer_.wPrefixLen;
    }
    if (entry_.isTypedEntry() || (engine_.wordSymb().bSymbCount == 0 && !newcomerIsBetter_)) return;

    const uint8_t listed = entry_.source();
    const uint8_t offered = newcomer_.source();
    const bool listedIsBetter = listed != LUMAW_SOURCE_FALLBACK && listed != LUMAW_SOURCE_NONE && listed < offered &&
                                !(isTermPunctSource(offered) && newcomer_.wWordLen == 1);
    const uint8_t source = offered == LUMAW_SOURCE_FALLBACK || listedIsBetter ? listed : offered;
    const int flags = std::max(entry_.bWordSource & ~kSourceMask, newcomer_.bWordSource & ~kSourceMask);
    entry_.bWordSource = static_cast<uint8_t>(source | flags);
  }

  void keepBestRanks() {
    entry_.bPriorityClass = std::max(entry_.bPriorityClass, newcomer_.bPriorityClass);
    entry_.bContextOrder = std::max(entry_.bContextOrder, newcomer_.bContextOrder);
    entry_.bRankFirst = std::max(entry_.bRankFirst, newcomer_.bRankFirst);
    entry_.bExactRank = std::max(entry_.bExactRank, newcomer_.bExactRank);
    if (newcomer_.bIsUserWord) entry_.bIsUserWord = true;
    if (newcomer_.bForgiveTransposition) entry_.bForgiveTransposition = true;
  }

  void mergeCorrectionMarks() {
    if (newcomerStanding() < 0) return;
    if (!newcomer_.bCorrectionMark) entry_.bCorrectionMark = false;
    if (!newcomer_.bCorrectionMark2) entry_.bCorrectionMark2 = false;
    if (!newcomer_.bCorrectionMark3 || entry_.isTypedEntry()) entry_.bCorrectionMark3 = newcomer_.bCorrectionMark3;
  }

  void mergeSubstitution() {
    if (newcomer_.wSubstitutionLen != 0) entry_.setSubstitution(newcomer_.substitution());
    if (!isPrimary(entry_)) entry_.wSubstitutionLen = 0;
  }

  void mergeProbability() {
    if (isLearned(entry_) || isLearned(newcomer_)) {
      if (isLearned(newcomer_) && (!isLearned(entry_) || newcomerIsLikelier())) entry_.fWordProb = newcomer_.fWordProb;
      if (tookOver_ && entry_.fKeyMatchScore != newcomer_.fKeyMatchScore) copyKeyScores(entry_, newcomer_);
      entry_.fRankScore = rankScore(shared_, entry_);
    } else if (tookOver_) {
      copyKeyScores(entry_, newcomer_);
      entry_.fRankScore = newcomer_.fRankScore;
      entry_.fWordProb = newcomer_.fWordProb;
      entry_.fMergeWordProb = newcomer_.fMergeWordProb;
    } else if (confirmsUserWord()) {
      entry_.fWordProb = newcomer_.fWordProb + entry_.fMergeWordProb;
      entry_.fRankScore = rankScore(shared_, entry_);
    }
  }

  bool newcomerIsLikelier() const {
    if (newcomer_.bContextOrder != formerContextOrder_) return newcomer_.bContextOrder > formerContextOrder_;
    return newcomer_.fWordProb > entry_.fWordProb;
  }

  // Whether the probability that was set aside for the entry counts now.
  bool confirmsUserWord() const {
    return !shared_.list.bCtxPredictionAvailable && _LUMAWSelLstModeIs3Or4(shared_) &&
           formerLanguageSlot_ == newcomer_.bSearchLanguage && baseSource(entry_.bWordSource) == LUMAW_SOURCE_RUDB &&
           !entry_.bIsUserWord && (newcomer_.source() == LUMAW_SOURCE_LDB || isPrimary(newcomer_) == isPrimary(entry_));
  }

  LUMAWEngineInfo& engine_;
  LUMAWSharedInfo& shared_;
  Word& entry_;
  Word& newcomer_;
  const uint8_t formerContextOrder_;
  const uint8_t formerLanguageSlot_;
  bool newcomerIsBetter_ = false;
  bool tookOver_ = false;  // the entry now stands for the newcomer's match
};

}  // namespace

bool _LUMAWSelLstMergeDuplicate(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word) {
  LUMAWSharedInfo& shared = *engine.pShared;
  word.bLanguage = word.bSearchLanguage;
  word.bPriorityClass = classify(shared, word);
  Word* entry = _LUMAWSelLstTreeFind(shared, spellingOf(word));
  if (entry == nullptr) return false;

  _LUMAWSelLstTreesRemove(shared, *entry, Trees::RankOnly);
  Merge{engine, *entry, word}.run();
  _LUMAWSelLstTreesReinsert(shared, *entry, Trees::RankOnly);
  return true;
}

}  // namespace zo
