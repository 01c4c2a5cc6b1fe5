/*
 * Replays a stored trace through the trace path and then prepares the search DB to match words
 * against the result. Points are scaled from the keyboard's units to the layout's on the way in,
 * framed by a pen-down and a pen-up marker. The order in _RKCTraceContext_FeedTrace matters: the
 * IP table must be filled before the search DB takes it over.
 */
#include "trace/feed.h"

#include "lum/shared.h"
#include "trace/match/hand_over.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr uint32_t kMarkerTime = 0xFFFFFFFF;
constexpr size_t kMinTracePoints = 2;

constexpr RepeatWeights kStrictRepeatWeights{
    .onStretch = 0, .atIP = 0, .ofTwoIPs = 0, .ofThreeIPs = 0, .atMergedIP = 0, .limitPerKey = 0.15f};
constexpr RepeatWeights kRelaxedRepeatWeights{
    .onStretch = 1, .atIP = 0.7f, .ofTwoIPs = 0.25f, .ofThreeIPs = 0.15f, .atMergedIP = 0.25f, .limitPerKey = 1};

RKBox keyBox(const RKCKeyLayout& layout, uint8_t key) {
  const Rect& box = layout.pageKey(key).sRect;
  return {layout.x.ofKey(box.wLeft), layout.x.ofKey(box.wRight), layout.y.ofKey(box.wTop), layout.y.ofKey(box.wBottom)};
}

// Gives the common bottom edge of the u, i and o keys, the left edge of u and the right edge of o.
// The span stays empty if a key is missing or the three do not adjoin in one row.
VowelSpan findVowelSpan(const RKCKeyLayout& layout) {
  const uint8_t uKey = _RKCKeyLayout_CharToKey(layout, u'u');
  const uint8_t iKey = _RKCKeyLayout_CharToKey(layout, u'i');
  const uint8_t oKey = _RKCKeyLayout_CharToKey(layout, u'o');
  for (const uint8_t key : {uKey, iKey, oKey}) {
    if (key == 0 || key >= layout.keyCount) return {};
  }
  if (_RKCKeyLayout_GetKeyChar(layout, uKey) != u'u') return {};

  // Rounding may leave one unit between neighbours: if the left key ends at 143, the right one may
  // start at 144 but not at 145.
  const auto adjoin = [](RKBox left, RKBox right) { return left.maxY == right.maxY && right.minX <= left.maxX + 1; };
  const RKBox u = keyBox(layout, uKey);
  const RKBox i = keyBox(layout, iKey);
  const RKBox o = keyBox(layout, oKey);
  return adjoin(u, i) && adjoin(i, o) ? VowelSpan{u.maxY, u.minX, o.maxX} : VowelSpan{};
}

}  // namespace

// The line is converted with the current layout, so set it after the context is ready: a rebuild
// puts refY back to 0. Otherwise it carries over to later traces.
void _RKCTraceContext_SetRefY(RKCTraceContext& context, int pageY) { context.refY = context.layout.y.ofKey(pageY); }

void _RKCTraceContext_AddPoint(RKCTraceContext& context, RKPoint point, uint32_t time, bool isMarker) {
  if (!context.traceAbandoned) _RKCTracePath_AddPoint(*context.tracePath, time, point, isMarker);
}

// The pen-up marker goes in before the last point, not after it: points A, B, C arrive as down, A,
// B, up, C. An empty span would make size() - 1 wrap around.
void feedTracePoints(RKCTraceContext& context, std::span<const LUMWordSymbTracePoint> points) {
  const auto add = [&context](const LUMWordSymbTracePoint& stored) {
    const RKPoint point{context.layout.x.ofTrace(stored.fX), context.layout.y.ofTrace(stored.fY)};
    _RKCTraceContext_AddPoint(context, point, stored.dwTime, /*isMarker=*/false);
  };
  _RKCTraceContext_AddPoint(context, kPenDownMarker, kMarkerTime, /*isMarker=*/true);
  for (const LUMWordSymbTracePoint& stored : points.first(points.size() - 1)) add(stored);
  _RKCTraceContext_AddPoint(context, kPenUpMarker, kMarkerTime, /*isMarker=*/true);
  add(points.back());
}

bool _RKCTraceContext_FeedTrace(RKCTraceContext& context) {
  const auto points = context.arenaOwner->pWordSymbInfo->trace.points();
  if (points.size() < kMinTracePoints) return false;
  feedTracePoints(context, points);

  RKCSearchDB& searchDB = *context.searchDB;
  searchDB.uio = findVowelSpan(context.layout);
  _RKCSearchDB_TakeIPTable(searchDB);
  _RKCSearchDB_PrepareTrace(searchDB);
  searchDB.relaxedRepeats = context.root->freeDoubleLetters;
  searchDB.stepWeights = searchDB.relaxedRepeats ? kRelaxedRepeatWeights : kStrictRepeatWeights;
  // A table may overflow at any step above, so the flag is read last. The steps still run after an
  // overflow, but the caller must not use their results.
  return !context.traceAbandoned;
}

}  // namespace zo
