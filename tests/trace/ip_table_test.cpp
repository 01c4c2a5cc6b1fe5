// The IP table's rules, on detections placed by hand along a straight path.
#include <gmock/gmock.h>

#include "support/trace_fixture.h"
#include "trace/feed.h"
#include "trace/path/ip_creation.h"
#include "trace/path/ip_insertion.h"
#include "trace/path/loop_ips.h"
#include "trace/path/loop_links.h"

namespace zo::test {
namespace {

using enum IPType;
using testing::ElementsAre;
using testing::FieldsAre;

constexpr uint32_t kGentle = 225;
constexpr uint32_t kSharp = 900;

// The bend goes into the path's point, where the table can look it up, and is not an argument of
// emitIP.
struct Detection {
  IPType type;
  int sample;
  uint32_t bend = kSharp;
};

class IPTable : public TraceFixture {
 protected:
  // ASSERT_TRUE returns from its function and so cannot stand in a constructor; begin holds it
  // instead. Tests also call begin to start over with a fresh trace.
  IPTable() { begin(); }

  // Sample n lies at x = 5 n and time 10 n; the pen stays down.
  void begin(int y = 50) {
    ASSERT_TRUE(ready());
    _RKCTraceContext_AddPoint(context(), kPenDownMarker, 0, true);
    _RKCTraceContext_AddPoint(context(), _RKPoint_make(0, y), 0, false);
    // Fifty steps of 5 units lead here, so detections can be placed on samples 0 to 50.
    _RKCTraceContext_AddPoint(context(), _RKPoint_make(250, y), 500, false);
  }

  // Detections are emitted in the order given, which need not be the order of their samples. The
  // table is not cleared first, so a second call adds to what the first one left.
  std::string offer(const std::vector<Detection>& detections) {
    for (const Detection& detection : detections) {
      path().points[detection.sample].bend = detection.bend;
      emitIP(table(), detection.type, detection.sample);
    }
    return ips();
  }

  // The loop's centre is the path point at its middle sample, 24 for a loop from 20 to 28. False
  // means that the table refused the loop.
  bool addLoop(int first, int last) {
    const RKPoint centre = path().view().point((first + last) / 2);
    return _RKCIPTable_AddDoubleLetterIP(table(), _RKCIPData_Construct(table(), DoubleLetter, centre, 0, first, last));
  }

  // The first two values are indices into the IP table, the third is how many IPs the loop holds,
  // and the last two are sample numbers.
  auto range(int position) {
    const RKCIPData& loop = *table().m_DoubleLetterList[position];
    return std::array{loop.m_LinkedFirst, loop.m_LinkedLast, loop.m_LinkedCount, loop.gestureIn, loop.gestureOut};
  }
};

TEST_F(IPTable, ThinsDetectionsOut) {
  // The pairs sit on both sides of each limit. A turn 3 samples after the pen-down goes and one at
  // 4 stays; a pen-up merges at a distance of 4 but not of 5. Of two turns 3 apart the gentler is
  // weakened, or the earlier if their bends are equal. For a turn that arrives late the distance
  // is shorter: 10 after 11 weakens both, 10 after 12 neither.
  const std::pair<std::vector<Detection>, const char*> cases[] = {
      {{{Turn, 3}}, ""},
      {{{Pause, 3}}, ""},
      {{{Turn, 4}}, " Turn@4"},
      {{{Turn, 10}, {Pause, 10}}, " Turn@10"},
      {{{Pause, 10}, {Turn, 10}}, " Turn@10"},
      {{{Turn, 10}, {Pause, 13}}, " WeakTurn@10"},
      {{{Pause, 10}, {Turn, 13}}, " WeakTurn@13"},
      {{{Turn, 10}, {Pause, 14}}, " Turn@10 Pause@14"},
      {{{Turn, 10}, {Turn, 13, kGentle}}, " Turn@10 WeakTurn@13"},
      {{{Turn, 10}, {Turn, 13}}, " WeakTurn@10 Turn@13"},
      {{{Turn, 10}, {Turn, 14}}, " Turn@10 Turn@14"},
      {{{Pause, 10}, {PenUp, 14}}, " Pause@10 PenUpMerged@14"},
      {{{Pause, 10}, {PenUp, 15}}, " Pause@10 PenUp@15"},
      {{{Exit, 10}, {Turn, 15}, {Crossing, 17}}, " Exit@10"},
      {{{Exit, 10}, {Reentry, 15}, {Turn, 15}, {Turn, 30}}, " Exit@10 Reentry@15 Turn@30"},
      {{{Exit, 10}, {Reentry, 15}, {PenUp, 15}}, " PenUpMerged@10"},
      // Detected late.
      {{{Turn, 11}, {Turn, 10}}, " WeakTurn@10 WeakTurn@11"},
      {{{Turn, 12}, {Turn, 10}}, " Turn@10 Turn@12"},
      {{{Turn, 12}, {Pause, 10}}, " WeakTurn@12"},
      {{{Turn, 5}, {Pause, 22}, {Turn, 20}}, " Turn@5 WeakTurn@20"},
      {{{Pause, 22}, {Turn, 20}}, " WeakTurn@20 Pause@22"},
  };
  for (const auto& [detections, expected] : cases) {
    begin();
    EXPECT_EQ(offer(detections), std::string{"PenDown@0"} + expected);
  }
  // The two runs differ by one unit in height, which decides whether the turn ten samples after
  // the re-entry is kept.
  begin(11);
  EXPECT_EQ(offer({{Exit, 10}, {Reentry, 15}, {Turn, 25}}), "PenDown@0 Exit@10 Reentry@15");
  begin(12);
  EXPECT_EQ(offer({{Exit, 10}, {Reentry, 15}, {Turn, 25}}), "PenDown@0 Exit@10 Reentry@15 Turn@25");
}

TEST_F(IPTable, WeighsEachIPByWhatItSays) {
  offer({{Turn, 2}, {Turn, 10, kGentle}, {Turn, 20}, {Turn, 22, 450}, {Pause, 30}, {PenUp, 32}});
  // Six detections and the pen-down make six IPs, because the turn at sample 2 is merged into the
  // pen-down. The fourth row is the turn at 22, weakened by the sharper one two samples before it.
  const std::tuple<uint8_t, float, float> expected[] = {{0x23, 6, 3},        {0x23, 4, 0.35f}, {0x23, 7, 1},
                                                        {0x26, 3.35f, 0.2f}, {0x24, 3, 0.25f}, {0x22, 1.125f, 0.16f}};
  ASSERT_EQ(table().count(), 6);
  for (int index = 0; const auto& [flags, keyWeight, skipCost] : expected) {
    const RKCIPData& weighed = ip(index++);
    EXPECT_EQ(weighed.m_MatchFlags, flags) << index;
    EXPECT_FLOAT_EQ(weighed.m_KeyWeight, keyWeight) << index;
    EXPECT_FLOAT_EQ(weighed.m_SkipCost, skipCost) << index;
  }
  // The first turn moved the pen-down, whose keys were measured anew.
  EXPECT_THAT(ip(0).m_Point, FieldsAre(5, 50));
  EXPECT_THAT((std::array<uint32_t, 2>{ip(0).m_MergeCount, ip(0).m_Time}), ElementsAre(2, 10));
  // Key a is centred at (23, 59), which is 18 and 9 away from the moved point (5, 50).
  EXPECT_EQ(ip(0).m_KeyDist[key(u'a')], _RKPoint_lengthDxDy8(18, 9));
  // The length runs from sample 2, where the merged pen-down now ends: 8 samples of 5 units,
  // scaled by 8.
  EXPECT_EQ(ip(1).m_PathLenFromPrev, 8 * 5 * 8);
}

TEST_F(IPTable, OptionsChooseHowCloseTurnsAreMerged) {
  SearchOptions& options = searchDB().options;
  options.keepTurnNearPenDown = true;
  options.weakenCloseTurns = false;
  // Now the turn at 2 survives as a weak one, and close turns become one IP instead of being
  // weakened.
  EXPECT_EQ(offer({{Turn, 2}, {Turn, 10}, {Turn, 12}, {Turn, 21}, {Turn, 20}}), "PenDown@0 WeakTurn@2 Turn@10 Turn@20");
  // Samples 10 and 12 average to x 55, sample 11 and time 110; the late turn at 20 joins the one
  // at 21 in the same way, at time 205.
  EXPECT_THAT((std::array<int, 3>{ip(2).m_Point.x, ip(2).m_PathEnd, ip(2).m_PathCentre}), ElementsAre(55, 12, 11));
  EXPECT_THAT((std::array{ip(2).m_Time, ip(3).m_Time}), ElementsAre(110, 205));

  options.removeWeakerTurn = true;
  begin();
  // Each gentle turn gives way to the sharp one at 12. The sharp turns at 12 and 15 are only 3
  // apart, yet both stay.
  EXPECT_EQ(offer({{Turn, 10, kGentle}, {Turn, 12}, {Turn, 14, kGentle}, {Turn, 15}}), "PenDown@0 Turn@12 Turn@15");
}

TEST_F(IPTable, KeepsIndicesRightThroughInsertionAndDeletion) {
  const auto links = [this] {
    std::vector<int> found;
    for (const RKCIPData* listed : table().pIPTable) {
      EXPECT_EQ(listed->m_IPIndex, found.size());
      found.push_back(listed->m_ExitLink);
    }
    return found;
  };
  offer({{Exit, 20}, {Reentry, 25}, {Turn, 35}, {Turn, 10}});
  // The late turn at 10 moves the exit from index 1 to 2, and the links of the two IPs after it
  // must follow.
  EXPECT_THAT(links(), ElementsAre(-1, -1, -1, 2, 2));
  EXPECT_EQ(ip(2).m_ChordFromPrev, 10 * 5 * 8);
  EXPECT_EQ(ip(2).m_ApproachIndex[key(u'a')], 11);  // the stretch no longer runs over this key

  // Counts that reach across the IP about to be deleted have to shrink by one. The last IP's count
  // of 1 reaches only its neighbour and must stay as it is.
  ip(0).m_ForwardMultipleCount = ip(2).m_BackwardMultipleCount = 2;
  ip(4).m_BackwardMultipleCount = 1;
  _RKCIPTable_DeleteIP(table(), ip(1));
  EXPECT_THAT(links(), ElementsAre(-1, -1, 1, 1));
  EXPECT_THAT((std::array{ip(0).m_ForwardMultipleCount, ip(1).m_BackwardMultipleCount, ip(3).m_BackwardMultipleCount}),
              ElementsAre(1, 1, 1));
}

TEST_F(IPTable, TheLastIPWaitsForItsSuccessor) {
  offer({{Turn, 24}});
  EXPECT_EQ(ip(1).m_KeyCost[key(u'g')], 0);
  offer({{Turn, 40}});
  // Key g is centred at (119, 59) and the turn lies at (120, 50), so the offsets are 1 and 9. The
  // cost takes the vertical one twice and multiplies by 7, the key weight of a sharp turn.
  EXPECT_EQ(ip(1).m_KeyCost[key(u'g')], _RKPoint_lengthDxDy8(1, 18) * 7);
}

TEST_F(IPTable, ALoopCollectsItsIPsAndShedsItsCrossings) {
  offer({{Turn, 5}, {Turn, 20}, {Crossing, 22}});
  ASSERT_TRUE(addLoop(20, 28));
  // IPs join whether they came before the loop or after it. The turn at 19 joins too, one sample
  // ahead of the loop's start, while the one at 11 stays outside.
  EXPECT_EQ(offer({{Turn, 26}, {Pause, 24}, {Turn, 19}, {Turn, 11}}),
            "PenDown@0 Turn@5 Turn@11 Turn@19/1 Turn@20/1 Crossing@22/1 Pause@24/1 Turn@26/1");
  EXPECT_THAT(range(0), ElementsAre(3, 7, 5, 19, 26));
  // The pen-up makes the loop drop its crossing, so its last index and its count each fall by one.
  EXPECT_EQ(offer({{PenUp, 45}}), "PenDown@0 Turn@5 Turn@11 Turn@19/1 Turn@20/1 Pause@24/1 Turn@26/1 PenUp@45");
  EXPECT_THAT(range(0), ElementsAre(3, 6, 4, 19, 26));
}

TEST_F(IPTable, ALoopThatCannotGetTwoIPsIsDissolved) {
  ASSERT_TRUE(addLoop(10, 18));
  ASSERT_TRUE(addLoop(30, 38));
  offer({{Turn, 31}});
  resolveLoops(table());
  // Missing keys are placed one sample in from the loop's ends: 11 and 17 for the empty loop, and
  // just 37 for the one that already has a turn at 31.
  EXPECT_EQ(ips(), "PenDown@0 LoopKey@11/1 LoopKey@17/1 Turn@31/2 LoopKey@37/2");

  // This one is so short that its second key takes the place of its first.
  begin();
  ASSERT_TRUE(addLoop(10, 12));
  ASSERT_TRUE(addLoop(30, 38));
  offer({{Turn, 31}});
  resolveLoops(table());
  // Both keys of a loop from 10 to 12 would fall on sample 11. The one that remains loses its
  // link, and the other loop moves up from number 2 to 1.
  EXPECT_EQ(ips(), "PenDown@0 LoopKey@11 Turn@31/1");
  EXPECT_EQ(table()._RKCIPTable_GetDoubleLetterCount(), 1);
}

TEST_F(IPTable, AFurtherLapLengthensTheLoopAndThePenMayBeLiftedOnIt) {
  const auto circle = [this](int sample) {
    LoopDetector found{};
    found.centre = path().view().point(sample);
    found.startIndex = sample - 3;
    found.lastIndex = sample + 3;
    recordLoop(table(), found, {.size = 24, .sideRatio = 1, .weight = 1}, /*penUp=*/false);
  };
  // The last loop ends at sample 34. A pen-up 3 samples later still merges into it, and one 4
  // samples later stands alone.
  for (const auto& [penUp, expected] : {std::pair{37, "PenUpMerged@37/2"}, {38, "PenUp@38"}}) {
    begin();
    for (const int sample : {20, 25, 31}) circle(sample);
    ASSERT_EQ(table()._RKCIPTable_GetDoubleLetterCount(), 2);
    const RKCIPData& twoLaps = *table().m_DoubleLetterList[0];
    // The circles around 20 and 25 overlap and become one loop from 17 to 28. Its point stays at
    // the first centre, 100, while the anchor moves halfway to 125. The third circle only touches
    // sample 28 and remains a loop of its own.
    EXPECT_THAT(
        (std::array<int, 4>{twoLaps.m_PathStart, twoLaps.m_PathEnd, twoLaps.m_Point.x, twoLaps.m_AnchorPoint.x}),
        ElementsAre(17, 28, 100, 112));
    EXPECT_EQ(offer({{Turn, 31}, {PenUp, penUp}}), std::string{"PenDown@0 Turn@31/2 "} + expected);
  }
}

TEST_F(IPTable, RefusesALoopAroundAnExcursionAndTheTwentieth) {
  offer({{Exit, 10}, {Reentry, 15}, {Exit, 30}});
  // The exit at 10 has its re-entry, and a loop that takes it in is refused. The exit at 30 has
  // none, so it does not stop the loops below.
  EXPECT_FALSE(addLoop(4, 10));
  for (int count = 0; count < 19; ++count) EXPECT_TRUE(addLoop(25, 35));
  EXPECT_FALSE(addLoop(25, 35));
  // Running out of room for loops must cost only the extra loop and not the whole trace.
  EXPECT_FALSE(context().traceAbandoned);
}

TEST_F(IPTable, RowsReachOverTheirBoundaryByTheTolerance) {
  struct Case {
    int y, otherY, tolerance;
    bool same;
  };
  // Rows are 40 high and share their edges, so 40 goes with both -9 and 80. The tolerance widens
  // the rows for the first height only: 30 reaches the second row and meets 70 there, but 81 is
  // not let into that row beside 40. Below the page's end at 120, the last row still takes in 144
  // but not 145.
  for (const Case c : {Case{-9, 40, 0, true},
                       {39, 41, 0, false},
                       {40, 80, 0, true},
                       {30, 70, 10, true},
                       {50, 5, 10, true},
                       {29, 51, 10, false},
                       {81, 144, 0, true},
                       {81, 145, 0, false},
                       {40, 81, 10, false}}) {
    EXPECT_EQ(_RKCIPTable_FindRow(table(), c.y, c.otherY, c.tolerance), c.same) << c.y << ' ' << c.otherY;
  }
}

TEST_F(IPTable, AnEmptyTableOffersATap) {
  EXPECT_TRUE(_RKCIPTable_GetIPOrDefault(table(), 7).is(PenDown));
  _RKCIPTable_Reset(table());
  // Called for its side effect: on an empty table the lookup itself puts in the tap that ips then
  // lists.
  _RKCIPTable_GetIPOrDefault(table(), -1);
  EXPECT_EQ(ips(), "Tap@0");
}

}  // namespace
}  // namespace zo::test
