// The tokens of the XML keyboard format, which is only as much XML as a keyboard needs: elements and attributes.
#pragma once

#include "base/fixed_list.h"
#include "keyboard/formats/scanner.h"

namespace zo::kdbfile {

enum class XmlToken : uint8_t {
  // A tag's "<" and name.
  Keyboard,
  KeyboardEnd,
  PositionedRow,
  PositionedRowEnd,
  FlowingRow,
  FlowingRowEnd,
  Key,
  Gap,

  Close,       // ">"
  EmptyClose,  // "/>"
  AttributeName,
  Equals,
  Value,
  End,
  Error,
};

// Holds one token, the one that the parser has to deal with next.
class XmlLexer {
 public:
  explicit XmlLexer(ByteView text) : scanner_{text} { next(); }

  XmlToken token() const { return token_; }
  uint32_t nameHash() const { return nameHash_; }                    // of an attribute name
  SymbView value() const { return {value_.data(), value_.size()}; }  // of a value, decoded
  uint32_t line() const { return scanner_.line(); }

  // An error is final.
  void next() {
    if (token_ != XmlToken::Error) token_ = _LUMKDB_XmlNextToken();
  }

 private:
  static constexpr size_t kMaxValueLength = 1023;

  bool skipToToken();
  XmlToken _LUMKDB_XmlNextToken();
  XmlToken readTag();
  XmlToken readAttributeName();
  XmlToken readValue();
  bool _LUMKDB_XmlDecodeValue(ByteView bytes);

  Scanner scanner_;
  XmlToken token_ = XmlToken::End;
  uint32_t nameHash_ = 0;
  FixedList<LUMSYMB, kMaxValueLength> value_{};
};

}  // namespace zo::kdbfile
