#include "keyboard/formats/scanner.h"

#include <algorithm>

namespace zo::kdbfile {

void Scanner::advance() {
  const uint8_t passed = peek();
  rest_ = rest_.from(1);
  if (!isLineBreak(passed)) return;
  ++line_;
  if (isLineBreak(peek()) && peek() != passed) rest_ = rest_.from(1);
}

bool Scanner::take(std::string_view literal) {
  if (!rest_.holds(0, literal.size()) || !std::equal(literal.begin(), literal.end(), rest_.begin())) return false;
  rest_ = rest_.from(literal.size());
  return true;
}

bool Scanner::takeThrough(std::string_view literal) {
  for (; !atEnd(); advance()) {
    if (take(literal)) return true;
  }
  return false;
}

std::optional<uint32_t> Scanner::takeNumber() {
  const std::optional<Number> number = leadingNumber(rest_);
  if (!number) return std::nullopt;
  rest_ = rest_.from(number->length);
  return number->value;
}

}  // namespace zo::kdbfile
