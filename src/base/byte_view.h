// A bounded window on bytes that come from outside. No call reads beyond it, and no bounds test can overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/bytes.h"

namespace zo {

class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr ByteView(const uint8_t* data, size_t size) : data_{data}, size_{size} {}
  constexpr explicit ByteView(std::span<const uint8_t> bytes) : ByteView{bytes.data(), bytes.size()} {}

  constexpr const uint8_t* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const uint8_t* begin() const { return data_; }
  constexpr const uint8_t* end() const { return data_ + size_; }

  constexpr bool holds(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }

  constexpr std::optional<ByteView> slice(size_t offset, size_t length) const {
    if (!holds(offset, length)) return std::nullopt;
    return ByteView{data_ + offset, length};
  }

  // Everything from `offset` on; empty when that lies beyond the end.
  constexpr ByteView from(size_t offset) const {
    return offset < size_ ? ByteView{data_ + offset, size_ - offset} : ByteView{};
  }

  // A field that does not lie wholly inside reads as 0. Ask holds() first where the difference matters.
  constexpr uint8_t u8(size_t offset) const { return offset < size_ ? data_[offset] : 0; }
  constexpr uint16_t be16(size_t offset) const { return holds(offset, 2) ? loadBE16(data_ + offset) : 0; }
  constexpr uint32_t be24(size_t offset) const { return holds(offset, 3) ? loadBE24(data_ + offset) : 0; }
  constexpr uint32_t be32(size_t offset) const { return holds(offset, 4) ? loadBE32(data_ + offset) : 0; }
  constexpr uint16_t le16(size_t offset) const { return holds(offset, 2) ? loadLE16(data_ + offset) : 0; }
  constexpr uint32_t le32(size_t offset) const { return holds(offset, 4) ? loadLE32(data_ + offset) : 0; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace zo
