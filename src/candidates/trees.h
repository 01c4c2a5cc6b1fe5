// The two indexes of the active list: the de-dup index finds an equal word, the rank tree the worst one.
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

// What makes two entries the same word.
struct Spelling {
  uint32_t hash;
  SymbView word;
  bool substituted;  // of LUMAW_CLASS_SUBSTITUTED
};

inline Spelling spellingOf(const LUMAWPrivWordInfo& record) {
  return {record.dwWordHash, record.word(), record.bPriorityClass == LUMAW_CLASS_SUBSTITUTED};
}

// Null when the word is not listed.
LUMAWPrivWordInfo* _LUMAWSelLstTreeFind(LUMAWSharedInfo& shared, const Spelling& key);

// The worst entry that `wanted` accepts, or null.
LUMAWPrivWordInfo* _LUMAWSelLstTreeFindFirstMatch(LUMAWSharedInfo& shared, bool (*wanted)(const LUMAWPrivWordInfo&));

// Sets the display order to that of the rank tree, best first.
void _LUMAWSelLstTreeToIndexArray(LUMAWSharedInfo& shared);

}  // namespace zo
