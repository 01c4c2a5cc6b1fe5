// The circular heap in which the user dictionary and the substitution store keep their records.
//
//   | header | ... region 0 ... | region 1 ... | ... | region 0 ...
//                               ^ marker, then records and free blocks back to back
//
// Each region holds the words of some lengths, so a search walks one region only. Regions have no fixed size: room is
// made by pulling the free blocks that follow back to where it is needed, which pushes records and markers forward and
// in time over the end of the image. Positions count from the end of the header and wrap.
//
// The checksum adds up some header fields, all bytes of the records and the headers of the free blocks. Every change
// made here keeps it current.
#pragma once

#include <cstdint>
#include <optional>

#include "learning/stores/store_image.h"

namespace zo {

class RecordRing;

struct RingRecord {
  uint32_t at;
  uint32_t size;  // 0 when the bytes there are no record
  bool free;      // a free block or a marker
};

// What sets one store's ring apart from the other's.
struct RingFormat {
  static constexpr uint32_t kMaxRegions = 10;

  uint32_t headerSize;
  uint32_t freeBytesField;
  uint32_t regionsField;  // the position of each region's marker
  uint32_t regionCount;
  uint8_t singleFreeByte;  // a marker, or a free block of one byte
  uint8_t freeBlockLead;   // | lead and size bits 12..8 | size bits 7..0 | anything ... |
  // Whether a new record may start at a single free byte, or only gathering may take it, as a filler.
  bool placesInSingleBytes;
  RingRecord (*recordAt)(const RecordRing& ring, uint32_t at);
};

// The records that start in a stretch of the ring. They may be freed or changed during a walk, but not moved.
class RingStretch {
 public:
  class Iterator {
   public:
    Iterator(const RecordRing& ring, uint32_t at, uint32_t length) : ring_{ring}, left_{length} { read(at); }

    const RingRecord& operator*() const { return record_; }
    void operator++();
    bool operator!=(std::nullptr_t) const { return record_.size != 0; }

   private:
    void read(uint32_t at);

    const RecordRing& ring_;
    uint32_t left_;
    RingRecord record_{};
  };

  RingStretch(const RecordRing& ring, uint32_t start, uint32_t length) : ring_{ring}, start_{start}, length_{length} {}

  Iterator begin() const { return {ring_, start_, length_}; }
  std::nullptr_t end() const { return nullptr; }

  // These two pass over the free blocks.
  template <typename Predicate>
  std::optional<RingRecord> first(Predicate wanted) const {
    for (const RingRecord& record : *this) {
      if (!record.free && wanted(record)) return record;
    }
    return std::nullopt;
  }
  template <typename Predicate>
  std::optional<RingRecord> last(Predicate wanted) const {
    std::optional<RingRecord> found;
    for (const RingRecord& record : *this) {
      if (!record.free && wanted(record)) found = record;
    }
    return found;
  }

 private:
  const RecordRing& ring_;
  uint32_t start_;
  uint32_t length_;
};

class RecordRing {
 public:
  // `cursor` is where the store's enumeration stands, as an offset in the image; 0 for nowhere.
  RecordRing(const StoreImage& image, const RingFormat& format, uint32_t& cursor)
      : image_{image}, format_{format}, cursor_{cursor}, length_{image.size() - format.headerSize} {}

  uint32_t imageSize() const { return image_.size(); }
  uint32_t length() const { return length_; }
  uint32_t freeBytes() const { return image_.field(format_.freeBytesField); }

  // Reading. A position may lie up to one turn beyond the end.
  uint32_t wrap(uint32_t at) const { return at < length_ ? at : at - length_; }
  uint8_t u8(uint32_t at) const { return image_.bytes()[format_.headerSize + wrap(at)]; }
  uint16_t be16(uint32_t at) const { return static_cast<uint16_t>(u8(at) << 8 | u8(at + 1)); }
  LUMSimpleWord symbs(uint32_t at, uint32_t count) const;
  RingRecord recordAt(uint32_t at) const { return format_.recordAt(*this, at); }
  RingRecord freeBlockAt(uint32_t at) const;

  // Walking. Ring order starts at the marker of region 0.
  RingStretch all() const { return regionsFrom(0); }
  RingStretch region(uint32_t number) const;
  RingStretch regionsFrom(uint32_t number) const;
  RingStretch before(const RingRecord& record) const { return {*this, marker(0), orderOf(record.at)}; }
  RingStretch after(const RingRecord& record) const;
  uint32_t orderOf(uint32_t at) const { return distance(marker(0), at); }

  // The cursor is dropped when records move. It outlives a freed record, so what it finds must be checked.
  std::optional<RingRecord> cursor() const;
  void setCursor(const RingRecord& record) { cursor_ = format_.headerSize + record.at; }
  void dropCursor() { cursor_ = 0; }

 protected:
  // Fills in the bytes of a record for which room has been made.
  class RecordWriter {
   public:
    RecordWriter(RecordRing& ring, uint32_t at) : ring_{ring}, at_{at} {}
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;
    ~RecordWriter() { ring_.adjustChecksum(sum_, 0); }

    void u8(size_t value);
    void be16(uint16_t value);
    void symbs(SymbView word);

   private:
    RecordRing& ring_;
    uint32_t at_;
    uint32_t sum_ = 0;
  };

  StoreImage& image() { return image_; }
  const StoreImage& image() const { return image_; }

  // `headerSum` is what the store's own header fields add to the checksum.
  bool isSound(uint32_t headerSum) const;
  // Lays out equal, empty regions. The store's own fields must be set already.
  void layOut(uint32_t headerSum);

  // Changes to what the checksum covers.
  void setSummedField(uint32_t offset, uint32_t value);
  void setSummedByte(uint32_t offset, uint8_t value);  // in the header
  void setBe16(uint32_t at, uint16_t value);

  // Takes `size` bytes of a region out of the free space, for a RecordWriter to fill.
  std::optional<uint32_t> allocate(uint32_t regionNumber, uint32_t size);
  void release(const RingRecord& record);

 private:
  struct Gathering;

  uint32_t marker(uint32_t number) const { return image_.field(format_.regionsField + 2 * number); }
  uint32_t nextRegion(uint32_t number) const { return number + 1 < format_.regionCount ? number + 1 : 0; }
  uint32_t distance(uint32_t from, uint32_t to) const { return wrap(to + length_ - from); }

  uint32_t sumOf(const RingRecord& record) const;
  std::optional<uint16_t> computeChecksum(uint32_t headerSum) const;
  void adjustChecksum(uint32_t gained, uint32_t lost);

  void put(uint32_t at, uint8_t value) { image_.write(format_.headerSize + wrap(at), &value, 1); }
  uint32_t putFreeBlock(uint32_t at, uint32_t size);
  void moveForward(uint32_t from, uint32_t to, uint32_t count);

  uint32_t chooseSlot(uint32_t regionNumber, uint32_t size) const;
  Gathering planGathering(uint32_t slot, uint32_t regionNumber, uint32_t need) const;
  uint32_t gatherFreeSpace(uint32_t slot, uint32_t regionNumber, uint32_t need);

  StoreImage image_;
  const RingFormat& format_;
  uint32_t& cursor_;
  uint32_t length_;
};

inline void RingStretch::Iterator::read(uint32_t at) { record_ = left_ != 0 ? ring_.recordAt(at) : RingRecord{}; }

inline void RingStretch::Iterator::operator++() {
  left_ -= record_.size < left_ ? record_.size : left_;
  read(ring_.wrap(record_.at + record_.size));
}

}  // namespace zo
