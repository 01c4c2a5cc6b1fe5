// A hash table over the slots of a list, which finds an entry by its spelling. Every word that a search offers is
// looked up here and nearly none is listed, so a miss has to be cheap: it seldom touches a record.
#pragma once

#include <cstdint>
#include <optional>

#include "candidates/slot_tree.h"
#include "lum/candidate_list.h"

namespace zo {

// Words that differ in their last letter have neighbouring hashes; the golden ratio spreads them over the top bits.
constexpr uint16_t bucketOfHash(uint32_t hash) {
  constexpr uint32_t kGoldenRatio = 0x9E3779B9;
  return static_cast<uint16_t>(hash * kGoldenRatio >> (32 - SpellingIndex::kBucketBits));
}

inline void addToIndex(SpellingIndex& index, uint32_t slot, uint32_t hash) {
  SpellingIndex::Link& link = index.asLinks[slot];
  if (link.bListed) return;
  const uint16_t bucket = bucketOfHash(hash);
  link = {index.awFirst[bucket], bucket, true};
  index.awFirst[bucket] = nodeOfSlot(slot);
}

inline void removeFromIndex(SpellingIndex& index, uint32_t slot) {
  SpellingIndex::Link& link = index.asLinks[slot];
  if (!link.bListed) return;
  TreeLink* toSlot = &index.awFirst[link.wBucket];
  while (*toSlot != nodeOfSlot(slot)) toSlot = &index.asLinks[slotOfNode(*toSlot)].wNext;
  *toSlot = link.wNext;
  link = {};
}

// The slot that was added with this hash and that `isSought(slot)` holds for.
template <typename Predicate>
std::optional<uint32_t> findInIndex(const SpellingIndex& index, uint32_t hash, Predicate isSought) {
  for (TreeLink node = index.awFirst[bucketOfHash(hash)]; node != kNoNode;
       node = index.asLinks[slotOfNode(node)].wNext) {
    if (isSought(slotOfNode(node))) return slotOfNode(node);
  }
  return std::nullopt;
}

}  // namespace zo
