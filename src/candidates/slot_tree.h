// An AA tree over the slots of a list. Each slot has its own node, and a node knows its parent: removing an entry then
// needs no comparison, which matters because what the list is ranked by changes from one search to the next.
#pragma once

#include <cstdint>

#include "lum/candidate_list.h"

namespace zo {

inline constexpr TreeLink kNoNode = 0;

constexpr TreeLink nodeOfSlot(uint32_t slot) { return static_cast<TreeLink>(slot + 1); }
constexpr uint32_t slotOfNode(TreeLink node) { return node - 1U; }

// Where a search ended: at the node that it was looking for, or else at the empty link where that belongs.
struct TreePlace {
  TreeLink found;
  TreeLink parent;
  bool leftOfParent;
};

// `compareWith(slot)` is negative when what is sought lies before that slot, and positive when after.
template <typename Compare>
TreePlace findInTree(const SlotTree& tree, Compare compareWith) {
  TreePlace place{tree.wRoot, kNoNode, false};
  while (place.found != kNoNode) {
    const int order = compareWith(slotOfNode(place.found));
    if (order == 0) break;
    const LUMAWSelLstTreeNode& node = tree.asNodes[place.found];
    place = {order < 0 ? node.wLeft : node.wRight, place.found, order < 0};
  }
  return place;
}

inline bool isInTree(const SlotTree& tree, uint32_t slot) { return tree.asNodes[nodeOfSlot(slot)].bLevel != 0; }

// `place` is where a search for the slot has just ended without finding anything.
void attachToTree(SlotTree& tree, uint32_t slot, const TreePlace& place);

template <typename Compare>
void _LUMAWSelLstTreeInsert(SlotTree& tree, uint32_t slot, Compare compareWith) {
  if (isInTree(tree, slot)) return;
  const TreePlace place = findInTree(tree, compareWith);
  if (place.found == kNoNode) attachToTree(tree, slot, place);
}

void _LUMAWSelLstTreeDelete(SlotTree& tree, uint32_t slot);

// The walk in ascending order; it ends with kNoNode.
TreeLink firstInTree(const SlotTree& tree);
TreeLink nextInTree(const SlotTree& tree, TreeLink node);

}  // namespace zo
