#include "candidates/slot_tree.h"

namespace zo {
namespace {

using Node = LUMAWSelLstTreeNode;
using Side = TreeLink Node::*;

void setParent(SlotTree& tree, TreeLink node, TreeLink parent) {
  if (node != kNoNode) tree.asNodes[node].wParent = parent;
}

// Hangs `replacement` where `node` hangs.
void replaceChild(SlotTree& tree, TreeLink node, TreeLink replacement) {
  const TreeLink parent = tree.asNodes[node].wParent;
  Node& above = tree.asNodes[parent];
  (parent == kNoNode ? tree.wRoot : above.wLeft == node ? above.wLeft : above.wRight) = replacement;
  setParent(tree, replacement, parent);
}

// Makes the child on side `up` the parent of `node`, and returns it.
TreeLink rotate(SlotTree& tree, TreeLink node, Side up, Side down) {
  const TreeLink child = tree.asNodes[node].*up;
  const TreeLink inner = tree.asNodes[child].*down;
  replaceChild(tree, node, child);
  tree.asNodes[node].*up = inner;
  setParent(tree, inner, node);
  tree.asNodes[child].*down = node;
  setParent(tree, node, child);
  return child;
}

// No left child is on its parent's level. Like split(), this returns the node that now heads the subtree.
TreeLink skew(SlotTree& tree, TreeLink node) {
  const Node& top = tree.asNodes[node];
  if (node == kNoNode || tree.asNodes[top.wLeft].bLevel != top.bLevel) return node;
  return rotate(tree, node, &Node::wLeft, &Node::wRight);
}

// No three nodes in a row are on one level.
TreeLink split(SlotTree& tree, TreeLink node) {
  const Node& top = tree.asNodes[node];
  if (node == kNoNode || tree.asNodes[tree.asNodes[top.wRight].wRight].bLevel != top.bLevel) return node;
  node = rotate(tree, node, &Node::wRight, &Node::wLeft);
  ++tree.asNodes[node].bLevel;
  return node;
}

// No child is more than one level below its parent.
TreeLink lower(SlotTree& tree, TreeLink node) {
  Node& top = tree.asNodes[node];
  Node& right = tree.asNodes[top.wRight];
  if (tree.asNodes[top.wLeft].bLevel + 1 >= top.bLevel && right.bLevel + 1 >= top.bLevel) return node;
  --top.bLevel;
  if (right.bLevel > top.bLevel) right.bLevel = top.bLevel;

  node = skew(tree, node);
  const TreeLink child = skew(tree, tree.asNodes[node].wRight);
  skew(tree, tree.asNodes[child].wRight);
  node = split(tree, node);
  split(tree, tree.asNodes[node].wRight);
  return node;
}

TreeLink leftmost(const SlotTree& tree, TreeLink node) {
  while (tree.asNodes[node].wLeft != kNoNode) node = tree.asNodes[node].wLeft;
  return node;
}

}  // namespace

void attachToTree(SlotTree& tree, uint32_t slot, const TreePlace& place) {
  const TreeLink leaf = nodeOfSlot(slot);
  tree.asNodes[leaf] = {kNoNode, kNoNode, place.parent, 1};
  Node& parent = tree.asNodes[place.parent];
  (place.parent == kNoNode ? tree.wRoot : place.leftOfParent ? parent.wLeft : parent.wRight) = leaf;

  // Skewing and splitting a node read its level, its left child's and its right grandchild's. Once two nodes in a row
  // have turned nothing, all that a node above reads is as it was before the leaf came. Every insertion and removal
  // leaves the whole tree balanced, so nothing above would turn: the walk ends there.
  bool quietBelow = false;
  for (TreeLink node = place.parent; node != kNoNode;) {
    const TreeLink skewed = skew(tree, node);
    const TreeLink head = split(tree, skewed);
    const bool quiet = skewed == node && head == node;
    if (quiet && quietBelow) break;
    quietBelow = quiet;
    node = tree.asNodes[head].wParent;
  }
}

void _LUMAWSelLstTreeDelete(SlotTree& tree, uint32_t slot) {
  if (!isInTree(tree, slot)) return;
  const TreeLink leaving = nodeOfSlot(slot);
  Node& gone = tree.asNodes[leaving];

  // Only a node without a left child can be unhooked. Any other has its successor unhooked, which takes its place.
  const TreeLink bottom = gone.wRight == kNoNode ? leaving : leftmost(tree, gone.wRight);
  TreeLink node = tree.asNodes[bottom].wParent;
  replaceChild(tree, bottom, tree.asNodes[bottom].wRight);
  if (bottom != leaving) {
    tree.asNodes[bottom] = gone;
    replaceChild(tree, leaving, bottom);
    setParent(tree, gone.wLeft, bottom);
    setParent(tree, gone.wRight, bottom);
    if (node == leaving) node = bottom;
  }
  gone = {};
  while (node != kNoNode) node = tree.asNodes[lower(tree, node)].wParent;
}

TreeLink firstInTree(const SlotTree& tree) { return leftmost(tree, tree.wRoot); }

TreeLink nextInTree(const SlotTree& tree, TreeLink node) {
  if (tree.asNodes[node].wRight != kNoNode) return leftmost(tree, tree.asNodes[node].wRight);
  TreeLink parent = tree.asNodes[node].wParent;
  while (parent != kNoNode && tree.asNodes[parent].wRight == node) {
    node = parent;
    parent = tree.asNodes[node].wParent;
  }
  return parent;
}

}  // namespace zo
