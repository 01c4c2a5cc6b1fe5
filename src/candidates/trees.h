// The two indexes of the active list: the de-dup tree finds an equal word, the rank tree the worst one.
// A record passed here must be one of that list's own.
#pragma once

#include <cstdint>

#include "lum/shared.h"

namespace zo {

// A record leaves the rank tree while anything changes that it is ranked by, and both while its word changes.
enum class Trees : uint8_t { RankOnly, Both };

// A record that is not in a tree is not removed from it, and one that is in it is not inserted again.
void _LUMAWSelLstTreesAdd(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record);
void _LUMAWSelLstTreesRemove(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record, Trees trees);
void _LUMAWSelLstTreesReinsert(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& record, Trees trees);

// Changes the class of an entry and ranks it anew.
void setPriorityClass(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& record, LUMAWWordPriorityClass priorityClass);

// The entry with the word of `key`, which may be any record whose hash is set; null when there is none.
LUMAWPrivWordInfo* _LUMAWSelLstTreeFind(LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& key);

// The worst entry that `wanted` accepts, or null.
LUMAWPrivWordInfo* _LUMAWSelLstTreeFindFirstMatch(LUMAWSharedInfo& shared, bool (*wanted)(const LUMAWPrivWordInfo&));

// Sets the display order to that of the rank tree, best first.
void _LUMAWSelLstTreeToIndexArray(LUMAWSharedInfo& shared);

}  // namespace zo
