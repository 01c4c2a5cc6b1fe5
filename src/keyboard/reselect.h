// Turning a committed word back into input: as it was entered if the history still knows, else key by key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/keyboard.h"

namespace zo {

struct ReselectedInput {
  LUMStatus status;
  const LUMInputHistoryEntry* replayed = nullptr;  // null when the word was typed again
};

// Checks its arguments as an exported call would. Of several entries for the word it prefers the one that was made in
// the same context. The keyboard keeps its modes, selection and geometry.
ReselectedInput _LUMKDB_ReselectWord(LUMKDBInfo* kdb, const LUMSYMB* word, size_t length, uint32_t contextHash);

}  // namespace zo
