// An engine whose gesture matcher can be drawn on. Pages are written straight into the word-symbol record's copy.
#pragma once

#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "trace/context.h"
#include "trace/match/search_db.h"
#include "trace/path/ip_table.h"
#include "trace/path/trace_path.h"

namespace zo::test {

struct PageKey {
  std::u16string symbs;
  Rect box;
  KeyKind kind = KeyKind::Letter;
  std::u16string shifted = {};
};
using PageKeys = std::vector<PageKey>;

// One key per letter; each row is indented as on a QWERTY keyboard.
PageKeys keyRows(const Words& rows, int keyWidth = 24, int keyHeight = 40, int top = 0);
PageKeys qwertyKeys(int keyWidth = 24, int keyHeight = 40, int top = 0);

// A point of a trace in page units, reached so many ticks after the one before it.
struct Waypoint {
  float x;
  float y;
  uint32_t ticks = 0;
};
using Stroke = std::vector<Waypoint>;

// Starts with an English 240 x 120 QWERTY page, on which page units and trace units agree.
class TraceEngine : public TestEngine {
 public:
  TraceEngine();

  // The page is just large enough for its keys, and has a number of its own. The matcher has yet to notice it.
  void usePage(const PageKeys& keys);

  // Stores a trace as the keyboard would.
  void storeTrace(const Stroke& stroke);

  // Runs a trace of any length through the path. False when the layout is unusable or the trace was abandoned.
  bool draw(const Stroke& stroke);

  bool ready() { return openTraceContext(shared) != nullptr; }
  RKCTraceContext& context() { return *shared.trace.pContext; }
  RKCIPTable& table() { return *context().ipTable; }
  RKCTracePath& path() { return *context().tracePath; }
  RKCSearchDB& searchDB() { return *context().searchDB; }
  RKCIPData& ip(int index) { return *table().pIPTable[index]; }
  uint8_t key(LUMSYMB symb) { return _RKCKeyLayout_CharToKey(context().layout, symb); }

  // The IPs with their first samples, as in "PenDown@0 Turn@16 PenUp@36"; "/1" follows an IP of the first loop.
  std::string ips();
};

class TraceFixture : public testing::Test, public TraceEngine {};

}  // namespace zo::test
