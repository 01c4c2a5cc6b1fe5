// The memory of one user store. Every change goes through write(), so that a host's callback sees them all.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/bytes.h"
#include "lum/engine.h"

namespace zo {

class StoreImage {
 public:
  static constexpr uint32_t kSizeField = 0;

  StoreImage(LUMAWEngineInfo& engine, void* memory, LUMAWDBWriteCallback callback)
      : engine_{engine}, bytes_{static_cast<uint8_t*>(memory)}, callback_{callback} {}

  const uint8_t* bytes() const { return bytes_; }
  uint16_t size() const { return field(kSizeField); }

  // Header fields have the byte order of every target: little-endian.
  uint16_t field(uint32_t offset) const { return loadLE16(bytes_ + offset); }
  void setField(uint32_t offset, uint32_t value) {
    uint8_t stored[2];
    storeLE16(stored, value);
    write(offset, stored, sizeof stored);
  }

  // `source` may overlap the destination from below. `count` is not 0.
  void write(uint32_t offset, const uint8_t* source, uint32_t count) {
    if (callback_) {
      callback_(&engine_, bytes_ + offset + count - 1, source + count - 1, count);
    } else {
      std::memmove(bytes_ + offset, source, count);
    }
  }

 private:
  LUMAWEngineInfo& engine_;
  uint8_t* bytes_;
  LUMAWDBWriteCallback callback_;
};

// An image and a size come together; neither means "detach".
inline bool isImageWithSize(const void* image, uint16_t size) { return (image != nullptr) == (size != 0); }

// What attaching `image` in the place of `attached` reports when it succeeds.
inline LUMStatus attachOutcome(const void* attached, const void* image, uint16_t size) {
  if (!attached || !image) return LUMSTATUS_NONE;
  const bool same = image == attached && loadLE16(static_cast<const uint8_t*>(image)) == size;
  return same ? LUMSTATUS_NONE : LUMSTATUS_DB_REINIT;
}

}  // namespace zo
