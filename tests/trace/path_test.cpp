// From drawn strokes to samples, inflection points and each key's fit.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "support/trace_fixture.h"
#include "trace/path/key_distances.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

Stroke operator+(Stroke first, const Stroke& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Angles are in degrees, clockwise from the right.
Stroke arc(float x, float y, float radius, float from, float to, int steps) {
  Stroke stroke;
  for (int step = 0; step <= steps; ++step) {
    const double angle = (from + double{to - from} * step / steps) * std::numbers::pi / 180;
    stroke.push_back(
        {static_cast<float>(x + radius * std::cos(angle)), static_cast<float>(y + radius * std::sin(angle))});
  }
  return stroke;
}

// Comes from the left, circles the G key and leaves to the right.
Stroke loopOnG(float radius, int laps = 1) {
  // The circle is entered at its top, and each lap count is exceeded by 60 degrees, so the trace
  // crosses its own start. With 12 * laps + 2 steps, each step is 30 degrees.
  return Stroke{{11, 59 - radius}} + arc(120, 60, radius, -90, static_cast<float>(360 * laps - 30), 12 * laps + 2) +
         Stroke{{220, 100}};
}

using TracePath = TraceFixture;

TEST_F(TracePath, ResamplesToEvenStepsAndHandsThemOver) {
  // The first time is the clock at pen-down, later ones are added to it. The sample at x = 6 lies
  // 2 of 20 units into the last move: 1030 + 200 / 10 = 1050. The end point is kept although it is
  // only 3 units on.
  ASSERT_TRUE(draw({{1, 1, 1000}, {4, 1, 30}, {4, 1}, {24, 1, 200}}));
  std::vector<std::tuple<int, uint32_t, uint32_t>> samples;
  for (const RKCPathPoint& point : path().points) samples.emplace_back(point.x, point.time, point.length / kQ11);
  EXPECT_THAT(samples, ElementsAre(FieldsAre(1, 1000, 0), FieldsAre(6, 1050, 5), FieldsAre(11, 1100, 10),
                                   FieldsAre(16, 1150, 15), FieldsAre(21, 1200, 20), FieldsAre(24, 1230, 23)));
  // An index past the end means the last sample: 23 - 5 = 18 units.
  EXPECT_EQ(path().view().length8(99, 1), 18 * 8);
  EXPECT_EQ(table().m_TraceLength, 23);

  // After the samples are handed over, the path is empty and they are read through the search
  // data, which answers an index out of range with null.
  _RKCTracePath_HandOverZ1(path());
  EXPECT_TRUE(path().points.empty());
  EXPECT_EQ(_RKCSearchDB_GetZ1FixedData(&searchDB(), 5)->x, 24);
  EXPECT_EQ(_RKCSearchDB_GetZ1FixedData(&searchDB(), 6), nullptr);
  EXPECT_EQ(_RKCSearchDB_GetZ1FixedData(&searchDB(), -1), nullptr);
}

TEST_F(TracePath, FindsTheInflectionPointsOfEachShape) {
  // Each IP is written as its type and sample. A straight 216 units give samples 0 to 43 at 5
  // units each, and the pen-up at 44. The cases come in pairs around a limit: 300 ms on one unit
  // are a pause and 200 are not, and a turn of 40 degrees is ignored while one of 90 counts.
  const std::pair<Stroke, const char*> cases[] = {
      {{{50, 50}, {52, 51}}, "PenDown@0 PenUp@1"},
      {{{11, 19}, {227, 19}}, "PenDown@0 PenUp@44"},
      {{{95, 99}, {23, 59}, {107, 19}}, "PenDown@0 Turn@16 PenUp@36"},
      {{{10, 20}, {110, 20}, {180, 80}}, "PenDown@0 PenUp@39"},  // 40 degrees are no turn
      {{{10, 20}, {110, 20}, {110, 100}}, "PenDown@0 Turn@20 PenUp@37"},
      {{{10, 20}, {110, 20}, {110, 50}, {10, 50}}, "PenDown@0 WeakTurn@20 Turn@26 PenUp@47"},
      {{{11, 19}, {111, 19}, {111, 27}}, "PenDown@0 Turn@20 PenUpMerged@22"},
      {{{11, 19}, {111, 19, 100}, {112, 19, 300}, {212, 19, 100}}, "PenDown@0 Pause@20 PenUp@41"},
      {{{11, 19}, {111, 19, 100}, {112, 19, 200}, {212, 19, 100}}, "PenDown@0 PenUp@41"},
      {{{10, 20}, {110, 20, 100}, {110, 21, 300}, {110, 100, 100}}, "PenDown@0 WeakTurn@20 PenUp@37"},
      {{{59, 19}, {59, -40}, {100, -40}, {100, 59}, {200, 59}}, "PenDown@0 Exit@3 Reentry@28 Turn@39 PenUp@60"},
      {{{59, 59}, {59, -40}}, "PenDown@0 PenUpMerged@11"},
      {Stroke{{11, 15}} + arc(120, 60, 45, -90, 300, 40) + Stroke{{220, 50}}, "PenDown@0 Crossing@51 PenUp@100"},
      {arc(120, 60, 50, -200, 70, 30), "PenDown@0 Crossing@24 PenUp@48"},  // a bulge
      {arc(120, 110, 90, -170, -10, 30), "PenDown@0 PenUp@51"},
      {loopOnG(14), "PenDown@0 Turn@29/1 LoopKey@42/1 PenUp@62"},
      {Stroke{{11, 40}} + arc(120, 60, 19, -90, 330, 28) + Stroke{{220, 100}},
       "PenDown@0 LoopKey@28/1 LoopKey@50/1 PenUp@69"},
  };
  for (const auto& [stroke, expected] : cases) {
    EXPECT_TRUE(draw(stroke));
    EXPECT_EQ(ips(), expected);
  }
}

TEST_F(TracePath, SpeedLeavesPausesOut) {
  // The result stays between 50 and 175 over this range, and it jumps from 96 to 100 between rates
  // of 19 and 20.
  for (const auto& [rate, speed] : {std::pair{0, 50}, {19, 96}, {20, 100}, {199, 174}, {9999, 175}}) {
    EXPECT_EQ(_RKCTracePath_ComputeSpeed(static_cast<uint16_t>(rate)), speed);
  }
  // 200 ms later the 32-bit clock has passed zero, and the difference must still be 200.
  ASSERT_TRUE(draw({{10, 20, 0xFFFFFFF0}, {210, 20, 200}}));  // the clock wraps on the way
  EXPECT_EQ(path().speed, 133);
  // The one unit that takes 5000 ms is left out, so the rest gives the same speed as the stroke
  // above.
  ASSERT_TRUE(draw({{10, 20}, {110, 20, 100}, {111, 20, 5000}, {210, 20, 100}}));
  EXPECT_NEAR(path().speed, 133, 3);
  // Without any elapsed time there is no rate, and the speed is the neutral 100.
  ASSERT_TRUE(draw({{10, 20}, {210, 20}}));
  EXPECT_EQ(path().speed, 100);
}

TEST_F(TracePath, RecordsExcursionsAboveTheKeyboard) {
  ASSERT_TRUE(draw({{0, 20}, {0, -30}, {100, -30}, {100, 60}, {200, 60}, {200, -30}}));
  ASSERT_EQ(ips(), "PenDown@0 Exit@3 Reentry@36 Turn@48 Turn@67 PenUpMerged@79");
  // The first exit is at sample 3 and comes back at x = 100, sample 36. The second never returns,
  // so its last two fields stay 0.
  EXPECT_THAT(table().m_Exits, ElementsAre(FieldsAre(3, 1, 100, 36), FieldsAre(79, 200, 0, 0)));
  EXPECT_EQ(ip(1).m_PathEnd, 36);
  // The reentry and the turn after it are tied to the exit at index 1, but the next turn is not.
  EXPECT_THAT((std::array{ip(2).m_ExitLink, ip(3).m_ExitLink, ip(4).m_ExitLink}), ElementsAre(1, 1, -1));
  // An exit stands for no key, so it has no cost for one.
  EXPECT_EQ(ip(1).m_KeyCost[key(u'q')], 0);
  EXPECT_TRUE(table().m_StraightExitFlag);
  EXPECT_EQ(ip(5).m_KeyWeight, 0.75f);
  // The box covers only the part on the keyboard; the height of -30 is not in it.
  EXPECT_THAT(ip(5).m_Box, FieldsAre(0, 200, 0, 60));

  // This stroke reaches the top edge on a curve.
  ASSERT_TRUE(draw(arc(100, 0, 60, 90, -30, 20)));
  EXPECT_FALSE(table().m_StraightExitFlag);
}

TEST_F(TracePath, AnArchInTheMarginIsNeitherExitNorTurn) {
  usePage(qwertyKeys(24, 40, 40));
  wordSymb.sPage.wShiftMarginTop = 20;
  // The keys start at y = 40 and the margin reaches up to 20. The tip at 25 lies between them, so
  // it is above the keys without leaving, and its sharp bend is not a turn either.
  ASSERT_TRUE(draw({{35, 75}, {80, 25}, {125, 75}}));
  EXPECT_EQ(ips(), "PenDown@0 PenUp@27");
}

TEST_F(TracePath, ALoopOnTheKeysDoublesALetter) {
  ASSERT_TRUE(draw({{107, 19}, {213, 19}, {216, 27}, {203, 35}, {192, 24}, {200, 8}, {215, 15}, {203, 24}}));
  ASSERT_EQ(table()._RKCIPTable_GetDoubleLetterCount(), 1);
  const RKCIPData& loop = *table().lastDoubleLetter();
  EXPECT_THAT(loop.m_Point, FieldsAre(203, 24));
  EXPECT_FLOAT_EQ(loop.m_LoopMean, 24.0f / 27);
  EXPECT_NEAR(loop.m_LoopSpread, 0.985, 0.001);
  // The loop takes in the IPs from 1 to 5, among them the pen-up. That one is then no longer
  // counted and is anchored at the loop's point.
  EXPECT_THAT((std::array{loop.m_LinkedFirst, loop.m_LinkedLast, loop.m_LinkedCount}), ElementsAre(1, 5, 5));
  const RKCIPData& penUp = ip(5);
  EXPECT_TRUE(penUp.is(IPType::PenUpMerged) && penUp.m_StrongLoop && !penUp.isCounted());
  EXPECT_EQ(penUp.m_AnchorPoint, loop.m_Point);
  EXPECT_EQ(penUp.m_KeyWeight, 3.0f);
  // This flag is for gestures above the keys; a loop on them does not set it.
  EXPECT_FALSE(shared.list.bTraceDoubleLetter || ip(0).m_SameKeyFlag);

  // More laps on the same key still make one double letter.
  ASSERT_TRUE(draw(loopOnG(14, 3)));
  EXPECT_EQ(table()._RKCIPTable_GetDoubleLetterCount(), 1);
  EXPECT_TRUE(ip(0).m_SameKeyFlag);
  // One circle is too small and the other too wide to be a loop on a key.
  for (const float radius : {5.0f, 45.0f}) {
    ASSERT_TRUE(draw(loopOnG(radius)));
    EXPECT_EQ(table()._RKCIPTable_GetDoubleLetterCount(), 0) << radius;
  }
}

TEST_F(TracePath, ALoopOrScribbleAboveTheKeysIsAGesture) {
  const Stroke loop = arc(100, -40, 14, 90, -330, 14);
  const Stroke scribble{{60, -20}, {90, -21}, {60, -20}, {90, -21}, {60, -20}, {90, -21}};
  for (const auto& [above, gesture] : {std::pair{loop, true}, {scribble, true}, {{{60, -20}, {120, -20}}, false}}) {
    // The flag is shared between traces and has to be reset before each case.
    shared.list.bTraceDoubleLetter = 0;
    ASSERT_TRUE(draw(Stroke{{60, 19}} + above + Stroke{{150, 50}}));
    EXPECT_EQ(table().m_DoubleGestureFlag, gesture);
    EXPECT_EQ(shared.list.bTraceDoubleLetter, gesture);
    EXPECT_EQ(table()._RKCIPTable_GetDoubleLetterCount(), 0);
  }
}

TEST_F(TracePath, AbandonsWhatOutgrowsATableAndRecovers) {
  const auto backAndForth = [](Waypoint from, Waypoint to, int times) {
    Stroke stroke;
    for (int step = 0; step <= times; ++step) stroke.push_back(step % 2 ? to : from);
    return stroke;
  };
  // The second point is so far away that resampling fills the table of points.
  EXPECT_FALSE(draw({{10, 10}, {10, 4294967280.0f}, {20, 10}}));
  EXPECT_TRUE(path().points.full());
  // 95 moves have 96 ends, which just fit. One more move is refused.
  EXPECT_TRUE(draw(backAndForth({10, 50}, {110, 50}, 95)));  // 96 IPs
  EXPECT_FALSE(draw(backAndForth({10, 50}, {110, 50}, 96)));
  // The moves are only 1.4 units long, so here the loop's own samples run out first.
  EXPECT_FALSE(draw(backAndForth({10, 50}, {11, 51}, 400)));
  EXPECT_TRUE(path().loop.samples.full());
  // The same stroke gives the same IPs as in FindsTheInflectionPointsOfEachShape, so nothing is
  // left over from the failures.
  EXPECT_TRUE(draw({{95, 99}, {23, 59}, {107, 19}}));
  EXPECT_EQ(ips(), "PenDown@0 Turn@16 PenUp@36");
}

TEST_F(TracePath, DropsTheMiddleOfATraceThatIsTooLongForTheKeyboard) {
  ASSERT_TRUE(ready());
  // This has to follow ready(), which would otherwise set the scale itself. The turns would be
  // near samples 80 and 160, and both fall into the part that is dropped.
  context().scale.kbdWidth = 5;  // 64 samples
  ASSERT_TRUE(draw({{0, 50}, {400, 50}, {0, 50}, {450, 50}}));
  EXPECT_EQ(ips(), "PenDown@0 PenUp@91");
}

using KeyFit = TraceFixture;

TEST_F(KeyFit, CostsGrowWithTheDistanceFromAnIP) {
  ASSERT_TRUE(draw({{11, 19}, {227, 19}}));
  const RKCIPData& penDown = ip(0);
  // The pen is exactly on "q", but the smallest distance is 1 eighth, so the cost is 6 and not 0.
  EXPECT_EQ(penDown.m_KeyCost[key(u'q')], 6);
  EXPECT_EQ(penDown.m_KeyCost[key(u'w')], 24 * 8 * 6);
  EXPECT_EQ(penDown.m_KeyDist[key(u'a')], _RKPoint_lengthDxDy8(12, 40));
  // The distance to "a" is plain, while its cost counts the height of 40 twice.
  EXPECT_EQ(penDown.m_KeyCost[key(u'a')], _RKPoint_lengthDxDy8(12, 80) * 6);
  EXPECT_EQ(penDown.m_KeyCost[key(u'r')], kKeyNotAllowed);
  EXPECT_EQ(penDown.m_ApproachCost[key(u'w')], kNoApproachCost);

  // The trace ran over O, 1 unit off its centre, before it was lifted on P.
  const RKCIPData& penUp = ip(1);
  EXPECT_EQ(penUp.m_KeyDist[key(u'o')], 192);
  // A quarter of the passing distance and three quarters of the final one: (16 + 576) / 4 = 148.
  // The pen-up charges 4.5 for each eighth, which makes 666.
  EXPECT_EQ(penUp.m_KeyDistAdj[key(u'o')], (16 + 3 * 192) / 4);
  EXPECT_EQ(penUp.m_KeyCost[key(u'o')], 666);
}

TEST_F(KeyFit, FindsWhereAStretchPassesEachKey) {
  const auto approach = [this](LUMSYMB symb) {
    const uint8_t k = key(symb);
    return std::tuple{ip(1).m_ApproachIndex[k], ip(1).m_ApproachDist[k], ip(1).m_ApproachCost[k]};
  };
  ASSERT_TRUE(draw({{11, 29}, {227, 29}}));
  // The line runs 10 units below the top row's middle and 30 above that of the second: 80 and 240
  // eighths, at a cost of 5 each. Sample 24 is at x = 12 + 24 * 5 = 132, the centre of "y".
  EXPECT_THAT(approach(u'y'), FieldsAre(24, 80, 400));
  EXPECT_THAT(approach(u'j'), FieldsAre(31, 240, 1200));
  EXPECT_THAT(approach(u'v'), FieldsAre(kNoApproachSample, kNoApproachDist, kNoApproachCost));

  // The search may bring a smaller radius, and reads the samples that were handed over.
  _RKCTracePath_HandOverZ1(path());
  // The radius is now 200 eighths, so "y" at 80 gets its cost back, while "j" at 240 loses it and
  // keeps only its place and distance.
  table().m_Limits[static_cast<size_t>(LimitRow::ApproachRadius)].search = 200;
  ip(1).m_ApproachCost[key(u'y')] = kNoApproachCost;
  _RKCIPTable_CalcLimits(table(), ip(0), ip(1), LimitPass::Search);
  EXPECT_THAT(approach(u'y'), FieldsAre(24, 80, 400));
  EXPECT_THAT(approach(u'j'), FieldsAre(31, 240, kNoApproachCost));
}

TEST_F(KeyFit, AKeyAtABendWeighsMore) {
  ASSERT_TRUE(draw({{11, 19}, {111, 19}, {181, 79}}));
  const uint8_t t = key(u't');
  // The nearest sample to "t" is one before the corner at sample 20. The bend of 40 degrees makes
  // no IP but still raises the weight above the 2.5 of "e" on the straight part.
  EXPECT_EQ(ip(1).m_ApproachIndex[t], 19);
  EXPECT_EQ(ip(1).m_ApproachBendIndex[t], 20);
  EXPECT_NEAR(ip(1).m_ApproachWeight[t], 3.3, 0.1);
  EXPECT_EQ(ip(1).m_ApproachWeight[key(u'e')], 2.5f);
}

TEST_F(KeyFit, CirclingAKeyCountsAsComingNear) {
  ASSERT_TRUE(draw(arc(119, 59, 30, 180, 360, 18)));
  // A plain 29.3 units would be 234 eighths; the part of a lap lowers that to about 208.
  ASSERT_EQ(ips(), "PenDown@0 PenUp@19");
  // 18 samples at a radius of 30 are 0.45 of a lap.
  EXPECT_NEAR(ip(1).m_ApproachDist[key(u'g')], 29.3 * 8 / (0.45 * 2.5), 4);
  EXPECT_EQ(ip(1).m_ApproachIndex[key(u'g')], 9);
}

TEST_F(KeyFit, BelowTheKeyboardTheBottomRowCountsFromTheEdge) {
  usePage(qwertyKeys(48, 80));
  ASSERT_TRUE(draw({{192, 40}, {192, 320}}));
  ASSERT_TRUE(ip(1).m_BelowKeyboard);
  // The pen is lifted at y = 160 of a keyboard 120 high. The bottom row is measured from 125,
  // where the trace left, so "c" at 100 is 25 away. "f" at 60 is measured from the pen itself:
  // 100.
  EXPECT_THAT(ip(1).m_RefPoint, FieldsAre(96, 125));
  EXPECT_EQ(ip(1).m_KeyDist[key(u'c')], 25 * 8);
  EXPECT_EQ(ip(1).m_KeyDist[key(u'f')], 100 * 8);

  // No sample lies on the keys, so there is no edge point and the pen's own point is used.
  ASSERT_TRUE(draw({{20, 300}, {400, 300}}));  // never on the keys
  EXPECT_EQ(ip(1).m_RefPoint, ip(1).m_Point);
}

}  // namespace
}  // namespace zo::test
