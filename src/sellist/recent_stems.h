// The ring of words that the input spelled up to a boundary key. The search behind a stem takes its prefix from the
// current one. Every key notes how it changed the ring, so that deleting the key takes the change back.
#pragma once

#include <cstddef>

#include "lum/shared.h"

namespace zo {

// Makes `word`, which stands for `keyCount` keys, the current word. It extends that word if it starts like it.
void _LUMAWStemRecentPush(LUMAWSharedInfo& shared, const LUMAWWordInfo& word, size_t keyCount);

// The part of the current word, less its completion, that stands for the `length` keys from `start` on. Those keys
// must be its last ones. A word with a completion serves only when that is allowed.
bool _LUMAWStemRecentLookup(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t start, size_t length,
                            bool allowCompletion);

// Takes back what the keys deleted since the last build did. When a new word begins, resets the whole stem memory.
void _LUMAWStemUndoKeys(LUMAWSharedInfo& shared);

}  // namespace zo
