// The fields that change events and the export stream are made of: big-endian integers and a packed decimal float.
//
// The float:  | sign:1 | exponent:1 | mantissa:3 |   is mantissa * 10^exponent, negated by any sign byte but 0.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_view.h"

namespace zo {

inline constexpr size_t kPackedFloatSize = 5;

// The mantissa is truncated. NaN is written as 0, and an infinity as the largest value.
void _LUM_SYNC_WriteFloat(uint8_t* out, float value);
float _LUM_SYNC_ReadFloat(const uint8_t* in);

// Reads fields one after the other. From the first one that passes the end, all read as 0.
class FieldReader {
 public:
  explicit FieldReader(ByteView bytes) : bytes_{bytes} {}

  size_t position() const { return position_; }
  bool overrun() const { return overrun_; }

  template <std::integral T>
  T read() {
    uint32_t value = 0;
    for (const uint8_t byte : take(sizeof(T))) value = value << 8 | byte;
    return static_cast<T>(value);
  }

  template <std::same_as<float> T>
  T read() {
    const ByteView field = take(kPackedFloatSize);
    return field.empty() ? 0.0f : _LUM_SYNC_ReadFloat(field.data());
  }

 private:
  ByteView take(size_t size) {
    overrun_ = overrun_ || !bytes_.holds(position_, size);
    if (overrun_) return {};
    position_ += size;
    return {bytes_.data() + position_ - size, size};
  }

  ByteView bytes_;
  size_t position_ = 0;
  bool overrun_ = false;
};

// Writes fields one after the other, each as wide as its type. Bytes that find no room are counted but not written.
class FieldWriter {
 public:
  explicit FieldWriter(std::span<uint8_t> bytes) : bytes_{bytes} {}

  size_t position() const { return position_; }

  template <std::integral T>
  void write(T value) {
    for (size_t byte = sizeof(T); byte-- > 0;) put(static_cast<uint8_t>(value >> (8 * byte)));
  }

  void write(float value) {
    std::array<uint8_t, kPackedFloatSize> field;
    _LUM_SYNC_WriteFloat(field.data(), value);
    for (const uint8_t byte : field) put(byte);
  }

 private:
  void put(uint8_t byte) {
    if (position_ < bytes_.size()) bytes_[position_] = byte;
    ++position_;
  }

  std::span<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace zo
