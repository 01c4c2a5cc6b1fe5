/*
 * Finds, in one pass over the active list, the typed entry and the best other exact spelling, and
 * compares the two on merit. The results are partly returned and partly written into bWordSource,
 * where the later sort can see them.
 */
#include "sellist/build/exact_spelling.h"

#include "base/scoped.h"
#include "candidates/compare.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"

namespace zo {
namespace {

// Compares the typed entry as the word that it is, without the flag that pins it to the front.
bool ranksFirstOnMerit(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& typed, const LUMAWPrivWordInfo& other) {
  if (!isPrimarySource(typed.bWordSource)) return false;
  // The flag is masked in the entry itself for the length of the comparison, which is why `typed`
  // is not const. A tie counts in favour of the typed text.
  const ScopedValue unpinned{typed.bWordSource, static_cast<uint8_t>(typed.bWordSource & ~kTypedEntryFlag)};
  return _LUMAWSelLstCompareWords(shared, typed, other, CompareUse::OrderCheck) >= 0;
}

}  // namespace

ExactSpelling markExactSpelling(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWPrivWordInfo* typed = nullptr;
  LUMAWPrivWordInfo* best = nullptr;
  bool anyInexact = false;
  for (LUMAWPrivWordInfo& word : activeList(shared).records()) {
    if (word.isTypedEntry()) {
      typed = &word;
    } else if (!_LUMAWSelLstIsExactTypedWord(engine, word, /*anyLanguage=*/false)) {
      anyInexact = true;
    } else if (!best || _LUMAWSelLstCompareWords(shared, word, *best, CompareUse::OrderCheck) > 0) {
      best = &word;
    }
  }

  // This comparison comes before the flag is set on `best`, so that it sees the source of `best`
  // without the flag.
  const bool typedRanksFirst = typed && best && ranksFirstOnMerit(shared, *typed, *best);
  if (best && anyInexact) best->bWordSource |= kBestExactFlag;
  return {typed, best, typedRanksFirst};
}

void demoteWeakEntries(LUMAWSelLstInfo& list) {
  for (LUMAWPrivWordInfo& word : list.records()) {
    if (word.bPriorityClass <= LUMAW_CLASS_FALLBACK) word.bWordSource = LUMAW_SOURCE_FALLBACK;
  }
}

}  // namespace zo
