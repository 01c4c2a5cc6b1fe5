// How the latest committed words were entered, kept so that a re-selected word can be replayed: a ring of entries,
// each owning a run of event records. The records are packed, since there are many of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "lum/input_position.h"
#include "lum/little_endian.h"
#include "lum/types.h"

namespace zo {

inline constexpr size_t kHistoryEntries = 64;
inline constexpr size_t kHistoryEvents = 512;
inline constexpr uint16_t kNoHistoryEvent = 0xFFFF;
inline constexpr size_t kPointsPerEvent = 10;
inline constexpr size_t kChunkHeadSymbs = 15;
inline constexpr size_t kChunkTailSymbs = 21;

enum class InputEventType : uint32_t {
  Placeholder = 1,  // reserved for the selection list, all zero
  Position = 2,
  TracePoints = 3,
  ChunkHead = 4,
  ChunkTail = 5,
};

// A typed position, or the first position of a trace. The fields are those of LUMSymbInfo.
struct PositionEvent {
  LittleEndian<InputKind> eInputKind;
  LockedEnd eLockedEnd;
  LittleEndian<ShiftState> eShiftState;
  uint8_t bGroupId;  // the low byte
  uint8_t bUnused;
  bool bLoweredByCaseMode;
  uint8_t bAnchor;
  uint8_t bTraceId;
  LittleEndian<uint16_t> wKeyId;
  LittleEndian<uint16_t> wHitX;
  LittleEndian<uint16_t> wHitY;
  LittleEndian<uint32_t> dwFirstKdbNum;
  LittleEndian<uint32_t> dwSecondKdbNum;
  LittleEndian<uint16_t> wFirstPageNum;
  LittleEndian<uint16_t> wSecondPageNum;
  LittleEndian<LUMSYMB> sSymb;  // the first lower form
  LittleEndian<LUMSYMB> sLockedSymb;

  PageId firstKeyboard() const { return {dwFirstKdbNum, wFirstPageNum}; }
  PageId secondKeyboard() const { return {dwSecondKdbNum, wSecondPageNum}; }
};

// The next points of the trace whose position event came before, in page units.
struct TracePointsEvent {
  uint8_t bCount;
  std::array<LittleEndian<uint16_t>, kPointsPerEvent> wX;
  std::array<LittleEndian<uint16_t>, kPointsPerEvent> wY;
};

// A candidate that the selection list showed when the word was committed.
struct ChunkHeadEvent {
  uint8_t bWordSource;
  uint8_t bWordLen;
  uint8_t bCompletionLen;
  uint8_t bSearchLanguage;
  LittleEndian<uint32_t> dwWordId;
  LittleEndian<float> fScore;
  std::array<LittleEndian<LUMSYMB>, kChunkHeadSymbs> sSymbs;
};

// More symbols of that candidate.
struct ChunkTailEvent {
  std::array<LittleEndian<LUMSYMB>, kChunkTailSymbs> sSymbs;
};

}  // namespace zo

struct LUMInputEventRecord {
  zo::LittleEndian<zo::InputEventType> eType;
  union {
    zo::ChunkTailEvent sChunkTail;  // first, because it spans the union: `= {}` clears every byte
    zo::ChunkHeadEvent sChunkHead;
    zo::PositionEvent sPosition;
    zo::TracePointsEvent sPoints;
  };
};

struct LUMInputHistoryEntry {
  zo::LittleEndian<uint32_t> dwWordHash;
  zo::LittleEndian<uint32_t> dwContextHash;
  zo::LittleEndian<uint16_t> wFirstEvent;  // kNoHistoryEvent in an empty entry
  zo::LittleEndian<uint16_t> wEventCount;
  zo::LittleEndian<zo::ShiftState> eShiftState;
  bool bSecondLanguageActive;
  bool bTraceRescored;
  // Written by word selection.
  uint8_t bExactWordIndex;
  uint8_t bDefaultIndex;
  uint8_t bSelectedIndex;
  uint8_t bSelectionType;

  bool isEmpty() const { return wFirstEvent == zo::kNoHistoryEvent; }
};

static_assert(sizeof(LUMInputEventRecord) == 46 && sizeof(LUMInputHistoryEntry) == 22);

namespace zo {

struct InputHistory {
  bool bAdvance;   // the next commit is of a new word, and takes the next entry
  uint16_t wHead;  // the newest entry
  std::array<LUMInputHistoryEntry, kHistoryEntries> sEntries;
  std::array<LUMInputEventRecord, kHistoryEvents> sEvents;

  // The index of the entry `age` words before the newest.
  size_t indexOfAge(size_t age) const { return (wHead + kHistoryEntries - age) % kHistoryEntries; }

  // An empty entry has no events. The record is the caller's, so a run that would pass the last event ends there.
  std::span<LUMInputEventRecord> eventsOf(const LUMInputHistoryEntry& entry) {
    const auto [first, count] = runOf(entry);
    return std::span{sEvents}.subspan(first, count);
  }
  std::span<const LUMInputEventRecord> eventsOf(const LUMInputHistoryEntry& entry) const {
    const auto [first, count] = runOf(entry);
    return std::span{sEvents}.subspan(first, count);
  }

  // The first event of an entry and their number.
  static std::pair<size_t, size_t> runOf(const LUMInputHistoryEntry& entry) {
    if (entry.isEmpty()) return {0, 0};
    const size_t first = std::min<size_t>(entry.wFirstEvent, kHistoryEvents);
    return {first, std::min<size_t>(entry.wEventCount, kHistoryEvents - first)};
  }
};

}  // namespace zo
