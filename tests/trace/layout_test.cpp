// Geometry, the arena, the configuration and the key layout.
#include <gmock/gmock.h>

#include <cmath>

#include "lum/word_symb.h"
#include "support/trace_fixture.h"
#include "trace/arena.h"
#include "trace/entries.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// These are the values that FitsAnyPageIntoTheTraceBox expects from a three-row QWERTY page, so
// the geometry functions can be tested without configuring one. Rows are 40 units high and keys 24
// wide; the last two fields are the middles of the first and the last row.
constexpr RKCScaleParams kScale{320, 40, 192, 24, 12, 120, 240, 20, 100};

TEST(TraceGeometry, DistancesFollowTheTrueOneAtEveryScale) {
  // The steps grow with the value (0, 1, 2, 3, 4, 6, 8), so short distances are covered densely
  // and long ones sparsely. At 0,0 the tolerance is 0 as well, so that result must be exact.
  for (int x = 0; x <= 30000; x += x / 4 + 1) {
    for (int y = 0; y <= 30000; y += y / 4 + 1) {
      const double exact = std::hypot(x, y);
      const RKPoint point = _RKPoint_make(-x, y);
      ASSERT_NEAR(_RKPoint_distanceQ11({0, 0}, point) / 2048.0, exact, exact * 0.002) << x << ',' << y;
    }
  }
  EXPECT_EQ(_RKPoint_distance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(_RKPoint_distance({0, 0}, {240, 160}), 288);
  // In eighths of a unit, 1.414 is 11.3 and becomes 11. Equal points are 1 apart, not 0, and 9000
  // units would be 72000 eighths, which is held at 65535.
  EXPECT_EQ(_RKPoint_distance8({0, 0}, {1, 1}), 11);
  EXPECT_EQ(_RKPoint_distance8({7, 7}, {7, 7}), 1);
  EXPECT_EQ(_RKPoint_distance8({0, 0}, {9000, 0}), 65535);
  const RKPoint origin{0, 0}, near{1, 1}, far{3, 4};
  // The float version is an approximation, so its own results are pinned here instead of 1.414214
  // and 5.
  EXPECT_NEAR(_RKPoint_distanceF(&origin, &near), 1.41562, 1e-6);
  EXPECT_NEAR(_RKPoint_distanceF(&origin, &far), 4.998724, 1e-6);
}

TEST(TraceGeometry, HeightCountsDoubleOnlyBetweenTheOuterRows) {
  struct Case {
    int16_t from, to;
    int units;
  };
  // One end strictly between 20 and 100 is enough to double the whole height: 21 to 0 counts 42,
  // but 20 to 0 counts 20. Past the last row the height is held at 20 units, so 100 to 150 counts
  // 20 in either direction.
  for (const Case c : {Case{40, 70, 60}, {20, 0, 20}, {21, 0, 42}, {100, 115, 15}, {100, 150, 20}, {150, 100, 20}}) {
    EXPECT_EQ(_RKPoint_rowDistance8(kScale, {5, c.from}, {5, c.to}), 8 * c.units) << c.from << " to " << c.to;
  }
}

TEST(TraceGeometry, VectorsAreNormalisedAndSortedIntoOctants) {
  // The direction is scaled to a length of 115: 30 / 50 * 115 is 69 and 40 / 50 * 115 is 92. The
  // third field keeps the true length.
  EXPECT_THAT(_RKVector_Make({10, 10}, {40, 50}), FieldsAre(69, 92, 50, 1));
  EXPECT_THAT(_RKVector_Make({3, 3}, {3, 3}), FieldsAre(0, 0, 0, 0));
  // With y growing downwards, six of these directions lie exactly on the border between two
  // octants, so they settle which octant owns the border.
  const RKPoint clockwise[] = {{1, 1}, {0, 1}, {-1, 2}, {-1, 1}, {-1, -1}, {-1, -2}, {0, -1}, {1, -1}};
  for (int octant = 0; octant < 8; ++octant) EXPECT_EQ(_RKVector_Make({0, 0}, clockwise[octant]).octant, octant);

  RKVector vector{-7, 9, 5, 6};
  // Source and destination may be the same object. Halving drops the fraction towards zero, -7 to
  // -3 and 9 to 4, then the second call flips both signs. Length and octant stay as they were.
  _RKVector_Div_SB2(&vector, &vector, 2);
  _RKVector_Sub(&vector, &vector);
  EXPECT_THAT(vector, FieldsAre(3, -4, 5, 6));
}

TEST(TraceGeometry, IntersectionSaysWhichSegmentIsMissed) {
  struct Case {
    RKPoint p1, p2, p3, p4;
    Intersection result;
    RKPoint at;
  };
  // A first segment may miss the crossing by less than a key's 24 units: starting at 30 is 20
  // short of x = 10 and passes, starting at 40 does not. In the last case the second line drops 1
  // unit in 900 and would meet y = 0 at x = -179100, which is clamped to the smallest int16_t.
  const Case cases[] = {
      {{0, 0}, {100, 100}, {100, 0}, {0, 100}, Intersection::OnBoth, {50, 50}},
      {{0, 0}, {100, 0}, {50, 90}, {50, 10}, Intersection::OffSecondEnd, {50, 0}},
      {{0, 0}, {100, 0}, {50, 10}, {50, 90}, Intersection::OffSecondStart, {50, 0}},
      {{40, 0}, {100, 0}, {10, 50}, {10, -50}, Intersection::OffFirstStart, {10, 0}},
      {{30, 0}, {100, 0}, {10, 50}, {10, -50}, Intersection::OnBoth, {10, 0}},  // within a key's width
      {{0, 0}, {50, 0}, {90, 50}, {90, -50}, Intersection::OffFirstEnd, {90, 0}},
      {{0, 0}, {10, 0}, {20, 0}, {30, 5}, Intersection::None, {0, 0}},  // hardly turns
      {{0, 0}, {50, 0}, {50, 9}, {0, 9}, Intersection::None, {0, 0}},   // parallel
      {{0, 0}, {900, 0}, {900, 200}, {0, 199}, Intersection::None, {-32768, 0}},
  };
  for (const Case& c : cases) {
    // Starting from 1,1 shows that the point is written even when there is no intersection.
    RKPoint at{1, 1};
    EXPECT_EQ(_RKPoint_intersectionPoint(&kScale, &at, &c.p1, &c.p2, &c.p3, &c.p4), c.result) << &c - cases;
    EXPECT_THAT(at, FieldsAre(c.at.x, c.at.y)) << &c - cases;
  }
}

class TraceContext : public TraceFixture {
 protected:
  int penDownLimit() { return table().limit(IPType::PenDown, LimitPass::Live); }
};

TEST_F(TraceContext, AFullArenaSwitchesTheMatcherOffUntilTheNextStart) {
  TraceArena& arena = shared.trace;
  const uint32_t used = arena.dwUsed;
  // Requests are rounded up to 8 bytes.
  EXPECT_NE(_RKCArena_Alloc(arena, 1), nullptr);
  EXPECT_EQ(arena.dwUsed, used + 8);
  // At most 4 bytes remain after this. Filling the arena is no failure in itself: only the next
  // ready(), which finds no room, switches the engine off.
  EXPECT_NE(_RKCArena_Alloc(arena, kTraceArenaSize - arena.dwUsed - 4), nullptr);
  EXPECT_FALSE(context().engineOff);
  EXPECT_FALSE(ready());
  EXPECT_TRUE(context().engineOff);
  usePage(qwertyKeys());
  // With the engine off, the new page is not taken over, so the cached id still differs from it.
  _RKCTraceContext_NoteSelWord(engine, 1);
  EXPECT_NE(context().cached.page, wordSymb.sPage.id());

  _RKCTraceContext_SysInit(engine);
  EXPECT_EQ(arena.dwUsed, used);
  EXPECT_TRUE(ready());
}

TEST_F(TraceContext, IsNotReadyWithNeitherPageNorLanguage) {
  shared.languages = {};
  wordSymb.sPage = {};
  EXPECT_FALSE(ready());
}

TEST_F(TraceContext, TunesOnceAndKeepsItsObjects) {
  ASSERT_TRUE(ready());
  const uint32_t used = shared.trace.dwUsed;
  EXPECT_THAT(searchDB().knobLevels, ElementsAre(1, 2, 3));
  EXPECT_EQ(searchDB().stepLimit, 5.25f);
  EXPECT_EQ(searchDB().repairCostLimit, 3.5625f);
  EXPECT_EQ(searchDB().speedClass, 1);
  EXPECT_EQ(penDownLimit(), 444);  // with the tuned factor, 0.8425

  // A page is recognised by its id, so a changed height alone does not cause a new configuration.
  wordSymb.sPage.wHeight = 0;  // not noticed under the same numbers
  EXPECT_TRUE(ready());
  wordSymb.sPage.wHeight = 120;
  // A new language does cause one. It reuses the existing objects, so the arena's use does not
  // grow.
  shared.languages.dwSecondaryLdbNum = kFrench;
  _RKCTraceContext_NoteSelWord(engine, 1);
  EXPECT_THAT(table().m_Limits[1], FieldsAre(249, 343, 343));  // with the table's own, 0.65 and 0.8
  EXPECT_THAT(table().m_Limits[15], FieldsAre(230, 307, 307));
  EXPECT_EQ(shared.trace.dwUsed, used);

  // The knob is mapped, not passed on: 0 still gives 500, and both 800 and 1000 give 1000.
  for (const auto& [knob, high] : {std::pair{0, 500}, {600, 800}, {601, 800}, {700, 925}, {800, 1000}, {1000, 1000}}) {
    _RKCSearchDB_SetSpeedAccuracy(searchDB(), knob);
    EXPECT_EQ(searchDB().knobEffective, high) << knob;
  }
}

TEST_F(TraceContext, AForgottenLayoutIsRebuiltWithTheSameTuning) {
  ASSERT_TRUE(ready());
  const int tunedLimit = penDownLimit();
  usePage(keyRows({u"poiuytrewq", u"asdfghjkl", u"zxcvbnm"}));
  // Faking the cached id makes ready() keep the old layout, where "q" is at 0 although the page
  // now has it at 9.
  context().cached.page = wordSymb.sPage.id();  // other keys under the same numbers
  ASSERT_TRUE(ready());
  EXPECT_EQ(key(u'q'), 0);

  _RKCTraceContext_ForgetLayout(shared);
  ASSERT_TRUE(ready());
  EXPECT_EQ(key(u'q'), 9);
  EXPECT_EQ(penDownLimit(), tunedLimit);
}

TEST_F(TraceContext, ReadsTheDoubleLetterSettingAtEachConfiguration) {
  struct Case {
    uint32_t setting, language;
    bool free;
  };
  // Under setting 4 the language decides. Each case brings another language, because a changed
  // setting alone is not read again.
  for (const Case c : {Case{3, 9, true}, {4, 10, false}, {4, 0x10B, true}, {2, 11, false}, {4, 37, true}}) {
    ASSERT_EQ(LUMSetFreeDoubleLetters(&wordSymb, c.setting), LUMSTATUS_NONE);
    shared.languages.dwPrimaryLdbNum = c.language;
    ASSERT_TRUE(ready());
    EXPECT_EQ(context().root->freeDoubleLetters, c.free) << c.setting << ' ' << c.language;
  }
  // The language is still 37, so nothing is configured and the value of the last case remains.
  LUMSetFreeDoubleLetters(&wordSymb, 2);
  EXPECT_TRUE(ready() && context().root->freeDoubleLetters);
}

class TraceLayout : public TraceFixture {
 protected:
  bool usable(const PageKeys& keys) {
    usePage(keys);
    return ready();
  }
  const RKCKeyLayout& layout() { return context().layout; }
  RKPoint centre(LUMSYMB symb) { return _RKCKeyLayout_GetKeyCentre(layout(), key(symb)); }

  // QWERTY with other symbols on its first keys.
  static PageKeys startingWith(const Words& symbs) {
    PageKeys keys = qwertyKeys();
    for (size_t index = 0; index < symbs.size(); ++index) keys[index].symbs = symbs[index];
    return keys;
  }
};

TEST_F(TraceLayout, FitsAnyPageIntoTheTraceBox) {
  ASSERT_TRUE(usable(qwertyKeys(108, 150, 30)));
  // Ten keys of 108 become 240 units and three rows of 150 become 120, so a key is 24 by 40. The
  // fields 192 and 320 are these sizes in eighths.
  EXPECT_THAT(context().scale, FieldsAre(320, 40, 192, 24, 12, 120, 240, 20, 100));
  EXPECT_THAT(centre(u'q'), FieldsAre(12, 20));
  EXPECT_THAT(centre(u'm'), FieldsAre(192, 100));
  EXPECT_THAT(table().m_RowBottom, ElementsAre(40, 80, 144));
  // "p" and "q" are nine keys apart, 9 * 24 = 216. A key paired with itself gets kNoOctant, not
  // the octant 0 of a zero vector.
  EXPECT_THAT(_RKCKeyLayout_GetPairVector(layout(), key(u'p'), key(u'q')), FieldsAre(-115, 0, 216, 3));
  EXPECT_THAT(_RKCKeyLayout_GetPairVector(layout(), 4, 4), FieldsAre(0, 0, 0, kNoOctant));

  ASSERT_TRUE(usable(keyRows({u"1234567890", u"qwertyuio", u"asdfghj", u"zxcvbnm", u",."}, 12, 100)));
  EXPECT_THAT(context().scale, FieldsAre(256, 32, 192, 24, 12, 160, 240, 16, 144));
  EXPECT_THAT(searchDB().rowMidY, ElementsAre(16, 48, 80, 112, 144));
}

TEST_F(TraceLayout, NeedsThreeToFiveRowsOfUsableKeys) {
  PageKeys sequences = qwertyKeys();
  for (PageKey& sequence : sequences) sequence.kind = KeyKind::Sequence;
  for (const PageKeys& keys : {PageKeys{}, keyRows({u"abc"}), keyRows({u"abc", u"def"}), qwertyKeys(24, 1), sequences,
                               keyRows({u"a", u"b", u"c", u"d", u"e", u"f"})}) {
    EXPECT_FALSE(usable(keys)) << keys.size();
    // The second ready() shows that a refused page is not remembered as configured.
    EXPECT_FALSE(ready() || shared.trace.bLayoutReady);
    EXPECT_TRUE(usable(qwertyKeys()) && shared.trace.bLayoutReady);
  }
}

TEST_F(TraceLayout, TakesTheCommonestDistanceAsRowPitch) {
  PageKeys keys = keyRows({u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"});
  keys[3].box.wTop = 7;                        // still the first row
  // The rows start 40, 40 and 30 apart, so the odd last distance is outvoted but still makes a
  // fourth row.
  keys.push_back({u" ", {0, 110, 239, 149}});  // an odd one
  ASSERT_TRUE(usable(keys));
  EXPECT_EQ(layout().rowPitch, 40);
  EXPECT_EQ(layout().rowCount, 4);
}

TEST_F(TraceLayout, MeasuresKeysAndTracesFromTheSameCorner) {
  PageKeys keys = qwertyKeys(24, 40, 40);
  // This key lies above the letters. If it counted, the corner would be at 0 instead of 40 and the
  // centres would no longer meet the trace.
  keys.push_back({u".com", {0, 0, 239, 39}, KeyKind::Sequence});
  usePage(keys);
  ASSERT_TRUE(draw({{95, 139}, {107, 59}}));
  EXPECT_EQ(ip(0).m_Point, centre(u'c'));
  EXPECT_EQ(ip(1).m_Point, centre(u't'));
  EXPECT_EQ(context().refY, -40);
}

TEST_F(TraceLayout, LeavesEnterAndSequenceKeysOut) {
  PageKeys keys = startingWith({u"\r", u".com", u"E", u""});
  keys[0].kind = KeyKind::Function;
  keys[1].kind = KeyKind::Sequence;
  ASSERT_TRUE(usable(keys));
  ASSERT_EQ(layout().keyCount, 24);
  // Two of the 26 keys are left out, so valid positions run from 0 to 23 and both results lie
  // outside them. Lookup ignores case: "T" finds the key that shows "t".
  EXPECT_EQ(key(u'\r'), 24);
  EXPECT_EQ(key(u'.'), 26);
  EXPECT_EQ(key(u'T'), 2);
  std::u16string shown, vowels;
  for (const uint8_t position : std::initializer_list<uint8_t>{0, 1, 2, 4, 24, 70, 255}) {
    shown += _RKCKeyLayout_GetKeyChar(layout(), position);
    vowels += _RKCSearchDB_isVowelKey(&searchDB(), position) ? u'+' : u'-';
  }
  EXPECT_EQ(shown, u"E?tu???");
  EXPECT_EQ(vowels, u"+--+---");
}

TEST_F(TraceLayout, GivesASharedCharacterToTheKeyThatShowsItFirst) {
  struct Case {
    Words keys;
    LUMSYMB symb;
    int owner;  // -1: the page is unusable
  };
  // The character's place on a key decides before the order of the keys, whatever its case. Two
  // keys that both show it first make the page unusable, except for the last pair. For a capital
  // sigma, the key with the ordinary small one wins over the final form.
  const Case cases[] = {
      {{u"qé", u"wé"}, u'é', 0}, {{u"qé", u"é"}, u'É', 1}, {{u"é", u"wé"}, u'é', 0},
      {{u"qé", u"Éé"}, u'é', 1}, {{u"ς", u"σ"}, u'Σ', 1},  {{u"σ", u"ς"}, u'Σ', 0},
      {{u"ς", u"wσ"}, u'Σ', -1}, {{u"é", u"é"}, u'é', -1}, {{u"\u0FE4", u"\u0FE4"}, u'\u0FE4', 0},
  };
  for (const Case& c : cases) EXPECT_EQ(usable(startingWith(c.keys)) ? key(c.symb) : -1, c.owner) << &c - cases;

  PageKeys twins = startingWith({u"\u0FE4", u"\u0FE4"});
  std::swap(twins[0].box, twins[1].box);
  twins[2].shifted = u"€";
  ASSERT_TRUE(usable(twins));
  EXPECT_EQ(key(u'\u0FE4'), 1);
  EXPECT_EQ(key(u'€'), 2);
}

TEST_F(TraceLayout, HoldsThreeHundredCharacters) {
  std::u16string symbs = u"q";
  while (symbs.size() <= 300 - 2 * 26) symbs += static_cast<LUMSYMB>(0x4E00 + symbs.size());
  EXPECT_TRUE(usable(startingWith({symbs})));
  EXPECT_FALSE(usable(startingWith({symbs + u'€'})));
}

}  // namespace
}  // namespace zo::test
