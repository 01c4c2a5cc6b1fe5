/*
 * Converts single UTF-16 units to and from UTF-8, XML character references and digits. Both
 * decoders return the symbol together with the bytes it took, so a caller can step through a
 * buffer. An entity is either a number, read through digitValue(), or a name, looked up by its
 * hash. Nothing is kept between calls.
 */
#include "base/encoding.h"

#include <algorithm>

#include "base/hash.h"

namespace zo {
namespace {

constexpr uint32_t kLastSymb = 0xFFFF;

// By sequence length: what the marks of the lead and continuation bytes add up to when nothing is masked.
constexpr std::array<uint32_t, 5> kUtf8MarkSums{0, 0x00000000, 0x00003080, 0x000E2080, 0x03C82080};

struct NamedEntity {
  uint32_t nameHash;
  LUMSYMB symb;
};

constexpr NamedEntity kNamedEntities[] = {
    {hashName("amp"), u'&'},  {hashName("lt"), u'<'},    {hashName("gt"), u'>'},
    {hashName("quot"), u'"'}, {hashName("apos"), u'\''}, {hashName("nbsp"), u'\u00A0'},
};

uint32_t utf8Length(uint8_t leadByte) {
  if (leadByte < 0xC0) return 1;
  if (leadByte < 0xE0) return 2;
  return leadByte < 0xF0 ? 3 : 4;
}

uint8_t continuationByte(uint32_t bits) { return static_cast<uint8_t>(0x80 | (bits & 0x3F)); }

// Bytes that are no digits are passed over.
LUMSYMB numericEntity(ByteView digits) {
  const uint8_t base = digits.u8(0) == 'x' || digits.u8(0) == 'X' ? 16 : 10;
  uint32_t value = 0;
  for (const uint8_t character : digits) {
    if (const auto digit = digitValue(character, base)) value = value * base + *digit;
    // Checked after each byte, so value is at most 0xFFFF before the next multiplication and
    // cannot overflow 32 bits.
    if (value > kLastSymb) return 0;
  }
  return static_cast<LUMSYMB>(value);
}

LUMSYMB namedEntity(ByteView name) {
  const uint32_t hash = _LUM_HashBytes(name);
  for (const NamedEntity& entity : kNamedEntities) {
    if (entity.nameHash == hash) return entity.symb;
  }
  return 0;
}

}  // namespace

uint32_t _LUM_Utf8EncodeChar(LUMSYMB symb, uint8_t* out) {
  if (symb < 0x80) {
    out[0] = static_cast<uint8_t>(symb);
    return 1;
  }
  if (symb < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | symb >> 6);
    out[1] = continuationByte(symb);
    return 2;
  }
  out[0] = static_cast<uint8_t>(0xE0 | symb >> 12);
  out[1] = continuationByte(symb >> 6);
  out[2] = continuationByte(symb);
  return 3;
}

DecodedSymb _LUM_Utf8DecodeChar(ByteView bytes) {
  const uint32_t length = utf8Length(bytes.u8(0));
  const auto sequence = bytes.slice(0, length);
  if (!sequence) return {0, static_cast<uint32_t>(bytes.size())};

  uint32_t value = 0;
  for (const uint8_t byte : *sequence) value = (value << 6) + byte;
  // The bytes were added with their marks still on, so one subtraction removes them all: C3 A9
  // adds up to 0x3169, and less 0x3080 that is 0xE9. A sum smaller than its marks wraps to a huge
  // number, which the next check turns away.
  value -= kUtf8MarkSums[length];
  if (value > kLastSymb) return {};
  return {static_cast<LUMSYMB>(value), length};
}

DecodedSymb _LUM_DecodeXmlEntity(ByteView bytes) {
  if (bytes.u8(0) != '&') return {};
  const uint8_t* semicolon = std::find(bytes.begin(), bytes.end(), ';');
  if (semicolon == bytes.end()) return {};

  const auto length = static_cast<uint32_t>(semicolon - bytes.begin() + 1);
  // Index 0 holds the ampersand, so the semicolon comes later, length is at least 2 and the
  // subtraction cannot wrap.
  const ByteView body{bytes.data() + 1, length - 2};
  return {body.u8(0) == '#' ? numericEntity(body.from(1)) : namedEntity(body), length};
}

std::optional<uint8_t> digitValue(uint8_t character, uint8_t base) {
  // Starting at base makes a character that is no digit fail the same test as a digit too large,
  // such as f in base 10.
  int value = base;
  if (character >= '0' && character <= '9') value = character - '0';
  if (character >= 'a' && character <= 'f') value = character - 'a' + 10;
  if (character >= 'A' && character <= 'F') value = character - 'A' + 10;
  if (value >= base) return std::nullopt;
  return static_cast<uint8_t>(value);
}

DecimalDigits _LUM_U32ToDecimal(uint32_t value) {
  DecimalDigits digits{};
  // Runs once even for 0, which gives one digit. Each digit goes in front of the earlier ones: 305
  // grows as 5, 05, 305.
  do {
    digits.insert(0, static_cast<LUMSYMB>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

void _LUM_ByteToHex(uint8_t value, LUMSYMB* out) {
  constexpr SymbView kDigits = u"0123456789ABCDEF";
  out[0] = kDigits[value >> 4];
  out[1] = kDigits[value & 0xF];
}

}  // namespace zo
