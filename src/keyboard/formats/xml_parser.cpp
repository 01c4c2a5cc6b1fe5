//     document = <keyboard ...> { row | <gap .../> } </keyboard>
//     row      = <flowingRow ...> { <key .../> | <gap .../> } </flowingRow>
//              | <positionedRow ...> { <key .../> } </positionedRow>
#include "keyboard/formats/xml_parser.h"

#include <algorithm>

#include "keyboard/formats/xml_lexer.h"
#include "keyboard/formats/xml_symbols.h"
#include "keyboard/page_builder.h"

namespace zo::kdbfile {
namespace {

// The row whose content is being read.
struct Row {
  Element element;
  // Starts with what the keyboard element hands down; each key in the row inherits from here in
  // turn.
  Attributes attributes;
  LUMKDBXmlRow* record = nullptr;  // null for a row of another page
};

// Parses by recursive descent with one token in hand: the document reads rows, and rows read keys
// and gaps. Attributes travel down as inherited copies, so nothing set on a key reaches its
// neighbours. Records go into the layout as they are read, which therefore has to be cleared
// beforehand and is partly filled after a failure. The first status that is not zero ends
// everything.
class XmlParser {
 public:
  XmlParser(ByteView text, const XmlRequest& request, LUMKDBXmlLayout& layout)
      : lexer_{text}, request_{request}, layout_{layout} {}

  XmlParse parse() {
    const LUMStatus status = readDocument();
    // The lexer has already read the token in hand, so this is the line where that token ends,
    // which can lie after the actual mistake.
    return {status, lexer_.line(), unknownAttributes_};
  }

 private:
  bool at(XmlToken token) const { return lexer_.token() == token; }

  bool take(XmlToken token) {
    if (!at(token)) return false;
    lexer_.next();
    return true;
  }

  LUMStatus expect(XmlToken token) { return take(token) ? LUMSTATUS_NONE : LUMSTATUS_KDB_SYNTAX; }
  // The end tag's token covers only "<" and the name, so its ">" is taken separately.
  LUMStatus expectEndTag(XmlToken tag) { return take(tag) ? expect(XmlToken::Close) : LUMSTATUS_KDB_SYNTAX; }

  // Stops at the ">" or "/>".
  LUMStatus readAttributes(Element element, Attributes& attributes) {
    while (!at(XmlToken::Close) && !at(XmlToken::EmptyClose)) {
      // The hash is read before moving on, since another name would replace it. If the token in
      // hand is no name, the result is dropped by the syntax error below.
      const std::optional<Attribute> attribute = attributeNamed(lexer_.nameHash());
      // The value is only looked at, not taken: the lexer holds one value, and moving on could
      // overwrite it before it is stored.
      if (!take(XmlToken::AttributeName) || !take(XmlToken::Equals) || !at(XmlToken::Value)) {
        return LUMSTATUS_KDB_SYNTAX;
      }
      if (!attribute) {
        // An unknown attribute is counted and its value skipped, so it does not make the load
        // fail.
        ++unknownAttributes_;
      } else if (const LUMStatus status = attributes.set(element, *attribute, lexer_.value())) {
        return status;
      }
      lexer_.next();
    }
    return LUMSTATUS_NONE;
  }

  LUMStatus readDocument() {
    Attributes keyboard;
    if (const LUMStatus status = expect(XmlToken::Keyboard)) return status;
    if (const LUMStatus status = readAttributes(Element::Keyboard, keyboard)) return status;
    if (const LUMStatus status = checkKeyboardAttributes(keyboard)) return status;
    storeHeader(keyboard);
    if (const LUMStatus status = expect(XmlToken::Close)) return status;

    while (const std::optional<Element> element = takeRowTag()) {
      if (const LUMStatus status = readRow(*element, keyboard)) return status;
    }
    if (const LUMStatus status = expectEndTag(XmlToken::KeyboardEnd)) return status;
    // Blanks and comments after the end tag are skipped by the lexer; anything else there is
    // refused.
    if (!at(XmlToken::End)) return LUMSTATUS_KDB_BAD_STRUCTURE;
    pruneDiacritics(layout_);
    return LUMSTATUS_NONE;
  }

  void storeHeader(const Attributes& keyboard) {
    // One size from the caller is enough to set aside both from the text: a request of 300 by 0
    // gives a height of 0, not the height in the file.
    const bool sizedByCaller = request_.width != 0 || request_.height != 0;
    layout_.wWidth = sizedByCaller ? request_.width : static_cast<uint16_t>(keyboard.number(Attribute::Width));
    layout_.wHeight = sizedByCaller ? request_.height : static_cast<uint16_t>(keyboard.number(Attribute::Height));
    layout_.bIdLow = static_cast<uint8_t>(keyboard.number(Attribute::NumberLow));
    layout_.bIdHigh = static_cast<uint8_t>(keyboard.number(Attribute::NumberHigh));
    layout_.bFormatMajor = static_cast<uint8_t>(keyboard.number(Attribute::VersionMajor));
    layout_.bFormatMinor = static_cast<uint8_t>(keyboard.number(Attribute::VersionMinor));
    layout_.sEdgeMargin = keyboard.size(Attribute::EdgeMargin);
    layout_.sSideMargin = keyboard.size(Attribute::SideMargin);
    layout_.dwHostFlag = keyboard.truth(Attribute::HostFlag);
    layout_.dwTouchModel = keyboard.truth(Attribute::TouchModel);
    // What was not given reads as 0, so only given() can tell a missing fraction from a stated 0.
    layout_.fProtectedFraction = keyboard.given(Attribute::ProtectedFraction)
                                     ? keyboard.decimal(Attribute::ProtectedFraction)
                                     : kDefaultProtectedFraction;
    layout_.pRows = layout_.sRows.data();
  }

  std::optional<Element> takeRowTag() {
    if (take(XmlToken::FlowingRow)) return Element::FlowingRow;
    if (take(XmlToken::PositionedRow)) return Element::PositionedRow;
    // The same tag is a spacer between rows and a gap inside one; the two are separate elements
    // because they may carry different attributes.
    if (take(XmlToken::Gap)) return Element::Spacer;
    return std::nullopt;
  }

  // A row of another page is read and checked to its end like any other, but leaves no record. A
  // mistake there still fails the load.
  LUMStatus readRow(Element element, const Attributes& keyboard) {
    Row row{element, keyboard.inherited()};
    if (const LUMStatus status = readAttributes(element, row.attributes)) return status;
    if (const LUMStatus status = addRow(row)) return status;
    // A spacer has no content and must end in "/>", while a row must open with ">".
    if (element == Element::Spacer) return expect(XmlToken::EmptyClose);
    if (const LUMStatus status = expect(XmlToken::Close)) return status;

    const bool flowing = element == Element::FlowingRow;
    // In a positioned row a gap ends the loop and then fails as a missing end tag.
    while (at(XmlToken::Key) || (flowing && at(XmlToken::Gap))) {
      if (const LUMStatus status = readKeyOrGap(row)) return status;
    }
    return expectEndTag(flowing ? XmlToken::FlowingRowEnd : XmlToken::PositionedRowEnd);
  }

  // A row that names no page belongs to all of them.
  LUMStatus addRow(Row& row) {
    const Attributes& attributes = row.attributes;
    const auto page = static_cast<uint16_t>(attributes.number(Attribute::Page));
    // Counted before rows of other pages are turned away, because the number of pages passed to
    // the builder comes from it, whichever page is loaded.
    layout_.wHighestPage = std::max(layout_.wHighestPage, page);
    if (attributes.given(Attribute::Page) && page != request_.pageNum) return LUMSTATUS_NONE;
    if (layout_.dwRowCount == kMaxXmlRows) return LUMSTATUS_KDB_TOO_MANY_ROWS;

    LUMKDBXmlRow& record = layout_.sRows[layout_.dwRowCount++];
    // Unlike dwRowCount, this is not lowered when the layout removes the spacers.
    ++layout_.dwRowsAdded;
    // Keys are appended only to the row being read, so each row's keys lie side by side from the
    // next free slot on.
    record.pKeys = layout_.sKeys.data() + layout_.dwKeyCount;
    if (row.element == Element::FlowingRow) {
      record.dwKind = XmlRowKind::Flowing;
      record.sKeyHeight = attributes.size(Attribute::KeyHeight);
      record.sRowGap = attributes.size(Attribute::RowGap);
    } else {
      record.dwKind = row.element == Element::Spacer ? XmlRowKind::Spacer : XmlRowKind::Positioned;
      record.sSize = attributes.size(Attribute::Size);
    }
    row.record = &record;
    return LUMSTATUS_NONE;
  }

  LUMStatus readKeyOrGap(const Row& row) {
    const Element element = at(XmlToken::Key) ? Element::Key : Element::Gap;
    lexer_.next();
    // The tag's name is already taken, so this is the line of the token after it, normally the
    // first attribute. The key keeps it, and a failure while building reports it.
    const uint32_t line = lexer_.line();
    Attributes attributes = row.attributes.inherited();
    LUMStatus status = readAttributes(element, attributes);
    if (!status && element == Element::Key) status = checkKeyAttributes(attributes, row.element);
    // Without a record the element has been checked but is not stored, so keys of other pages do
    // not count towards the limit.
    if (!status && row.record) status = addKeyOrGap(*row.record, element, attributes, line);
    return status ? status : expect(XmlToken::EmptyClose);
  }

  LUMStatus addKeyOrGap(LUMKDBXmlRow& row, Element element, const Attributes& attributes, uint32_t line) {
    // Gaps take slots in the same array, so they count towards this limit even though the layout
    // drops them later.
    if (layout_.dwKeyCount == kMaxPageKeys) return LUMSTATUS_KDB_TOO_MANY_KEYS;
    LUMKDBXmlKey& key = layout_.sKeys[layout_.dwKeyCount++];
    ++row.dwKeyCount;
    if (element == Element::Gap) {
      key.dwKind = XmlKeyKind::Gap;
      key.sSize = attributes.size(Attribute::Size);
      return LUMSTATUS_NONE;
    }

    key.dwKind = xmlKindOf(attributes.keyType());
    // Only keys keep a line; a gap returns above with just its kind and size, as it is never
    // built.
    key.dwLine = line;
    key.sTop = attributes.size(Attribute::Top);
    key.sLeft = attributes.size(Attribute::Left);
    key.sKeyWidth = attributes.size(Attribute::KeyWidth);
    key.sKeyHeight = attributes.size(Attribute::KeyHeight);
    key.sKeyGap = attributes.size(Attribute::KeyGap);
    return buildSymbLists(layout_, key, attributes, request_.locale);
  }

  XmlLexer lexer_;
  // Held by reference, so the request must outlive the parser. parseXmlPage ensures this by using
  // the parser within a single expression.
  const XmlRequest& request_;
  LUMKDBXmlLayout& layout_;
  uint32_t unknownAttributes_ = 0;
};

}  // namespace

XmlParse parseXmlPage(ByteView text, const XmlRequest& request, LUMKDBXmlLayout& layout) {
  return XmlParser{text, request, layout}.parse();
}

}  // namespace zo::kdbfile
