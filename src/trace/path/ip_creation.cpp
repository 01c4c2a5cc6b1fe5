/*
 * Builds an IP at a sample and first looks through the way since the previous one for a key that
 * left no IP. CrossingSearch cuts that way into segments at its reversals, tests pairs of them for
 * crossings, and failing that takes one point of a bulge. Its finds go through emitIP again, so
 * emitIP and _RKCIPTable_Rebuild call each other; the recursion stops there, because a Crossing is
 * not a type that starts a search.
 */
#include "trace/path/ip_creation.h"

#include <optional>

#include "trace/path/ip_insertion.h"
#include "trace/path/loop_links.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr int kMinSearchedSamples = 19;
constexpr int kEndMargin = 3;  // samples at either end that still belong to the IP's own turn
constexpr int kMinSegments = 3;
constexpr size_t kMaxCrossPoints = 307;
constexpr int kNearMissReach8 = 64;   // per half key width
constexpr float kBulgeRatio = 2;      // of length to chord
constexpr int kBulgeMarginParts = 5;  // a bend in the first or last fifth is not the bulge's tip

// Bits of RKCPathPoint::reversals, by the direction that ends there.
constexpr uint16_t kEndsRightward = 0x01;
constexpr uint16_t kEndsLeftward = 0x02;
constexpr uint16_t kEndsDownward = 0x04;
constexpr uint16_t kEndsUpward = 0x08;
constexpr uint16_t kEndsBoth = 0x10;

class CrossingSearch {
 public:
  CrossingSearch(RKCIPTable& table, int first, int last)
      : table_{table}, path_{table.path()}, first_{first}, last_{last} {}

  void run() {
    splitAtReversals();
    // Two segments that are not neighbours take at least three in all. A way with fewer is not
    // tested for a bulge either.
    if (segmentCount() < kMinSegments) return;
    if (!emitCrossings() && bulges()) emitIP(table_, IPType::Crossing, bulgeTip());
  }

 private:
  int segmentCount() const { return static_cast<int>(m_CrossPoints.size()) - 1; }
  RKPoint corner(int index) const { return path_.point(m_CrossPoints[index]); }
  void _RKCIPTable_RegisterIP(int sample) { _RKCIPTable_ListAppend(*table_.context, m_CrossPoints, sample); }

  // Cuts the way into segments that each keep their direction along both axes, and notes its strongest bend.
  void splitAtReversals() {
    auto& points = table_.context->tracePath->points;
    // wantsCrossingSearch demands at least 19 samples, so the margins leave something to search:
    // for a way from 100 to 119 the loop runs from 104 to 116.
    const int start = first_ + kEndMargin;
    points[first_].reversals = points[start].reversals = points[last_].reversals = 0;
    strongestBend_ = start;
    _RKCIPTable_RegisterIP(first_);
    for (int sample = start + 1; sample <= last_ - kEndMargin; ++sample) {
      RKCPathPoint& before = points[sample - 1];
      RKCPathPoint& point = points[sample];
      // Cleared one round before this sample becomes the earlier of the pair and may receive its
      // bits.
      point.reversals = 0;
      if (point.bend > path_.bend(strongestBend_)) strongestBend_ = sample;
      // A difference of 0 counts as positive: a halt in a rightward movement makes no cut, one in
      // a leftward movement does.
      if ((before.dx < 0) != (point.dx < 0)) {
        before.reversals = before.dx < 0 ? kEndsLeftward : kEndsRightward;
        _RKCIPTable_RegisterIP(sample - 1);
      }
      if ((before.dy < 0) != (point.dy < 0)) {
        // Has to precede the next line: at this point the bits are nonzero only if the horizontal
        // direction changed at the same sample.
        if (before.reversals) before.reversals |= kEndsBoth;
        before.reversals |= before.dy < 0 ? kEndsUpward : kEndsDownward;
        _RKCIPTable_RegisterIP(sample - 1);
      }
    }
    _RKCIPTable_RegisterIP(last_);
  }

  bool passesNear(int segment, RKPoint anchor) const {
    const int reach8 = kNearMissReach8 * table_.context->scale.halfKeyWidth;
    // Goes through the samples themselves, since the trace can bow away from the straight line
    // between two corners.
    for (int sample = m_CrossPoints[segment]; sample <= m_CrossPoints[segment + 1]; ++sample) {
      if (_RKPoint_distance8(anchor, path_.point(sample)) <= reach8) return true;
    }
    return false;
  }

  // The corner that marks where two segments cross or nearly do.
  std::optional<int> crossingCorner(int earlier, int later) const {
    const RKPoint p1 = corner(earlier), p2 = corner(earlier + 1), p3 = corner(later), p4 = corner(later + 1);
    const auto laterIf = [later](bool counts) { return counts ? std::optional{later} : std::nullopt; };
    RKPoint crossing;
    switch (_RKPoint_intersectionPoint(&table_.context->scale, &crossing, &p1, &p2, &p3, &p4)) {
      // A crossing on both lines yields the corner before the later segment, a near miss the
      // corner where that segment starts: for segments 0 and 2, corner 1 or corner 2. A near miss
      // counts if the trace passes close to the end that the crossing lies beyond.
      case Intersection::OnBoth: return later - 1;
      case Intersection::OffFirstStart: return laterIf(passesNear(later, p1));
      case Intersection::OffFirstEnd: return laterIf(passesNear(later, p2));
      case Intersection::OffSecondStart: return laterIf(passesNear(earlier, p3));
      case Intersection::OffSecondEnd: return laterIf(passesNear(earlier, p4));
      case Intersection::None: break;
    }
    return std::nullopt;
  }

  bool emitCrossings() {
    bool found = false;
    for (int earlier = 0; earlier + 2 < segmentCount(); ++earlier) {
      // Neighbouring segments share a corner and so meet without crossing; the later one therefore
      // starts two further on.
      for (int later = earlier + 2; later < segmentCount(); ++later) {
        const std::optional<int> crossing = crossingCorner(earlier, later);
        if (!crossing) continue;
        emitIP(table_, IPType::Crossing, m_CrossPoints[*crossing]);
        found = true;
        // Go on beyond the loop just found.
        earlier = *crossing;
        later = earlier + 2;
      }
    }
    return found;
  }

  bool bulges() const { return ratioOf(path_.length8(first_, last_), path_.chord8(first_, last_)) > kBulgeRatio; }

  int bulgeTip() const {
    const int margin = (last_ - first_) / kBulgeMarginParts;
    // For a way from 100 to 150 the margin is 10: a strongest bend at 108 lies too near the start,
    // and the middle, 125, is used; one at 115 is kept.
    const bool atAnEnd = strongestBend_ < first_ + margin || strongestBend_ > last_ - margin;
    return atAnEnd ? (first_ + last_) / 2 : strongestBend_;
  }

  RKCIPTable& table_;
  const PathView path_;
  const int first_;
  const int last_;
  int strongestBend_ = 0;
  FixedList<int, kMaxCrossPoints> m_CrossPoints{};  // the samples between the segments
};

bool wantsCrossingSearch(const RKCIPTable& table, const RKCIPData& ip) {
  const bool endsStretch = ip.is(IPType::Turn) || ip.is(IPType::Pause) || ip.is(IPType::PenUp) || ip.is(IPType::Exit);
  // An empty table has to be ruled out before its last entry is read, both below and in
  // _RKCIPTable_Rebuild.
  if (!endsStretch || table.isScratch(ip) || table.pIPTable.empty()) return false;
  const RKCIPData& prev = *table.pIPTable.back();
  const RKCIPData* loop = table.lastDoubleLetter();
  return !prev.is(IPType::Exit) && ip.m_PathStart - prev.m_PathEnd >= kMinSearchedSamples &&
         !(loop && canLink(*loop, ip));
}

}  // namespace

RKCIPData& _RKCIPTable_Rebuild(RKCIPTable& table, IPType type, int sample) {
  const PathView path = table.path();
  RKCIPData& ip = _RKCIPData_Construct(table, type, path.point(sample), path.time(sample), sample, sample);
  if (wantsCrossingSearch(table, ip)) {
    CrossingSearch{table, table.pIPTable.back()->m_PathEnd, sample}.run();
    // The search may have added Crossing IPs to the table, so the index is set anew; this IP comes
    // after them.
    ip.m_IPIndex = table.count();
  }
  return ip;
}

void emitIP(RKCIPTable& table, IPType type, int sample) {
  _RKCIPTable_InsertIP(table, _RKCIPTable_Rebuild(table, type, sample));
}

}  // namespace zo
