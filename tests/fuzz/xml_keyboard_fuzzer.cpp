// Any document as an XML keyboard of any size; a page that loads is typed on.
//
//   | page:1 | width:2 | height:2 | document ... |
#include "fuzz/keyboard_file.h"

namespace zo::fuzz {
namespace {

// Loads the input as an XML keyboard for a dealt page number and size, and passes file and status
// on to the check shared with the text keyboards. If the load succeeded, the host's copy of the
// layout is compared with the page built from it. Two small documents complement the example as
// seeds: one places its keys by left and top, the other by gaps and margins.
constexpr char kPositionedKeyboard[] = R"(<keyboard numberLow="7" numberHigh="11" versionMinor="1" hostFlag="false">
<positionedRow diacritics="false" keyWidth="9.5%" keyHeight="20dp">
<key type="exact" left="0dp" top="5%" note="&lt;" codes="97" shiftedCodes="65" extraCodes="98" shiftedExtra="C"/>
<key type="exact" left="50%" top="5%" multitapCodes="100,101" shiftedMultitapCodes="68" shiftedExtraCodes="70"/>
</positionedRow></keyboard>)";

constexpr char kSpacedKeyboard[] =
    R"(<keyboard numberLow="7" numberHigh="11" sideMargin="1%" edgeMargin="3dp" rowGap="1dp">
<gap size="10%" /><flowingRow rowGap="2%"><gap size="4dp"/><key type="exact" multitap="ab" shiftedMultitap="A"/>
</flowingRow><flowingRow><key type="function" codes="8"/></flowingRow><gap /></keyboard>)";

// Every key of the host's copy is the key that was built, and its symbols lie in the copy.
void checkLayoutCopy(const LUMKDBXmlLayout& layout, const LUMKDBPage& page) {
  uint32_t keyCount = 0;
  for (const LUMKDBXmlRow& row : layout.rows()) {
    for (const LUMKDBXmlKey& key : row.keys()) {
      ++keyCount;
      const XmlSymbList& symbs = key.sSymbs;
      // Start and end are both tested against the pool, so symbols that point into the document or
      // run over the pool's end are caught.
      require(symbs.pSymbs >= layout.wPool.data() && symbs.pSymbs + symbs.dwCount <= layout.wPool.data() + kXmlPoolSize,
              "the copy stands on its own");
      // Keys are matched by place, size and symbols. The built key may hold more symbols than the
      // laid-out one, but must begin with them.
      const auto isBuiltFromIt = [&](const LUMKDBKey& built) {
        return built.sRect.wLeft == key.dwLeft && built.sRect.wTop == key.dwTop && built.sRect.width() == key.dwWidth &&
               built.sRect.height() == key.dwHeight && built.symbs().starts_with(symbs.view());
      };
      require(std::any_of(page.keys().begin(), page.keys().end(), isBuiltFromIt),
              "keys are built as they were laid out");
    }
  }
  // The search above goes from layout to page, so a built key without a counterpart shows up in
  // this count alone.
  require(keyCount == page.dwKeyCount, "no other key is built");
}

}  // namespace

// The five bytes are page, width and height, high byte first: 4, 56, 2, 0 is 1080 by 512, and 1,
// 0, 0, 99 is 256 by 99.
std::vector<Input> seeds() {
  const std::string example = exampleXmlKeyboard();
  return {
      withPrefix({0, 0, 0, 0, 0}, example),
      withPrefix({1, 4, 56, 2, 0}, example),
      withPrefix({0, 1, 0, 0, 99}, kPositionedKeyboard),
      withPrefix({0, 1, 0, 0, 99}, kSpacedKeyboard),
  };
}

void run(std::span<const uint8_t> input) {
  Dealer dealer{input};
  const uint8_t pageNum = dealer.u8();
  const uint16_t width = dealer.u16();
  const uint16_t height = dealer.u16();
  const Bytes file{dealer.rest().begin(), dealer.rest().end()};
  KeyboardFileHost host;
  const LUMStatus status = host.loadXml(file, pageNum, width, height);
  checkLoad(host, file, status);
  // A status of zero means success. After a failed load there is no page to compare.
  if (!status) checkLayoutCopy(*host.layout, host.keyboard.page());
}

}  // namespace zo::fuzz
