// The two n-gram tables: which words followed one context word (table 0) or two (table 1), and how often.
// An entry is found by the hash of its context alone; two contexts that collide share it.
#pragma once

#include <optional>

#include "learning/model/block.h"
#include "learning/model/counts.h"

namespace zo::dlm {

inline constexpr size_t kBigramTable = 0;
inline constexpr size_t kTrigramTable = 1;
inline constexpr uint8_t kLowestOrder = 2;

constexpr uint8_t orderOf(size_t table) { return static_cast<uint8_t>(table + kLowestOrder); }
constexpr std::optional<size_t> tableOf(uint32_t order) {
  if (order < kLowestOrder || order > orderOf(kTrigramTable)) return std::nullopt;
  return order - kLowestOrder;
}

// A change to how often a word followed a context. A change of 0 only makes sure that the n-gram exists.
struct SuccessorChange {
  Slot slot;
  int change;
  CountMode mode;
};

// The entry's index in its table.
std::optional<size_t> _LUMAW_DLM_FindNGramEntry(ModelState& model, size_t table, uint32_t contextHash);

// An update that finds no room is dropped.
void _LUMAW_DLM_UpdateNGram(ModelState& model, size_t table, uint32_t contextHash, const SuccessorChange& update);

// Removes the successors whose words are gone, and the entries that are left without any.
void _LUMAW_DLM_CleanNGramTables(ModelState& model);

// Keeps the first of the successors that name one word twice in an entry, and then cleans the tables.
void _LUMAW_DLM_DropDuplicateSuccessors(ModelState& model);

// Make room by deleting from the stale end: `count` entries, or chained entries until they held `count` links.
void _LUMAW_DLM_DropLastNGramEntries(ModelState& model, size_t table, size_t count);
void _LUMAW_DLM_FreeLinkRecords(ModelState& model, size_t table, size_t count);

void resetLookupCaches(ModelState& model);

}  // namespace zo::dlm
