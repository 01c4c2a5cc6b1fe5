// Words rank in groups: ordinary words, fallbacks, special sources, weak fallbacks. The ordinary ones are ordered by a
// chain of criteria that depends on the build mode; the first criterion that tells two words apart decides.
#include "candidates/compare.h"

#include <utility>

#include "candidates/criteria.h"
#include "candidates/storage.h"

namespace zo {
namespace {

using Word = LUMAWPrivWordInfo;

// lead() returns these in place of a source and the smaller value wins, so the typed entry at 1
// goes ahead of the best exact word at 2.
constexpr uint8_t kLeadTyped = 1;
constexpr uint8_t kLeadBestExact = 2;

// The order of declaration is the ranking: result() compares the values with lowerFirst, so moving
// an enumerator reorders the whole list.
enum class Group : uint8_t { Ordinary, Fallback, Special, WeakFallback };

// Not every source from LUMAW_SOURCE_FALLBACK up is a fallback: one that is neither weak, special
// nor exactly that source goes back to Ordinary. The weak test precedes the special one, so a word
// that passes both lands in the last group.
Group groupOf(const Word& word) {
  if (word.source() < LUMAW_SOURCE_FALLBACK) return Group::Ordinary;
  if (isWeakFallback(word)) return Group::WeakFallback;
  if (isSpecialSource(word.bWordSource)) return Group::Special;
  return word.bWordSource == LUMAW_SOURCE_FALLBACK ? Group::Fallback : Group::Ordinary;
}

// The source, with the two flagged entries in front of all others.
uint8_t lead(const Word& word) {
  // A word that is both typed and best exact counts as typed, since that test comes first.
  return word.isTypedEntry() ? kLeadTyped : word.isBestExact() ? kLeadBestExact : word.bWordSource;
}

// A learned word that counts as a correction ranks behind the database's words, not before them.
uint8_t demotedSource(const Word& word) {
  const bool demoted = word.hasCorrectionMark() && baseSource(word.bWordSource) == LUMAW_SOURCE_DLM;
  return demoted ? uint8_t{LUMAW_SOURCE_SCANNED_UNCHOSEN} : word.source();
}

// Where scores decide, the learned model and the database compete as equals.
uint8_t learnedAsDatabase(uint8_t source) { return source == LUMAW_SOURCE_DLM ? uint8_t{LUMAW_SOURCE_LDB} : source; }

// LUMAW_SOURCE_DIGIT stays out even where it counts as primary, so byScore() puts its words behind
// those that compete, whatever their scores.
bool competesByScore(uint8_t source) { return isPrimarySource(source) && source != LUMAW_SOURCE_DIGIT; }

// A frequent word is forgiven one inexact key if it has no errors but swapped letters.
int forgivenInexactCount(const Word& word) {
  // With 1 inexact key, 1 edit and 1 transposition the count becomes 0; with 2 edits and 1
  // transposition it stays 1. A word without edits passes the last test too, as 0 equals 0.
  const bool forgiven = word.bExactLength && word.bForgiveTransposition && word.bInexactCount == 1 &&
                        word.bEditCount == word.bTransposeCount;
  return forgiven ? 0 : word.bInexactCount;
}

// The completion wins by a primary source where the exact word has none, or by cost, with each
// letter still to come counted like an edit. With no edits and 2 letters to come it beats an exact
// word with 3 edits (2 < 3), but not one with 2.
bool completionBeatsExact(const Word& completion, const Word& exact) {
  return (isPrimarySource(demotedSource(completion)) && !isPrimarySource(demotedSource(exact))) ||
         completion.bEditCount + completion.wCompletionLen < exact.bEditCount;
}

// A single comparison reads the shared state only as far as its criteria need it.
class LiveSetting {
 public:
  // Keeps a reference and looks up each answer when asked, so it follows changes in the shared
  // state and must not outlive it.
  LiveSetting(const LUMAWSharedInfo& shared, CompareUse use) : shared_(shared), use_(use) {}

  CompareUse use() const { return use_; }
  bool lastKeyNonLetter() const { return shared_.list.bLastKeyNonLetter != 0; }
  bool onlyNonLetterKey() const {
    const LUMWordSymbInfo& input = *shared_.pWordSymbInfo;
    return input.bSymbCount == 1 && input.sPositions[0].eSymbType == SymbType::NonLetterKey;
  }
  bool predicting() const { return shared_.pWordSymbInfo->bSymbCount == 0; }
  uint8_t otherLangSlot() const { return shared_.list.bOtherLangSlot; }
  BuildMode mode() const { return activeList(shared_).dwBuildMode; }
  BuildMode baseMode() const { return activeList(shared_).dwBuildModeBase; }

 private:
  const LUMAWSharedInfo& shared_;
  CompareUse use_;
};

// The same questions, answered from what a sort or an insertion read once, for a use known when compiling.
template <CompareUse kUse>
class HeldSetting {
 public:
  // The use comes from kUse and not from the setting's own field, so the branches on use() can be
  // settled when compiling.
  explicit HeldSetting(const CompareSetting& setting) : held_(setting) {}

  static constexpr CompareUse use() { return kUse; }
  bool lastKeyNonLetter() const { return held_.lastKeyNonLetter; }
  bool onlyNonLetterKey() const { return held_.onlyNonLetterKey; }
  bool predicting() const { return held_.predicting; }
  uint8_t otherLangSlot() const { return held_.otherLangSlot; }
  BuildMode mode() const { return held_.mode; }
  BuildMode baseMode() const { return held_.baseMode; }

 private:
  CompareSetting held_;
};

// Compares two words through result(). Each chain returns at its first nonzero criterion, so the
// order of the lines is the ranking itself and swapping two of them changes the list. LiveSetting
// and HeldSetting offer the same calls, which lets one set of rules serve both.
template <typename Setting>
class Comparison {
 public:
  Comparison(const Setting& setting, const Word& first, const Word& second) : setting_(setting), a(first), b(second) {}

  int result() const {
    // This runs before the groups are compared, so after a non-letter key it can put a word of a
    // later group ahead of an ordinary one.
    if (const int order = byNonLetterKey()) return order;
    const Group group = groupOf(a);
    if (const int order = lowerFirst(group, groupOf(b))) return order;
    // Both words are in the same group from here on, so the group of `a` stands for both.
    switch (group) {
      case Group::Ordinary: return amongOrdinary();
      case Group::Special: return amongSpecial();
      default: return amongFallbacks();
    }
  }

 private:
  int byNonLetterKey() const {
    if (setting_.lastKeyNonLetter()) {
      if (const int order = trueLast(a.bSecondaryAltCount != 0, b.bSecondaryAltCount != 0)) return order;
    }
    if (!setting_.onlyNonLetterKey()) return 0;
    const int order = trueFirst(isTermPunctSource(a.bWordSource), isTermPunctSource(b.bWordSource));
    // A positive order means `a` has the punctuation source, so the expression picks the losing
    // word. If the loser is the typed entry, the preference is dropped and the groups decide.
    return (order > 0 ? b : a).isTypedEntry() ? 0 : order;
  }

  // Serves both fallback groups. No word id is compared, so two different words can tie at 0.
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

  // Nearly every comparison ends here; inlined, a sort or an insertion keeps the comparison in registers.
  [[gnu::always_inline]] int amongOrdinary() const {
    // Without input the build mode plays no part, since this test comes before the switch.
    if (setting_.predicting()) return amongPredictions();
    switch (setting_.mode()) {
      case BuildMode::BySource: return bySource();
      case BuildMode::ByExactness: return byExactness();
      case BuildMode::ByScore: return byScore();
      case BuildMode::Endings: return amongEndings();
      // Any other mode makes two ordinary words tie; a sort by index then falls back on their
      // slots.
      default: return 0;
    }
  }

  int amongPredictions() const {
    // Comes before lead(), so a word with a context order passes even the typed entry.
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
    // Two words that both compete skip the sources and go straight to the scores. If only one
    // competes it wins; if neither does, the lower source wins and scores matter only within the
    // same source.
    if (!competesByScore(a.source()) || !competesByScore(b.source())) {
      if (const int order = trueFirst(competesByScore(a.source()), competesByScore(b.source()))) return order;
      if (const int order = lowerFirst(a.source(), b.source())) return order;
    }
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    if (const int order = lowerFirst(a.fKeyDistanceSum, b.fKeyDistanceSum)) return order;
    // Only storing looks at the exact rank in this mode; the other uses go on to the
    // probabilities.
    if (setting_.use() == CompareUse::Storing && a.bExactRank != b.bExactRank)
      return higherFirst(a.bExactRank, b.bExactRank);
    if (const int order = byProbability()) return order;
    if (const int order = trueFirst(a.bExactLength, b.bExactLength)) return order;
    if (const int order = lowerFirst(a.dwWordId, b.dwWordId)) return order;
    // Competing words skipped the source comparison above, so two with the same id can still
    // differ here.
    return lowerFirst(a.source(), b.source());
  }

  int bySource() const {
    if (const int order = byLead()) return order;
    // Empty words go behind all but the typed and best exact entries, before their length or
    // source is looked at.
    if (const int order = trueLast(a.wWordLen == 0, b.wWordLen == 0)) return order;
    if (const int order = byLength()) return order;
    if (const int order = byLanguage()) return order;
    if (const int order = bySourceAndEdits()) return order;
    // An order check passes over the exact rank and lets score, probability and word id decide.
    if (setting_.use() != CompareUse::OrderCheck && a.bExactRank != b.bExactRank)
      return higherFirst(a.bExactRank, b.bExactRank);
    return byScoreAndFrequency();
  }

  int bySourceAndEdits() const {
    if (setting_.baseMode() == BuildMode::ByScore) {
      // With a score-based base mode only the source counts, and edits are left to the later
      // criteria. Demotion has to be applied first: a demoted learned word no longer has the
      // learned source, so it is not raised to the database's level.
      return lowerFirst(learnedAsDatabase(demotedSource(a)), learnedAsDatabase(demotedSource(b)));
    }
    if (const int order = lowerFirst(demotedSource(a), demotedSource(b))) return order;
    if (const int order = byRankFirst()) return order;
    if (const int order = lowerFirst(a.bEditCount, b.bEditCount)) return order;
    // The edit counts are equal here. With 1 edit each, 1 inexact key beats 3; with no edits the
    // inexact keys are not compared.
    return a.bEditCount != 0 ? lowerFirst(a.bInexactCount, b.bInexactCount) : 0;
  }

  int byExactness() const {
    if (const int order = byLead()) return order;
    if (const int order = trueLast(a.wWordLen == 0, b.wWordLen == 0)) return order;
    // Uses the forgiven count before the length, so a word with one forgiven key ties with a
    // faultless one here and can still beat a completion by its exact length.
    if (const int order = lowerFirst(forgivenInexactCount(a), forgivenInexactCount(b))) return order;
    if (const int order = byLength()) return order;
    // The raw count now separates what forgiveness made equal: at the same length, 0 inexact keys
    // beat 1 forgiven key.
    if (const int order = lowerFirst(a.bInexactCount, b.bInexactCount)) return order;
    if (const int order = byLanguage()) return order;
    if (const int order = lowerFirst(demotedSource(a), demotedSource(b))) return order;
    if (const int order = byRankFirst()) return order;
    // Swapped letters are not held against a word: 3 edits with 2 transpositions count as 1 and
    // beat 2 edits with none.
    if (const int order = lowerFirst(a.bEditCount - a.bTransposeCount, b.bEditCount - b.bTransposeCount)) return order;
    return byScoreAndFrequency();
  }

  // The typed and best exact entries get no preference here, as byLead() is not called.
  int amongEndings() const {
    if (const int order = lowerFirst(a.iErrorPoints, b.iErrorPoints)) return order;
    if (const int order = higherFirst(a.bTypedKeyCount, b.bTypedKeyCount)) return order;
    if (const int order = higherFirst(a.fRankScore, b.fRankScore)) return order;
    return lowerFirst(a.dwWordId, b.dwWordId);
  }

  // Only the two flagged entries are told apart. All other sources tie, so each mode can weigh
  // them in its own way.
  int byLead() const {
    if (const int order = trueFirst(lead(a) == kLeadTyped, lead(b) == kLeadTyped)) return order;
    return trueFirst(lead(a) == kLeadBestExact, lead(b) == kLeadBestExact);
  }

  int byLanguage() const {
    // Language does not count while storing, so the stored order can differ from the final sort,
    // which puts words of the other-language slot last.
    if (setting_.use() == CompareUse::Storing) return 0;
    return trueLast(a.bLanguage == setting_.otherLangSlot(), b.bLanguage == setting_.otherLangSlot());
  }

  // An order check keeps a word with its closing punctuation in front of any completion.
  int byTermPunct() const {
    if (setting_.use() != CompareUse::OrderCheck) return 0;
    if (isTermPunctSource(a.bWordSource) && !b.bExactLength) return 1;
    return isTermPunctSource(b.bWordSource) && !a.bExactLength ? -1 : 0;
  }

  // Words of exact length come first, though an order check lets a good completion pass a poor one of them.
  int byLength() const {
    // Has to come before the length, or a completion could overturn the preference for closing
    // punctuation.
    if (const int order = byTermPunct()) return order;
    const int order = trueFirst(a.bExactLength, b.bExactLength);
    if (order == 0 || setting_.use() != CompareUse::OrderCheck) return order;
    // A nonzero order means that exactly one word has exact length, and its sign tells which one
    // to pass as the completion.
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

  // The setting is copied, so a temporary may be passed in; the words are references and must
  // outlive the comparison.
  const Setting setting_;
  const Word& a;
  const Word& b;
};

// Not std::sort: the comparison is not transitive in every case, which that would not survive.
// `compare(a, b)` takes two slots.
template <typename Compare>
void quickSort(uint32_t* order, int32_t first, int32_t last, const Compare& compare) {
  if (last <= first) return;
  const int32_t middle = (first + last) / 2;
  // The pivot's slot is copied, so swaps in `order` cannot change what the others are compared
  // with.
  const uint32_t pivot = order[middle];

  // The pivot stays where it is until the rest is partitioned.
  int32_t low = first;
  int32_t high = last;
  // Both scans test their bounds before each comparison, so even contradictory answers cannot lead
  // them out of the range. Both step over the middle, which keeps the pivot out of the swaps.
  while (low <= high) {
    while (low <= high && (low == middle || compare(order[low], pivot) > 0)) ++low;
    while (low <= high && (high == middle || compare(order[high], pivot) < 0)) --high;
    if (low <= high) std::swap(order[low++], order[high--]);
  }
  // The pivot moves to the border between the halves if it lies inside one of them. With ranks 2 3
  // 1 4 5 and pivot 1, low stays at 0 and high drops to -1; the swap gives 1 3 2 4 5 and only
  // positions 1 to 4 are left to sort.
  if (low < middle) {
    std::swap(order[low++], order[middle]);
  } else if (high > middle) {
    std::swap(order[high--], order[middle]);
  }
  quickSort(order, first, high, compare);
  quickSort(order, low, last, compare);
}

template <CompareUse kUse>
int compareHeld(const CompareSetting& setting, const Word& a, const Word& b) {
  return Comparison{HeldSetting<kUse>{setting}, a, b}.result();
}

// Two different slots never tie: when the words are equal, slot 3 goes before slot 7.
int compareByIndex(const CompareSetting& setting, const Word* records, uint32_t a, uint32_t b) {
  const int order = compareHeld<CompareUse::FinalSort>(setting, records[a], records[b]);
  return order != 0 ? order : lowerFirst(a, b);
}

}  // namespace

// Reads through LiveSetting, so held and live comparisons start from the same answers. The result
// is a snapshot: after a change of input, active list or build mode it has to be made anew.
// pWordSymbInfo must be set, as it is read at once.
CompareSetting compareSettingFor(const LUMAWSharedInfo& shared, CompareUse use) {
  const LiveSetting live{shared, use};
  return {
      .use = use,
      .lastKeyNonLetter = live.lastKeyNonLetter(),
      .onlyNonLetterKey = live.onlyNonLetterKey(),
      .predicting = live.predicting(),
      .otherLangSlot = live.otherLangSlot(),
      .mode = live.mode(),
      .baseMode = live.baseMode(),
  };
}

int compareWords(const CompareSetting& setting, const Word& a, const Word& b) {
  // Turns the use known at run time into a template argument; whatever is not listed is treated as
  // storing.
  switch (setting.use) {
    case CompareUse::OrderCheck: return compareHeld<CompareUse::OrderCheck>(setting, a, b);
    case CompareUse::FinalSort: return compareHeld<CompareUse::FinalSort>(setting, a, b);
    default: return compareHeld<CompareUse::Storing>(setting, a, b);
  }
}

// Reads the setting anew on each call; for many comparisons in a row, hold one setting and call
// compareWords.
int compareForStoring(const LUMAWSharedInfo& shared, const Word& a, const Word& b) {
  return compareHeld<CompareUse::Storing>(compareSettingFor(shared, CompareUse::Storing), a, b);
}

int _LUMAWSelLstCompareWords(const LUMAWSharedInfo& shared, const Word& a, const Word& b, CompareUse use) {
  return Comparison{LiveSetting{shared, use}, a, b}.result();
}

// `a` and `b` are slots in the record array, not display positions. The rules have to stay the
// same as in compareByIndex, or the two sorts would give different lists.
int _LUMAWSelLstCompareByIndex(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b) {
  const Word* records = activeList(shared).pRecords;
  const int order = _LUMAWSelLstCompareWords(shared, records[a], records[b], CompareUse::FinalSort);
  return order != 0 ? order : lowerFirst(a, b);
}

// Only the slot numbers in pdwOrder move; the records stay where they are.
void _LUMAWSelLstQuickSort(LUMAWSharedInfo& shared, int32_t first, int32_t last, SlotCompare compare) {
  quickSort(activeList(shared).pdwOrder, first, last, [&](uint32_t a, uint32_t b) { return compare(shared, a, b); });
}

// The setting is read once before the first comparison, so nothing it holds may change until the
// sort is done.
void sortByRank(LUMAWSharedInfo& shared, int32_t first, int32_t last) {
  const LUMAWSelLstInfo& list = activeList(shared);
  const CompareSetting setting = compareSettingFor(shared, CompareUse::FinalSort);
  quickSort(list.pdwOrder, first, last,
            [&](uint32_t a, uint32_t b) { return compareByIndex(setting, list.pRecords, a, b); });
}

}  // namespace zo
