/*
 * Reads a trace back for display: one function gathers the anchors from the word's positions, the
 * other copies the points that the trace buffer holds, and both convert page units to screen
 * units.
 */
#include "keyboard/trace/inspection.h"

#include "base/saturate.h"
#include "keyboard/coordinates.h"
#include "keyboard/key_lookup.h"
#include "keyboard/page_cache.h"
#include "keyboard/trace/points.h"

namespace zo {

LUMStatus _LUMKDB_GetLastTrace(LUMKDBInfo* kdb, std::span<LUMTracePoint_s> anchors, uint32_t& count) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (anchors.size() < kMaxWordLength) return LUMSTATUS_BAD_PARAM;

  count = 0;
  uint8_t traceId = 0;
  for (const LUMSymbInfo& position : kdb->pWordSymbInfo->positions()) {
    // A new trace id discards what was gathered, so only the last stretch counts. With ids 1, 1,
    // 2, 2 the count restarts at the third position.
    if (position.bTraceId != traceId) count = 0;
    traceId = position.bTraceId;
    if (!position.isTraced() || position.bAnchor == 0) continue;
    // Only a tapped position has a hit place to report; the others fall back on the centre of
    // their key.
    const PagePoint hit =
        position.isTapped() ? PagePoint{position.wHitX, position.wHitY} : _LUMKDB_KeyCentreById(*kdb, position.wKeyId);
    anchors[count++] = {xAxis(*kdb).toScreen(hit.x), yAxis(*kdb).toScreen(hit.y)};
  }
  return LUMSTATUS_NONE;
}

LUMStatus _LUMKDB_GetLastTraceDbg(LUMKDBInfo* kdb, std::span<KeyPathPoint> points, uint32_t& count) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (points.size() < kMaxFilteredTracePoints) return LUMSTATUS_BAD_PARAM;

  count = 0;
  for (const LUMKDBTracePoint& point : kdb->sTrace.points()) {
    const keypath::Vec place = keypath::screenPlaceOf(*kdb, point);
    points[count++] = {nearestUnit(place.x), nearestUnit(place.y), point.dwWeight, point.bSubPosition};
  }
  return LUMSTATUS_NONE;
}

}  // namespace zo
