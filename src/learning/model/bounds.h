// The checks that a block from outside must pass before its content is used. They cover its frame: header, counts and
// chains. Single word records are judged at use, by repair or by the views of block.h.
#pragma once

#include "learning/model/block.h"

namespace zo::dlm {

// Counts within capacity, every chain complete and on links of its own, every successor's slot within the slot table.
bool isWithinBounds(const LUMAWDLMNGramTable& table);

bool isWithinBounds(const LUMAWDLMCategory& category);

// `Block` is the layout of any version.
template <typename Block>
bool hasHeader(const Block& block, uint8_t version) {
  return block.version == version && block.magic == kInitMarker && block.blockSize == sizeof(Block) &&
         block.wordCapacity == kWordCapacity && block.poolCapacity == kPoolCapacity &&
         block.entryCapacity == kEntryCapacity && block.linkCapacity == kLinkCapacity;
}

template <typename Block>
bool hasSoundFrame(const Block& block) {
  const auto allWithinBounds = [](const auto& items) {
    return std::ranges::all_of(items, [](const auto& item) { return isWithinBounds(item); });
  };
  if constexpr (requires { block.categories; }) {
    if (block.categoryCount > kCategoryCapacity || !allWithinBounds(categoriesOf(block))) return false;
  }
  if constexpr (requires { block.scannedHashes; }) {
    if (block.scannedCount > kScannedCapacity) return false;
  }
  return block.wordCount <= kWordCapacity && allWithinBounds(block.nGramTables);
}

}  // namespace zo::dlm
