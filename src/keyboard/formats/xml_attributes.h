// The attributes of the XML keyboard format: what their values look like, and which elements may carry them.
#pragma once

#include <optional>

#include "base/fixed_list.h"
#include "lum/keyboard.h"

namespace zo::kdbfile {

// One bit each.
enum class Element : uint8_t { Keyboard = 1, PositionedRow = 2, FlowingRow = 4, Spacer = 8, Gap = 16, Key = 32 };

// clang-format off
enum class Attribute : uint8_t {
  Diacritics, Page, Width, Height, SideMargin, KeyGap, Top, Left, KeyWidth, KeyHeight,
  Note, Codes, ShiftedCodes, Text, ShiftedText, Multitap, ShiftedMultitap, MultitapCodes, ShiftedMultitapCodes,
  Function, Extra, ShiftedExtra, ExtraCodes, ShiftedExtraCodes, Type, VersionMajor, VersionMinor,
  ProtectedFraction, EdgeMargin, RowGap, Size, NumberLow, NumberHigh, TouchModel, HostFlag,
};
// clang-format on
inline constexpr size_t kAttributeCount = static_cast<size_t>(Attribute::HostFlag) + 1;

// The lists of symbols that a key can be given. Most have two attributes, one for a string and one for codes.
enum class GivenList : uint8_t {
  Note,
  Text,
  ShiftedText,
  Codes,
  ShiftedCodes,
  Extra,
  ShiftedExtra,
  Multitap,
  ShiftedMultitap
};
inline constexpr size_t kGivenListCount = static_cast<size_t>(GivenList::ShiftedMultitap) + 1;

std::optional<Attribute> attributeNamed(uint32_t nameHash);

// The attributes that hold for one element: its own, and those of the elements around it.
class Attributes {
 public:
  static constexpr size_t kMaxCodes = 100;  // no list may be longer
  using Symbs = FixedList<LUMSYMB, kMaxCodes>;

  // What an element inside this one starts with.
  Attributes inherited() const;

  // Takes the text of an attribute that stands on an element of the given kind.
  LUMStatus set(Element element, Attribute attribute, SymbView text);

  // By the element itself.
  bool given(Attribute attribute) const { return (given_ & bitOf(attribute)) != 0; }

  // What was given nowhere reads as 0, not given or empty.
  uint32_t number(Attribute attribute) const { return scalars_[indexOf(attribute)].number; }
  XmlTruth truth(Attribute attribute) const { return static_cast<XmlTruth>(number(attribute)); }
  XmlSize size(Attribute attribute) const { return scalars_[indexOf(attribute)].size; }
  float decimal(Attribute attribute) const { return size(attribute).fValue; }
  KeyType keyType() const { return static_cast<KeyType>(number(Attribute::Type)); }
  SymbView symbs(GivenList list) const {
    const Symbs& symbs = lists_[static_cast<size_t>(list)];
    return {symbs.data(), symbs.size()};
  }

  struct Scalar {
    uint32_t number;
    XmlSize size;
  };

 private:
  static size_t indexOf(Attribute attribute) { return static_cast<size_t>(attribute); }
  static uint64_t bitOf(Attribute attribute) { return uint64_t{1} << indexOf(attribute); }

  uint64_t given_ = 0;
  std::array<Scalar, kAttributeCount> scalars_{};
  std::array<Symbs, kGivenListCount> lists_{};
};

// The rules that tie an element's attributes to each other. `row` is the kind of row that the key stands in.
LUMStatus checkKeyboardAttributes(const Attributes& keyboard);
LUMStatus checkKeyAttributes(const Attributes& key, Element row);

}  // namespace zo::kdbfile
