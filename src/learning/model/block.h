// The learned model's block, field by field. Hosts store it as it is, so it is a file format: every field is bytes,
// and the layout has no padding and needs no alignment.
//
// The views below are safe on any content: counts are clamped to their tables, and a slot or a pool range that leads
// nowhere gives nothing. They go by member names, so they serve older layouts too.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "learning/model/levels.h"
#include "lum/learned_model.h"
#include "lum/little_endian.h"

namespace zo::dlm {

using U16 = LittleEndian<uint16_t>;
using U32 = LittleEndian<uint32_t>;
using F32 = LittleEndian<float>;
using Unit = LittleEndian<LUMSYMB>;

inline constexpr uint8_t kBlockVersion = 3;

inline constexpr uint16_t kCategoryCapacity = 32;
inline constexpr uint16_t kWordCapacity = 7000;
inline constexpr uint16_t kPoolCapacity = 49000;
inline constexpr uint16_t kEntryCapacity = 20000;
inline constexpr uint16_t kLinkCapacity = 12000;
inline constexpr uint16_t kScannedCapacity = 20000;
inline constexpr size_t kSuccessorsPerLink = 6;
inline constexpr size_t kMaxSuccessors = 120;

inline constexpr uint16_t kUnused = 0xFFFE;  // marks a free slot, record, entry, link or successor
inline constexpr uint16_t kEndOfChain = 0xFFFF;

// A word's identity for life. Records move as words are used, so the n-gram tables refer to words by slot.
using Slot = uint16_t;
inline constexpr Slot kNoWord = 0xFFFF;

}  // namespace zo::dlm

struct LUMAWDLMWordRecord {
  zo::dlm::U32 hash;
  zo::dlm::U32 foldedHash;  // of its lower-case form
  zo::dlm::U16 poolOffset;
  zo::dlm::U16 count;  // never 0
  zo::dlm::U16 slotId;
  zo::dlm::U16 category;
  zo::dlm::U16 language;
  uint8_t length;
  zo::dlm::Level source;
  uint8_t initialCap;  // the first letter, and no other, is a capital
};

struct LUMAWDLMSuccessor {
  zo::dlm::U16 slotId;
  zo::dlm::U16 count;
};

// The words that followed each context. Chained entries gather at the front, and the stalest entries at the end.
struct LUMAWDLMNGramTable {
  struct Entry {
    zo::dlm::U32 contextHash;
    zo::dlm::U16 firstLink;  // or the slot of the inline successor
    uint8_t successorCount;  // 0: one inline successor, seen once

    bool isInline() const { return successorCount == 0; }
  };

  struct Link {
    std::array<LUMAWDLMSuccessor, zo::dlm::kSuccessorsPerLink> successors;  // most recently used first
    zo::dlm::U16 nextLink;
  };

  zo::dlm::U16 entryCount;
  std::array<Entry, zo::dlm::kEntryCapacity> entries;
  zo::dlm::U16 linksUsed;
  std::array<Link, zo::dlm::kLinkCapacity> links;
};

struct LUMAWDLMCategory {
  zo::dlm::U16 id;
  uint8_t nameLength;
  std::array<zo::dlm::Unit, zo::kMaxCategoryNameLength> name;
  uint8_t textLength;
  std::array<zo::dlm::Unit, zo::kMaxCategoryTextLength> text;
  zo::dlm::F32 weight;
  zo::dlm::U32 noSmoothing;
  zo::dlm::F32 backoff;
  zo::dlm::U32 flags;
  uint8_t state;  // 0: its words are not offered
};

struct LUMAWDLMInfo {
  uint8_t version;
  zo::dlm::U16 magic;
  zo::dlm::U32 blockSize;
  zo::dlm::U16 categoryCapacity;
  zo::dlm::U16 wordCapacity;
  zo::dlm::U16 poolCapacity;
  zo::dlm::U16 entryCapacity;
  zo::dlm::U16 linkCapacity;
  zo::dlm::U32 updateCounter;

  std::array<LUMAWDLMNGramTable, zo::kNGramTableCount> nGramTables;  // bigrams, trigrams

  uint8_t hasDeletedWords;  // 0 only if there is no deleted-word marker
  zo::dlm::U16 freeChars;   // behind the last word; the holes that deleted words leave are zeros and do not count
  std::array<zo::dlm::Unit, zo::dlm::kPoolCapacity> charPool;
  zo::dlm::U16 wordCount;
  std::array<LUMAWDLMWordRecord, zo::dlm::kWordCapacity> words;  // the special ones, then the most recently used
  std::array<zo::dlm::U16, zo::dlm::kWordCapacity> slotTable;    // each slot's record index

  zo::dlm::U16 categoryCount;
  std::array<LUMAWDLMCategory, zo::dlm::kCategoryCapacity> categories;  // the built-in one first

  // A ring of the hashes of scanned texts.
  zo::dlm::U16 scannedCount;
  zo::dlm::U16 scannedNext;
  std::array<zo::dlm::U32, zo::dlm::kScannedCapacity> scannedHashes;
};

static_assert(sizeof(LUMAWDLMWordRecord) == 21 && sizeof(LUMAWDLMCategory) == 213);
static_assert(sizeof(LUMAWDLMNGramTable) == 452'004 && offsetof(LUMAWDLMNGramTable, linksUsed) == 140'002);
static_assert(offsetof(LUMAWDLMInfo, hasDeletedWords) == 904'029 && offsetof(LUMAWDLMInfo, wordCount) == 1'002'032);
static_assert(offsetof(LUMAWDLMInfo, categoryCount) == 1'163'034 && offsetof(LUMAWDLMInfo, scannedCount) == 1'169'852);
static_assert(sizeof(LUMAWDLMInfo) == 1'249'856 && alignof(LUMAWDLMInfo) == 1);

namespace zo::dlm {

using NGramEntry = LUMAWDLMNGramTable::Entry;
using NGramLink = LUMAWDLMNGramTable::Link;

template <typename T>
void add(LittleEndian<T>& field, int amount) {
  field = static_cast<T>(field + amount);
}

auto inUse(auto& items, size_t count) { return std::span{items.data(), std::min(count, items.size())}; }

auto wordsOf(auto& block) { return inUse(block.words, block.wordCount); }
auto categoriesOf(auto& block) { return inUse(block.categories, block.categoryCount); }
auto scannedHashesOf(auto& block) { return inUse(block.scannedHashes, block.scannedCount); }
auto entriesOf(auto& table) { return inUse(table.entries, table.entryCount); }

// The record of a slot that is in use, else null.
auto* wordAt(auto& block, Slot slot) {
  const auto words = wordsOf(block);
  return slot < kWordCapacity && block.slotTable[slot] < words.size() ? &words[block.slotTable[slot]] : nullptr;
}

// A word's units in the pool; none if its length or its range is impossible.
auto unitsOf(auto& block, const auto& word) {
  const std::span pool{block.charPool.data(), block.charPool.size()};
  const bool possible = word.length <= kMaxWordLength && word.poolOffset + word.length <= kPoolCapacity;
  return possible ? pool.subspan(word.poolOffset, word.length) : pool.first(0);
}

LUMSimpleWord spellingOf(const auto& block, const auto& word) {
  LUMSimpleWord spelling{};
  for (const LUMSYMB unit : unitsOf(block, word)) spelling.sString[spelling.wLen++] = unit;
  return spelling;
}

}  // namespace zo::dlm
