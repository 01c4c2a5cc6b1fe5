// Traces: the filter, the anchors, the key path, and the positions that the word gets.
#include <cmath>

#include "keyboard/keyboard_fixture.h"
#include "keyboard/trace/anchors.h"
#include "keyboard/trace/filter.h"
#include "keyboard/trace/inspection.h"
#include "keyboard/trace/key_path.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

// On QWERTY with keys of 30 by 40: the key unit is 30, a tremor 6 and a tap shorter than 17.5.
class Trace : public KeyboardTest {
 protected:
  Trace() { usePage(qwertyPage()); }

  // "15,20 285,20"
  std::string filtered(const Samples& samples) {
    // The result stays in kdb->sTrace, where each call starts afresh. The text below has five
    // significant digits, so expected values are rounded likewise.
    keypath::_LUMKDB_FilterTracePoints(*kdb, {samples, nullptr});
    std::string text;
    for (const LUMKDBTracePoint& point : kdb->sTrace.points()) {
      char place[40];
      std::snprintf(place, sizeof place, "%s%.5g,%.5g", text.empty() ? "" : " ", point.fX, point.fY);
      text += place;
    }
    return text;
  }

  // An anchor shows its best key as a capital, any other position all its keys: "Q wert yuio P".
  std::string positions() const {
    std::string text;
    for (const LUMSymbInfo& position : word->positions()) {
      if (!text.empty()) text += ' ';
      // An anchor may have further alternatives; they are left out here.
      for (const LUMSymbAlternative& key : position.alternatives().first(position.bAnchor ? 1 : position.bAltCount)) {
        text += narrow(position.bAnchor ? key.upper() : key.lower());
      }
    }
    return text;
  }

  std::string traced(const Samples& corners) {
    // Without this the positions would follow those of the trace before.
    LUMClearAllSymbs(word.get());
    EXPECT_EQ(keyboard.trace(sampleLines(corners)), LUMSTATUS_NONE);
    return positions();
  }

  // The indexes of the anchors of a path that sets out eastwards.
  struct Leg {
    double turn;  // in degrees, before walking
    double length;
    // The leg's end gets the key of its start; otherwise each point has a key of its own.
    bool staysOnKey = false;
  };
  // Leg i leads from point i to point i + 1, so its turn happens at point i. `offPage` is the
  // index of a point, not of a leg.
  std::vector<size_t> anchorsOf(const std::vector<Leg>& legs, size_t offPage = SIZE_MAX) {
    std::vector<LUMKDBTracePoint> points(legs.size() + 1);
    double heading = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
      // Turns add up: 90 and then -90 leads eastwards again.
      heading += legs[i].turn * M_PI / 180;
      points[i + 1].fX = points[i].fX + static_cast<float>(legs[i].length * std::cos(heading));
      points[i + 1].fY = points[i].fY + static_cast<float>(legs[i].length * std::sin(heading));
      points[i + 1].wKeyId = i + 1 == offPage ? kKeyIdOffPage : static_cast<uint16_t>(i + 1);
      if (legs[i].staysOnKey) points[i + 1].wKeyId = points[i].wKeyId;
    }
    keypath::markAnchors(*kdb, points);
    std::vector<size_t> anchors;
    for (size_t i = 0; i < points.size(); ++i) {
      // Only anchors get a weight; all others stay at 0.
      if (points[i].dwWeight != 0) anchors.push_back(i);
    }
    return anchors;
  }

  static Samples zigzag(uint32_t count) {
    Samples samples;
    // x switches between 15 and 75 while y goes through 20, 60 and 100, so no sample repeats the
    // one before.
    for (uint32_t i = 0; i < count; ++i) samples.push_back({15 + i % 2 * 60, 20 + i % 3 * 40});
    return samples;
  }
};

TEST_F(Trace, FilterKeepsTheShapeInFewPoints) {
  // A hook or cluster must be shorter than a tremor, 6: a hook of 4 goes, one of 6 stays. A hook
  // loses its inner point, as the first and last samples are kept, and a cluster of two becomes
  // its middle, 95,22. When the trace crosses the edge of the page, 300 wide, the last point
  // inside is kept too.
  const std::tuple<const char*, Samples, const char*> cases[] = {
      {"two samples", {{15, 20}, {16, 21}}, "15,20 16,21"},
      {"vertical line", sampleLines({{15, 10}, {15, 110}}), "15,10 15,110"},
      {"turning back", sampleLines({{15, 20}, {115, 20}, {65, 20}}), "15,20 115,20 65,20"},
      {"leaving", sampleLines({{250, 20}, {350, 20}}), "250,20 295,20 350,20"},
      {"entering", sampleLines({{350, 20}, {250, 20}}), "350,20 295,20 250,20"},
      {"start hook", {{15, 24}, {15, 20}, {55, 20}, {95, 20}}, "15,24 95,20"},
      {"too long for a hook", {{15, 26}, {15, 20}, {55, 20}, {95, 20}}, "15,26 15,20 95,20"},
      {"end hook", {{15, 20}, {55, 20}, {95, 20}, {95, 24}}, "15,20 95,24"},
      {"cluster", {{15, 20}, {95, 20}, {95, 24}, {175, 24}}, "15,20 95,22 175,24"},
      {"cluster at the end", {{15, 20}, {95, 20}, {93, 20}, {95, 20}, {93, 20}}, "15,20 95,20 93,20 95,20 93,20"},
      {"cluster whose loss would bend the path", {{88, 20}, {95, 20}, {95, 26}, {175, 26}}, "88,20 95,20 95,26 175,26"},
  };
  for (const auto& [name, samples, expected] : cases) EXPECT_EQ(filtered(samples), expected) << name;
}

TEST_F(Trace, FilterSnapsToTheFittedLineButStaysOnTheKeyboard) {
  // The line through these is y = x / 20 + 19 5/6.
  EXPECT_EQ(filtered({{0, 20}, {10, 20}, {20, 21}}), "0.0083126,19.834 20.008,20.834");
  // The same samples 20 higher: the line would start at about -0.17, so y is held at 0.
  EXPECT_EQ(filtered({{0, 0}, {10, 0}, {20, 1}}), "0.0083126,0 20.008,0.83375");
}

TEST_F(Trace, PointsAreStoredInPageUnitsWithTheirTimes) {
  // The page is 300 by 120, so the scale is 2 across and 3 down: (130 - 100) / 2 = 15 and (1060 -
  // 1000) / 3 = 20.
  LUMKDB_SetKeyboardSize(kdb, 600, 360);
  LUMKDB_SetKeyboardOffset(kdb, 100, 1000);
  const LUMTracePoint_s samples[] = {{130, 1060}, {200, 1060}, {310, 1060}};
  const uint32_t times[] = {7, 8, 9};
  ASSERT_EQ(LUMKDB_ProcessTrace(kdb, samples, 3, times, kNoListIndex, &keyboard.functionKey), LUMSTATUS_NONE);
  ASSERT_EQ(word->trace.dwPointCount, 2u);
  EXPECT_THAT(word->trace.sPoints[0], testing::FieldsAre(15, 20, 7));
  // The middle sample lies on the line and goes together with its time, 8; the end keeps 9.
  EXPECT_THAT(word->trace.sPoints[1], testing::FieldsAre(105, 20, 9));
  EXPECT_EQ(positions(), "Q w e R");

  std::array<LUMTracePoint_s, kMaxWordLength> anchors;
  std::array<KeyPathPoint, kMaxFilteredTracePoints> path;
  uint32_t count = 0;
  ASSERT_EQ(_LUMKDB_GetLastTraceDbg(kdb, path, count), LUMSTATUS_NONE);
  EXPECT_EQ(count, 4u);
  EXPECT_THAT(path[3], testing::FieldsAre(310, 1060, 1001, 0));

  keyboard.traceText(u"zv");
  ASSERT_EQ(_LUMKDB_GetLastTrace(kdb, anchors, count), LUMSTATUS_NONE);
  // Only the latest trace is reported, though the word holds two.
  EXPECT_EQ(count, 2u);
  EXPECT_THAT(anchors[1], testing::FieldsAre(keyboard.centreOf(u'v').x, keyboard.centreOf(u'v').y));
  // The buffers must have their full size, even for two anchors.
  EXPECT_EQ(_LUMKDB_GetLastTrace(kdb, std::span{anchors}.subspan(1), count), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(_LUMKDB_GetLastTraceDbg(kdb, std::span{path}.subspan(1), count), LUMSTATUS_BAD_PARAM);
}

// A lone turn of t degrees scores (t / 9)^2: a corner from 8.4 degrees, no longer weak from 18.9, strong from 26.7.
TEST_F(Trace, AnchorsAreTheEndsAndTheCornersThatCount) {
  // By that formula 18 degrees score 4, 19 score 4.5, 26 score 8.3 and 27 score 9. So 18 gives way
  // beside 27 but not beside 26, and 19 holds its place beside 27. In a run of weak corners or on
  // one key the sharpest stays, and the start and the end win over a corner on their key or too
  // close to them.
  const std::tuple<const char*, std::vector<Leg>, std::vector<size_t>> cases[] = {
      {"slight bend", {{0, 99}, {8, 99}}, {0, 2}},
      {"bend", {{0, 99}, {9, 99}}, {0, 1, 2}},
      {"two corners", {{0, 99}, {90, 99}, {-90, 99}}, {0, 1, 2, 3}},
      {"the peak of a rounded corner", {{0, 99}, {20, 3}, {50, 3}, {20, 99}}, {0, 2, 4}},
      {"an even curve", std::vector<Leg>(60, {1, 3}), {0, 60}},
      {"two corners on one key", {{0, 99}, {40, 99, true}, {-90, 99}}, {0, 2, 3}},
      {"on the key of the start", {{0, 99, true}, {90, 99}, {90, 99}}, {0, 2, 3}},
      {"on the key of the end", {{0, 99}, {90, 99}, {90, 99, true}}, {0, 1, 3}},
      {"near the start", {{0, 23}, {90, 99}}, {0, 2}},
      {"near the end", {{0, 99}, {90, 23}}, {0, 2}},
      {"clear of the ends", {{0, 25}, {90, 25}}, {0, 1, 2}},
      {"weak beside strong", {{0, 99}, {18, 99}, {27, 99}, {19, 99}}, {0, 2, 3, 4}},
      {"weak beside middling", {{0, 99}, {18, 99}, {26, 99}}, {0, 1, 2, 3}},
      {"a run of weak ones", {{0, 99}, {12, 99}, {15, 99}, {10, 99}}, {0, 2, 4}},
  };
  for (const auto& [name, legs, expected] : cases) EXPECT_EQ(anchorsOf(legs), expected) << name;

  // There are no angles at or beside a point that is off the page.
  EXPECT_THAT(anchorsOf({{0, 99}, {90, 99}, {90, 99}, {-90, 99}, {-90, 99}}, 2), ElementsAre(0, 4, 5));
}

TEST_F(Trace, StraightTraceFoldsThePassedKeys) {
  // Eight keys are passed between the anchors and are folded into two positions of four.
  EXPECT_EQ(traced({{15, 20}, {285, 20}}), "Q wert yuio P");
  EXPECT_EQ(word->trace.dwPointCount, 2u);
  EXPECT_EQ(word->sPositions[0].fTraceLength, 270.0f);
  EXPECT_EQ(word->eLastEditKind, EditKind::Addition);
  for (const LUMSymbInfo& position : word->positions()) {
    EXPECT_EQ(position.bTraceId, 1);
    EXPECT_EQ(position.wGroupId, 1);
    EXPECT_EQ(position.eInputKind, position.bAnchor == kFullAnchor ? InputKind::Ambiguous : InputKind::Unambiguous);
  }
  // The trace runs through the centres of these keys, so their distance is next to nothing.
  for (const LUMSymbAlternative& passed : word->sPositions[1].alternatives()) {
    EXPECT_EQ(passed.bWeight, 254);
    EXPECT_LE(passed.bDistance, 1);
  }

  // Half a key unit above the centres: 255 / 4.
  EXPECT_EQ(traced({{15, 4}, {75, 4}}), "Q w E");
  // The distance grows with the square: half a unit gives a quarter of 255, not half.
  EXPECT_NEAR(word->sPositions[1].sAlternatives[0].bDistance, 64, 1);
}

TEST_F(Trace, KeyPathHoldsEveryCrossedKeyOnce) {
  // Folding depends on the number of keys crossed, both ends included. A key may appear again
  // after an anchor, as on the way back, and a stretch off the page adds no keys.
  const std::tuple<const char*, Samples, const char*> cases[] = {
      {"seven keys are not folded", {{15, 20}, {195, 20}}, "Q w e r t y U"},
      {"eight are", {{15, 20}, {225, 20}}, "Q wertyu I"},
      {"a corner", {{15, 20}, {75, 20}, {75, 100}}, "Q w E d C"},
      {"there and back", {{15, 20}, {105, 20}, {15, 20}}, "Q w e R e w Q"},
      {"from outside the page", {{15, 200}, {15, 20}}, "Z a Q"},
      {"from where no key is near", {{290, 110}, {135, 110}}, "M n B"},
      {"out of the page and back", {{15, 60}, {15, 200}, {75, 200}, {75, 60}}, "A z c D"},
      {"beside the keyboard", {{400, 20}, {400, 100}}, ""},
  };
  for (const auto& [name, corners, expected] : cases) EXPECT_EQ(traced(corners), expected) << name;
  // The last trace hit no key, yet its two points are stored.
  EXPECT_EQ(word->trace.dwPointCount, 2u);
}

TEST_F(Trace, KeysCountOnceAlongTheirBorder) {
  // From w the path dips into s and comes back, too gently for a corner.
  for (const keypath::Vec place : {keypath::Vec{5, 39}, {35, 39}, {45, 40}, {55, 39}, {115, 39}}) {
    // The points go straight into the path step, because the filter would smooth the dip away. The
    // top row ends at 39, so 45,40 is just inside s.
    keypath::appendPoint(kdb->sTrace, place);
  }
  keypath::_LUMKDB_TraceToKeyPath(*kdb);
  std::string keys;
  for (const LUMKDBTracePoint& point : kdb->sTrace.points()) {
    keys += narrow(keyboard.page().keys()[point.wKeyId].symbs());
  }
  // Either w or s may come first, but w must not come back after s.
  EXPECT_THAT(keys, testing::AnyOf("qwser", "qswer"));
}

TEST_F(Trace, ShortTraceIsATap) {
  // The length is 17, under the limit of 17.5, and the tap lands halfway between 15 and 32. At 18,
  // below, the same movement is a trace.
  ASSERT_EQ(keyboard.trace({{15, 20}, {32, 20}}), LUMSTATUS_NONE);
  EXPECT_EQ(typed(), "q");
  EXPECT_EQ(last().wHitX, 23);
  EXPECT_FALSE(last().isTraced());
  EXPECT_EQ(word->trace.dwPointCount, 0u);
  EXPECT_EQ(traced({{15, 20}, {33, 20}}), "Q W");
  EXPECT_EQ(keyboard.trace({{900, 20}}), LUMSTATUS_TRACE_NO_KEY);

  usePage(smallPage());
  EXPECT_EQ(keyboard.trace({{100, 75}}), LUMSTATUS_NONE);
  EXPECT_EQ(keyboard.functionKey, u'\b');
  // The function key is only reported; the two positions of the trace before stay.
  EXPECT_EQ(word->bSymbCount, 2);
}

TEST_F(Trace, TracesOfOneWordAreStoredOneAfterAnother) {
  keyboard.traceText(u"qe");
  keyboard.traceText(u"ad");
  const LUMSymbInfo& second = word->sPositions[3];
  EXPECT_EQ(positions(), "Q w E A s D");
  // The first trace took two stored points and three positions, so the second begins at point 2
  // and position 3.
  EXPECT_EQ(std::tuple(second.bTraceId, second.wGroupId, second.wFirstTracePoint), std::tuple(2, 2, 2));
  EXPECT_FALSE(word->trace.bOverflow);

  // Too long a trace is not an error: its points and the word are cut off at their limits and the
  // overflow is marked. Clearing the word, as traced does, lifts the mark.
  ASSERT_EQ(keyboard.trace(zigzag(900)), LUMSTATUS_NONE);
  EXPECT_TRUE(word->trace.bOverflow);
  EXPECT_EQ(word->trace.dwPointCount, kMaxStoredTracePoints);
  EXPECT_EQ(word->bSymbCount, kMaxWordLength);

  EXPECT_EQ(traced({{15, 20}, {75, 20}}), "Q w E");
  EXPECT_EQ(word->trace.dwPointCount, 2u);
  EXPECT_FALSE(word->trace.bOverflow);
}

TEST_F(Trace, MultitapModeIsSetAsideForTheTrace) {
  LUMKDB_SetMultiTapMode(kdb, 0, 0);
  LUMSetShift(word.get());
  keyboard.traceText(u"qr");
  EXPECT_EQ(positions(), "Q w e R");
  // A single shift is used up by the first position.
  EXPECT_TRUE(word->sPositions[0].isShifted());
  EXPECT_FALSE(word->sPositions[1].isShifted());
  // The trace needs ambiguous input, but the host's own mode must be back afterwards.
  EXPECT_EQ(kdb->dwStateBits & (kKdbAmbiguousMode | kKdbMultitapMode), kKdbMultitapMode);
}

TEST_F(Trace, StopsWhenTheHostStartsAnotherMeanwhile) {
  keyboard.define(kFrenchKeyboard, {qwertyPage()});
  ASSERT_EQ(keyboard.select(lastKdbNum, kFrenchKeyboard), LUMSTATUS_NONE);
  // The handler starts a second trace while the first is waiting for its request. It removes
  // itself beforehand, or the inner trace could call it again without end. The inner trace finds
  // no key, and the outer one must stop even so.
  kdb->pfnRequest = [](LUMKDBInfo* info, LUMWordSymbInfo*, LUMKDBRequest*) {
    info->pfnRequest = nullptr;
    return static_cast<TestKeyboard*>(info->pPublicExtension)->trace({{900, 20}});
  };
  EXPECT_EQ(keyboard.trace({{15, 20}, {105, 20}}), LUMSTATUS_TRACE_INTERRUPTED);
}

TEST_F(Trace, RefusesBadArguments) {
  const LUMTracePoint_s point{15, 20};
  LUMSYMB gesture = u'x';
  EXPECT_EQ(LUMKDB_ProcessTrace(nullptr, &point, 1, nullptr, 0, &gesture), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMKDB_ProcessTrace(kdb, nullptr, 1, nullptr, 0, &gesture), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMKDB_ProcessTrace(kdb, &point, 1, nullptr, 0, nullptr), LUMSTATUS_BAD_POINTER);
  // No samples at all is valid and does nothing, so the gesture keeps its value.
  EXPECT_EQ(LUMKDB_ProcessTrace(kdb, &point, 0, nullptr, 0, &gesture), LUMSTATUS_NONE);
  EXPECT_EQ(gesture, u'x');
  keyboard.select(0x0999);
  EXPECT_EQ(keyboard.trace({point}), LUMSTATUS_NOT_READY);
}

TEST_F(Trace, AutoAcceptDependsOnTheLastSymbolAndTheFirstKey) {
  usePage(pageOfRows({u"abc,"}));
  const Samples fromLetter{{15, 20}, {75, 20}};
  // nullopt means that no answer is given. The last symbol counts first: after "(" even a single
  // sample gets the answer false. After a letter the samples must form a trace, longer than a tap,
  // that starts on a letter and not on the comma.
  const std::tuple<SymbView, Samples, std::optional<bool>> cases[] = {
      {u"ab", fromLetter, true},
      {u"a-", fromLetter, false},
      {u"(", {{15, 20}}, false},
      {u"", fromLetter, std::nullopt},
      {u"ab", {{15, 20}, {20, 20}}, std::nullopt},
      {u"ab", {{105, 20}, {15, 20}}, std::nullopt},
  };
  for (const auto& [text, samples, expected] : cases) {
    LUMClearAllSymbs(word.get());
    keyboard.pressText(text);
    // Neither 0 nor 1, so that the check below notices if the function leaves it unwritten. It
    // must be cleared even when there is no answer.
    uint8_t accept = 9;
    const bool answered =
        LUMKDB_ShouldAutoAcceptBeforeTrace(kdb, samples.data(), static_cast<uint32_t>(samples.size()), &accept);
    EXPECT_EQ(answered, expected.has_value()) << narrow(text);
    EXPECT_EQ(accept, expected.value_or(false)) << narrow(text);
  }
}

}  // namespace
}  // namespace zo::test
