#include "candidates/trees.h"

#include <algorithm>

#include "candidates/compare.h"
#include "candidates/criteria.h"
#include "candidates/slot_tree.h"
#include "candidates/storage.h"

namespace zo {
namespace {

uint32_t slotOf(const LUMAWSelLstInfo& list, const LUMAWPrivWordInfo& record) {
  return static_cast<uint32_t>(&record - list.pRecords);
}

int _LUMAWSelLstDedupCompare(const Spelling& a, const Spelling& b) {
  if (const int order = higherFirst(a.hash, b.hash)) return order;
  if (const int order = higherFirst(a.word.size(), b.word.size())) return order;
  if (const int order = a.word.compare(b.word)) return order;
  return trueFirst(a.substituted, b.substituted);
}

auto bySpelling(const LUMAWSelLstInfo& list, const Spelling& key) {
  return [&list, key](uint32_t slot) { return _LUMAWSelLstDedupCompare(key, spellingOf(list.pRecords[slot])); };
}

// Of two equal words the one in the lower slot is the worse.
int _LUMAWSelLstRankCompare(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b) {
  const LUMAWPrivWordInfo* records = activeList(shared).pRecords;
  const int order = _LUMAWSelLstCompareWords(shared, records[a], records[b], CompareUse::Storing);
  return order != 0 ? order : higherFirst(a, b);
}

}  // namespace

void _LUMAWSelLstTreesAdd(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record) {
  _LUMAWSelLstTreesReinsert(shared, record, Trees::Both);
}

void _LUMAWSelLstTreesRemove(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record, Trees trees) {
  LUMAWSelLstInfo& list = activeList(shared);
  if (trees == Trees::Both) _LUMAWSelLstTreeDelete(list.sDedupTree, slotOf(list, record));
  _LUMAWSelLstTreeDelete(list.sRankTree, slotOf(list, record));
  if (list.pEvictCand == &record) list.pEvictCand = nullptr;
}

void _LUMAWSelLstTreesReinsert(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record, Trees trees) {
  LUMAWSelLstInfo& list = activeList(shared);
  const uint32_t slot = slotOf(list, record);
  if (trees == Trees::Both) _LUMAWSelLstTreeInsert(list.sDedupTree, slot, bySpelling(list, spellingOf(record)));
  _LUMAWSelLstTreeInsert(list.sRankTree, slot,
                         [&](uint32_t other) { return _LUMAWSelLstRankCompare(shared, slot, other); });
}

void setPriorityClass(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& record, LUMAWWordPriorityClass priorityClass) {
  _LUMAWSelLstTreesRemove(shared, record, Trees::RankOnly);
  record.bPriorityClass = priorityClass;
  _LUMAWSelLstTreesReinsert(shared, record, Trees::RankOnly);
}

LUMAWPrivWordInfo* _LUMAWSelLstTreeFind(LUMAWSharedInfo& shared, const Spelling& key) {
  LUMAWSelLstInfo& list = activeList(shared);
  const TreeLink node = findInTree(list.sDedupTree, bySpelling(list, key)).found;
  return node == kNoNode ? nullptr : &list.pRecords[slotOfNode(node)];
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
  std::reverse(list.pdwOrder, end);
}

}  // namespace zo
