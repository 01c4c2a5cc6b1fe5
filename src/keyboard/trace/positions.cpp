/*
 * Walks the key path and enters its points as taps, with a key press to fall back on, then marks
 * the positions this added with one group id and one trace id. A point that is no anchor may have
 * its position cut down to a single key, which may then move into the position before. As a tap
 * can call the host, the generation noted at the start tells whether the trace is still the same
 * one.
 */
#include "keyboard/trace/positions.h"

#include <algorithm>

#include "base/saturate.h"
#include "base/scoped.h"
#include "core/editing.h"
#include "core/match_table.h"
#include "keyboard/input.h"
#include "keyboard/input_modes.h"
#include "keyboard/trace/points.h"

namespace zo::keypath {
namespace {

constexpr uint8_t kPassedKeyWeight = 254;

// The trace that is being entered.
struct TraceEntry {
  uint32_t generation;
  uint16_t groupId;
  uint8_t traceId;
  float length;
  uint8_t listIndex;
  bool hasPosition = false;
};

// The smallest id that the word does not use. It has fewer positions than there are ids.
uint8_t _LUMKDB_NewTraceId(const LUMWordSymbInfo& wordSymb) {
  const auto positions = wordSymb.positions();
  uint8_t traceId = 1;
  // Reads traceId by reference, so each increment changes what the next search looks for. With ids
  // 1, 2 and 4 in use the result is 3.
  const auto usesId = [&](const LUMSymbInfo& position) { return position.bTraceId == traceId; };
  while (std::ranges::any_of(positions, usesId)) ++traceId;
  return traceId;
}

// The stroke is the segment that leads to the point, or for the first point the one that leaves it.
LUMKDBTapInfo tapAt(Points path, size_t index) {
  const Point& point = path[index];
  LUMKDBTapInfo tap{
      .dwX = nearestUnit(point.fX), .dwY = nearestUnit(point.fY), .bTrace = true, .wKeyHint = point.wKeyId};
  // With three points, index 0 and index 1 both take the segment from 0 to 1, and index 2 takes
  // the one from 1 to 2. A path of one point has no segment, so the stroke fields keep their
  // defaults.
  if (path.size() > 1) {
    const Points stroke = path.subspan(index == 0 ? 0 : index - 1, 2);
    tap.dwStrokeStartX = nearestUnit(stroke.front().fX);
    tap.dwStrokeStartY = nearestUnit(stroke.front().fY);
    tap.dwStrokeEndX = nearestUnit(stroke.back().fX);
    tap.dwStrokeEndY = nearestUnit(stroke.back().fY);
  }
  return tap;
}

void markAsTraced(LUMSymbInfo& position, const TraceEntry& trace, const Point& point) {
  position.wGroupId = trace.groupId;
  position.bTraceId = trace.traceId;
  position.bAnchor = saturate<uint8_t>(point.dwWeight);
  // A hit that the tap itself recorded stays; the point's place is filled in only where both
  // coordinates are unset.
  if (position.wHitX == kNotTapped && position.wHitY == kNotTapped) {
    position.wHitX = saturate<uint16_t>(point.fX);
    position.wHitY = saturate<uint16_t>(point.fY);
  }
}

bool _LUMKDB_CanReduceTraceSymb(const LUMSymbInfo& position) { return !hasOnlyExactAlternatives(position); }

// A key that was only passed stands for itself, not for its neighbours, and may join the position before it.
void _LUMKDB_ReduceTraceSymb(LUMWordSymbInfo& wordSymb, const Point& point) {
  LUMSymbInfo& position = wordSymb.positions().back();
  if (isAnchor(point) || !_LUMKDB_CanReduceTraceSymb(position)) return;

  const float keyDistance = static_cast<float>(point.dwKeyDistance) / kKeyDistanceScale;
  LUMSymbAlternative& key = position.sAlternatives.front();
  key.bWeight = kPassedKeyWeight;
  // The distance counts squared, so it grows slowly close to the key: a dwKeyDistance of 500 is
  // half a key unit and gives 0.25 * 255, about 64.
  key.bDistance = saturate<uint8_t>(keyDistance * keyDistance * UINT8_MAX);
  position.eInputKind = InputKind::Unambiguous;
  position.bAltCount = 1;

  // With sub-position 0 the key keeps a position of its own. Otherwise it becomes one more
  // alternative of the position before and its own is dropped, unless there is none before or that
  // one is full.
  if (point.bSubPosition == 0 || wordSymb.bSymbCount < 2) return;
  LUMSymbInfo& previous = wordSymb.sPositions[wordSymb.bSymbCount - 2];
  if (previous.bAltCount == kMaxAlternatives) return;
  previous.sAlternatives[previous.bAltCount++] = key;
  --wordSymb.bSymbCount;
}

// Where the tap is refused, the point's key is pressed. Either may call the host, which may replace the trace buffer.
LUMStatus tapOrPress(LUMKDBInfo& kdb, const TraceEntry& trace, const LUMKDBTapInfo& tap, LUMSYMB& functionKey) {
  // The list index goes along only until the trace has its first position.
  const uint8_t listIndex = trace.hasPosition ? kNoListIndex : trace.listIndex;
  const auto interrupted = [&] { return kdb.dwTraceGeneration != trace.generation; };

  LUMStatus status = _LUMKDB_TapToSymbs(kdb, tap, listIndex, functionKey);
  // No press follows once a function key came back or the trace was replaced, since the key hint
  // would then belong to a trace that is gone.
  if (status && !functionKey && !interrupted()) {
    status = LUMKDB_ProcessKey(&kdb, tap.wKeyHint, /*time=*/0, listIndex, &functionKey);
    if (status && !functionKey) return status;
  }
  // A function key outranks an interruption and is not reported as a failure.
  return !functionKey && interrupted() ? LUMSTATUS_TRACE_INTERRUPTED : LUMSTATUS_NONE;
}

LUMStatus enterPoint(LUMKDBInfo& kdb, TraceEntry& trace, Points path, size_t index) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  const size_t oldCount = wordSymb.bSymbCount;
  LUMSYMB functionKey = 0;
  if (const LUMStatus status = tapOrPress(kdb, trace, tapAt(path, index), functionKey)) return status;
  // A tap that adds no position is no failure either; the walk goes on with the next point.
  if (functionKey || wordSymb.bSymbCount <= oldCount) return LUMSTATUS_NONE;

  const auto added = wordSymb.positions().subspan(oldCount);
  if (!trace.hasPosition) {
    added.front().fTraceLength = trace.length;
    added.front().wFirstTracePoint = static_cast<uint16_t>(wordSymb.trace.dwLatestTraceStart);
    trace.hasPosition = true;
  }
  // The marks come before the reduction, which may take the last of these positions out of the
  // word again.
  for (LUMSymbInfo& position : added) markAsTraced(position, trace, path[index]);
  _LUMKDB_ReduceTraceSymb(wordSymb, path[index]);
  return LUMSTATUS_NONE;
}

}  // namespace

LUMStatus _LUMKDB_KeyPathToSymbs(LUMKDBInfo& kdb, float traceLength, uint8_t listIndex) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  TraceEntry trace{kdb.dwTraceGeneration, nextGroupId(wordSymb), _LUMKDB_NewTraceId(wordSymb), traceLength, listIndex};

  const bool multitap = inMultitapMode(kdb);
  if (multitap) _LUMKDB_SetAmbigModeFlags(kdb);
  // Multitap mode is suspended for the length of the trace, and this brings it back on the early
  // return too.
  const ScopeExit restoreMode{[&] {
    if (multitap) _LUMKDB_SetMultiTapModeFlags(kdb);
  }};

  const Points path = kdb.sTrace.points();
  // Points left over when the word is full are dropped without an error.
  for (size_t index = 0; index < path.size() && wordSymb.bSymbCount < kMaxWordLength; ++index) {
    if (const LUMStatus status = enterPoint(kdb, trace, path, index)) return status;
  }
  wordSymb.reselection.bRestoredUntilInput = false;
  return LUMSTATUS_NONE;
}

}  // namespace zo::keypath
