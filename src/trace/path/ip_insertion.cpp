#include "trace/path/ip_insertion.h"

#include <algorithm>

#include "trace/path/ip_thinning.h"
#include "trace/path/key_distances.h"
#include "trace/path/loop_links.h"
#include "trace/path/peak_detectors.h"

namespace zo {
namespace {

// What an IP means to the word match.
struct Standing {
  uint8_t matchFlags;
  float keyWeight;
  float skipCost;
};

constexpr Standing kPenDown{kFirmIPFlags, 6.0f, 3.0f};
constexpr Standing kPenUp{kPenUpFlags, 4.5f, 1.6f};
constexpr Standing kPenUpInLoop{0, 3.0f, 0.5f};
constexpr Standing kPause{kOptionalIPFlags, 3.0f, 0.25f};
constexpr Standing kExit{kExitFlags, 0, 0};
constexpr Standing kLoopKey{kOptionalIPFlags, 0, 0};

// A turn's standing rises by this much from the gentlest that is detected to a full reversal.
constexpr Standing kGentleTurn{kFirmIPFlags, 4.0f, 0.35f};
constexpr float kTurnWeightRise = 3.0f;
constexpr float kTurnSkipRise = 0.65f;
constexpr int kReversalBend = 900;

// How far from a loop the pen may be lifted and still belong to it.
constexpr int kPenUpLoopDistance = 32;

// A stretch's length over its chord.
constexpr float kMaxCappedRatio = 2.5f;
constexpr float kStraightExitRatio = 1.05f;  // below it, the trace went straight up for a capital

void assign(RKCIPData& ip, const Standing& standing) {
  ip.m_MatchFlags = standing.matchFlags;
  ip.m_KeyWeight = standing.keyWeight;
  ip.m_SkipCost = standing.skipCost;
}

Standing turnStanding(int bend) {
  const float sharpness = static_cast<float>(bend - kTurnHigh) / (kReversalBend - kTurnHigh);
  const float weight = sharpness * kTurnWeightRise + kGentleTurn.keyWeight;
  return {kGentleTurn.matchFlags, weight,
          (weight - kGentleTurn.keyWeight) / kTurnWeightRise * kTurnSkipRise + kGentleTurn.skipCost};
}

float detourRatio(int length8, int chord8) { return chord8 < length8 ? ratioOf(length8, chord8) : 1.0f; }

void measureStretch(const PathView& path, const RKCIPData& from, RKCIPData& to) {
  to.m_PathRatio = to.m_PathRatioCapped = 1;
  if (from.m_PathEnd >= to.m_PathStart) return;
  to.m_ChordFromPrev = static_cast<uint16_t>(path.chord8(from.m_PathEnd, to.m_PathStart));
  to.m_PathLenFromPrev = static_cast<uint16_t>(path.length8(from.m_PathEnd, to.m_PathStart));
  to.m_PathRatio = detourRatio(to.m_PathLenFromPrev, to.m_ChordFromPrev);
  to.m_PathRatioCapped = std::min(to.m_PathRatio, kMaxCappedRatio);
}

// Of two IPs on one sample the newer stays, except a pause that adds nothing. A Reentry yields only to the pen-up:
// without it, the rest of the trace would pass for a part of the excursion.
bool givesWayTo(const RKCIPData& newer, const RKCIPData& older) {
  if (older.is(IPType::Reentry)) return !newer.is(IPType::PenUp);
  return newer.is(IPType::Pause) && !older.is(IPType::Pause) && !older.is(IPType::WeakTurn);
}

int16_t excursionX(const RKCIPData& ip) { return std::max(ip.m_Point.x, int16_t{1}); }

class Insertion {
 public:
  Insertion(RKCIPTable& table, RKCIPData& ip)
      : table_{table}, ip_{ip}, path_{table.path()}, loop_{table.lastDoubleLetter()}, slot_{table, ip, table.count()} {}

  bool run() {
    linkToLoop();
    if (findPlace() == IPVerdict::Drop) return false;
    setUpByType();
    if (slot_.index > 0) {
      if (thinOut(slot_) == IPVerdict::Drop) return false;
      noteBelowKeyboard();
      joinNeighbours();
    }
    enter();
    if (joinsLoop_) _RKCIPTable_CollectIPs(table_, *loop_, ip_);
    _RKCIPTable_CalcPendingIPs(table_);
    return true;
  }

 private:
  void linkToLoop() {
    if (!loop_ || !(ip_.isTurnOrPause() || ip_.isEnd())) return;
    joinsLoop_ = _RKCIPTable_LinkCloseIP(*loop_, ip_);
    collectAlong(table_, *loop_, slot_.index - 1, -1);
  }

  // Moves back past the IPs that lie later on the trace.
  IPVerdict findPlace() {
    if (ip_.isAtTopEdge()) return IPVerdict::Keep;
    while (slot_.index > 1 && ip_.m_PathStart <= slot_.prev().m_PathStart) {
      const RKCIPData& prev = slot_.prev();
      if (ip_.m_PathStart != prev.m_PathStart || ip_.m_Time != prev.m_Time || prev.is(IPType::Exit)) {
        --slot_.index;
      } else if (givesWayTo(ip_, prev)) {
        return IPVerdict::Drop;
      } else {
        slot_.deletePrev();
      }
    }
    if (loop_) collectAlong(table_, *loop_, slot_.index, +1);
    return IPVerdict::Keep;
  }

  void setUpByType() {
    switch (ip_.m_IPType) {
      case IPType::PenDown: return assign(ip_, kPenDown);
      case IPType::PenUp: return setUpPenUp();
      case IPType::Turn: return assign(ip_, turnStanding(static_cast<int>(path_.bend(ip_.m_PathStart))));
      case IPType::Pause: return assign(ip_, kPause);
      case IPType::LoopKey: return assign(ip_, kLoopKey);
      case IPType::Exit: return setUpExit();
      case IPType::Reentry: return setUpReentry();
      default: return;
    }
  }

  void setUpExit() {
    assign(ip_, kExit);
    table_.m_pLastExitIP = &ip_;
    table_.m_Exits.push({static_cast<int16_t>(ip_.m_PathStart), excursionX(ip_), 0, 0});
  }

  void setUpReentry() {
    if (!table_.m_pLastExitIP) return;
    table_.m_Exits.back().reentryX = excursionX(ip_);
    table_.m_Exits.back().reentryPathEnd = static_cast<int16_t>(ip_.m_PathEnd);
    ip_.m_ExitLink = table_.m_pLastExitIP->m_IPIndex;
  }

  void setUpPenUp() {
    assign(ip_, kPenUp);
    int& pending = table_.m_PendingDoubleLetter;
    if (pending == 0 && liftedOnLoop()) pending = loop_->m_DoubleLetterLink;
    if (loop_ && pending == loop_->m_DoubleLetterLink) return takeLoopOver();
    pending = 0;
    if (RKCIPData* first = table_.find(0)) {
      first->m_PathRatio = detourRatio(path_.length8(0, ip_.m_PathStart), path_.chord8(0, ip_.m_PathStart));
    }
  }

  bool liftedOnLoop() const {
    return loop_ && slot_.index > 0 && slot_.prev().m_DoubleLetterLink == loop_->m_DoubleLetterLink &&
           distanceBetween(ip_, *loop_) < kPenUpLoopDistance &&
           _RKCIPTable_FindRow(table_, ip_.m_Point.y, loop_->m_Point.y) &&
           ip_.m_PathStart <= std::max(loop_->gestureOut, loop_->m_PathEnd) + kSamplesAfterLoop;
  }

  // The word ends in a doubled letter. The loop's centre and range reach the IP when it is collected.
  void takeLoopOver() {
    ip_.m_IPType = IPType::PenUpMerged;
    ip_.m_DoubleLetterLink = -loop_->m_DoubleLetterLink;
    joinsLoop_ = true;
    if (loop_->m_StrongLoop) return assign(ip_, kPenUpInLoop);
    ip_.m_KeyWeight *= kWeakeningFactor;
    ip_.m_SkipCost *= kWeakeningFactor;
  }

  // A finger that overshoots the bottom row meant the key where it went over the edge.
  void noteBelowKeyboard() {
    const int edge = table_.context->layout.traceHeight;
    ip_.m_BelowKeyboard = ip_.m_Point.y > edge;
    if (!ip_.m_BelowKeyboard) return;
    int inside = ip_.m_PathStart;
    while (inside > 0 && path_.point(inside).y > edge) --inside;
    if (inside > 0) ip_.m_RefPoint = path_.point(std::min(inside + 1, ip_.m_PathStart));
  }

  void joinNeighbours() {
    const RKCIPData& prev = slot_.prev();
    measureStretch(path_, prev, ip_);
    if (prev.is(IPType::Reentry)) {
      const bool followsLastExit = table_.m_pLastExitIP && !ip_.is(IPType::Exit) && !slot_.next();
      ip_.m_ExitLink = followsLastExit ? table_.m_pLastExitIP->m_IPIndex : prev.m_ExitLink;
    }
    if (ip_.is(IPType::Exit) && prev.is(IPType::PenDown) && table_.m_Exits.size() == 1 &&
        ip_.m_PathRatio < kStraightExitRatio) {
      table_.m_StraightExitFlag = true;
    }
    if (RKCIPData* next = slot_.next()) {
      measureStretch(path_, ip_, *next);
      next->m_CalcFlags = 0;
      next->m_ExitLink = kNoIPIndex;
    }
  }

  // The list is as long as the pool, so there is always room.
  void enter() {
    const int index = slot_.index;
    if (slot_.next()) makeRoom(index);
    ip_.m_IPIndex = index;
    table_.pIPTable.insert(index, &ip_);
  }

  void makeRoom(int index) {
    const auto shift = [index](int& reference) {
      if (reference >= index) ++reference;
    };
    for (int later = index; later < table_.count(); ++later) {
      ++table_.pIPTable[later]->m_IPIndex;
      shift(table_.pIPTable[later]->m_ExitLink);
    }
    for (RKCIPData* loop : table_.m_DoubleLetterList) {
      if (joinsLoop_ && loop == loop_) continue;  // collecting the IP will extend this one
      shift(loop->m_LinkedFirst);
      shift(loop->m_LinkedLast);
    }
  }

  RKCIPTable& table_;
  RKCIPData& ip_;
  const PathView path_;
  RKCIPData* const loop_;  // the latest one, if any
  IPSlot slot_;
  bool joinsLoop_ = false;
};

}  // namespace

bool _RKCIPTable_InsertIP(RKCIPTable& table, RKCIPData& ip) {
  return !table.isScratch(ip) && Insertion{table, ip}.run();
}

}  // namespace zo
