// Finds contexts and their children. Stored starts are kept within their tables, whatever they say.
#include "ldb/model_tables.h"

#include <algorithm>

#include "base/bytes.h"
#include "ldb/image.h"
#include "ldb/model_load.h"

namespace zo {
namespace {

constexpr uint32_t kBucketCount = 256;
constexpr uint32_t kSegmentCount = 16;

bool isTableWidth(uint32_t bits) { return bits == 4 || bits == 8 || bits == 16; }

uint32_t readFlag(ByteView image, uint32_t array, uint32_t index) {
  return image.u8(array + index / 8) >> (7 - index % 8) & 1U;
}

// Entry `index` of one of the arrays in a table's head.
uint32_t headEntry(ByteView image, const LUMAWLdbALMTable& table, uint32_t array, uint32_t index) {
  return image.be24(table.dwHead + array + 3 * index);
}

// Searches the rising keys of [begin, end).
template <typename KeyAt>
std::optional<uint32_t> binarySearch(uint32_t begin, uint32_t end, uint32_t wanted, KeyAt keyAt) {
  while (begin < end) {
    const uint32_t middle = begin + (end - 1 - begin) / 2;
    const uint32_t key = keyAt(middle);
    if (key == wanted) return middle;
    if (key < wanted) {
      begin = middle + 1;
    } else {
      end = middle;
    }
  }
  return std::nullopt;
}

}  // namespace

uint32_t readPacked(ByteView image, uint32_t array, uint32_t bits, uint32_t index) {
  switch (bits) {
    case 4: return image.u8(array + index / 2) >> (index % 2 == 0 ? 4 : 0) & 0xFU;
    case 8: return image.u8(array + index);
    case 16: return image.be16(array + 2 * index);
    default: return 0;
  }
}

uint32_t classBits(const ClassBigramModel& model) {
  if (model.wClassCount == 256) return 8;
  return model.wClassCount == 512 ? 16 : 0;
}

bool hasReadableTables(const ClassBigramModel& model) {
  return isTableWidth(model.wWordBits) && isTableWidth(model.wBigramBits);
}

uint16_t _LUMAWLdbGetUnigram(const LUMAWEngineInfo& engine, uint32_t wordIndex) {
  const ClassBigramModel& model = engine.pShared->ldb.lm.sClasses;
  if (wordIndex >= model.dwWordCount) return 0;
  const uint32_t stored = readPacked(currentImage(engine), model.dwWordClasses, classBits(model), wordIndex);
  return static_cast<uint16_t>(stored < model.wClassCount ? stored : 0);
}

namespace {

uint32_t containedFlag(const uint8_t* array, uint32_t index) { return array[index / 8] >> (7 - index % 8) & 1U; }

}  // namespace

uint32_t NgramContext::ContainedChildKeys::operator()(uint32_t child) const {
  const uint32_t at = firstChild + child;
  uint32_t index = loadBE16(keys + 2 * at);
  if (flagArrays >= 1) index |= containedFlag(lowFlags, at) << 16;
  if (flagArrays == 2) index |= containedFlag(highFlags, at) << 17;
  return index;
}

// What reading a child's word index needs, taken from the records once for a whole search of the children.
struct NgramContext::ChildKeys {
  ByteView image;
  uint32_t keys;
  uint32_t lowFlags;
  uint32_t highFlags;
  uint8_t flagArrays;
  uint32_t firstChild;

  uint32_t operator()(uint32_t child) const {
    const uint32_t at = firstChild + child;
    uint32_t index = image.be16(keys + 2 * at);
    if (flagArrays >= 1) index |= readFlag(image, lowFlags, at) << 16;
    if (flagArrays == 2) index |= readFlag(image, highFlags, at) << 17;
    return index;
  }

  // The same reader for the first `count` children, when every byte that it reads for them lies inside the image at
  // the very offset that the checked reads compute. Else nothing: those reads would give 0 for some, or wrap.
  std::optional<ContainedChildKeys> contained(uint32_t count) const {
    if (count == 0) return std::nullopt;
    const uint64_t end = uint64_t{firstChild} + count;
    const uint64_t limit = std::min<uint64_t>(image.size(), uint64_t{UINT32_MAX});
    const auto reaches = [limit](uint32_t array, uint64_t last) { return uint64_t{array} + last < limit; };
    if (!reaches(keys, 2 * end - 1)) return std::nullopt;
    if (flagArrays >= 1 && !reaches(lowFlags, (end - 1) / 8)) return std::nullopt;
    if (flagArrays == 2 && !reaches(highFlags, (end - 1) / 8)) return std::nullopt;
    const uint8_t* data = image.data();
    return ContainedChildKeys{data + keys, flagArrays >= 1 ? data + lowFlags : nullptr,
                              flagArrays == 2 ? data + highFlags : nullptr, flagArrays, firstChild};
  }
};

NgramContext::ChildKeys NgramContext::childKeys() const {
  return {image_, table_->dwChildKeys, table_->dwLowFlags, table_->dwHighFlags, lm_->bFlagArrays, firstChild_};
}

NgramContext::NgramContext(const LUMAWEngineInfo& engine, size_t length, size_t table, uint32_t entry)
    : image_{currentImage(engine)},
      lm_{&engine.pShared->ldb.lm},
      block_{&lm_->asOrders[length - 1]},
      table_{&block_->asTables[table]},
      order_{static_cast<uint8_t>(length + 1)},
      entry_{entry},
      logBackOff_{logValue(readPacked(image_, table_->dwBackOffs, lm_->bBackOffBits, entry_), block_->sBackOffScale)} {
  const ChildBounds bounds = childBounds(entry);
  firstChild_ = bounds.first;
  const uint32_t end = std::min(bounds.end, table_->dwChildCount);
  childCount_ = end > firstChild_ ? end - firstChild_ : 0;
  if (table_->bDenseChildren == 0) containedKeys_ = childKeys().contained(childCount_);
}

// The starts of this entry's children and of the next entry's, from one walk over the segments.
NgramContext::ChildBounds NgramContext::childBounds(uint32_t entry) const {
  if (table_->bDenseChildren != 0) return {entry * table_->bDenseChildren, (entry + 1) * table_->bDenseChildren};

  // A stored start has 16 bits, and counts from the offset of the segment that its entry lies in: the last of the
  // leading segments whose thresholds are set and do not lie beyond the entry.
  const uint32_t next = entry + 1;  // the entry was found in the table, so this does not wrap
  uint32_t segments = 0;            // those that hold `entry` or lie before it
  uint32_t nextSegments = 0;
  const auto walk = [&](auto thresholdOf) {
    for (; nextSegments < kSegmentCount; ++nextSegments) {
      const uint32_t threshold = thresholdOf(nextSegments);
      if (threshold == 0 || threshold > next) break;
      if (segments == nextSegments && threshold <= entry) ++segments;
    }
  };
  // Where the thresholds all lie inside the image, at the offsets that the checked reads compute, they are read without
  // a bounds test for each.
  const uint64_t thresholds = uint64_t{table_->dwHead} + AlmTableHead::kSegmentThresholds;
  if (thresholds + 3 * kSegmentCount <= std::min<uint64_t>(image_.size(), UINT32_MAX)) {
    const uint8_t* stored = image_.data() + thresholds;
    walk([stored](uint32_t segment) { return loadBE24(stored + 3 * segment); });
  } else {
    walk([this](uint32_t segment) { return headEntry(image_, *table_, AlmTableHead::kSegmentThresholds, segment); });
  }
  const auto start = [&](uint32_t at, uint32_t segmentCount) {
    if (at == table_->dwContextCount) return table_->dwChildCount;
    const uint32_t offset =
        segmentCount == 0 ? 0 : headEntry(image_, *table_, AlmTableHead::kSegmentOffsets, segmentCount - 1);
    return offset + image_.be16(table_->dwChildStarts + 2 * at);
  };
  return {start(entry, segments), start(next, nextSegments)};
}

uint32_t NgramContext::wordIndex(uint32_t child) const {
  if (containedKeys_ && child < childCount_) return (*containedKeys_)(child);
  return childKeys()(child);
}

float NgramContext::logProbability(uint32_t child) const {
  return logValue(readPacked(image_, table_->dwChildValues, lm_->bValueBits, firstChild_ + child), block_->sValueScale);
}

std::optional<uint32_t> NgramContext::_LUMAWLdbALMFindChild(uint32_t word) const {
  if (table_->bDenseChildren == 0) {
    // Nearly every search reads children that lie inside the image, and can spare the bounds tests of each probe.
    if (containedKeys_) return binarySearch(0, childCount_, word, *containedKeys_);
    return binarySearch(0, childCount_, word, childKeys());
  }
  const ChildKeys keyOf = childKeys();
  // The few children of a dense table may come in any order.
  for (uint32_t child = 0; child < childCount_; ++child) {
    if (keyOf(child) == word) return child;
  }
  return std::nullopt;
}

std::optional<NgramContext> _LUMAWLdbALMFindContext(LUMAWEngineInfo& engine, size_t length, size_t table,
                                                    uint32_t hash) {
  const ByteView image = currentImage(engine);
  LUMAWLdbLMInfo& lm = engine.pShared->ldb.lm;
  LUMAWLdbALMOrder& block = lm.asOrders[length - 1];
  const LUMAWLdbALMTable& searched = block.asTables[table];

  const auto bucketStart = [&](uint32_t bucket) {
    if (bucket == kBucketCount) return searched.dwContextCount;
    return std::min(headEntry(image, searched, AlmTableHead::kBucketStarts, bucket), searched.dwContextCount);
  };
  const bool wideKeys = lm.bKeyWidth == 3;
  const auto keyAt = [&](uint32_t entry) -> uint32_t {
    const uint32_t offset = searched.dwContextKeys + entry * lm.bKeyWidth;
    return wideKeys ? image.be24(offset) : image.be16(offset);
  };
  const uint32_t bucket = hash % kBucketCount;
  const uint32_t key = wideKeys ? hash >> 8 : hash >> 8 & 0xFFFF;
  const std::optional<uint32_t> entry = binarySearch(bucketStart(bucket), bucketStart(bucket + 1), key, keyAt);
  if (!entry) return std::nullopt;

  block.bCacheValid = true;
  block.bCachedTable = static_cast<uint8_t>(table);
  block.dwCachedHash = hash;
  block.dwCachedEntry = *entry;
  return NgramContext{engine, length, table, *entry};
}

std::optional<NgramContext> findContext(LUMAWEngineInfo& engine, size_t length, uint32_t hash) {
  LUMAWLdbALMOrder& block = engine.pShared->ldb.lm.asOrders[length - 1];
  if (block.bCacheValid && block.dwCachedHash == hash) {
    return NgramContext{engine, length, block.bCachedTable, block.dwCachedEntry};
  }
  block.bCacheValid = false;
  for (size_t table = 0; table < block.bTableCount; ++table) {
    if (const std::optional<NgramContext> context = _LUMAWLdbALMFindContext(engine, length, table, hash))
      return context;
  }
  return std::nullopt;
}

bool HeldContexts::stillAnswers(const LUMAWLdbALMOrder& block, const Held& held, uint32_t hash) const {
  if (!held.known || held.hash != hash) return false;
  const bool cached = block.bCacheValid && block.dwCachedHash == hash;
  if (!held.context) return !cached;
  return cached && block.bCachedTable == held.context->table() && block.dwCachedEntry == held.context->entry();
}

const NgramContext* HeldContexts::find(LUMAWEngineInfo& engine, size_t length, uint32_t hash) {
  const ByteView image = currentImage(engine);
  if (image.data() != image_.data() || image.size() != image_.size()) {
    lengths_ = {};
    image_ = image;
  }
  LUMAWLdbALMOrder& block = engine.pShared->ldb.lm.asOrders[length - 1];
  Held& held = lengths_[length - 1];
  if (stillAnswers(block, held, hash)) {
    if (!held.context) block.bCacheValid = false;  // as a search in vain leaves it
  } else {
    held = {.known = true, .hash = hash, .context = findContext(engine, length, hash)};
  }
  return held.context ? &*held.context : nullptr;
}

}  // namespace zo
