#include "trace/feed.h"

#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr uint32_t kMarkerTime = 0xFFFFFFFF;

}  // namespace

void _RKCTraceContext_SetRefY(RKCTraceContext& context, int pageY) { context.refY = context.layout.y.ofKey(pageY); }

void _RKCTraceContext_AddPoint(RKCTraceContext& context, RKPoint point, uint32_t time, bool isMarker) {
  if (!context.traceAbandoned) _RKCTracePath_AddPoint(*context.tracePath, time, point, isMarker);
}

void feedTracePoints(RKCTraceContext& context, std::span<const LUMWordSymbTracePoint> points) {
  const auto add = [&context](const LUMWordSymbTracePoint& stored) {
    const RKPoint point{context.layout.x.ofTrace(stored.fX), context.layout.y.ofTrace(stored.fY)};
    _RKCTraceContext_AddPoint(context, point, stored.dwTime, false);
  };
  _RKCTraceContext_AddPoint(context, kPenDownMarker, kMarkerTime, true);
  for (const LUMWordSymbTracePoint& stored : points.first(points.size() - 1)) add(stored);
  _RKCTraceContext_AddPoint(context, kPenUpMarker, kMarkerTime, true);
  add(points.back());
}

}  // namespace zo
