// The tokens of the text keyboard format.
#pragma once

#include "keyboard/formats/scanner.h"

namespace zo::kdbfile {

// clang-format off
enum class TextToken : uint8_t {
  OpenBracket, CloseBracket, Dot, Equals,

  // Keywords.
  Keyboard, Properties, Format, Major, Minor, Version, Layout, Id, Language, Variant, Width, Height, Total, Pages,
  Page, Keys, Key, Left, Top, Right, Bottom, Type, Symbols, Symbol, Database, Kind, Revision,

  // These three have a value.
  Number, TypeName, SymbolName,

  End, Error,
};
// clang-format on

// Holds one token, the one that the parser has to deal with next.
class TextLexer {
 public:
  explicit TextLexer(ByteView text) : scanner_{text} { next(); }

  TextToken token() const { return token_; }
  uint32_t value() const { return value_; }
  uint32_t line() const { return scanner_.line(); }

  // An error is final.
  void next();

  // Goes on to the next "[" or the end, whatever stands in between.
  void skipSection();

 private:
  bool skipComment();
  TextToken readToken();
  TextToken readName();

  Scanner scanner_;
  TextToken token_ = TextToken::End;
  uint32_t value_ = 0;
};

}  // namespace zo::kdbfile
