#include "candidates/storage.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "base/record.h"

namespace zo {
namespace {

void assignSlots(CandidateStorage& storage, LUMAWSelLstInfo& list, uint32_t first, uint32_t count) {
  list.dwCapacity = count;
  list.pdwOrder = count != 0 ? &storage.adwOrder[first] : nullptr;
  list.pRecords = count != 0 ? &storage.asRecords[first] : nullptr;
}

}  // namespace

void _LUMAWSelLstInitStorage(LUMAWEngineInfo& engine, uint32_t requested, bool split) {
  CandidateStorage& storage = engine.pShared->storage;
  const uint32_t most = split ? kMaxCandidates / 2 : kMaxCandidates;
  const uint32_t capacity = requested != 0 ? std::min(requested, most) : most;
  assignSlots(storage, storage.sFirstHalf, 0, capacity);
  assignSlots(storage, storage.sSecondHalf, capacity, split ? kMaxCandidates - capacity : 0);
  storage.pSelLst = &storage.sFirstHalf;
  storage.pSelLstSecond = split ? &storage.sSecondHalf : nullptr;
}

void _LUMAWSelLstReset(LUMAWEngineInfo& engine) {
  LUMAWSelLstInfo& list = activeList(*engine.pShared);
  // The rules look at the first entries without asking how many there are, so the unused ones must be blank.
  const std::span<std::byte> records = std::as_writable_bytes(std::span{list.pRecords, list.dwCapacity});
  std::fill(records.begin(), records.end(), std::byte{});
  for (uint32_t slot = 0; slot < list.dwCapacity; ++slot) list.pdwOrder[slot] = slot;
  list.dwListFlags = 0;
  list.bLockOverride = false;
  list.dwCount = 0;
  list.pEvictCand = nullptr;
  list.sPrefixWord = freshCandidate();
  clearRecord(list.sDedupIndex);
  clearRecord(list.sRankTree);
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
