// The pool that holds the candidates. Records never move: a tree and a hash table index them while the searches run,
// and an array of slot numbers gives their display order afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/candidate.h"

namespace zo {

inline constexpr uint32_t kMaxCandidates = 256;

// Which criteria rank the list.
enum class BuildMode : uint32_t {
  None = 0,
  BySource = 1,     // words of exact length first, then by source and edits
  ByExactness = 2,  // fewest inexact keys first
  ByScore = 3,      // errors weigh against probability
  Endings = 4,      // the word endings of a frequency-code search
};

// Bits of LUMAWSelLstInfo::dwListFlags.
inline constexpr uint32_t kListWantsExactWord = 0x1;
inline constexpr uint32_t kListTypedWordKnown = 0x2;  // a search found the typed entry as a whole word

// A node of a tree: the slot of its record + 1. Node 0 is the sentinel, which stands for "none".
using TreeLink = uint16_t;

}  // namespace zo

struct LUMAWSelLstTreeNode {
  zo::TreeLink wLeft;
  zo::TreeLink wRight;
  zo::TreeLink wParent;
  uint8_t bLevel;  // 0 outside the tree
};

namespace zo {

// A balanced tree over the slots of one list; empty when all zero.
struct SlotTree {
  TreeLink wRoot;
  std::array<LUMAWSelLstTreeNode, kMaxCandidates + 1> asNodes;
};

// A hash table over the slots of one list, whose buckets are chains; empty when all zero.
struct SpellingIndex {
  static constexpr uint32_t kBucketBits = 12;
  struct Link {
    TreeLink wNext;
    uint16_t wBucket;
    bool bListed;
  };

  std::array<TreeLink, 1U << kBucketBits> awFirst;
  std::array<Link, kMaxCandidates> asLinks;  // by slot
};

}  // namespace zo

struct LUMAWSelLstInfo {
  uint32_t dwCapacity;
  zo::BuildMode dwBuildMode;
  zo::BuildMode dwBuildModeBase;  // before the build adjusted it to the last key
  uint32_t dwListFlags;
  bool bLockOverride;             // the searches ignore locked positions
  bool bHasUserWord;              // a LUMAW_SOURCE_LDB word was stored in this build
  LUMAWPrivWordInfo sPrefixWord;  // put in front of every stored word; length 0 for none
  int32_t iAddCount;              // words that the store step accepted; a search reads how it grew
  uint32_t dwCount;
  uint32_t dwReachedCount;        // the most entries since the last reset: no slot past it is used or out of order
  LUMAWPrivWordInfo* pEvictCand;  // the entry that a full list gives up next; null when not known
  zo::SpellingIndex sDedupIndex;  // by spelling
  zo::SlotTree sRankTree;         // worst first
  uint32_t* pdwOrder;             // the slot shown at each display position
  LUMAWPrivWordInfo* pRecords;

  // The entry at a display position, which must be below the capacity.
  LUMAWPrivWordInfo& at(size_t position) { return pRecords[pdwOrder[position]]; }
  const LUMAWPrivWordInfo& at(size_t position) const { return pRecords[pdwOrder[position]]; }
  std::span<uint32_t> order() { return {pdwOrder, dwCount}; }
  std::span<const uint32_t> order() const { return {pdwOrder, dwCount}; }
  // The entries in the order of their slots. Deleting an entry leaves a gap, so this serves only until then.
  std::span<LUMAWPrivWordInfo> records() { return {pRecords, dwCount}; }
  std::span<const LUMAWPrivWordInfo> records() const { return {pRecords, dwCount}; }
};

namespace zo {

// The frequency-code search splits the pool and collects word endings in its second half.
struct CandidateStorage {
  std::array<uint32_t, kMaxCandidates> adwOrder;
  std::array<LUMAWPrivWordInfo, kMaxCandidates> asRecords;
  LUMAWSelLstInfo sFirstHalf;
  LUMAWSelLstInfo sSecondHalf;
  LUMAWSelLstInfo* pSelLst;        // the active list
  LUMAWSelLstInfo* pSelLstSecond;  // null when the pool is not split
};

}  // namespace zo
