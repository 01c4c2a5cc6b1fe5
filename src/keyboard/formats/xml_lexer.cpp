/*
 * Cuts the keyboard text into tokens, one for each call, skipping blanks, comments and XML
 * declarations in front of them. Punctuation is tried first, and whatever is left has to be an
 * attribute name. The hash of a name and the decoded text of a value stay in the lexer until the
 * next name or value replaces them.
 */
#include "keyboard/formats/xml_lexer.h"

#include "keyboard/formats/names.h"

namespace zo::kdbfile {
namespace {

constexpr size_t kMaxTagLength = 31;
constexpr size_t kMaxAttributeNameLength = 63;

constexpr Name<XmlToken> kTags[] = {
    {"keyboard", XmlToken::Keyboard},
    {"/keyboard", XmlToken::KeyboardEnd},
    {"positionedRow", XmlToken::PositionedRow},
    {"/positionedRow", XmlToken::PositionedRowEnd},
    {"flowingRow", XmlToken::FlowingRow},
    {"/flowingRow", XmlToken::FlowingRowEnd},
    {kKeyName, XmlToken::Key},
    {"gap", XmlToken::Gap},
};
// Tags are looked up by hash alone, so two names with one hash could not be told apart.
static_assert(hashesDiffer(kTags));

}  // namespace

// False when a comment or a declaration is never closed.
bool XmlLexer::skipToToken() {
  while (true) {
    scanner_.takeWhile(isBlank);
    // An empty closer means that neither opener was found and a token or the end comes next.
    // Otherwise the loop goes on, as several may follow each other.
    const std::string_view closer = scanner_.take("<!--") ? "-->" : scanner_.take("<?xml") ? "?>" : "";
    if (closer.empty()) return true;
    if (!scanner_.takeThrough(closer)) return false;
  }
}

XmlToken XmlLexer::_LUMKDB_XmlNextToken() {
  if (!skipToToken()) return XmlToken::Error;
  if (scanner_.atEnd()) return XmlToken::End;
  if (scanner_.take("=")) return XmlToken::Equals;
  if (scanner_.take(">")) return XmlToken::Close;
  if (scanner_.take("/>")) return XmlToken::EmptyClose;
  if (scanner_.take("<")) return readTag();
  if (scanner_.take("\"")) return readValue();
  return readAttributeName();
}

XmlToken XmlLexer::readTag() {
  // A slash does not end the name, so "/keyboard" is read as one piece and found in the table.
  const ByteView name = scanner_.takeWhile([](uint8_t byte) { return !isBlank(byte) && byte != '>'; });
  return name.size() > kMaxTagLength ? XmlToken::Error : lookUp(kTags, _LUM_HashBytes(name)).value_or(XmlToken::Error);
}

XmlToken XmlLexer::readAttributeName() {
  const ByteView name =
      scanner_.takeWhile([](uint8_t byte) { return !isBlank(byte) && byte != '=' && byte != '/' && byte != '>'; });
  nameHash_ = _LUM_HashBytes(name);
  // The name is empty when a slash without ">" stands here.
  return name.empty() || name.size() > kMaxAttributeNameLength ? XmlToken::Error : XmlToken::AttributeName;
}

XmlToken XmlLexer::readValue() {
  const ByteView bytes = scanner_.takeWhile([](uint8_t byte) { return byte != '"'; });
  // The take fails when the text ends before the closing quote.
  return scanner_.take("\"") && _LUMKDB_XmlDecodeValue(bytes) ? XmlToken::Value : XmlToken::Error;
}

// A symbol of 0 or a value beyond kMaxValueLength is an error. Each step moves on by the bytes
// used, so "&amp;" takes five bytes and adds one symbol.
bool XmlLexer::_LUMKDB_XmlDecodeValue(ByteView bytes) {
  value_.clear();
  while (!bytes.empty()) {
    const DecodedSymb decoded = bytes.u8(0) == '&' ? _LUM_DecodeXmlEntity(bytes) : _LUM_Utf8DecodeChar(bytes);
    if (decoded.symb == 0 || !value_.push(decoded.symb)) return false;
    bytes = bytes.from(decoded.length);
  }
  return true;
}

}  // namespace zo::kdbfile
