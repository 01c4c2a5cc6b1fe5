// A field of a byte-exact record: an unaligned little-endian value that reads and assigns like the value itself.
// A struct made of these and of bytes has no padding, so it is laid out alike on every target.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace zo {

static_assert(std::endian::native == std::endian::little, "a big-endian target must reverse the bytes here");

template <typename T>
struct LittleEndian {
  std::array<uint8_t, sizeof(T)> bytes;

  operator T() const { return std::bit_cast<T>(bytes); }  // NOLINT(google-explicit-constructor)

  LittleEndian& operator=(T value) {
    bytes = std::bit_cast<decltype(bytes)>(value);
    return *this;
  }
};

}  // namespace zo
