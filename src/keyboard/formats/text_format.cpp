// The text keyboard format (docs/formats.md): a header section, then one section for each page, in ascending order.
// Only the header and the wanted page are parsed.
//
//     [keyboard properties]    keyboard width = 90  ...  total pages = 2
//     [page 0.0]               total keys = 1   key 0 left = 0  ...  key 0 symbol 0 = 0x61
#include <initializer_list>

#include "base/fixed_list.h"
#include "keyboard/formats/text_lexer.h"
#include "keyboard/page_builder.h"

namespace zo::kdbfile {
namespace {

using Token = TextToken;

constexpr size_t kMaxKeySymbs = 100;
constexpr uint16_t kEdgeNotGiven = 0xFFFF;

// The only values that a header may give for these.
constexpr uint32_t kFormatMajor = 3;
constexpr uint32_t kDatabaseKind = 2;
constexpr uint32_t kDatabaseRevision = 15;

struct Header {
  uint32_t width;
  uint32_t height;
  uint32_t formatMajor;
  uint32_t formatMinor;
  uint32_t idLow;
  uint32_t idHigh;
  uint32_t pageCount;
};

struct Property {
  std::array<Token, 3> words;  // a shorter name is ended by Token::Equals
  uint32_t Header::*field;     // null when the value is not kept
  uint32_t onlyValue = 0;      // 0 when any will do
  LUMStatus otherwise = LUMSTATUS_KDB_BAD_VALUE;
};

constexpr Property kProperties[] = {
    {{Token::Keyboard, Token::Width, Token::Equals}, &Header::width},
    {{Token::Keyboard, Token::Height, Token::Equals}, &Header::height},
    {{Token::Format, Token::Major, Token::Version},
     &Header::formatMajor,
     kFormatMajor,
     LUMSTATUS_KDB_BAD_FORMAT_VERSION},
    {{Token::Format, Token::Minor, Token::Version}, &Header::formatMinor},
    {{Token::Layout, Token::Id, Token::Equals}, nullptr},
    {{Token::Language, Token::Id, Token::Equals}, &Header::idLow},
    {{Token::Variant, Token::Id, Token::Equals}, &Header::idHigh},
    {{Token::Total, Token::Pages, Token::Equals}, &Header::pageCount},
    {{Token::Database, Token::Kind, Token::Equals}, nullptr, kDatabaseKind},
    {{Token::Database, Token::Revision, Token::Equals}, nullptr, kDatabaseRevision},
};

uint16_t* edgeNamed(Rect& rect, Token token) {
  switch (token) {
    case Token::Left: return &rect.wLeft;
    case Token::Top: return &rect.wTop;
    case Token::Right: return &rect.wRight;
    case Token::Bottom: return &rect.wBottom;
    default: return nullptr;
  }
}

// A value is judged before the lexer moves past it, so that a refusal names the value's own line.
class TextParser {
 public:
  TextParser(LUMKDBInfo& kdb, ByteView text) : kdb_{kdb}, lexer_{text} {}

  LUMStatus loadPage(uint16_t pageNum) {
    Header header{};
    if (const LUMStatus status = readHeader(header)) return status;
    const auto pageCount = static_cast<uint16_t>(header.pageCount);
    const LUMStatus status = LUMKDB_Load_SetProperties(
        &kdb_, static_cast<uint8_t>(header.formatMajor), static_cast<uint8_t>(header.formatMinor),
        static_cast<uint8_t>(header.idLow), static_cast<uint8_t>(header.idHigh), static_cast<uint16_t>(header.width),
        static_cast<uint16_t>(header.height), pageCount);
    if (status) return status;
    return pageNum < pageCount ? findAndReadPage(pageNum) : LUMSTATUS_KDB_BAD_PAGE_NUM;
  }

  uint32_t errorLine() const { return refusedKeyLine_ != 0 ? refusedKeyLine_ : lexer_.line(); }

 private:
  using KeySymbs = FixedList<LUMSYMB, kMaxKeySymbs>;

  bool at(Token token) const { return lexer_.token() == token; }

  bool take(std::initializer_list<Token> tokens) {
    for (const Token token : tokens) {
      if (!at(token)) return false;
      lexer_.next();
    }
    return true;
  }

  bool takeIndex(Token keyword, uint32_t index) {
    return take({keyword}) && lexer_.value() == index && take({Token::Number});
  }

  // Moves up to the number behind `tokens`, but not past it.
  bool reachNumber(std::initializer_list<Token> tokens) { return take(tokens) && at(Token::Number); }

  uint16_t takeValue() {
    const auto value = static_cast<uint16_t>(lexer_.value());
    lexer_.next();
    return value;
  }

  LUMStatus readHeader(Header& header) {
    while (!at(Token::OpenBracket) && !at(Token::End) && !at(Token::Error)) lexer_.next();
    if (!take({Token::OpenBracket, Token::Keyboard, Token::Properties, Token::CloseBracket})) {
      return LUMSTATUS_KDB_SYNTAX;
    }
    while (!at(Token::OpenBracket)) {
      const Property* const property = takePropertyName();
      if (!property || !reachNumber({Token::Equals})) return LUMSTATUS_KDB_SYNTAX;
      if (property->onlyValue != 0 && lexer_.value() != property->onlyValue) return property->otherwise;
      if (property->field) header.*property->field = lexer_.value();
      lexer_.next();
    }
    return LUMSTATUS_NONE;
  }

  // The first two words tell the properties apart.
  const Property* takePropertyName() {
    std::optional<Token> firstWord;
    for (const Property& property : kProperties) {
      const auto [first, second, third] = property.words;
      if (!firstWord && take({first})) firstWord = first;
      if (firstWord == first && take({second})) return third == Token::Equals || take({third}) ? &property : nullptr;
    }
    return nullptr;
  }

  LUMStatus findAndReadPage(uint16_t pageNum) {
    for (; !at(Token::End); lexer_.skipSection()) {
      if (!reachNumber({Token::OpenBracket, Token::Page})) return LUMSTATUS_KDB_SYNTAX;
      if (lexer_.value() == pageNum) return readPage();
      if (lexer_.value() > pageNum) break;
    }
    return LUMSTATUS_KDB_PAGE_NOT_FOUND;
  }

  LUMStatus readPage() {
    const bool headed = take({Token::Number, Token::Dot, Token::Number, Token::CloseBracket});
    if (!headed || !reachNumber({Token::Total, Token::Keys, Token::Equals})) return LUMSTATUS_KDB_SYNTAX;
    const uint16_t keyCount = takeValue();
    for (uint16_t index = 0; index < keyCount; ++index) {
      if (const LUMStatus status = readKey(index)) return status;
    }
    return at(Token::OpenBracket) || at(Token::End) ? LUMSTATUS_NONE : LUMSTATUS_KDB_BAD_STRUCTURE;
  }

  LUMStatus readKey(uint16_t index) {
    const uint32_t firstLine = lexer_.line();
    const std::optional<Rect> rect = readEdges(index);
    const std::optional<KeyType> type = rect ? readType(index) : std::nullopt;
    if (!type) return LUMSTATUS_KDB_SYNTAX;
    KeySymbs symbs{};
    if (const LUMStatus status = readSymbs(index, *type, symbs)) return status;

    const LUMStatus status = LUMKDB_Load_AddKey(&kdb_, kNoKeyId, *type, rect->wLeft, rect->wTop, rect->wRight,
                                                rect->wBottom, static_cast<uint32_t>(symbs.size()), symbs.data());
    if (status) refusedKeyLine_ = firstLine;
    return status;
  }

  // Four statements in any order.
  std::optional<Rect> readEdges(uint16_t index) {
    constexpr int kEdgeCount = 4;
    Rect rect{kEdgeNotGiven, kEdgeNotGiven, kEdgeNotGiven, kEdgeNotGiven};
    for (int statement = 0; statement < kEdgeCount; ++statement) {
      uint16_t* const edge = takeIndex(Token::Key, index) ? edgeNamed(rect, lexer_.token()) : nullptr;
      if (!edge || !reachNumber({lexer_.token(), Token::Equals})) return std::nullopt;
      *edge = takeValue();
    }
    for (const uint16_t edge : {rect.wLeft, rect.wTop, rect.wRight, rect.wBottom}) {
      if (edge == kEdgeNotGiven) return std::nullopt;
    }
    return rect;
  }

  // The name of any function key stands for that type too.
  std::optional<KeyType> readType(uint16_t index) {
    if (!takeIndex(Token::Key, index) || !take({Token::Type, Token::Equals})) return std::nullopt;
    if (take({Token::SymbolName})) return KeyType::Function;
    return at(Token::TypeName) ? std::optional{static_cast<KeyType>(takeValue())} : std::nullopt;
  }

  LUMStatus readSymbs(uint16_t index, KeyType type, KeySymbs& symbs) {
    if (!takeIndex(Token::Key, index) || !reachNumber({Token::Total, Token::Symbols, Token::Equals})) {
      return LUMSTATUS_KDB_SYNTAX;
    }
    if (lexer_.value() == 0) return LUMSTATUS_KDB_KEY_NO_SYMBS;
    if (lexer_.value() > (type == KeyType::Function ? 1 : kMaxKeySymbs)) return LUMSTATUS_KDB_KEY_SYMBS_FULL;

    const uint16_t count = takeValue();
    for (uint16_t place = 0; place < count; ++place) {
      const bool named = takeIndex(Token::Key, index) && takeIndex(Token::Symbol, place) && take({Token::Equals});
      const std::optional<LUMSYMB> symb = named ? readSymb(type) : std::nullopt;
      if (!symb) return LUMSTATUS_KDB_SYNTAX;
      symbs.push(*symb);
    }
    return LUMSTATUS_NONE;
  }

  std::optional<LUMSYMB> readSymb(KeyType type) {
    if (at(Token::Number)) return takeValue();
    if (type != KeyType::Function) return std::nullopt;
    if (at(Token::SymbolName)) return takeValue();
    // "function" itself passes for the name of a function key, though of none that a key can carry.
    const bool nameless = lexer_.value() == static_cast<uint32_t>(KeyType::Function) && take({Token::TypeName});
    return nameless ? std::optional<LUMSYMB>{0} : std::nullopt;
  }

  LUMKDBInfo& kdb_;
  TextLexer lexer_;
  uint32_t refusedKeyLine_ = 0;
};

}  // namespace
}  // namespace zo::kdbfile

using namespace zo;

LUMStatus LUMKDB_Load_TextKDB(LUMKDBInfo* kdb, uint16_t pageNum, const uint8_t* text, uint32_t size,
                              uint32_t* errorLine) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  if (!text || size == 0) return LUMSTATUS_BAD_PARAM;
  if (kdbfile::startsWithUtf16Mark({text, size})) return LUMSTATUS_KDB_UTF16_TEXT;

  kdbfile::TextParser parser{*kdb, {text, size}};
  const LUMStatus status = parser.loadPage(pageNum);
  if (errorLine) *errorLine = status ? parser.errorLine() : 0;
  return status;
}
