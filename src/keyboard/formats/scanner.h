// Reading the bytes of a keyboard file: lines, white space and numbers, which both formats treat alike.
#pragma once

#include <optional>
#include <string_view>

#include "base/encoding.h"

namespace zo::kdbfile {

constexpr bool isBlank(uint32_t character) { return character <= ' '; }
constexpr bool isLineBreak(uint8_t character) { return character == '\r' || character == '\n'; }

constexpr bool startsWithUtf16Mark(ByteView text) { return text.be16(0) == 0xFEFF || text.be16(0) == 0xFFFE; }

// The digit at `index` of some bytes or symbols; nothing for another character, or beyond their end.
template <typename Text>
std::optional<uint8_t> digitAt(const Text& text, size_t index, uint8_t base) {
  if (index >= text.size() || text.data()[index] > 0x7F) return std::nullopt;
  return digitValue(static_cast<uint8_t>(text.data()[index]), base);
}

struct Number {
  uint32_t value;  // modulo 2^32
  size_t length;   // in characters
};

// The decimal or "0x" number that some bytes or symbols start with. A bare "0x" is 0.
template <typename Text>
std::optional<Number> leadingNumber(const Text& text) {
  if (!digitAt(text, 0, 10)) return std::nullopt;
  const auto* const characters = text.data();
  const bool hexadecimal = text.size() > 1 && characters[0] == '0' && (characters[1] == 'x' || characters[1] == 'X');
  const uint8_t base = hexadecimal ? 16 : 10;
  Number number{0, hexadecimal ? 2U : 0U};
  for (; const auto digit = digitAt(text, number.length, base); ++number.length) {
    number.value = number.value * base + *digit;
  }
  return number;
}

// A place in a text that knows its line. CR, LF, CR LF and LF CR each end one line.
class Scanner {
 public:
  explicit Scanner(ByteView text) : rest_{text} {}

  ByteView rest() const { return rest_; }
  bool atEnd() const { return rest_.empty(); }
  uint8_t peek() const { return rest_.u8(0); }
  uint32_t line() const { return line_; }

  // Steps over one byte, or over a whole line break.
  void advance();

  // Steps over `literal` if the text goes on with it. It must hold no line break.
  bool take(std::string_view literal);

  // Steps over everything up to and including `literal`. False when the text ends without it.
  bool takeThrough(std::string_view literal);

  // Steps over the bytes that `belongs` accepts, and returns them.
  template <typename Predicate>
  ByteView takeWhile(Predicate belongs) {
    const ByteView start = rest_;
    while (!atEnd() && belongs(peek())) advance();
    return {start.data(), start.size() - rest_.size()};
  }

  std::optional<uint32_t> takeNumber();

 private:
  ByteView rest_;
  uint32_t line_ = 1;
};

}  // namespace zo::kdbfile
