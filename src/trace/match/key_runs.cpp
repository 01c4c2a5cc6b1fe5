#include "trace/match/key_runs.h"

#include "trace/match/search_db.h"

namespace zo {
namespace {

constexpr int kMinIPsForRuns = 3;
constexpr int kRowTolerance = 10;   // how near to a row's boundary an IP also belongs to the next row
constexpr int kRunReach = 30;       // from the run's centre, in x and in y
constexpr int kNextLoopReach = 12;  // from the run's centre to that of a further loop

// A trace no larger than this, in key widths and row pitches, stays on about one key.
constexpr Fraction kScribbleWidth{2, 1};
constexpr Fraction kScribbleHeight{5, 3};

// A hop this short, in key widths, may take any shape.
constexpr Fraction kShortHopChord{2, 3};
constexpr Fraction kShortHopLength{3, 2};
// Any other way to the next IP may be so much longer than its chord: within a key's width, and beyond it.
constexpr Fraction kNearDetour{1, 2};
constexpr Fraction kFarDetour{1, 16};

struct Run {
  const RKCIPData* last;
  int loop;  // the number of the loop that it has reached
  int y;     // a running mean
  RKPoint centre;

  bool sharesLoopWith(const RKCIPData& ip) const { return loop >= 1 && ip.m_DoubleLetterLink == loop; }
};

bool isScribble(const EndBox& box, const RKCScaleParams& scale) {
  return box.width <= kScribbleWidth.of(scale.keyWidth) && box.height <= kScribbleHeight.of(scale.rowPitch) &&
         box.isCentredOnRow(scale.rowPitch);
}

bool isReachedDirectly(const RKCSearchDB& searchDB, const RKCIPData& from, const RKCIPData& to) {
  const int keyWidth = searchDB.context->scale.keyWidth;
  const int length = searchDB.z1().length(from.m_PathEnd, to.m_PathStart);
  const int chord = distanceBetween(from, to);
  if (chord < kShortHopChord.of(keyWidth) && length < kShortHopLength.of(keyWidth)) return true;
  return length < chord + (chord < keyWidth ? kNearDetour : kFarDetour).of(chord);
}

bool joinByPlace(const RKCIPTable& table, Run& run, const RKCIPData& ip) {
  if (!_RKCIPTable_FindRow(table, run.y, ip.m_Point.y, kRowTolerance)) return false;
  run.y = (run.y + ip.m_Point.y) / 2;
  return isReachedDirectly(*table.context->searchDB, *run.last, ip) &&
         std::abs(ip.m_Point.x - run.centre.x) <= kRunReach && std::abs(ip.m_Point.y - run.centre.y) <= kRunReach;
}

// The IP lies on the run's loop, or on the next loop where that is drawn on the same spot.
bool joinByLoop(const RKCIPTable& table, Run& run, const RKCIPData& ip) {
  if (run.sharesLoopWith(ip)) return true;
  const bool circlesOn = ip.m_DoubleLetterLink == run.loop + 1 &&
                         _RKCIPTable_FindRow(table, run.centre.y, ip.m_AnchorPoint.y, kRowTolerance) &&
                         _RKPoint_distance(run.centre, ip.m_AnchorPoint) < kNextLoopReach;
  if (circlesOn) ++run.loop;
  return circlesOn;
}

}  // namespace

int _RKCIPTable_CalcMultipleCounts(const RKCIPTable& table, int position) {
  const RKCSearchDB& searchDB = *table.context->searchDB;
  if (searchDB.ipCount() < kMinIPsForRuns) return 0;
  RKCIPData& first = *searchDB.ipList[position];
  const bool scribble = position == 0 && isScribble(searchDB.endBox, table.context->scale);

  Run run{&first, first.m_DoubleLetterLink, first.m_Point.y, {}};
  int count = 0;
  while (position + count + 1 < searchDB.ipCount()) {
    RKCIPData& ip = *searchDB.ipList[position + count + 1];
    if (ip.m_ExitLink >= 0 || ip.is(IPType::Exit)) break;
    if (count == 0) run.centre = run.sharesLoopWith(ip) ? ip.m_AnchorPoint : midpoint(first.m_Point, ip.m_Point);
    if (!scribble && !joinByPlace(table, run, ip) && !joinByLoop(table, run, ip)) break;

    if (ip.is(IPType::Crossing)) {
      ip.m_IPType = IPType::LoopKey;
      ip.m_CalcFlags = 0;
    }
    first.m_ForwardMultipleCount = ++count;
    if (ip.m_BackwardMultipleCount == 0) ip.m_BackwardMultipleCount = count;
    run.last = &ip;
  }
  return count;
}

}  // namespace zo
