#include "core/input_history.h"

#include <algorithm>
#include <array>

#include "base/hash.h"
#include "base/saturate.h"
#include "base/symbols.h"

namespace zo {
namespace {

// How many of the newest entries the finder looks at.
constexpr size_t kRecentEntries = 5;

using TracePoints = std::span<const LUMWordSymbTracePoint>;

// A trace is recorded as its first position and its points: replaying those rebuilds its other positions.
bool continuesTrace(const LUMWordSymbInfo& wordSymb, size_t index) {
  const LUMSymbInfo& position = wordSymb.sPositions[index];
  return index > 0 && position.isTraced() && position.bTraceId == wordSymb.sPositions[index - 1].bTraceId;
}

struct RecordingPlan {
  size_t eventCount = 0;                             // an upper bound
  std::array<TracePoints, kMaxWordLength> points{};  // of the trace that each position starts
};

// The points of a trace reach up to those of the next one.
RecordingPlan _LUM_CountInputEvents(const LUMWordSymbInfo& wordSymb) {
  RecordingPlan plan;
  TracePoints remaining = wordSymb.trace.points();
  for (size_t i = wordSymb.bSymbCount; i-- > 0;) {
    const LUMSymbInfo& position = wordSymb.sPositions[i];
    if (continuesTrace(wordSymb, i)) continue;
    ++plan.eventCount;
    if (!position.isTraced()) continue;

    const size_t first = std::min<size_t>(position.wFirstTracePoint, remaining.size());
    plan.points[i] = remaining.subspan(first);
    plan.eventCount += plan.points[i].size() / kPointsPerEvent + 1;
    remaining = remaining.first(first);
  }
  return plan;
}

// A word that is committed twice keeps its entry. A head that names no entry, as in a damaged record, is wrapped.
void advanceHead(InputHistory& history) {
  history.wHead = static_cast<uint16_t>(history.wHead % kHistoryEntries);
  if (history.bAdvance && !history.sEntries[history.wHead].isEmpty()) {
    history.wHead = static_cast<uint16_t>((history.wHead + 1U) % kHistoryEntries);
  }
  history.bAdvance = false;
}

// Finds room for the head entry's events behind those of the entry before it, and empties the entries in the way.
uint16_t claimEvents(InputHistory& history, size_t count) {
  const LUMInputHistoryEntry& previous = history.sEntries[history.indexOfAge(1)];
  size_t start = previous.isEmpty() ? 0 : previous.wFirstEvent + previous.wEventCount;
  if (start + count > kHistoryEvents) start = 0;

  const auto isClaimed = [&](size_t event) { return event >= start && event < start + count; };
  for (LUMInputHistoryEntry& entry : history.sEntries) {
    const size_t first = entry.wFirstEvent;
    if (isClaimed(first) || isClaimed(first + entry.wEventCount - 1)) entry.wFirstEvent = kNoHistoryEvent;
  }
  return static_cast<uint16_t>(start);
}

// Appends a cleared event to the head entry.
LUMInputEventRecord& addEvent(InputHistory& history, InputEventType type) {
  LUMInputHistoryEntry& entry = history.sEntries[history.wHead];
  entry.wEventCount = static_cast<uint16_t>(entry.wEventCount + 1);
  LUMInputEventRecord& event = history.eventsOf(entry).back();
  event = {};
  event.eType = type;
  return event;
}

void _LUM_WriteSymbEventRecord(InputHistory& history, const LUMSymbInfo& position) {
  PositionEvent& event = addEvent(history, InputEventType::Position).sPosition;
  event.eInputKind = position.eInputKind;
  event.eLockedEnd = position.eLockedEnd;
  event.eShiftState = position.eShiftState;
  event.bGroupId = static_cast<uint8_t>(position.wGroupId);
  event.bLoweredByCaseMode = position.bLoweredByCaseMode;
  event.bAnchor = position.bAnchor;
  event.bTraceId = position.bTraceId;
  event.wKeyId = position.wKeyId;
  event.wHitX = position.wHitX;
  event.wHitY = position.wHitY;
  event.dwFirstKdbNum = position.sFirstKeyboard.dwKdbNum;
  event.dwSecondKdbNum = position.sSecondKeyboard.dwKdbNum;
  event.wFirstPageNum = position.sFirstKeyboard.wPageNum;
  event.wSecondPageNum = position.sSecondKeyboard.wPageNum;
  event.sSymb = position.firstLower();
  event.sLockedSymb = position.sLockedSymb;
}

uint16_t roundCoordinate(float value) { return static_cast<uint16_t>(nearestUnit(value)); }

void _LUM_WriteTraceEventRecords(InputHistory& history, TracePoints points) {
  while (!points.empty()) {
    TracePointsEvent& event = addEvent(history, InputEventType::TracePoints).sPoints;
    event.bCount = static_cast<uint8_t>(std::min(points.size(), kPointsPerEvent));
    for (size_t i = 0; i < event.bCount; ++i) {
      event.wX[i] = roundCoordinate(points[i].fX);
      event.wY[i] = roundCoordinate(points[i].fY);
    }
    points = points.subspan(event.bCount);
  }
}

}  // namespace

size_t _LUM_RecordWordInput(LUMWordSymbInfo& wordSymb, SymbView word, size_t reservedEvents, uint32_t contextHash) {
  InputHistory& history = wordSymb.history;
  const RecordingPlan plan = _LUM_CountInputEvents(wordSymb);
  if (reservedEvents > kHistoryEvents - plan.eventCount) return kHistoryEntries;

  advanceHead(history);
  LUMInputHistoryEntry& entry = history.sEntries[history.wHead];
  entry.wFirstEvent = claimEvents(history, plan.eventCount + reservedEvents);
  entry.wEventCount = 0;
  entry.dwWordHash = _LUM_HashSymbs(word);
  entry.dwContextHash = contextHash;
  entry.eShiftState = wordSymb.reselection.bActive ? wordSymb.reselection.eShiftState : wordSymb.eLastShiftState;
  entry.bSecondLanguageActive = wordSymb.bSecondLanguageActive;
  entry.bTraceRescored = wordSymb.bListTraceCaseApplied || wordSymb.bListTraceDoubleLetter;
  entry.bDefaultIndex = 0;
  entry.bSelectedIndex = 0;
  entry.bSelectionType = 0;

  for (size_t i = 0; i < wordSymb.bSymbCount; ++i) {
    if (continuesTrace(wordSymb, i)) continue;
    _LUM_WriteSymbEventRecord(history, wordSymb.sPositions[i]);
    _LUM_WriteTraceEventRecords(history, plan.points[i]);
  }
  for (size_t i = 0; i < reservedEvents; ++i) addEvent(history, InputEventType::Placeholder);
  return history.wHead;
}

const LUMInputHistoryEntry* _LUM_FindWordInInputHistory(const LUMWordSymbInfo& wordSymb, SymbView word) {
  const InputHistory& history = wordSymb.history;
  for (; !word.empty(); word.remove_suffix(1)) {
    const uint32_t hash = _LUM_HashSymbs(word);
    for (size_t age = 0; age < kRecentEntries; ++age) {
      const LUMInputHistoryEntry& entry = history.sEntries[history.indexOfAge(age)];
      if (entry.dwWordHash == hash) return &entry;
    }
    if (!_LUM_IsPunctSymb(word.back())) break;
  }
  return nullptr;
}

}  // namespace zo
