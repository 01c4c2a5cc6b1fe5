// The words that both keyboard file formats know. A name is recognised by its hash alone, so no spelling is stored,
// and each format asserts that its names do not collide.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/hash.h"
#include "base/symbols.h"
#include "lum/keyboard.h"

namespace zo::kdbfile {

template <typename Meaning>
struct Name {
  constexpr Name() = default;
  constexpr Name(std::string_view spelling, Meaning means) : hash{hashName(spelling)}, meaning{means} {}

  uint32_t hash = 0;
  Meaning meaning{};
};

template <typename Table>
constexpr auto lookUp(const Table& names, uint32_t hash) -> std::optional<decltype(names[0].meaning)> {
  for (const auto& name : names) {
    if (name.hash == hash) return name.meaning;
  }
  return std::nullopt;
}

template <typename... Tables>
constexpr bool hashesDiffer(const Tables&... tables) {
  const auto uses = [&](uint32_t hash) {
    size_t count = 0;
    const auto countIn = [&](const auto& table) {
      for (const auto& name : table) count += name.hash == hash;
    };
    (countIn(tables), ...);
    return count;
  };
  const auto allUsedOnce = [&](const auto& table) {
    for (const auto& name : table) {
      if (uses(name.hash) != 1) return false;
    }
    return true;
  };
  return (allUsedOnce(tables) && ...);
}

inline constexpr std::string_view kKeyName = "key";

inline constexpr Name<KeyType> kKeyTypeNames[] = {
    {"ambiguous", KeyType::Ambiguous}, {"exact", KeyType::Exact},       {"nonletter", KeyType::NonLetter},
    {"sequence", KeyType::Sequence},   {"function", KeyType::Function},
};

// What these function keys do is up to the host, so they are named after their codes: "fn_07b2".
inline constexpr SymbRange kNumberedFunctionKeys[] = {
    {0x07B2, 0x07B8}, {0x0B50, 0x0B54}, {0x0B78, 0x0B7F}, {0x0F6D, 0x0F6F}, {0x0FBD, 0x0FBD}, {0x0FCD, 0x0FCD},
    {0x0FDB, 0x0FDC}, {0x0FE0, 0x0FFA}, {0x191D, 0x191F}, {0x192C, 0x192F}, {0x193C, 0x193F}, {0xAA37, 0xAA3F},
};

constexpr Name<LUMSYMB> numberedName(LUMSYMB symb) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  const auto digit = [&](int shift) { return kDigits[symb >> shift & 0xF]; };
  const char spelling[] = {'f', 'n', '_', digit(12), digit(8), digit(4), digit(0)};
  return {{spelling, sizeof spelling}, symb};
}

constexpr auto functionKeyNames() {
  std::array<Name<LUMSYMB>, 79> names{
      {{"backspace", u'\b'}, {"tab", u'\t'}, {"linefeed", u'\n'}, {"enter", u'\r'}, {"space", u' '}}};
  size_t count = 5;
  for (const SymbRange& range : kNumberedFunctionKeys) {
    for (LUMSYMB symb = range.first; symb <= range.last; ++symb) names[count++] = numberedName(symb);
  }
  return names;
}

inline constexpr auto kFunctionKeyNames = functionKeyNames();
static_assert(kFunctionKeyNames.back().meaning != 0, "every entry has been filled");

}  // namespace zo::kdbfile
