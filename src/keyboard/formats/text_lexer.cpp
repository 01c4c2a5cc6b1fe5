#include "keyboard/formats/text_lexer.h"

#include "keyboard/formats/names.h"

namespace zo::kdbfile {
namespace {

using Token = TextToken;

constexpr size_t kMaxNameLength = 31;

constexpr Name<TextToken> kKeywords[] = {
    {"keyboard", Token::Keyboard}, {"properties", Token::Properties},
    {"format", Token::Format},     {"major", Token::Major},
    {"minor", Token::Minor},       {"version", Token::Version},
    {"layout", Token::Layout},     {"id", Token::Id},
    {"language", Token::Language}, {"variant", Token::Variant},
    {"width", Token::Width},       {"height", Token::Height},
    {"total", Token::Total},       {"pages", Token::Pages},
    {"page", Token::Page},         {"keys", Token::Keys},
    {kKeyName, Token::Key},        {"left", Token::Left},
    {"top", Token::Top},           {"right", Token::Right},
    {"bottom", Token::Bottom},     {"type", Token::Type},
    {"symbols", Token::Symbols},   {"symbol", Token::Symbol},
    {"database", Token::Database}, {"kind", Token::Kind},
    {"revision", Token::Revision},
};
static_assert(hashesDiffer(kKeywords, kKeyTypeNames, kFunctionKeyNames));

uint8_t lowerCase(uint8_t character) {
  return character >= 'A' && character <= 'Z' ? static_cast<uint8_t>(character - 'A' + 'a') : character;
}

bool belongsToName(uint8_t character) {
  const uint8_t lower = lowerCase(character);
  return (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_';
}

}  // namespace

void TextLexer::next() {
  if (token_ == Token::Error) return;
  do {
    scanner_.takeWhile(isBlank);
  } while (skipComment());
  token_ = readToken();
}

void TextLexer::skipSection() {
  while (!scanner_.atEnd() && scanner_.peek() != '[') {
    if (!skipComment()) scanner_.advance();
  }
  next();
}

bool TextLexer::skipComment() {
  if (!scanner_.take("//")) return false;
  scanner_.takeWhile([](uint8_t character) { return !isLineBreak(character); });
  return true;
}

TextToken TextLexer::readToken() {
  if (scanner_.atEnd()) return Token::End;
  if (scanner_.take("[")) return Token::OpenBracket;
  if (scanner_.take("]")) return Token::CloseBracket;
  if (scanner_.take(".")) return Token::Dot;
  if (scanner_.take("=")) return Token::Equals;
  if (const std::optional<uint32_t> number = scanner_.takeNumber()) {
    value_ = *number;
    return Token::Number;
  }
  return readName();
}

TextToken TextLexer::readName() {
  const ByteView name = scanner_.takeWhile(belongsToName);
  if (name.empty() || name.size() > kMaxNameLength) return Token::Error;
  uint32_t hash = 0;
  for (const uint8_t character : name) hash = hashStep(hash, lowerCase(character));

  if (const std::optional<TextToken> keyword = lookUp(kKeywords, hash)) return *keyword;
  if (const std::optional<KeyType> type = lookUp(kKeyTypeNames, hash)) {
    value_ = static_cast<uint32_t>(*type);
    return Token::TypeName;
  }
  const std::optional<LUMSYMB> symb = lookUp(kFunctionKeyNames, hash);
  value_ = symb.value_or(0);
  return symb ? Token::SymbolName : Token::Error;
}

}  // namespace zo::kdbfile
