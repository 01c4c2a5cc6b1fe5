// Rearranging the finished list. Records never move, only their display order changes, and dwExactWordIndex keeps
// naming the same entry. Positions must lie inside the list.
#pragma once

#include <cstddef>
#include <optional>

#include "candidates/storage.h"
#include "lum/shared.h"

namespace zo {

// The entry at `from` goes to `to`, and those between make way. The default index is left to the caller.
void _LUMAWSelLstMoveEntryUp(LUMAWSharedInfo& shared, size_t from, size_t to);
void _LUMAWSelLstMoveEntryDown(LUMAWSharedInfo& shared, size_t from, size_t to);

// A deleted default passes to the first entry; if it was the first itself, the list has no default.
void _LUMAWSelLstDeleteEntry(LUMAWSharedInfo& shared, size_t position);

// Does nothing when a listed word has the same hash. A full list gives up an entry first.
void _LUMAWSelLstInsertWord(LUMAWSharedInfo& shared, size_t position, const LUMAWPrivWordInfo& word);

inline bool hasDefault(const LUMAWSharedInfo& shared) {
  return shared.list.dwDefaultIndex < activeList(shared).dwCount;
}

// Makes an entry the default, at position `latest` unless it stands higher already.
void makeDefault(LUMAWSharedInfo& shared, size_t position, size_t latest);
// The same at the head of the list, which only the text as typed does not give up.
inline void makeLeadingDefault(LUMAWSharedInfo& shared, size_t position) {
  makeDefault(shared, position, activeList(shared).at(0).isTypedEntry() ? 1 : 0);
}

// The first position in [begin, end) whose entry is `wanted`.
template <typename Predicate>
std::optional<size_t> findEntry(const LUMAWSelLstInfo& list, size_t begin, size_t end, Predicate wanted) {
  for (size_t position = begin; position < end; ++position) {
    if (wanted(list.at(position))) return position;
  }
  return std::nullopt;
}

template <typename Predicate>
std::optional<size_t> findEntry(const LUMAWSelLstInfo& list, Predicate wanted) {
  return findEntry(list, 0, list.dwCount, wanted);
}

// The first entry, other than `entry` itself, that is `wanted`.
template <typename Predicate>
std::optional<size_t> findOtherEntry(const LUMAWSelLstInfo& list, const LUMAWPrivWordInfo& entry, Predicate wanted) {
  return findEntry(list, [&](const LUMAWPrivWordInfo& other) { return &other != &entry && wanted(other); });
}

// Moves the first `wanted` entry behind `position` and before `end` up to `position`. False when there is none.
template <typename Predicate>
bool pullUp(LUMAWSharedInfo& shared, size_t position, size_t end, Predicate wanted) {
  const auto found = findEntry(activeList(shared), position + 1, end, wanted);
  if (found) _LUMAWSelLstMoveEntryUp(shared, *found, position);
  return found.has_value();
}

template <typename Predicate>
bool pullUp(LUMAWSharedInfo& shared, size_t position, Predicate wanted) {
  return pullUp(shared, position, activeList(shared).dwCount, wanted);
}

// Deletes, from the end of the list towards its head, the entries for which `unwanted(entry, position)` holds.
template <typename Predicate>
void deleteEntriesIf(LUMAWSharedInfo& shared, Predicate unwanted) {
  LUMAWSelLstInfo& list = activeList(shared);
  for (size_t position = list.dwCount; position-- > 0;) {
    if (unwanted(list.at(position), position)) _LUMAWSelLstDeleteEntry(shared, position);
  }
}

}  // namespace zo
