/*
 * Edits the list through its display order, an array of slot numbers into records that stay where
 * they are. Moving an entry rotates part of that array, deleting one closes the gap, and inserting
 * one fills an unused slot, appends it and moves it up into place. The exact-word index is
 * corrected with each change, and the list's capacity stands for having none. The default index is
 * corrected on insertion and deletion but not by plain moves.
 */
#include "sellist/rules/editing.h"

#include <algorithm>
#include <array>

#include "base/hash.h"

namespace zo {
namespace {

// The last ordinary entry; failing that the last stem; failing that the last of all.
size_t leastMissedPosition(const LUMAWSelLstInfo& list) {
  // The list must not be empty. Position 0 is never examined, so the first entry is given up only
  // if it is the sole one.
  const size_t last = list.dwCount - 1;
  std::optional<size_t> lastStem;
  for (size_t position = last; position > 0; --position) {
    const uint8_t source = list.at(position).bWordSource;
    if (!isSpecialSource(source)) return position;
    if (!lastStem && source == LUMAW_SOURCE_STEM) lastStem = position;
  }
  return lastStem.value_or(last);
}

// Deletions leave gaps anywhere among the records, so the count says nothing about which slot is
// free: with slots 2, 0 and 3 in use, the answer is 1.
uint32_t firstFreeSlot(const LUMAWSelLstInfo& list) {
  std::array<bool, kMaxCandidates> used{};
  for (const uint32_t slot : list.order()) used[slot] = true;
  return static_cast<uint32_t>(std::find(used.begin(), used.end(), false) - used.begin());
}

}  // namespace

void _LUMAWSelLstMoveEntryUp(LUMAWSharedInfo& shared, size_t from, size_t to) {
  uint32_t* order = activeList(shared).pdwOrder;
  // Needs `to` <= `from`. Moving 3 to 0 turns a b c d into d a b c.
  std::rotate(order + to, order + from, order + from + 1);

  uint32_t& exact = shared.list.dwExactWordIndex;
  if (exact == from) {
    exact = static_cast<uint32_t>(to);
  } else if (exact >= to && exact < from) {
    ++exact;
  }
}

void _LUMAWSelLstMoveEntryDown(LUMAWSharedInfo& shared, size_t from, size_t to) {
  uint32_t* order = activeList(shared).pdwOrder;
  std::rotate(order + from, order + from + 1, order + to + 1);

  uint32_t& exact = shared.list.dwExactWordIndex;
  if (exact == from) {
    exact = static_cast<uint32_t>(to);
  } else if (exact > from && exact <= to) {
    --exact;
  }
}

void _LUMAWSelLstDeleteEntry(LUMAWSharedInfo& shared, size_t position) {
  LUMAWSelLstInfo& list = activeList(shared);
  LUMAWPrivWordInfo& entry = list.at(position);
  entry.bWordSource = LUMAW_SOURCE_NONE;
  entry.awWord[0] = 0;
  entry.wWordLen = entry.wCompletionLen = entry.wSubstitutionLen = 0;

  uint32_t& defaultIndex = shared.list.dwDefaultIndex;
  if (defaultIndex == position) {
    defaultIndex = position == 0 ? kNoEntry : 0;
  } else if (defaultIndex > position && hasDefault(shared)) {
    // hasDefault compares with the count, so this must run before the count drops. With 5 entries
    // and the default at 4, deleting position 1 gives 3.
    --defaultIndex;
  }

  uint32_t& exact = shared.list.dwExactWordIndex;
  if (exact == position) {
    exact = list.dwCapacity;
  } else if (exact > position && exact < list.dwCapacity) {
    --exact;
  }

  std::copy(list.pdwOrder + position + 1, list.pdwOrder + list.dwCount, list.pdwOrder + position);
  --list.dwCount;
}

void _LUMAWSelLstInsertWord(LUMAWSharedInfo& shared, size_t position, const LUMAWPrivWordInfo& word) {
  LUMAWSelLstInfo& list = activeList(shared);
  const uint32_t hash = _LUM_HashSymbs(word.word());
  if (findEntry(list, [hash](const auto& entry) { return entry.dwWordHash == hash; })) return;

  if (list.dwCount == list.dwCapacity) _LUMAWSelLstDeleteEntry(shared, leastMissedPosition(list));
  // Clamped only now, because giving up an entry may have shortened the list.
  position = std::min<size_t>(position, list.dwCount);
  // The move below looks after the exact-word index alone, so the default is shifted here to stay
  // with its entry.
  if (hasDefault(shared) && shared.list.dwDefaultIndex >= position) ++shared.list.dwDefaultIndex;

  const uint32_t slot = firstFreeSlot(list);
  list.pRecords[slot] = word;
  list.pRecords[slot].dwWordHash = hash;
  const size_t appended = growList(list);
  list.pdwOrder[appended] = slot;
  _LUMAWSelLstMoveEntryUp(shared, appended, position);
}

void makeDefault(LUMAWSharedInfo& shared, size_t position, size_t latest) {
  // With `latest` 1, an entry at 4 moves to 1, while one at 0 stays and the default index becomes
  // 0.
  if (position > latest) _LUMAWSelLstMoveEntryUp(shared, position, latest);
  shared.list.dwDefaultIndex = static_cast<uint32_t>(std::min(position, latest));
}

}  // namespace zo
