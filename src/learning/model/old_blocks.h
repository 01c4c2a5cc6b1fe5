// The layouts in which earlier releases stored the block. They are never attached, only exported, and name their
// members as block.h does so that its views serve them.
#pragma once

#include "learning/model/block.h"

namespace zo::dlm {

struct WordRecordV1 {
  U32 unread;
  U16 poolOffset;
  U16 count;
  U16 slotId;
  U16 language;
  uint8_t length;
  Level source;
  uint8_t initialCap;
};

// Before there were categories.
struct BlockV1 {
  uint8_t version;
  U16 magic;
  U32 blockSize;
  U16 wordCapacity;
  U16 poolCapacity;
  U16 entryCapacity;
  U16 linkCapacity;
  U32 updateCounter;
  std::array<LUMAWDLMNGramTable, kNGramTableCount> nGramTables;
  std::array<uint8_t, 3> unread;
  std::array<Unit, kPoolCapacity> charPool;
  U16 wordCount;
  std::array<WordRecordV1, kWordCapacity> words;
  std::array<U16, kWordCapacity> slotTable;
};
static_assert(offsetof(BlockV1, charPool) == 904'030 && offsetof(BlockV1, slotTable) == 1'107'032);
static_assert(sizeof(BlockV1) == 1'121'032 && alignof(BlockV1) == 1);

// Before scanned texts were remembered.
struct BlockV2 {
  uint8_t version;
  U16 magic;
  U32 blockSize;
  U16 categoryCapacity;
  U16 wordCapacity;
  U16 poolCapacity;
  U16 entryCapacity;
  U16 linkCapacity;
  U32 updateCounter;
  std::array<LUMAWDLMNGramTable, kNGramTableCount> nGramTables;
  std::array<uint8_t, 3> unread;
  std::array<Unit, kPoolCapacity> charPool;
  U16 wordCount;
  std::array<LUMAWDLMWordRecord, kWordCapacity> words;
  std::array<U16, kWordCapacity> slotTable;
  U16 categoryCount;
  std::array<LUMAWDLMCategory, kCategoryCapacity> categories;
};
static_assert(offsetof(BlockV2, charPool) == 904'032 && offsetof(BlockV2, categoryCount) == 1'163'034);
static_assert(sizeof(BlockV2) == 1'169'852 && alignof(BlockV2) == 1);

// 0 for a type that is no block.
template <typename Block>
inline constexpr uint8_t kVersionOf = 0;
template <>
inline constexpr uint8_t kVersionOf<BlockV1> = 1;
template <>
inline constexpr uint8_t kVersionOf<BlockV2> = 2;
template <>
inline constexpr uint8_t kVersionOf<LUMAWDLMInfo> = kBlockVersion;

}  // namespace zo::dlm
