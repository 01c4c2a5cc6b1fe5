#include "learning/model/room.h"

#include "learning/model/ngrams.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

// Eviction goes in batches, so that it does not run for every word.
constexpr size_t kMinBatch = 10;
constexpr size_t kMaxPoolBatch = 100;

constexpr size_t kMaxMarkers = 1400;
constexpr size_t kMarkersAfterEviction = 1390;

bool isUserMarker(const LUMAWDLMWordRecord& word) {
  return word.source == kLevelDeleted && !isHostCategory(word.category);
}

// The oldest go first, but a marker with a count, which hides a word of the database, goes after those without.
void _LUMAW_DLM_EvictLowTrustWords(ModelState& model) {
  if (model.wDLMLowTrustTally <= kMaxMarkers) return;
  model.wDLMLowTrustTally = 0;
  LUMAWDLMInfo& block = *model.pDLM;
  const auto words = wordsOf(block);
  size_t markers = std::ranges::count_if(words, isUserMarker);
  if (markers <= kMaxMarkers) return;

  for (const uint16_t maxCount : {uint16_t{1}, uint16_t{UINT16_MAX}}) {
    for (size_t index = wordsOf(block).size(); index-- > 0 && markers > kMarkersAfterEviction;) {
      if (!isUserMarker(words[index]) || words[index].count > maxCount) continue;
      _LUMAW_DLM_DeleteWordBySlot(block, words[index].slotId);
      --markers;
    }
  }
  _LUMAW_DLM_CleanNGramTables(model);
}

void _LUMAW_DLM_DropOldestWords(ModelState& model, size_t count) {
  const size_t stored = wordsOf(*model.pDLM).size();
  truncateWords(*model.pDLM, stored - std::min(count, stored));
  _LUMAW_DLM_CleanNGramTables(model);
}

// Closes the holes of deleted words. Each word moves down by the number of zeros before it.
void _LUMAW_DLM_CompactCharPool(LUMAWDLMInfo& block) {
  const auto pool = inUse(block.charPool, kPoolCapacity - block.freeChars);
  const auto zerosIn = [pool](size_t from, size_t to) {
    return static_cast<uint16_t>(std::count(pool.begin() + from, pool.begin() + to, LUMSYMB{0}));
  };

  // Running totals at a stride keep this linear without a table as large as the pool.
  constexpr size_t kStride = 64;
  std::array<uint16_t, kPoolCapacity / kStride + 1> zerosBefore{};
  for (size_t step = 1; step * kStride <= pool.size(); ++step) {
    zerosBefore[step] = zerosBefore[step - 1] + zerosIn((step - 1) * kStride, step * kStride);
  }
  for (LUMAWDLMWordRecord& word : wordsOf(block)) {
    const size_t offset = std::min<size_t>(word.poolOffset, pool.size());
    add(word.poolOffset, -zerosBefore[offset / kStride] - zerosIn(offset / kStride * kStride, offset));
  }

  const auto end = std::remove(pool.begin(), pool.end(), LUMSYMB{0});
  std::fill(end, pool.end(), LUMSYMB{0});
  add(block.freeChars, static_cast<int>(pool.end() - end));
}

// How many of the oldest words it takes to free this many units.
size_t batchForUnits(std::span<const LUMAWDLMWordRecord> words, size_t units) {
  size_t count = 0;
  for (size_t freed = 0; count < words.size() && freed < units; ++count) {
    freed += words[words.size() - 1 - count].length;
  }
  return std::clamp(count, kMinBatch, kMaxPoolBatch);
}

void _LUMAW_DLM_FreePoolChars(ModelState& model, size_t wanted) {
  LUMAWDLMInfo& block = *model.pDLM;
  const size_t missing = wanted - block.freeChars;
  _LUMAW_DLM_CompactCharPool(block);
  while (block.freeChars < wanted && block.wordCount > 0) {
    _LUMAW_DLM_DropOldestWords(model, batchForUnits(wordsOf(block), missing));
    _LUMAW_DLM_CompactCharPool(block);
  }
}

}  // namespace

void _LUMAW_DLM_MakeRoom(ModelState& model, size_t additions) {
  const LUMAWDLMInfo& block = *model.pDLM;
  const size_t batch = std::max(additions, kMinBatch);
  _LUMAW_DLM_EvictLowTrustWords(model);
  if (block.wordCount + additions > kWordCapacity) _LUMAW_DLM_DropOldestWords(model, batch);
  if (block.freeChars < kMaxWordLength * additions) _LUMAW_DLM_FreePoolChars(model, kMaxWordLength * batch);
  for (size_t index = 0; index < kNGramTableCount; ++index) {
    const LUMAWDLMNGramTable& table = block.nGramTables[index];
    if (table.entryCount + additions > kEntryCapacity) _LUMAW_DLM_DropLastNGramEntries(model, index, batch);
    if (table.linksUsed + additions > kLinkCapacity) _LUMAW_DLM_FreeLinkRecords(model, index, batch);
  }
}

}  // namespace zo::dlm
