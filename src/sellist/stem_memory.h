// What the builds of the shorter inputs settled on, so that a later build goes on from there.
//
// The *stem* of k keys is the word that the first k - 1 of them were taken to spell. A *prefix* is text that stands
// for the first keys for good: the searches then start behind it. Records are filled as fresh candidates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/shared.h"

namespace zo {

// Forgets the recent words and everything about the keys that are held.
void _LUMAWStemReset(LUMAWSharedInfo& shared);

// Clears the entries of the keys that were added since the last build, or drops the prefixes that later keys marked.
void _LUMAWStemSyncToLength(LUMAWSharedInfo& shared);

// Stems. A stem that was stored when the list was built for `builtLength` keys or fewer stays.
void _LUMAWStemStoreWord(LUMAWStemMemory& stems, const LUMAWWordInfo& word, size_t keyCount, size_t builtLength);
bool _LUMAWStemFetch(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t keyCount);
// The stem's length without its completion.
size_t _LUMAWStemCutLength(const LUMAWSharedInfo& shared, size_t keyCount);
// Shortens the stem of a newly added key to the lengths of `word`.
void _LUMAWStemNoteLength(LUMAWSharedInfo& shared, const LUMAWWordInfo& word);

// Prefixes. A mark takes effect with the next key.
void _LUMAWStemSetPrefix(LUMAWSharedInfo& shared, size_t keyCount, const LUMAWWordInfo& prefix);
bool _LUMAWStemHasPrefix(const LUMAWSharedInfo& shared, size_t keyCount);
size_t _LUMAWStemGetPrefixLength(const LUMAWSharedInfo& shared, size_t keyCount);
// The keys that the longest prefix in effect covers; 0 without one.
size_t _LUMAWStemGetCurrentStart(const LUMAWSharedInfo& shared);
// The length of that prefix. The two differ once its keys are locked, which makes them one symbol each.
enum class PrefixLength : uint8_t { InEffect, AsMarked };
size_t _LUMAWStemGetLength(const LUMAWSharedInfo& shared, PrefixLength which);
void _LUMAWStemGetPrefix(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& prefix);

// Writes the locked symbols over the start of the word.
void _LUMAWStemApplyLockedSymbs(const LUMAWSharedInfo& shared, LUMAWWordInfo& word);

}  // namespace zo
