#include "candidates/storage.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "base/record.h"
#include "candidates/slot_tree.h"

namespace zo {
namespace {

void assignSlots(CandidateStorage& storage, LUMAWSelLstInfo& list, uint32_t first, uint32_t count) {
  list.dwCapacity = count;
  list.pdwOrder = count != 0 ? &storage.adwOrder[first] : nullptr;
  list.pRecords = count != 0 ? &storage.asRecords[first] : nullptr;
}

// How far a half may differ from an empty list once the pool is laid out anew. Its index and tree still hold what they
// held, so the reach never shrinks. The first half always starts at slot 0: what lay past its reach stays blank and in
// order while it keeps its slots or loses some. A second half that moves numbers its slots from another start, and
// slots that join a half come from outside what it knew.
uint32_t firstHalfReach(const LUMAWSelLstInfo& before, uint32_t capacity) {
  return capacity <= before.dwCapacity ? before.dwReachedCount : std::max(before.dwReachedCount, capacity);
}

uint32_t secondHalfReach(const CandidateStorage& before, uint32_t firstCapacity, uint32_t capacity) {
  const LUMAWSelLstInfo& second = before.sSecondHalf;
  const bool unmoved = before.sFirstHalf.dwCapacity == firstCapacity && second.dwCapacity == capacity;
  return unmoved ? second.dwReachedCount : std::max(second.dwReachedCount, capacity);
}

// Only the slots that the list has held can be in its index and its tree, and a bucket of the index is in use only
// while it leads to a slot that is listed there.
void clearIndexes(LUMAWSelLstInfo& list, uint32_t reached) {
  SpellingIndex& index = list.sDedupIndex;
  for (const SpellingIndex::Link& link : std::span{index.asLinks}.first(reached)) {
    if (link.bListed) index.awFirst[link.wBucket] = kNoNode;
  }
  clearRecords(index.asLinks.data(), reached);
  list.sRankTree.wRoot = kNoNode;
  clearRecords(list.sRankTree.asNodes.data(), nodeOfSlot(reached));  // with the node that stands for none
}

}  // namespace

void _LUMAWSelLstInitStorage(LUMAWEngineInfo& engine, uint32_t requested, bool split) {
  CandidateStorage& storage = engine.pShared->storage;
  const uint32_t most = split ? kMaxCandidates / 2 : kMaxCandidates;
  const uint32_t capacity = requested != 0 ? std::min(requested, most) : most;
  const uint32_t secondCapacity = split ? kMaxCandidates - capacity : 0;
  const uint32_t secondReach = secondHalfReach(storage, capacity, secondCapacity);
  storage.sFirstHalf.dwReachedCount = firstHalfReach(storage.sFirstHalf, capacity);
  storage.sSecondHalf.dwReachedCount = secondReach;
  assignSlots(storage, storage.sFirstHalf, 0, capacity);
  assignSlots(storage, storage.sSecondHalf, capacity, secondCapacity);
  storage.pSelLst = &storage.sFirstHalf;
  storage.pSelLstSecond = split ? &storage.sSecondHalf : nullptr;
}

void _LUMAWSelLstReset(LUMAWEngineInfo& engine) {
  LUMAWSelLstInfo& list = activeList(*engine.pShared);
  // The rules look at the first entries without asking how many there are, so the unused ones must be blank. Nothing
  // writes past the entries that a list has held, so the slots and positions beyond its reach are blank and in order.
  const uint32_t reached = std::min(std::max(list.dwReachedCount, list.dwCount), kMaxCandidates);
  const uint32_t slots = std::min(reached, list.dwCapacity);
  clearRecords(list.pRecords, slots);
  for (uint32_t slot = 0; slot < slots; ++slot) list.pdwOrder[slot] = slot;
  clearIndexes(list, reached);
  list.dwReachedCount = 0;
  list.dwListFlags = 0;
  list.bLockOverride = false;
  list.dwCount = 0;
  list.pEvictCand = nullptr;
  list.sPrefixWord = freshCandidate();
  engine.pShared->list.dwDefaultIndex = kNoEntry;
}

LUMStatus _LUMAWSelLstUseSecondHalf(LUMAWEngineInfo& engine) {
  CandidateStorage& storage = engine.pShared->storage;
  if (storage.pSelLst != &storage.sFirstHalf || storage.sSecondHalf.dwCapacity == 0) return LUMSTATUS_ERROR;
  storage.pSelLst = &storage.sSecondHalf;
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAWSelLstUseFirstHalf(LUMAWEngineInfo& engine) {
  CandidateStorage& storage = engine.pShared->storage;
  if (storage.pSelLst != &storage.sSecondHalf) return LUMSTATUS_ERROR;
  storage.pSelLst = &storage.sFirstHalf;
  return LUMSTATUS_NONE;
}

}  // namespace zo
