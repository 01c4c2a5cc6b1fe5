/*
 * Sets up keyboard pages and strokes for the gesture matcher and turns the IPs it finds into text.
 * A page goes into the word-symbol record, where the matcher picks it up once a context is opened.
 * A stroke then takes one of two routes: storeTrace leaves it in the record, while draw feeds it
 * straight to the open context, after which ips can print the table.
 */
#include "support/trace_fixture.h"

#include <algorithm>

#include "trace/feed.h"

namespace zo::test {
namespace {

// The pointer leads into the page's own pool, so it holds only until the page is reset. The pool
// must have room for the symbols, as the copy is not limited by what is left.
const LUMSYMB* addToPool(LUMKDBPage& page, const std::u16string& symbs) {
  LUMSYMB* start = page.wPool.data() + page.dwPoolUsed;
  page.dwPoolUsed += static_cast<uint32_t>(symbs.copy(start, symbs.size()));
  return start;
}

// Ticks are gaps and the points need absolute times: gaps of 0, 10 and 10 become 0, 10 and 20.
std::vector<LUMWordSymbTracePoint> timedPoints(const Stroke& stroke) {
  std::vector<LUMWordSymbTracePoint> points;
  uint32_t time = 0;
  for (const Waypoint& waypoint : stroke) points.push_back({waypoint.x, waypoint.y, time += waypoint.ticks});
  return points;
}

const char* nameOf(IPType type) {
  // Indexed by the enum's value, so the order must follow IPType; the empty names hold the places
  // of 0 and 5.
  static constexpr const char* kNames[] = {"",        "PenDown",     "PenUp",    "Turn",     "DoubleLetter",
                                           "",        "PenUpMerged", "Pause",    "WeakTurn", "Exit",
                                           "Reentry", "LoopKey",     "Crossing", "Tap"};
  return kNames[static_cast<size_t>(type)];
}

}  // namespace

PageKeys keyRows(const Words& rows, int keyWidth, int keyHeight, int top) {
  constexpr int kIndentInHalfKeys[] = {0, 1, 3};
  const auto edge = [](int value) { return static_cast<uint16_t>(value); };
  PageKeys keys;
  for (size_t row = 0; row < rows.size(); ++row, top += keyHeight) {
    int left = kIndentInHalfKeys[row % 3] * keyWidth / 2;
    for (const LUMSYMB letter : rows[row]) {
      // Right and bottom edges are inclusive: keys 24 wide cover 0 to 23, then 24 to 47.
      keys.push_back({{letter}, {edge(left), edge(top), edge(left + keyWidth - 1), edge(top + keyHeight - 1)}});
      left += keyWidth;
    }
  }
  return keys;
}

PageKeys qwertyKeys(int keyWidth, int keyHeight, int top) {
  return keyRows({u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"}, keyWidth, keyHeight, top);
}

TraceEngine::TraceEngine() {
  shared.languages.dwCurrentLdbNum = shared.languages.dwPrimaryLdbNum = kEnglish;
  usePage(qwertyKeys());
}

void TraceEngine::usePage(const PageKeys& keys) {
  LUMKDBPage& page = wordSymb.sPage;
  // Read before the reset below wipes it, so that the new page's number differs from the old one.
  const auto number = static_cast<uint16_t>(page.wPageNum + 1);
  page = {};
  page.dwKdbNum = kEnglish;
  page.wPageNum = number;
  for (const PageKey& given : keys) {
    LUMKDBKey& added = page.sKeys[page.dwKeyCount++];
    added.dwKind = given.kind;
    added.sRect = given.box;
    added.dwCentreX = (given.box.wLeft + given.box.wRight) / 2;
    added.dwCentreY = (given.box.wTop + given.box.wBottom) / 2;
    added.dwSymbCount = static_cast<uint32_t>(given.symbs.size());
    added.pSymbs = addToPool(page, given.symbs);
    added.dwShiftedCount = static_cast<uint32_t>(given.shifted.size());
    added.pShiftedSymbs = addToPool(page, given.shifted);
    page.wWidth = std::max(page.wWidth, static_cast<uint16_t>(given.box.wRight + 1));
    page.wHeight = std::max(page.wHeight, static_cast<uint16_t>(given.box.wBottom + 1));
  }
  if (keys.empty()) return;
  // The first key stands in for the median, which is exact only when the keys are of equal size.
  page.dwMedianKeyWidth = keys.front().box.width();
  page.dwMedianKeyHeight = keys.front().box.height();
}

void TraceEngine::storeTrace(const Stroke& stroke) {
  wordSymb.trace.dwPointCount = 0;
  // A stroke longer than the record's array makes at() throw.
  for (const auto& point : timedPoints(stroke)) wordSymb.trace.sPoints.at(wordSymb.trace.dwPointCount++) = point;
}

bool TraceEngine::draw(const Stroke& stroke) {
  // This opens the context that the lines below dereference, so it has to come first.
  if (!ready()) return false;
  _RKCTraceContext_SetRefY(context(), wordSymb.sPage.wShiftMarginTop);
  feedTracePoints(context(), timedPoints(stroke));
  return !context().traceAbandoned;
}

std::string TraceEngine::ips() {
  std::string text;
  for (const RKCIPData* listed : table().pIPTable) {
    if (!text.empty()) text += ' ';
    text += nameOf(listed->m_IPType) + ("@" + std::to_string(listed->m_PathStart));
    if (listed->isLinked()) text += "/" + std::to_string(listed->m_DoubleLetterLink);
  }
  return text;
}

}  // namespace zo::test
