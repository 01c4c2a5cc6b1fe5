// An inflection point (IP): a place on a trace where a key of the word is likely, and how well each key fits there.
#pragma once

#include <array>
#include <cstdint>

#include "lum/keyboard_page.h"
#include "trace/geometry.h"

namespace zo {

enum class IPType : uint8_t {
  PenDown = 1,
  PenUp = 2,
  Turn = 3,
  DoubleLetter = 4,  // a small loop; these have a list of their own
  PenUpMerged = 6,   // an end that says little, being next to a turn or pause, in a loop, or above the keyboard
  Pause = 7,
  WeakTurn = 8,  // a turn with another IP close by
  Exit = 9,      // over the keyboard's top edge
  Reentry = 10,
  LoopKey = 11,   // placed on a loop that has too few IPs of its own
  Crossing = 12,  // the trace crosses itself or bulges between two IPs
  Tap = 13,       // stands in when the table is empty
};

// Bits of m_MatchFlags.
inline constexpr uint8_t kMatchCounted = 0x01;  // a word that passes this IP without a key pays for it,
inline constexpr uint8_t kMatchExempt = 0x08;   // unless this is set too
inline constexpr uint8_t kMatchPenUp = 0x10;    // the finger may have overshot the key

// The values that m_MatchFlags takes. Their unnamed bits decide nothing.
inline constexpr uint8_t kFirmIPFlags = 0x22 | kMatchCounted;
inline constexpr uint8_t kPenUpFlags = kFirmIPFlags | kMatchPenUp;
inline constexpr uint8_t kMergedPenUpFlags = 0x22;
inline constexpr uint8_t kOptionalIPFlags = 0x24;
inline constexpr uint8_t kWeakTurnFlags = 0x26;
inline constexpr uint8_t kExitFlags = 0x80;

// Bits of m_CalcFlags: what has been worked out for the IP so far.
inline constexpr uint8_t INITIAL_DISTANCES = 0x01;
inline constexpr uint8_t kLiveApproachDone = 0x02;
inline constexpr uint8_t kKeyCostsDone = 0x04;
inline constexpr uint8_t kSearchApproachDone = 0x08;

// The m_KeyWeight of an Exit at which the trace ended.
inline constexpr float kExitEndWeight = 0.75f;

inline constexpr int kNoIPIndex = -1;
inline constexpr int16_t kUnsetSample = -1;

// In the per-key arrays.
inline constexpr uint16_t kKeyNotAllowed = 0xFFFF;
inline constexpr uint16_t kNoApproachDist = 0xFFFF;
inline constexpr int16_t kNoApproachCost = -1;
inline constexpr int16_t kNoApproachSample = -2;

template <typename T>
using PerKey = std::array<T, kMaxPageKeys>;

struct RKCIPData {
  RKPoint m_Point;
  RKPoint m_RefPoint;  // for an IP below the keyboard: where the trace went over the bottom edge
  IPType m_IPType;
  uint8_t m_MatchFlags;
  uint8_t m_CalcFlags;
  uint8_t m_MergeCount;  // detections averaged into this IP
  bool m_BelowKeyboard;
  bool m_SameKeyFlag;  // on the pen-down: the trace circled several times on one spot
  bool m_StrongLoop;
  uint32_t m_Time;
  int m_IPIndex;   // position in the table; for a DoubleLetter, its number
  int m_ExitLink;  // on a Reentry and the IP after it: the index of their Exit

  // The samples that it covers.
  int m_PathStart;
  int m_PathEnd;
  int m_PathCentre;

  float m_KeyWeight;  // what a key's distance costs here
  float m_SkipCost;   // what it costs to place no key here

  // The stretch from the previous IP, in eighths.
  uint16_t m_PathLenFromPrev;
  uint16_t m_ChordFromPrev;
  float m_PathRatio;  // length over chord; on the first IP, of the whole trace
  float m_PathRatioCapped;

  // IPs in a row that stay on one key.
  int m_ForwardMultipleCount;
  int m_BackwardMultipleCount;

  // Loops. A DoubleLetter and the IPs that it has collected carry its number, counted from 1, and its shape.
  int m_DoubleLetterLink;  // negative between being linked and being collected; 0 for none
  RKPoint m_AnchorPoint;   // the loop's centre
  float m_LoopMean;        // shorter over longer side of its box
  float m_LoopSpread;      // its weight: how much like a circle it is
  int gestureIn;   // on a collected IP: the loop's first and last sample. On the DoubleLetter itself: the central
  int gestureOut;  // samples of its first and last collected IP.
  int m_LinkedCount;
  int m_LinkedFirst;
  int m_LinkedLast;

  RKBox m_Box;  // of the whole trace on the pen-up, of the loop on a DoubleLetter

  // Each key against the IP itself. Distances are in eighths, and 0 until they are measured.
  PerKey<uint16_t> m_KeyCost;
  PerKey<uint16_t> m_KeyDist;
  PerKey<uint16_t> m_KeyDistAdj;  // pulled toward the approach where the trace passed closer

  // Each key against the stretch from the previous IP: where the trace came nearest to it.
  PerKey<int16_t> m_ApproachCost;
  PerKey<uint16_t> m_ApproachDist;
  PerKey<int16_t> m_ApproachIndex;
  PerKey<int16_t> m_ApproachBendIndex;  // the strongest bend near that place
  PerKey<float> m_ApproachWeight;

  constexpr bool is(IPType type) const { return m_IPType == type; }
  constexpr bool isTurn() const { return is(IPType::Turn) || is(IPType::WeakTurn); }
  constexpr bool isTurnOrPause() const { return isTurn() || is(IPType::Pause); }
  constexpr bool isEnd() const { return is(IPType::PenUp) || is(IPType::PenUpMerged); }
  constexpr bool isAtTopEdge() const { return is(IPType::Exit) || is(IPType::Reentry); }
  constexpr bool isCounted() const { return (m_MatchFlags & (kMatchCounted | kMatchExempt)) == kMatchCounted; }
  constexpr bool isMerged() const { return m_MergeCount >= 2; }
  constexpr bool isLinked() const { return m_DoubleLetterLink != 0; }
  constexpr bool isCollected() const { return m_DoubleLetterLink > 0; }
  constexpr bool hasCalculated(uint8_t flag) const { return (m_CalcFlags & flag) != 0; }

  constexpr void centreOnRange() { m_PathCentre = (m_PathStart + m_PathEnd) / 2; }
  constexpr void clearLinkedRange() {
    m_LinkedCount = 0;
    gestureIn = gestureOut = kUnsetSample;
    m_LinkedFirst = m_LinkedLast = kNoIPIndex;
  }
};

inline int distanceBetween(const RKCIPData& a, const RKCIPData& b) { return _RKPoint_distance(a.m_Point, b.m_Point); }

}  // namespace zo
