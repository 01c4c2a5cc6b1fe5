// A trace's way into the word. It is filtered, and then is either a tap after all, or is stored for the gesture
// matcher and entered as the positions of its key path, from which the searches find candidates for the matcher.
#include "keyboard/input.h"
#include "base/saturate.h"

#include <algorithm>
#include <optional>

#include "base/symbols.h"
#include "core/editing.h"
#include "core/input_queries.h"
#include "keyboard/key_lookup.h"
#include "keyboard/page_cache.h"
#include "keyboard/trace/filter.h"
#include "keyboard/trace/key_path.h"
#include "keyboard/trace/positions.h"

namespace zo::keypath {
namespace {

// After one of these, or white space, a traced word follows on directly.
constexpr SymbView kOpeningSymbs = u"/(-\"@\u00A1\u00BF\u201C";

// The centre of a trace that is shorter than half a key; nothing for a longer one. There must be a point.
std::optional<Vec> _LUMKDB_GetTapLikeCentre(const LUMKDBPage& page, Points points) {
  const float halfKey = static_cast<float>(page.dwMedianKeyWidth + page.dwMedianKeyHeight) / 2 / 2;
  Vec low = placeOf(points.front());
  Vec high = low;
  float walked = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const Point& point = points[i];
    walked += distance(points[i - 1], point);
    if (walked >= halfKey) return std::nullopt;
    low = {std::min(low.x, point.fX), std::min(low.y, point.fY)};
    high = {std::max(high.x, point.fX), std::max(high.y, point.fY)};
  }
  return midpoint(low, high);
}

// Enters a trace that has turned out to be a tap. Where the tap is refused, a key near its centre is pressed.
LUMStatus _LUMKDB_IsTapLikeTrace(LUMKDBInfo& kdb, Vec centre, uint8_t listIndex, LUMSYMB& functionKey) {
  const LUMKDBTapInfo tap{saturate<uint32_t>(centre.x), saturate<uint32_t>(centre.y)};
  if (_LUMKDB_TapToSymbs(kdb, tap, listIndex, functionKey) == LUMSTATUS_NONE) return LUMSTATUS_NONE;
  const LUMKDBKey* const key = _LUMKDB_KeyAtPoint(kdb, centre.x, centre.y).key;
  return key ? LUMKDB_ProcessKey(&kdb, key->wKeyId, /*time=*/0, listIndex, &functionKey) : LUMSTATUS_TRACE_NO_KEY;
}

void storeForMatcher(StoredTrace& stored, Points points) {
  const size_t room = stored.sPoints.size() - stored.dwPointCount;
  stored.dwLatestTraceStart = stored.dwPointCount;
  stored.bOverflow = points.size() > room;
  for (const Point& point : points.first(std::min(room, points.size()))) {
    stored.sPoints[stored.dwPointCount++] = {point.fX, point.fY, point.dwTime};
  }
}

LUMStatus enterFilteredTrace(LUMKDBInfo& kdb, uint8_t listIndex, LUMSYMB& functionKey) {
  if (const std::optional<Vec> centre = _LUMKDB_GetTapLikeCentre(*kdb.pCurrPage, kdb.sTrace.points())) {
    return _LUMKDB_IsTapLikeTrace(kdb, *centre, listIndex, functionKey);
  }
  storeForMatcher(kdb.pWordSymbInfo->trace, kdb.sTrace.points());
  const float traceLength = _LUMKDB_TraceToKeyPath(kdb);
  return _LUMKDB_KeyPathToSymbs(kdb, traceLength, listIndex);
}

// Nothing is known about a tap, or about a trace that sets out from punctuation: they may belong to the word.
bool beginsNewWord(LUMKDBInfo& kdb, const HostTrace& host) {
  _LUMKDB_FilterTracePoints(kdb, host);
  const Points points = kdb.sTrace.points();
  if (points.empty() || _LUMKDB_GetTapLikeCentre(*kdb.pCurrPage, points)) return false;
  const LUMKDBKey* const key = _LUMKDB_KeyAtPoint(kdb, points.front().fX, points.front().fY).key;
  return !key || !key->mayBePunctuation();
}

}  // namespace
}  // namespace zo::keypath

using namespace zo;
using namespace zo::keypath;

LUMStatus LUMKDB_ProcessTrace(LUMKDBInfo* kdb, const LUMTracePoint_s* points, uint32_t count, const uint32_t* times,
                              uint8_t listIndex, LUMSYMB* gesture) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!gesture) return LUMSTATUS_BAD_POINTER;
  if (kdb->pCurrPage->dwKeyCount == 0) return LUMSTATUS_KDB_NOT_LOADED;
  if (!points) return LUMSTATUS_BAD_POINTER;
  if (count == 0) return LUMSTATUS_NONE;

  LUMWordSymbInfo& wordSymb = *kdb->pWordSymbInfo;
  ++kdb->dwTraceGeneration;
  if (!_LUM_HasTraceSymbs(wordSymb)) wordSymb.trace.dwPointCount = 0;
  *gesture = 0;

  _LUMKDB_FilterTracePoints(*kdb, {{points, count}, times});
  if (const LUMStatus status = enterFilteredTrace(*kdb, listIndex, *gesture)) return status;
  if (!*gesture) _LUM_NoteEditKind(wordSymb, EditKind::Addition);
  return LUMSTATUS_NONE;
}

uint32_t LUMKDB_ShouldAutoAcceptBeforeTrace(LUMKDBInfo* kdb, const LUMTracePoint_s* points, uint32_t count,
                                            uint8_t* accept) {
  if (_LUMKDB_CheckInfo(kdb) != LUMSTATUS_NONE || !accept) return false;
  *accept = false;
  const LUMWordSymbInfo& wordSymb = *kdb->pWordSymbInfo;
  if (!points || wordSymb.bSymbCount == 0 || wordSymb.reselection.bRestoredUntilInput) return false;

  const LUMSYMB last = wordSymb.positions().back().firstLower();
  if (_LUM_IsWhiteSymb(last) || isOneOf(last, kOpeningSymbs)) return true;
  *accept = beginsNewWord(*kdb, {{points, count}, nullptr});
  return *accept;
}
