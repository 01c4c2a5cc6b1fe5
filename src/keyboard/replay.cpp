#include "keyboard/replay.h"

#include <algorithm>
#include <span>

#include "base/fixed_list.h"
#include "base/symbols.h"
#include "keyboard/coordinates.h"
#include "keyboard/page_cache.h"
#include "keyboard/requests.h"
#include "keyboard/selection.h"

namespace zo {
namespace {

using Events = std::span<const LUMInputEventRecord>;

// Recorded points are in page units, so during a replay the keyboard is shown unscaled at the origin.
class [[nodiscard]] PageUnits {
 public:
  explicit PageUnits(LUMKDBInfo& kdb) : kdb_{kdb}, x_{xAxis(kdb)}, y_{yAxis(kdb)} { place({}, {}); }
  PageUnits(const PageUnits&) = delete;
  PageUnits& operator=(const PageUnits&) = delete;
  ~PageUnits() { place(x_, y_); }

 private:
  // The exported setters would refuse after a page has failed to load.
  void place(const Axis& x, const Axis& y) {
    kdb_.wOffsetX = x.offset;
    kdb_.wOffsetY = y.offset;
    kdb_.wDisplayWidth = x.displaySize;
    kdb_.wDisplayHeight = y.displaySize;
    notifyGeometryChanged(kdb_);
    mirrorDisplayedSize(kdb_);
  }

  LUMKDBInfo& kdb_;
  Axis x_;
  Axis y_;
};

LUMStatus ensureSelected(LUMKDBInfo& kdb, const KeyboardPair& wanted) {
  if (wanted.first.dwKdbNum == 0 && !wanted.hasSecond()) return LUMSTATUS_NONE;
  if (wanted == selectedKeyboards(kdb) && isReady(kdb)) return LUMSTATUS_NONE;
  return LUMKDB_SetKdbNum(&kdb, wanted.first.dwKdbNum, wanted.first.wPageNum, wanted.second.dwKdbNum,
                          wanted.second.wPageNum);
}

// A position names its keyboards in the order in which they were tried, and the active language's was tried first.
KeyboardPair keyboardsOf(const PositionEvent& event, bool secondLanguageActive) {
  const KeyboardPair tried{event.firstKeyboard(), event.secondKeyboard()};
  return secondLanguageActive && tried.hasSecond() ? KeyboardPair{tried.second, tried.first} : tried;
}

void _LUMKDB_SetShiftFromValue(LUMKDBInfo& kdb, ShiftState shift) {
  if (shift != ShiftState::None) {
    LUMSetShift(kdb.pWordSymbInfo);
  } else {
    LUMSetUnShift(kdb.pWordSymbInfo);
  }
}

// What happened to a position after it was entered.
void restoreMarks(LUMSymbInfo& position, const PositionEvent& event) {
  position.eLockedEnd = event.eLockedEnd;
  position.eShiftState = event.eShiftState;
  position.bLoweredByCaseMode = event.bLoweredByCaseMode;
}

void restoreTypedPosition(LUMSymbInfo& position, const PositionEvent& event) {
  restoreMarks(position, event);
  position.wHitX = event.wHitX;
  position.wHitY = event.wHitY;
  position.wKeyId = event.wKeyId;
  position.wGroupId = event.bGroupId;
  position.eInputKind = event.eInputKind;
  position.bAnchor = event.bAnchor;
  position.bTraceId = event.bTraceId;
  position.sFirstKeyboard = event.firstKeyboard();
  position.sSecondKeyboard = event.secondKeyboard();
  position.sLockedSymb = event.sLockedSymb;
}

bool replayKey(LUMKDBInfo& kdb, const PositionEvent& event) {
  _LUMKDB_SetShiftFromValue(kdb, event.eShiftState);
  LUMSYMB functionKey = 0;
  const bool tapped = event.wHitX != kNotTapped && event.wHitY != kNotTapped;
  const LUMStatus status =
      tapped ? LUMKDB_ProcessTap(&kdb, event.wHitX, event.wHitY, /*time=*/0, kNoListIndex, &functionKey)
             : LUMKDB_ProcessKey(&kdb, event.wKeyId, /*time=*/0, kNoListIndex, &functionKey);
  const auto positions = kdb.pWordSymbInfo->positions();
  if (status || functionKey || positions.empty() || positions.back().eSymbType == SymbType::FunctionKey) return false;
  restoreTypedPosition(positions.back(), event);
  return true;
}

// Multitap may have left a capital as the lower form. It stays one, and the regular pair of forms goes behind it.
bool replayExplicitSymb(LUMWordSymbInfo& wordSymb, const PositionEvent& event) {
  if (LUMAddExplicitSymb(&wordSymb, event.sSymb, /*time=*/0, event.eShiftState, kNoListIndex)) return false;
  LUMSymbInfo& position = wordSymb.positions().back();
  restoreTypedPosition(position, event);

  LUMSymbAlternative& forms = position.sAlternatives[0];
  forms.sLower[0] = event.sSymb;
  const LUMSYMB lower = _LUM_SymToLower(forms.sLower[0], wordSymb.dwLocale);
  const LUMSYMB upper = _LUM_SymToUpper(forms.sUpper[0], wordSymb.dwLocale);
  const bool differs = lower != forms.sLower[0] || upper != forms.sUpper[0];
  if (differs && event.eInputKind != InputKind::Expanded && forms.bSymbCount < kMaxAlternativeSymbs) {
    forms.sLower[forms.bSymbCount] = lower;
    forms.sUpper[forms.bSymbCount] = upper;
    ++forms.bSymbCount;
  }
  return true;
}

bool replayTrace(LUMKDBInfo& kdb, const PositionEvent& event, Events following) {
  FixedList<LUMTracePoint_s, kMaxStoredTracePoints> points{};
  for (const LUMInputEventRecord& record : following) {
    if (record.eType != InputEventType::TracePoints) break;
    const size_t count = std::min<size_t>(record.sPoints.bCount, kPointsPerEvent);  // the history is the caller's
    for (size_t i = 0; i < count; ++i) points.push({record.sPoints.wX[i], record.sPoints.wY[i]});
  }

  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  const size_t first = wordSymb.bSymbCount;
  _LUMKDB_SetShiftFromValue(kdb, event.eShiftState);
  LUMSYMB gesture = 0;
  const auto count = static_cast<uint32_t>(points.size());
  if (LUMKDB_ProcessTrace(&kdb, points.data(), count, /*times=*/nullptr, kNoListIndex, &gesture)) return false;
  if (first < wordSymb.bSymbCount) restoreMarks(wordSymb.sPositions[first], event);
  return true;
}

bool replayPosition(LUMKDBInfo& kdb, const PositionEvent& event, Events following) {
  if (event.bTraceId != 0) return replayTrace(kdb, event, following);
  const bool fromKey = event.eInputKind == InputKind::Unambiguous || event.eInputKind == InputKind::Ambiguous;
  return fromKey ? replayKey(kdb, event) : replayExplicitSymb(*kdb.pWordSymbInfo, event);
}

LUMStatus replayEvents(LUMKDBInfo& kdb, const LUMInputHistoryEntry& entry) {
  const PageUnits pageUnits{kdb};
  const Events events = kdb.pWordSymbInfo->history.eventsOf(entry);
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].eType != InputEventType::Position) continue;
    const PositionEvent& event = events[i].sPosition;
    if (const LUMStatus status = ensureSelected(kdb, keyboardsOf(event, entry.bSecondLanguageActive))) return status;
    if (!replayPosition(kdb, event, events.subspan(i + 1))) return LUMSTATUS_ERROR;
  }
  return LUMSTATUS_NONE;
}

}  // namespace

LUMStatus _LUMKDB_ReplayInput(LUMKDBInfo& kdb, const LUMInputHistoryEntry& entry) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  LUMClearAllSymbs(&wordSymb);
  wordSymb.bSecondLanguageActive = entry.bSecondLanguageActive;

  const KeyboardPair selected = selectedKeyboards(kdb);
  const LUMStatus replay = replayEvents(kdb, entry);
  if (const LUMStatus status = ensureSelected(kdb, selected)) return status;
  if (replay) return replay;

  wordSymb.eLastShiftState = wordSymb.reselection.eShiftState = entry.eShiftState;
  return LUMSTATUS_NONE;
}

}  // namespace zo
