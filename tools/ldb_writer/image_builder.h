// Appends big-endian fields to a growing image, and refuses a value that does not fit its field.
#pragma once

#include <span>
#include <stdexcept>

#include "ldb_writer/language.h"

namespace zo::writer {

inline void require(bool holds, const char* complaint) {
  if (!holds) throw std::invalid_argument{complaint};
}

class ImageBuilder {
 public:
  size_t size() const { return bytes_.size(); }
  Bytes take() { return std::move(bytes_); }

  void number(size_t value, size_t width) { fill(reserve(width), value, width); }
  void u8(size_t value) { number(value, 1); }
  void be16(size_t value) { number(value, 2); }
  void be24(size_t value) { number(value, 3); }
  void append(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  // Values of any width, the most significant bit first, padded to a whole byte.
  void packed(std::span<const uint32_t> values, size_t bits) {
    size_t bit = reserve((values.size() * bits + 7) / 8) * 8;
    for (const uint32_t value : values) {
      for (size_t i = bits; i-- > 0; ++bit) bytes_[bit / 8] |= static_cast<uint8_t>((value >> i & 1) << (7 - bit % 8));
    }
  }

  // Appends zeros and returns where they start.
  size_t reserve(size_t count) {
    bytes_.resize(size() + count);
    return size() - count;
  }
  void unused(size_t count) { reserve(count); }  // zeros that carry nothing
  void padTo(size_t offset) { bytes_.resize(offset); }

  void fill(size_t offset, size_t value, size_t width) {
    for (size_t i = width; i-- > 0; value >>= 8) bytes_[offset + i] = static_cast<uint8_t>(value);
    require(value == 0, "a count or an offset is too large for the format");
  }

  // Makes a reserved offset field point at what is appended next.
  void pointHere(size_t field) { fill(field, size(), 3); }

 private:
  Bytes bytes_;
};

}  // namespace zo::writer
