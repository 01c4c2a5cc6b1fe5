// Integers in stored byte order. These work at any alignment and give the same bytes on every target.
// They check nothing: bytes that come from outside are reached through a ByteView.
#pragma once

#include <cstdint>

namespace zo {

constexpr uint16_t loadBE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
constexpr uint32_t loadBE24(const uint8_t* p) { return uint32_t{p[0]} << 16 | loadBE16(p + 1); }
constexpr uint32_t loadBE32(const uint8_t* p) { return uint32_t{loadBE16(p)} << 16 | loadBE16(p + 2); }

constexpr uint16_t loadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[1] << 8 | p[0]); }
constexpr uint32_t loadLE32(const uint8_t* p) { return uint32_t{loadLE16(p + 2)} << 16 | loadLE16(p); }

// The stores keep the low bits of a wider value.
constexpr void storeBE16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 8);
  p[1] = static_cast<uint8_t>(value);
}
constexpr void storeBE24(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 16);
  storeBE16(p + 1, value);
}

constexpr void storeLE16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
constexpr void storeLE32(uint8_t* p, uint32_t value) {
  storeLE16(p, value);
  storeLE16(p + 2, value >> 16);
}

}  // namespace zo
