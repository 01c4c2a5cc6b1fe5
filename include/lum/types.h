// The vocabulary that every other header shares: symbols, words and the mark of an initialised record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "lum/status.h"

// Marks what the library exports; everything else is hidden.
#define LUM_API extern "C" __attribute__((visibility("default")))

// One UTF-16 code unit.
using LUMSYMB = char16_t;

namespace zo {

using SymbView = std::u16string_view;

inline constexpr uint8_t kMaxWordLength = 64;
inline constexpr uint16_t kInitMarker = 0x1428;  // what a record carries once it has been initialised
// The least room, in symbols, that the calls for a version text accept.
inline constexpr size_t kVersionBufferLength = 100;

constexpr bool isWordLength(size_t length) { return length >= 1 && length <= kMaxWordLength; }

// The host rolls input back by copying records, and hands them over as zeroed memory.
template <typename T>
inline constexpr bool kIsPlainRecord = std::is_trivial_v<T>;

// Names a language database: the language id (0 for none) in the low byte, the sub-language in the next.
using LdbNum = uint32_t;

// A locale and a database number both carry the language id in their low byte.
constexpr uint8_t languageId(uint32_t localeOrLdbNum) { return static_cast<uint8_t>(localeOrLdbNum); }

// Sub-language 0 stands for the first.
constexpr LdbNum withSubLanguage(LdbNum ldbNum) { return (ldbNum & 0xFF00) == 0 ? ldbNum + 0x100 : ldbNum; }

}  // namespace zo

// A word as a value. Symbols beyond the length mean nothing.
struct LUMSimpleWord {
  uint16_t wLen;
  uint16_t wCompLen;  // how many of the last symbols were completed rather than typed
  std::array<LUMSYMB, zo::kMaxWordLength> sString;

  constexpr zo::SymbView text() const { return {sString.data(), wLen}; }

  // Keeps the first 64 symbols of a longer word, and leaves the completion length alone.
  constexpr void setText(zo::SymbView word) {
    wLen = static_cast<uint16_t>(word.size() < sString.size() ? word.size() : sString.size());
    std::char_traits<LUMSYMB>::move(sString.data(), word.data(), wLen);
  }
};
static_assert(zo::kIsPlainRecord<LUMSimpleWord> && sizeof(LUMSimpleWord) == 132);
