// Symbols to and from the byte forms that files use: UTF-8, XML character references and digits.
#pragma once

#include <optional>

#include "base/byte_view.h"
#include "base/fixed_list.h"
#include "lum/types.h"

namespace zo {

inline constexpr size_t kMaxUtf8Length = 3;

struct DecodedSymb {
  LUMSYMB symb;
  uint32_t length;  // in bytes; 0 when nothing could be decoded
};

// Writes one to three bytes and returns their count. A surrogate is encoded on its own.
uint32_t _LUM_Utf8EncodeChar(LUMSYMB symb, uint8_t* out);

// Decodes the sequence that `bytes` starts with, checking neither continuation bytes nor overlong forms.
// A sequence that is cut off gives symbol 0 and the length of what is there; one beyond U+FFFF gives length 0.
DecodedSymb _LUM_Utf8DecodeChar(ByteView bytes);

// Decodes the "&...;" that `bytes` starts with. An unknown name or a number beyond U+FFFF gives symbol 0.
DecodedSymb _LUM_DecodeXmlEntity(ByteView bytes);

// The value of a digit in a base up to 16, in either case.
std::optional<uint8_t> digitValue(uint8_t character, uint8_t base);

using DecimalDigits = FixedList<LUMSYMB, 10>;
// Most significant first.
DecimalDigits _LUM_U32ToDecimal(uint32_t value);

// Writes two upper-case digits.
void _LUM_ByteToHex(uint8_t value, LUMSYMB* out);

}  // namespace zo
