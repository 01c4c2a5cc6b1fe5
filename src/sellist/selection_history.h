// The head of the list that a word was chosen from, kept in the input history behind the word's own input events.
//
//   | input events ... | head chunk | tail chunk ... | head chunk | ...
//
// Each entry has a head chunk with its first symbols, and as many tail chunks as the rest of them need.
#pragma once

#include <cstdint>
#include <span>

#include "lum/engine.h"

namespace zo {

// Records the input and the first entries, down to the selected one at least. Records nothing if they do not fit.
void _LUMAWSelLstSaveHistory(LUMAWEngineInfo& engine, uint8_t selectedIndex, uint8_t selectionType);

// Appends the entries that were saved among `events` to the list, as many as it has room for: a damaged history may
// hold more.
void appendSavedEntries(LUMAWSharedInfo& shared, std::span<const LUMInputEventRecord> events);

// Appends an entry that no search has found. The list must have room.
LUMAWPrivWordInfo& appendRecalledEntry(LUMAWSharedInfo& shared, SymbView word, uint8_t languageSlot, float inputScore);

}  // namespace zo
