// Words rank in groups: ordinary words, fallbacks, special sources, weak fallbacks. The ordinary ones are ordered by a
// chain of criteria that depends on the build mode; the first criterion that tells two words apart decides.
#include "candidates/compare.h"

#include <utility>

#include "candidates/criteria.h"
#include "candidates/storage.h"

namespace zo {
namespace {

using Word = LUMAWPrivWordInfo;

constexpr uint8_t kLeadTyped = 1;
constexpr uint8_t kLeadBestExact = 2;

enum class Group : uint8_t { Ordinary, Fallback, Special, WeakFallback };

Group groupOf(const Word& word) {
  if (word.source() < LUMAW_SOURCE_FALLBACK) return Group::Ordinary;
  if (isWeakFallback(word)) return Group::WeakFallback;
  if (isSpecialSource(word.bWordSource)) return Group::Special;
  return word.bWordSource == LUMAW_SOURCE_FALLBACK ? Group::Fallback : Group::Ordinary;
}

// The source, with the two flagged entries in front of all others.
uint8_t lead(const Word& word) {
  return word.isTypedEntry() ? kLeadTyped : word.isBestExact() ? kLeadBestExact : word.bWordSource;
}

// A learned word that counts as a correction ranks behind the database's words, not before them.
uint8_t demotedSource(const Word& word) {
  const bool demoted = word.hasCorrectionMark() && baseSource(word.bWordSource) == LUMAW_SOURCE_DLM;
  return demoted ? uint8_t{LUMAW_SOURCE_SCANNED_UNCHOSEN} : word.source();
}

// Where scores decide, the learned model and the database compete as equals.
uint8_t learnedAsDatabase(uint8_t source) { return source == LUMAW_SOURCE_DLM ? uint8_t{LUMAW_SOURCE_LDB} : source; }

bool competesByScore(uint8_t source) { return isPrimarySource(source) && source != LUMAW_SOURCE_DIGIT; }

// A frequent word is forgiven one inexact key if it has no errors but swapped letters.
int forgivenInexactCount(const Word& word) {
  const bool forgiven = word.bExactLength && word.bForgiveTransposition && word.bInexactCount == 1 &&
                        word.bEditCount == word.bTransposeCount;
  return forgiven ? 0 : word.bInexactCount;
}

bool completionBeatsExact(const Word& completion, const Word& exact) {
  return (isPrimarySource(demotedSource(completion)) && !isPrimarySource(demotedSource(exact))) ||
         completion.bEditCount + completion.wCompletionLen < exact.bEditCount;
}

class Comparison {
 public:
  Comparison(const LUMAWSharedInfo& shared, const Word& first, const Word& second, CompareUse use)
      : shared_(shared), a(first), b(second), use_(use) {}

  int result() const {
    if (const int order = byNonLetterKey()) return order;
    const Group group = groupOf(a);
    if (const int order = lowerFirst(group, groupOf(b))) return order;
    switch (group) {
      case Group::Ordinary: return amongOrdinary();
      case Group::Special: return amongSpecial();
      default: return amongFallbacks();
    }
  }

 private:
  int byNonLetterKey() const {
    if (shared_.list.bLastKeyNonLetter) {
      if (const int order = trueLast(a.bSecondaryAltCount != 0, b.bSecondaryAltCount != 0)) return order;
    }
    const LUMWordSymbInfo& input = *shared_.pWordSymbInfo;
    if (input.bSymbCount != 1 || input.sPositions[0].eSymbType != SymbType::NonLetterKey) return 0;
    const int order = trueFirst(isTermPunctSource(a.bWordSource), isTermPunctSource(b.bWordSource));
    return (order > 0 ? b : a).isTypedEntry() ? 0 : order;
  }

  int amongFallbacks() const {
    if (const int order = lowerFirst(lead(a), lead(b))) return order;
    if (const int order = higherFirst(a.bPriorityClass, b.bPriorityClass)) return order;
    return higherFirst(a.fRankScore, b.fRankScore);
  }

  int amongSpecial() const {
    if (const int order = lowerFirst(a.bWordSource, b.bWordSource)) return order;
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    return lowerFirst(a.dwWordId, b.dwWordId);
  }

  int amongOrdinary() const {
    if (shared_.pWordSymbInfo->bSymbCount == 0) return amongPredictions();
    switch (activeList(shared_).dwBuildMode) {
      case BuildMode::BySource: return bySource();
      case BuildMode::ByExactness: return byExactness();
      case BuildMode::ByScore: return byScore();
      case BuildMode::Endings: return amongEndings();
      default: return 0;
    }
  }

  int amongPredictions() const {
    if (const int order = trueFirst(a.bContextOrder != 0, b.bContextOrder != 0)) return order;
    if (const int order = lowerFirst(learnedAsDatabase(lead(a)), learnedAsDatabase(lead(b)))) return order;
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    if (const int order = higherFirst(a.fWordProb, b.fWordProb)) return order;
    if (const int order = byRankFirst()) return order;
    if (const int order = higherFirst(a.wWordLen, b.wWordLen)) return order;
    return lowerFirst(a.dwWordId, b.dwWordId);
  }

  int byScore() const {
    if (const int order = byLead()) return order;
    if (const int order = byTermPunct()) return order;
    if (const int order = byLanguage()) return order;
    if (!competesByScore(a.source()) || !competesByScore(b.source())) {
      if (const int order = trueFirst(competesByScore(a.source()), competesByScore(b.source()))) return order;
      if (const int order = lowerFirst(a.source(), b.source())) return order;
    }
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    if (const int order = lowerFirst(a.fKeyDistanceSum, b.fKeyDistanceSum)) return order;
    if (use_ == CompareUse::Storing && a.bExactRank != b.bExactRank) return higherFirst(a.bExactRank, b.bExactRank);
    if (const int order = byProbability()) return order;
    if (const int order = trueFirst(a.bExactLength, b.bExactLength)) return order;
    if (const int order = lowerFirst(a.dwWordId, b.dwWordId)) return order;
    return lowerFirst(a.source(), b.source());
  }

  int bySource() const {
    if (const int order = byLead()) return order;
    if (const int order = trueLast(a.wWordLen == 0, b.wWordLen == 0)) return order;
    if (const int order = byLength()) return order;
    if (const int order = byLanguage()) return order;
    if (const int order = bySourceAndEdits()) return order;
    if (use_ != CompareUse::OrderCheck && a.bExactRank != b.bExactRank) return higherFirst(a.bExactRank, b.bExactRank);
    return byScoreAndFrequency();
  }

  int bySourceAndEdits() const {
    if (activeList(shared_).dwBuildModeBase == BuildMode::ByScore) {
      return lowerFirst(learnedAsDatabase(demotedSource(a)), learnedAsDatabase(demotedSource(b)));
    }
    if (const int order = lowerFirst(demotedSource(a), demotedSource(b))) return order;
    if (const int order = byRankFirst()) return order;
    if (const int order = lowerFirst(a.bEditCount, b.bEditCount)) return order;
    return a.bEditCount != 0 ? lowerFirst(a.bInexactCount, b.bInexactCount) : 0;
  }

  int byExactness() const {
    if (const int order = byLead()) return order;
    if (const int order = trueLast(a.wWordLen == 0, b.wWordLen == 0)) return order;
    if (const int order = lowerFirst(forgivenInexactCount(a), forgivenInexactCount(b))) return order;
    if (const int order = byLength()) return order;
    if (const int order = lowerFirst(a.bInexactCount, b.bInexactCount)) return order;
    if (const int order = byLanguage()) return order;
    if (const int order = lowerFirst(demotedSource(a), demotedSource(b))) return order;
    if (const int order = byRankFirst()) return order;
    if (const int order = lowerFirst(a.bEditCount - a.bTransposeCount, b.bEditCount - b.bTransposeCount)) return order;
    return byScoreAndFrequency();
  }

  int amongEndings() const {
    if (const int order = lowerFirst(a.iErrorPoints, b.iErrorPoints)) return order;
    if (const int order = higherFirst(a.bTypedKeyCount, b.bTypedKeyCount)) return order;
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    return lowerFirst(a.dwWordId, b.dwWordId);
  }

  int byLead() const {
    if (const int order = trueFirst(lead(a) == kLeadTyped, lead(b) == kLeadTyped)) return order;
    return trueFirst(lead(a) == kLeadBestExact, lead(b) == kLeadBestExact);
  }

  int byLanguage() const {
    if (use_ == CompareUse::Storing) return 0;
    return trueLast(a.bLanguage == shared_.list.bOtherLangSlot, b.bLanguage == shared_.list.bOtherLangSlot);
  }

  // An order check keeps a word with its closing punctuation in front of any completion.
  int byTermPunct() const {
    if (use_ != CompareUse::OrderCheck) return 0;
    if (isTermPunctSource(a.bWordSource) && !b.bExactLength) return 1;
    return isTermPunctSource(b.bWordSource) && !a.bExactLength ? -1 : 0;
  }

  // Words of exact length come first, though an order check lets a good completion pass a poor one of them.
  int byLength() const {
    if (const int order = byTermPunct()) return order;
    const int order = trueFirst(a.bExactLength, b.bExactLength);
    if (order == 0 || use_ != CompareUse::OrderCheck) return order;
    const bool overturned = order > 0 ? completionBeatsExact(b, a) : completionBeatsExact(a, b);
    return overturned ? -order : order;
  }

  int byRankFirst() const { return trueFirst(a.bRankFirst != 0, b.bRankFirst != 0); }

  int byProbability() const {
    if (const int order = higherFirst(a.fWordProb, b.fWordProb)) return order;
    return higherFirst(a.wLMCount + a.wLMCount2, b.wLMCount + b.wLMCount2);
  }

  int byScoreAndFrequency() const {
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    if (const int order = byProbability()) return order;
    return lowerFirst(a.dwWordId, b.dwWordId);
  }

  const LUMAWSharedInfo& shared_;
  const Word& a;
  const Word& b;
  CompareUse use_;
};

}  // namespace

int _LUMAWSelLstCompareWords(const LUMAWSharedInfo& shared, const Word& a, const Word& b, CompareUse use) {
  return Comparison{shared, a, b, use}.result();
}

int _LUMAWSelLstCompareByIndex(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b) {
  const Word* records = activeList(shared).pRecords;
  const int order = _LUMAWSelLstCompareWords(shared, records[a], records[b], CompareUse::FinalSort);
  return order != 0 ? order : lowerFirst(a, b);
}

// Not std::sort: the comparison is not transitive in every case, which that would not survive.
void _LUMAWSelLstQuickSort(LUMAWSharedInfo& shared, int32_t first, int32_t last, SlotCompare compare) {
  if (last <= first) return;
  uint32_t* order = activeList(shared).pdwOrder;
  const int32_t middle = (first + last) / 2;
  const uint32_t pivot = order[middle];

  // The pivot stays where it is until the rest is partitioned.
  int32_t low = first;
  int32_t high = last;
  while (low <= high) {
    while (low <= high && (low == middle || compare(shared, order[low], pivot) > 0)) ++low;
    while (low <= high && (high == middle || compare(shared, order[high], pivot) < 0)) --high;
    if (low <= high) std::swap(order[low++], order[high--]);
  }
  if (low < middle) {
    std::swap(order[low++], order[middle]);
  } else if (high > middle) {
    std::swap(order[high--], order[middle]);
  }
  _LUMAWSelLstQuickSort(shared, first, high, compare);
  _LUMAWSelLstQuickSort(shared, low, last, compare);
}

}  // namespace zo
