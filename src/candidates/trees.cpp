/*
 * Keeps the active list's two indexes in step with its records; both hold slot numbers, which are
 * turned back into records through the list's array. A lookup goes through the hash index and then
 * compares the full spelling, while ranking, searching for the worst entry and building the
 * display order go through the rank tree, which runs from worst to best. A change to a ranked
 * field has to go in the order remove, change, reinsert, because the tree places a record by the
 * values it has at insertion.
 */
#include "candidates/trees.h"

#include <algorithm>

#include "candidates/compare.h"
#include "candidates/criteria.h"
#include "candidates/slot_tree.h"
#include "candidates/spelling_index.h"
#include "candidates/storage.h"

namespace zo {
namespace {

// The slot is the record's offset in the list's array, so a copy of a record, even an equal one,
// has no usable slot.
uint32_t slotOf(const LUMAWSelLstInfo& list, const LUMAWPrivWordInfo& record) {
  return static_cast<uint32_t>(&record - list.pRecords);
}

bool _LUMAWSelLstDedupCompare(const Spelling& a, const Spelling& b) {
  return a.hash == b.hash && a.word == b.word && a.substituted == b.substituted;
}

// Of two equal words the one in the lower slot is the worse.
int _LUMAWSelLstRankCompare(const CompareSetting& setting, const LUMAWPrivWordInfo* records, uint32_t a, uint32_t b) {
  const int order = compareWords(setting, records[a], records[b]);
  return order != 0 ? order : higherFirst(a, b);
}

}  // namespace

void _LUMAWSelLstTreesAdd(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record) {
  _LUMAWSelLstTreesReinsert(shared, record, Trees::Both);
}

void _LUMAWSelLstTreesRemove(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record, Trees trees) {
  LUMAWSelLstInfo& list = activeList(shared);
  if (trees == Trees::Both) removeFromIndex(list.sDedupIndex, slotOf(list, record));
  _LUMAWSelLstTreeDelete(list.sRankTree, slotOf(list, record));
  // The remembered pointer is dropped because this record's rank is about to change or end;
  // reinserting does not set it again.
  if (list.pEvictCand == &record) list.pEvictCand = nullptr;
}

void _LUMAWSelLstTreesReinsert(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record, Trees trees) {
  LUMAWSelLstInfo& list = activeList(shared);
  const uint32_t slot = slotOf(list, record);
  if (trees == Trees::Both) addToIndex(list.sDedupIndex, slot, record.dwWordHash);
  const CompareSetting setting = compareSettingFor(shared, CompareUse::Storing);
  _LUMAWSelLstTreeInsert(list.sRankTree, slot,
                         [&](uint32_t other) { return _LUMAWSelLstRankCompare(setting, list.pRecords, slot, other); });
}

void setPriorityClass(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& record, LUMAWWordPriorityClass priorityClass) {
  // The index can stay as it is even when the class becomes or stops being the substituted one: it
  // is keyed by the word's hash, and a lookup reads the class from the record itself.
  _LUMAWSelLstTreesRemove(shared, record, Trees::RankOnly);
  record.bPriorityClass = priorityClass;
  _LUMAWSelLstTreesReinsert(shared, record, Trees::RankOnly);
}

LUMAWPrivWordInfo* _LUMAWSelLstTreeFind(LUMAWSharedInfo& shared, const Spelling& key) {
  LUMAWSelLstInfo& list = activeList(shared);
  const auto spellsKey = [&](uint32_t slot) { return _LUMAWSelLstDedupCompare(key, spellingOf(list.pRecords[slot])); };
  const std::optional<uint32_t> slot = findInIndex(list.sDedupIndex, key.hash, spellsKey);
  return slot ? &list.pRecords[*slot] : nullptr;
}

LUMAWPrivWordInfo* _LUMAWSelLstTreeFindFirstMatch(LUMAWSharedInfo& shared, bool (*wanted)(const LUMAWPrivWordInfo&)) {
  LUMAWSelLstInfo& list = activeList(shared);
  for (TreeLink node = firstInTree(list.sRankTree); node != kNoNode; node = nextInTree(list.sRankTree, node)) {
    LUMAWPrivWordInfo& record = list.pRecords[slotOfNode(node)];
    if (wanted(record)) return &record;
  }
  return nullptr;
}

void _LUMAWSelLstTreeToIndexArray(LUMAWSharedInfo& shared) {
  LUMAWSelLstInfo& list = activeList(shared);
  uint32_t* end = list.pdwOrder;
  for (TreeLink node = firstInTree(list.sRankTree); node != kNoNode; node = nextInTree(list.sRankTree, node)) {
    *end++ = slotOfNode(node);
  }
  // The walk yields the worst first, so slots met as 4, 1, 7 end up as 7, 1, 4.
  std::reverse(list.pdwOrder, end);
}

}  // namespace zo
