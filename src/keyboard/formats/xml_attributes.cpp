#include "keyboard/formats/xml_attributes.h"

#include <algorithm>

#include "keyboard/formats/names.h"
#include "keyboard/formats/scanner.h"

namespace zo::kdbfile {
namespace {

constexpr uint32_t kMaxTextLength = 16;
constexpr uint32_t kMaxListLength = 32;

enum class Form : uint8_t { Integer, Size, Decimal, String, CodeList, SymbolName, TypeName, Truth };

constexpr auto kKeyboard = static_cast<uint8_t>(Element::Keyboard);
constexpr auto kPositionedRow = static_cast<uint8_t>(Element::PositionedRow);
constexpr auto kFlowingRow = static_cast<uint8_t>(Element::FlowingRow);
constexpr auto kSpacer = static_cast<uint8_t>(Element::Spacer);
constexpr auto kGap = static_cast<uint8_t>(Element::Gap);
constexpr auto kKey = static_cast<uint8_t>(Element::Key);
constexpr uint8_t kRows = kPositionedRow | kFlowingRow;

struct Definition {
  uint32_t hash;
  Attribute meaning;
  Form form;
  uint8_t elements;
  uint32_t limit = 0;  // the largest integer, or the most symbols
  std::optional<GivenList> list = {};
};

constexpr Definition kDefinitions[kAttributeCount] = {
    {hashName("diacritics"), Attribute::Diacritics, Form::Truth, kKeyboard | kPositionedRow},
    {hashName("page"), Attribute::Page, Form::Integer, kRows | kSpacer, UINT16_MAX - 1},
    {hashName("width"), Attribute::Width, Form::Integer, kKeyboard, UINT16_MAX},
    {hashName("height"), Attribute::Height, Form::Integer, kKeyboard, UINT16_MAX},
    {hashName("sideMargin"), Attribute::SideMargin, Form::Size, kKeyboard},
    {hashName("keyGap"), Attribute::KeyGap, Form::Size, kKeyboard | kFlowingRow | kKey},
    {hashName("top"), Attribute::Top, Form::Size, kKey},
    {hashName("left"), Attribute::Left, Form::Size, kKey},
    {hashName("keyWidth"), Attribute::KeyWidth, Form::Size, kKeyboard | kRows | kKey},
    {hashName("keyHeight"), Attribute::KeyHeight, Form::Size, kKeyboard | kRows | kKey},
    {hashName("note"), Attribute::Note, Form::String, kKey, kMaxListLength, GivenList::Note},
    {hashName("codes"), Attribute::Codes, Form::CodeList, kKey, Attributes::kMaxCodes, GivenList::Codes},
    {hashName("shiftedCodes"), Attribute::ShiftedCodes, Form::CodeList, kKey, Attributes::kMaxCodes,
     GivenList::ShiftedCodes},
    {hashName("text"), Attribute::Text, Form::String, kKey, kMaxTextLength, GivenList::Text},
    {hashName("shiftedText"), Attribute::ShiftedText, Form::String, kKey, kMaxTextLength, GivenList::ShiftedText},
    {hashName("multitap"), Attribute::Multitap, Form::String, kKey, kMaxListLength, GivenList::Multitap},
    {hashName("shiftedMultitap"), Attribute::ShiftedMultitap, Form::String, kKey, kMaxListLength,
     GivenList::ShiftedMultitap},
    {hashName("multitapCodes"), Attribute::MultitapCodes, Form::CodeList, kKey, kMaxListLength, GivenList::Multitap},
    {hashName("shiftedMultitapCodes"), Attribute::ShiftedMultitapCodes, Form::CodeList, kKey, kMaxListLength,
     GivenList::ShiftedMultitap},
    {hashName("function"), Attribute::Function, Form::SymbolName, kKey, 1, GivenList::Codes},
    {hashName("extra"), Attribute::Extra, Form::String, kKey, kMaxListLength, GivenList::Extra},
    {hashName("shiftedExtra"), Attribute::ShiftedExtra, Form::String, kKey, kMaxListLength, GivenList::ShiftedExtra},
    {hashName("extraCodes"), Attribute::ExtraCodes, Form::CodeList, kKey, kMaxListLength, GivenList::Extra},
    {hashName("shiftedExtraCodes"), Attribute::ShiftedExtraCodes, Form::CodeList, kKey, kMaxListLength,
     GivenList::ShiftedExtra},
    {hashName("type"), Attribute::Type, Form::TypeName, kKey},
    {hashName("versionMajor"), Attribute::VersionMajor, Form::Integer, kKeyboard, UINT8_MAX},
    {hashName("versionMinor"), Attribute::VersionMinor, Form::Integer, kKeyboard, UINT8_MAX},
    {hashName("protectedFraction"), Attribute::ProtectedFraction, Form::Decimal, kKeyboard},
    {hashName("edgeMargin"), Attribute::EdgeMargin, Form::Size, kKeyboard},
    {hashName("rowGap"), Attribute::RowGap, Form::Size, kKeyboard | kFlowingRow},
    {hashName("size"), Attribute::Size, Form::Size, kGap | kSpacer},
    {hashName("numberLow"), Attribute::NumberLow, Form::Integer, kKeyboard, UINT8_MAX},
    {hashName("numberHigh"), Attribute::NumberHigh, Form::Integer, kKeyboard, UINT8_MAX},
    {hashName("touchModel"), Attribute::TouchModel, Form::Truth, kKeyboard},
    {hashName("hostFlag"), Attribute::HostFlag, Form::Truth, kKeyboard},
};

constexpr bool isIndexedByAttribute() {
  for (size_t index = 0; index < kAttributeCount; ++index) {
    if (static_cast<size_t>(kDefinitions[index].meaning) != index) return false;
  }
  return true;
}

constexpr Name<XmlTruth> kTruthNames[] = {{"true", XmlTruth::True}, {"false", XmlTruth::False}};

static_assert(isIndexedByAttribute() && hashesDiffer(kDefinitions));
static_assert(hashesDiffer(kTruthNames, kKeyTypeNames, kFunctionKeyNames));

struct Value {
  Attributes::Scalar scalar;
  Attributes::Symbs symbs;
};

bool parseInteger(SymbView text, uint32_t limit, uint32_t& value) {
  const std::optional<Number> number = leadingNumber(text);
  if (!number || number->length != text.size()) return false;
  value = number->value;
  return value <= limit;
}

// Takes "12" or "12.5" off the front of the text.
bool takeDecimal(SymbView& text, float& value) {
  const auto takeDigits = [&](auto use) {
    size_t count = 0;
    for (; const auto digit = digitAt(text, count, 10); ++count) use(*digit);
    text.remove_prefix(count);
    return count != 0;
  };
  if (!takeDigits([&](float digit) { value = value * 10 + digit; })) return false;
  if (!text.starts_with(u'.')) return true;

  text.remove_prefix(1);
  float divisor = 1;
  return takeDigits([&](float digit) { value += digit / (divisor *= 10); });
}

bool parseSize(SymbView text, XmlSize& size) {
  if (!takeDecimal(text, size.fValue)) return false;
  size.dwUnit = text == u"%" ? XmlUnit::Percent : text == u"dp" ? XmlUnit::Dp : XmlUnit::NotGiven;
  return size.dwUnit != XmlUnit::NotGiven;
}

bool parseCodeList(SymbView text, Attributes::Symbs& symbs) {
  for (bool more = !text.empty(); more;) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    const size_t comma = text.find(u',');
    uint32_t code = 0;
    if (!parseInteger(text.substr(0, comma), UINT16_MAX, code) || code == 0) return false;
    if (!symbs.push(static_cast<LUMSYMB>(code))) return false;
    more = comma != SymbView::npos;
    if (more) text.remove_prefix(comma + 1);
  }
  return true;
}

template <typename Table>
bool parseName(SymbView text, const Table& names, uint32_t& number) {
  const auto meaning = lookUp(names, _LUM_HashSymbs(text));
  if (meaning) number = static_cast<uint32_t>(*meaning);
  return meaning.has_value();
}

bool parseValue(const Definition& definition, SymbView text, Value& value) {
  uint32_t& number = value.scalar.number;
  switch (definition.form) {
    case Form::Integer: return parseInteger(text, definition.limit, number);
    case Form::Size: return parseSize(text, value.scalar.size);
    case Form::Decimal: return takeDecimal(text, value.scalar.size.fValue) && text.empty();
    case Form::String: return std::ranges::all_of(text, [&](LUMSYMB symb) { return value.symbs.push(symb); });
    case Form::CodeList: return parseCodeList(text, value.symbs);
    case Form::SymbolName:
      return parseName(text, kFunctionKeyNames, number) && value.symbs.push(static_cast<LUMSYMB>(number));
    case Form::TypeName: return parseName(text, kKeyTypeNames, number);
    case Form::Truth: return parseName(text, kTruthNames, number);
  }
  return false;
}

// One attribute of a key needs another one, or rules it out.
struct Tie {
  Attribute attribute;
  bool needed;
  Attribute other;
};

constexpr bool kNeeds = true;
constexpr bool kExcludes = false;

constexpr Tie kKeyTies[] = {
    {Attribute::ShiftedText, kNeeds, Attribute::Text},
    {Attribute::ShiftedCodes, kNeeds, Attribute::Codes},
    {Attribute::Extra, kExcludes, Attribute::ExtraCodes},
    {Attribute::ShiftedExtra, kExcludes, Attribute::ShiftedExtraCodes},
    {Attribute::Multitap, kExcludes, Attribute::MultitapCodes},
    {Attribute::ShiftedMultitap, kExcludes, Attribute::ShiftedMultitapCodes},
    {Attribute::ShiftedMultitap, kNeeds, Attribute::Multitap},
    {Attribute::ShiftedMultitapCodes, kNeeds, Attribute::MultitapCodes},
};

bool givesAny(const Attributes& element, std::initializer_list<Attribute> attributes) {
  return std::ranges::any_of(attributes, [&](Attribute attribute) { return element.given(attribute); });
}

LUMStatus checkKeySymbols(const Attributes& key) {
  if (key.keyType() != KeyType::Function) {
    return key.given(Attribute::Function) ? LUMSTATUS_KDB_NOT_ALLOWED : LUMSTATUS_NONE;
  }
  if (givesAny(key, {Attribute::ShiftedCodes, Attribute::ShiftedText, Attribute::Multitap, Attribute::ShiftedMultitap,
                     Attribute::MultitapCodes, Attribute::ShiftedMultitapCodes, Attribute::Extra,
                     Attribute::ShiftedExtra, Attribute::ExtraCodes, Attribute::ShiftedExtraCodes})) {
    return LUMSTATUS_KDB_NOT_ALLOWED;
  }
  return givesAny(key, {Attribute::Function, Attribute::Codes}) ? LUMSTATUS_NONE : LUMSTATUS_KDB_MISSING_ATTR;
}

LUMStatus checkKeyPlace(const Attributes& key, Element row) {
  if (row == Element::FlowingRow) {
    const bool placesItself = givesAny(key, {Attribute::Top, Attribute::Left, Attribute::KeyHeight});
    return placesItself ? LUMSTATUS_KDB_NOT_ALLOWED : LUMSTATUS_NONE;
  }
  for (const Attribute size : {Attribute::Top, Attribute::Left, Attribute::KeyWidth, Attribute::KeyHeight}) {
    if (key.size(size).dwUnit == XmlUnit::NotGiven) return LUMSTATUS_KDB_MISSING_ATTR;
  }
  return LUMSTATUS_NONE;
}

}  // namespace

std::optional<Attribute> attributeNamed(uint32_t nameHash) { return lookUp(kDefinitions, nameHash); }

Attributes Attributes::inherited() const {
  Attributes inner;
  inner.scalars_ = scalars_;
  return inner;
}

LUMStatus Attributes::set(Element element, Attribute attribute, SymbView text) {
  const Definition& definition = kDefinitions[indexOf(attribute)];
  Value value{};
  if (!parseValue(definition, text, value)) return LUMSTATUS_KDB_BAD_VALUE;
  if (given(attribute)) return LUMSTATUS_KDB_DUP_ATTR;
  if ((definition.elements & static_cast<uint8_t>(element)) == 0) return LUMSTATUS_KDB_NOT_ALLOWED;
  if (value.symbs.size() > definition.limit) return LUMSTATUS_KDB_BAD_VALUE;

  given_ |= bitOf(attribute);
  scalars_[indexOf(attribute)] = value.scalar;
  if (definition.list) lists_[static_cast<size_t>(*definition.list)] = value.symbs;
  return LUMSTATUS_NONE;
}

LUMStatus checkKeyboardAttributes(const Attributes& keyboard) {
  const bool complete = keyboard.given(Attribute::NumberLow) && keyboard.given(Attribute::NumberHigh) &&
                        keyboard.given(Attribute::Width) == keyboard.given(Attribute::Height) &&
                        keyboard.given(Attribute::TouchModel) == keyboard.given(Attribute::ProtectedFraction);
  if (!complete) return LUMSTATUS_KDB_MISSING_ATTR;
  return keyboard.decimal(Attribute::ProtectedFraction) > 1 ? LUMSTATUS_KDB_BAD_VALUE : LUMSTATUS_NONE;
}

LUMStatus checkKeyAttributes(const Attributes& key, Element row) {
  if (!key.given(Attribute::Type)) return LUMSTATUS_KDB_MISSING_ATTR;
  for (const Tie& tie : kKeyTies) {
    if (key.given(tie.attribute) && key.given(tie.other) != tie.needed) {
      return tie.needed ? LUMSTATUS_KDB_MISSING_ATTR : LUMSTATUS_KDB_NOT_ALLOWED;
    }
  }
  if (const LUMStatus status = checkKeySymbols(key)) return status;
  return checkKeyPlace(key, row);
}

}  // namespace zo::kdbfile
