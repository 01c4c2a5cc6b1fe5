#include "learning/stores/record_ring.h"

#include <algorithm>

#include "base/fixed_list.h"

namespace zo {
namespace {

constexpr uint32_t kChecksumField = 2;
constexpr uint32_t kFreeBlockHeaderSize = 2;
constexpr uint32_t kMaxFreeBlockSize = 0x1FFF;

}  // namespace

// What one pass of gathering will do. Offsets count from the slot at which the free space collects.
struct RecordRing::Gathering {
  struct Run {  // records and markers with no free block between them
    uint32_t offset;
    uint32_t length;
  };
  struct PassedMarker {
    uint32_t region;
    uint32_t missing;  // bytes that were still to be found behind it
  };

  FixedList<Run, RingFormat::kMaxRegions> runs;
  FixedList<PassedMarker, RingFormat::kMaxRegions> markers;
  uint32_t gathered;
  uint32_t headerSum;  // of the free blocks taken
  uint32_t end;        // just after the last free byte that is used
};

LUMSimpleWord RecordRing::symbs(uint32_t at, uint32_t count) const {
  LUMSimpleWord word{};
  word.wLen = static_cast<uint16_t>(count);
  for (uint32_t i = 0; i < count; ++i) word.sString[i] = be16(at + 2 * i);
  return word;
}

RingRecord RecordRing::freeBlockAt(uint32_t at) const {
  const uint32_t size = be16(at) & kMaxFreeBlockSize;
  return {at, size >= kFreeBlockHeaderSize ? size : 0, true};
}

RingStretch RecordRing::region(uint32_t number) const {
  const uint32_t start = wrap(marker(number) + 1);
  return {*this, start, distance(start, marker(nextRegion(number)))};
}

RingStretch RecordRing::regionsFrom(uint32_t number) const {
  return {*this, marker(number), length_ - orderOf(marker(number))};
}

RingStretch RecordRing::after(const RingRecord& record) const {
  const uint32_t start = wrap(record.at + record.size);
  return {*this, start, distance(start, marker(0))};
}

std::optional<RingRecord> RecordRing::cursor() const {
  if (cursor_ == 0) return std::nullopt;
  const RingRecord record = recordAt(cursor_ - format_.headerSize);
  if (record.size == 0 || record.free) return std::nullopt;
  return record;
}

uint32_t RecordRing::sumOf(const RingRecord& record) const {
  const uint32_t count = record.free ? std::min(record.size, kFreeBlockHeaderSize) : record.size;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += u8(record.at + i);
  return sum;
}

// There is no checksum unless the records fill the ring exactly and the walk meets every marker in its turn: a sum
// alone is easily matched, and all other walks rely on this structure.
std::optional<uint16_t> RecordRing::computeChecksum(uint32_t headerSum) const {
  if (marker(0) >= length_) return std::nullopt;
  uint32_t sum = headerSum + imageSize() + freeBytes();
  uint32_t walked = 0;
  uint32_t markersMet = 0;
  for (const RingRecord& record : all()) {
    if (markersMet < format_.regionCount && record.at == marker(markersMet)) {
      if (!record.free || record.size != 1) return std::nullopt;
      sum += marker(markersMet++);
    }
    sum += sumOf(record);
    walked += record.size;
  }
  if (walked != length_ || markersMet != format_.regionCount) return std::nullopt;
  return static_cast<uint16_t>(sum);
}

bool RecordRing::isSound(uint32_t headerSum) const {
  return computeChecksum(headerSum) == image_.field(kChecksumField);
}

void RecordRing::adjustChecksum(uint32_t gained, uint32_t lost) {
  image_.setField(kChecksumField, image_.field(kChecksumField) + gained - lost);
}

void RecordRing::layOut(uint32_t headerSum) {
  const uint32_t regionSize = length_ / format_.regionCount;
  for (uint32_t number = 0; number < format_.regionCount; ++number) {
    const uint32_t start = number * regionSize;
    const uint32_t end = nextRegion(number) != 0 ? start + regionSize : length_;
    image_.setField(format_.regionsField + 2 * number, start);
    put(start, format_.singleFreeByte);
    for (uint32_t at = start + 1; at < end; at += kMaxFreeBlockSize) {
      putFreeBlock(at, std::min(end - at, kMaxFreeBlockSize));
    }
  }
  image_.setField(format_.freeBytesField, length_ - format_.regionCount);
  image_.setField(kChecksumField, computeChecksum(headerSum).value_or(0));
  dropCursor();
}

void RecordRing::setSummedField(uint32_t offset, uint32_t value) {
  const uint16_t old = image_.field(offset);
  image_.setField(offset, value);
  adjustChecksum(value, old);
}

void RecordRing::setSummedByte(uint32_t offset, uint8_t value) {
  const uint8_t old = image_.bytes()[offset];
  image_.write(offset, &value, 1);
  adjustChecksum(value, old);
}

void RecordRing::setBe16(uint32_t at, uint16_t value) {
  const uint32_t old = u8(at) + u8(at + 1);
  put(at, static_cast<uint8_t>(value >> 8));
  put(at + 1, static_cast<uint8_t>(value));
  adjustChecksum(u8(at) + u8(at + 1), old);
}

// Returns what the block adds to the checksum.
uint32_t RecordRing::putFreeBlock(uint32_t at, uint32_t size) {
  if (size == 1) {
    put(at, format_.singleFreeByte);
  } else {
    put(at, static_cast<uint8_t>(format_.freeBlockLead | size >> 8));
    put(at + 1, static_cast<uint8_t>(size));
  }
  return sumOf({at, size, true});
}

// Copies from the end, since the ranges may overlap, in pieces that do not cross the end of the image.
void RecordRing::moveForward(uint32_t from, uint32_t to, uint32_t count) {
  while (count > 0) {
    const uint32_t sourceEnd = wrap(from + count - 1) + 1;
    const uint32_t targetEnd = wrap(to + count - 1) + 1;
    const uint32_t piece = std::min({count, sourceEnd, targetEnd});
    image_.write(format_.headerSize + targetEnd - piece, image_.bytes() + format_.headerSize + sourceEnd - piece,
                 piece);
    count -= piece;
  }
}

// The first free block that is large enough; else the first of any size; else the end of the region.
uint32_t RecordRing::chooseSlot(uint32_t regionNumber, uint32_t size) const {
  std::optional<uint32_t> firstFree;
  for (const RingRecord& record : region(regionNumber)) {
    if (!record.free || (record.size == 1 && !format_.placesInSingleBytes)) continue;
    if (record.size >= size) return record.at;
    if (!firstFree) firstFree = record.at;
  }
  return firstFree.value_or(marker(nextRegion(regionNumber)));
}

// One pass moves no more runs than there are regions.
RecordRing::Gathering RecordRing::planGathering(uint32_t slot, uint32_t regionNumber, uint32_t need) const {
  Gathering plan{};
  uint32_t comingRegion = nextRegion(regionNumber);
  for (const RingRecord& record : RingStretch{*this, slot, length_}) {
    const uint32_t offset = distance(slot, record.at);
    const uint32_t missing = need - plan.gathered;
    if (record.at == marker(comingRegion)) {
      plan.markers.push({comingRegion, missing});
      comingRegion = nextRegion(comingRegion);
    } else if (record.free) {
      if (offset != plan.end) plan.runs.push({plan.end, offset - plan.end});
      plan.gathered += record.size;
      plan.headerSum += sumOf(record);
      plan.end = offset + std::min(record.size, missing);
      if (plan.gathered >= need) break;
      continue;
    }
    if (plan.runs.size() == format_.regionCount) break;
  }
  return plan;
}

// Leaves a free block of up to `need` bytes at the slot. Returns the size of the free blocks that went into it.
uint32_t RecordRing::gatherFreeSpace(uint32_t slot, uint32_t regionNumber, uint32_t need) {
  const Gathering plan = planGathering(slot, regionNumber, need);
  if (plan.gathered == 0) return 0;

  uint32_t target = plan.end;
  for (size_t i = plan.runs.size(); i-- > 0;) {
    const Gathering::Run& run = plan.runs[i];
    target -= run.length;
    moveForward(wrap(slot + run.offset), wrap(slot + target), run.length);
  }
  if (!plan.runs.empty()) dropCursor();

  const uint32_t used = std::min(need, plan.gathered);
  uint32_t headerSum = putFreeBlock(slot, used);
  if (plan.gathered > used) headerSum += putFreeBlock(wrap(slot + plan.end), plan.gathered - used);
  adjustChecksum(headerSum, plan.headerSum);

  const uint32_t shortfall = need - used;
  for (const Gathering::PassedMarker& passed : plan.markers) {
    setSummedField(format_.regionsField + 2 * passed.region, wrap(marker(passed.region) + passed.missing - shortfall));
  }
  return plan.gathered;
}

std::optional<uint32_t> RecordRing::allocate(uint32_t regionNumber, uint32_t size) {
  if (freeBytes() < size) return std::nullopt;
  const uint32_t slot = chooseSlot(regionNumber, size);
  for (uint32_t gathered = 0; gathered < size;) {
    const uint32_t before = gathered;
    gathered = gatherFreeSpace(slot, regionNumber, size);
    if (gathered <= before) return std::nullopt;
  }
  adjustChecksum(0, sumOf({slot, size, true}));
  setSummedField(format_.freeBytesField, freeBytes() - size);
  return slot;
}

// The block is not joined to its neighbours; gathering does that when the room is needed.
void RecordRing::release(const RingRecord& record) {
  const uint32_t lost = sumOf(record);
  adjustChecksum(putFreeBlock(record.at, record.size), lost);
  setSummedField(format_.freeBytesField, freeBytes() + record.size);
}

void RecordRing::RecordWriter::u8(size_t value) {
  const auto byte = static_cast<uint8_t>(value);
  ring_.put(at_++, byte);
  sum_ += byte;
}

void RecordRing::RecordWriter::be16(uint16_t value) {
  u8(value >> 8);
  u8(value);
}

void RecordRing::RecordWriter::symbs(SymbView word) {
  for (const LUMSYMB symb : word) be16(symb);
}

}  // namespace zo
