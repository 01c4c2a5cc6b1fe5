// What can be asked of the word being entered: its history, its match table and its shape.
#include <gmock/gmock.h>

#include <array>
#include <vector>

#include "core/diacritics.h"
#include "core/input_history.h"
#include "core/input_queries.h"
#include "core/match_table.h"
#include "core/word_fixture.h"
#include "core/word_shapes.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// Drives a bare word record through the recording, query and match-table functions and compares
// what they leave behind. The history tests enter symbols, commit them as one word and read its
// events back from word.history. Queries is the plain fixture under another name; its tests press,
// type or trace and then ask at once. The matching tests build the table again after a change of
// input, locks or limits, because match() asks a table that build() fills. The shape and
// diacritics tests need no word record.
class History : public WordFixture {
 protected:
  // Records first and clears afterwards, so that the next commit counts as a new word. The result
  // refers into the ring itself and is no copy, so a test that holds on to it can watch a later
  // commit empty it.
  const LUMInputHistoryEntry& commit(SymbView text, size_t reserved = 0) {
    const size_t index = _LUM_RecordWordInput(word, text, reserved, 0);
    LUMClearAllSymbs(&word);
    return word.history.sEntries[index];
  }

  // One digit for each event: its type.
  std::string eventTypes(const LUMInputHistoryEntry& entry) {
    std::string types;
    for (const LUMInputEventRecord& event : word.history.eventsOf(entry)) {
      types += std::to_string(static_cast<uint32_t>(InputEventType{event.eType}));
    }
    return types;
  }
};

TEST_F(History, RecordsKeysAndThePointsOfEachTrace) {
  trace(u"hel", 1, 37);
  type(u"-");
  trace(u"lo", 2, 10);
  const LUMInputHistoryEntry& entry = commit(u"hel-lo", 3);
  // The traced letters of "hel" share one position event, a 2, followed by their 37 points at up
  // to ten an event: 10 + 10 + 10 + 7, hence four 3s. The hyphen is the next 2. The second trace
  // adds a 2 and a single 3 for its ten points, and the three reserved events close the entry as
  // 1s.
  ASSERT_EQ(eventTypes(entry), "23333223111");

  const auto events = word.history.eventsOf(entry);
  EXPECT_EQ(events[4].sPoints.bCount, 7);
  // The 37th point is (36.5, 36), so its x is rounded up.
  EXPECT_EQ(events[4].sPoints.wX[6], 37);
  EXPECT_EQ(events[4].sPoints.wY[6], 36);
  EXPECT_EQ(events[5].sPosition.sSymb, u'-');
  // The fixture numbers its points on over both traces, so the second one begins with point 37.
  EXPECT_EQ(events[7].sPoints.wY[0], 37);
}

TEST_F(History, PacksAPositionByteByByte) {
  LUMSymbInfo& position = press({{u"q", 9}});
  position.eShiftState = ShiftState::CapsLock;
  position.eLockedEnd = LockedEnd::Word;
  position.wGroupId = 0x0107;
  position.bAnchor = 0xAA;
  position.wHitX = 0x0102;
  position.wHitY = 0x0304;
  position.sFirstKeyboard = {0x0109, 5};
  position.sSecondKeyboard = {0x010C, 6};
  position.sLockedSymb = u'Q';
  // Numbers lie low byte first: wHitX, 0x0102, gives 2, 1. Of wGroupId, 0x0107, just the 7
  // appears. Both keyboard numbers come before the two page numbers, 5 and 6. The list spells out
  // 40 of the 46 bytes, and the others are zero.
  const std::array<uint8_t, 46> expected{2, 0, 0, 0, 1, 0, 0, 0, 1,    2, 0, 0, 0, 7, 0, 0, 0xAA, 0, 0xFF, 0xFF,
                                         2, 1, 4, 3, 9, 1, 0, 0, 0x0C, 1, 0, 0, 5, 0, 6, 0, 'q',  0, 'Q',  0};
  EXPECT_EQ((std::bit_cast<std::array<uint8_t, 46>>(word.history.eventsOf(commit(u"Q"))[0])), expected);
}

TEST_F(History, AdvancesOncePerWord) {
  type(u"a");
  EXPECT_EQ(_LUM_RecordWordInput(word, u"a", 0, 0), 0u);
  // Nothing was cleared since the last call, so this is still the same word and keeps entry 0.
  EXPECT_EQ(_LUM_RecordWordInput(word, u"an", 0, 0), 0u);
  for (size_t i = 1; i <= kHistoryEntries; ++i) {
    retype(u"b");
    EXPECT_EQ(_LUM_RecordWordInput(word, u"b", 0, 0), i % kHistoryEntries);
  }
}

TEST_F(History, WrapsAroundOverTheOldestEntries) {
  const auto& first = commit(u"a", 3);
  const auto& second = commit(u"b", 2);
  // 3 + 2 + 507 makes 512 events. The four of the next commit start again at 0 and write over 0 to
  // 3, which costs the first word (0 to 2) and the second (3 and 4) their entries. The third
  // begins at 5 and survives.
  const auto& third = commit(u"c", 507);
  EXPECT_EQ(third.wFirstEvent, 5);
  EXPECT_EQ(commit(u"d", 4).wFirstEvent, 0);
  EXPECT_TRUE(first.isEmpty() && second.isEmpty() && !third.isEmpty());

  type(u"e");
  // The typed symbol needs an event besides the reserved ones. The refusal is reported as
  // kHistoryEntries, one past the last index, and must not cost an older entry its events.
  EXPECT_EQ(_LUM_RecordWordInput(word, u"e", kHistoryEvents, 0), kHistoryEntries);  // one event too many
  EXPECT_FALSE(third.isEmpty());
  EXPECT_EQ(commit(u"e", kHistoryEvents - 1).wEventCount, kHistoryEvents);
  EXPECT_TRUE(third.isEmpty());
}

TEST_F(History, FindsTheLastFiveWordsLessTrailingPunctuation) {
  word.bListTraceDoubleLetter = true;
  const auto& entry = commit(u"word");
  EXPECT_TRUE(entry.bTraceRescored);
  // Four more words make "word" the fifth latest, the last one within reach. The commit further
  // down makes it the sixth.
  for (int i = 0; i < 4; ++i) commit(u"other");
  EXPECT_EQ(_LUM_FindWordInInputHistory(word, u"word.)"), &entry);
  for (const SymbView text : {u"words", u"words.", u"...", u""}) EXPECT_FALSE(_LUM_FindWordInInputHistory(word, text));
  commit(u"other");
  EXPECT_FALSE(_LUM_FindWordInInputHistory(word, u"word"));
}

using Queries = WordFixture;

TEST_F(Queries, AmbiguityComesFromTheKindOrFromUnequalWeights) {
  // With no positions entered, both questions are answered with yes.
  EXPECT_TRUE(_LUM_AllSymbsUnambiguous(word) && _LUM_AllTraceSymbs(word));
  press({{u"a", 9}, {u"b", 9}, {u",", 1, true}}, InputKind::Unambiguous);
  EXPECT_FALSE(_LUM_HasAmbiguousSymbs(word) || _LUM_AllTraceSymbs(word));
  // The two questions look at different things: unequal weights, 9 and 8, make the position
  // ambiguous, while its input kind still makes it unambiguous. With 9 and 9 above, the comma of
  // the other kind and its weight of 1 changed nothing.
  press({{u"a", 9}, {u"b", 8}}, InputKind::Unambiguous);
  EXPECT_TRUE(_LUM_HasAmbiguousSymbs(word) && _LUM_AllSymbsUnambiguous(word));
  trace(u"c", 1);
  EXPECT_FALSE(_LUM_AllSymbsUnambiguous(word));
}

TEST_F(Queries, DigitsAndCapitals) {
  EXPECT_FALSE(_LUM_AllSymbsDigits(word));
  // The second alternative is of the other kind, so its q does not stop the position from being
  // digits. In the next press the 3 is a rival of the same kind, and that does.
  press({{u"11", 9}, {u"q ", 1, true}});
  EXPECT_TRUE(_LUM_AllSymbsDigits(word));
  EXPECT_TRUE(_LUM_SymbHasSpaceAlternative(word, 0));
  press({{u"2", 9}, {u"3", 1}});
  EXPECT_FALSE(_LUM_AllSymbsDigits(word) || _LUM_SymbHasSpaceAlternative(word, 1));

  // Symbols without case do not count against a shifted word, but at least one capital is needed:
  // "1." has none.
  for (const auto& [text, shifted] : {std::pair{u"A-1B", true}, {u"Ab", false}, {u"1.", false}}) {
    retype(text);
    EXPECT_EQ(_LUM_ExplicitSymbsShifted(word), shifted);
  }
}

TEST_F(Queries, RemembersWhetherTheLatestWordsWereTraced) {
  // Runs one round more than the ring has places, so the answer must also hold once it has
  // wrapped. In round 0 there is just one traced word, which is not enough.
  for (size_t i = 0; i <= kWordKindRingSize; ++i) {
    trace(u"ab", 1);
    EXPECT_FALSE(_LUM_LastTwoWordsTraced(word));
    LUMClearOneSymb(&word);
    EXPECT_EQ(_LUM_LastTwoWordsTraced(word), i > 0);
  }
  // The typed word does not change the answer while it is being entered. Once the second one has
  // replaced it, it is among the latest two.
  retype(u"a");
  EXPECT_TRUE(_LUM_LastTwoWordsTraced(word));
  retype(u"a");
  EXPECT_FALSE(_LUM_LastTwoWordsTraced(word));
}

TEST_F(Queries, DiagnosticSequencesAreTwoExactRuns) {
  // Both accepted pairs add up to 32 symbols, as does the single run of 32 that is refused, so the
  // length alone decides nothing.
  for (const auto& [first, second] : {std::pair{5, 27}, {7, 25}, {5, 26}, {5, 28}, {32, 0}}) {
    retype(std::u16string(first, u'a') + std::u16string(second, u'b'));
    EXPECT_EQ(_LUM_IsSettingsDiagSequence(word), second == 27);
    EXPECT_EQ(_LUM_IsMagicStringDiagSequence(word), second == 25);
  }
}

TEST_F(Queries, PrefersTheKeyThatStartsWithTheSymbol) {
  EXPECT_FALSE(_LUM_FindKeyOfSymb(word, u'a'));
  // Keys 0 and 2 hold y behind their first symbol, and the later one is expected. Keys 1 and 3
  // start with x, and the earlier one is expected. The second round repeats the questions when the
  // answers may come from the cache.
  showKeys({u"ayx", u"x", u"by", u"x"});
  const LUMKDBKey* keys = word.sPage.sKeys.data();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(_LUM_FindKeyOfSymb(word, u'y'), keys + 2);
    EXPECT_EQ(_LUM_FindKeyOfSymb(word, u'X'), keys + 1);
    EXPECT_EQ(_LUM_FindKeyOfSymb(word, u'x'), keys + 1);
    EXPECT_FALSE(_LUM_FindKeyOfSymb(word, u'x' + 0x200)) << "it shares a cache entry with x";
  }
}

class Matching : public WordFixture {
 protected:
  Matching() { word.match.bAltLimit = 255; }
  void build(bool ignoreLocks = false) { _LUM_BuildSymbMatchTable(word, 0, word.bSymbCount, false, ignoreLocks); }
  SymbMatch match(size_t position, LUMSYMB symb) { return _LUM_SymbMatchesChar(word, position, symb); }
};

TEST_F(Matching, OnlyTheBestAlternativeOfAnAmbiguousKeyIsExact) {
  // The a stands in both alternatives and must report the better weight, 200, with distance 0 and
  // not 7.
  press({{u"a", 200}, {u"ba", 40}, {u",", 5, true}}).sAlternatives[1].bDistance = 7;
  press({{u"a", 200}, {u"b", 40}}, InputKind::Unambiguous);
  build();
  EXPECT_THAT(match(0, u'A'), FieldsAre(200, 0, true, false));
  EXPECT_THAT(match(0, u'b'), FieldsAre(40, 7, false, false));
  EXPECT_THAT(match(0, u','), FieldsAre(5, 0, false, true));
  EXPECT_THAT(match(0, u'c'), FieldsAre(0, 0, false, false));
  EXPECT_EQ(match(0, 0).weight, 0);

  // The limit cuts off the b of the ambiguous position, but not that of the unambiguous one.
  word.match.bAltLimit = 1;
  build();
  EXPECT_EQ(match(0, u'b').weight, 0);
  EXPECT_THAT(match(1, u'b'), FieldsAre(40, 0, true, false));

  // A table that starts at position 1 must hold nothing for position 0, although the build before
  // had filled it.
  _LUM_BuildSymbMatchTable(word, 1, 1, false, false);
  EXPECT_EQ(match(0, u'a').weight, 0);
}

TEST_F(Matching, CollidingSymbolsWrapAroundTheTable) {
  // The first six share the low byte 0xFF and the seventh has 0x00. U+54FF, asked for below, has
  // the same low byte as the six but was not pressed, so the search for it has to end without a
  // match.
  const SymbView symbs = u"\u4EFF\u4FFF\u50FF\u51FF\u52FF\u53FF\u4E00";
  press({{symbs, 9}});
  build();
  for (const LUMSYMB symb : symbs) EXPECT_EQ(match(0, symb).weight, 9);
  EXPECT_EQ(match(0, u'\u54FF').weight, 0);
}

TEST_F(Matching, KeysOfAnotherKindDropOutAloneOrBehindAStem) {
  press({{u"a", 9}, {u",", 1, true}});
  press({{u",", 9}, {u"m", 1, true}});
  // Just the stamp 2 drops the m, the other-kind alternative of position 1. The comma of position
  // 0 stays until a single-key search is asked for.
  for (const auto& [stamp, weight] : {std::pair<uint8_t, int>{0, 1}, {2, 0}, {3, 1}}) {
    _LUM_PrepareLockedSymbs(word, {&stamp, 1}, 0);
    build();
    EXPECT_EQ(match(1, u'm').weight, weight);
    EXPECT_EQ(match(0, u',').weight, 1);
  }
  word.match.bSingleKeySearch = true;
  build();
  EXPECT_EQ(match(0, u',').weight, 0);
}

TEST_F(Matching, LockedPositionsAcceptOnlyTheirSymbol) {
  press({{u"a", 200}});
  press({{u"b", 100}});
  _LUM_LockWordSymbs(word, simpleWord(u"Xy"));
  type(u"c");
  press({{u"d", 9}}, InputKind::Multitap).bDirect = true;
  const LUMKDBKey periodKey{};
  LUMSymbInfo& period = press({{u".", 9}});
  period.eSymbType = SymbType::Punctuation;
  period.pKey = &periodKey;
  const std::array<LUMSYMB, 2> marks{u'!', u'?'};  // a set of the caller's own is no key
  const std::array<uint8_t, 2> weights{9, 9};
  ASSERT_EQ(LUMAddCustomSymbolSet(&word, marks.data(), weights.data(), 2, 0, ShiftState::None, kNoListIndex),
            LUMSTATUS_NONE);
  // The set has the same type as the period, so only the key tells them apart: the period becomes
  // Exact, the set Free.
  ASSERT_EQ(word.positions().back().eSymbType, SymbType::Punctuation);
  _LUM_PrepareLockedSymbs(word, {}, 0);
  // A view of the live table, so the modes of the second build show through it as well.
  const auto modes = std::span{word.match.aeMatchMode}.first(6);
  using enum MatchMode;

  build();
  EXPECT_THAT(std::vector(modes.begin(), modes.end()), ElementsAre(Locked, Locked, Exact, Free, Exact, Free));
  // The locked x takes over the 200 of the tap on a, while a itself no longer matches. Ignoring
  // the locks turns this round.
  EXPECT_THAT(match(0, u'x'), FieldsAre(200, 0, true, false));
  EXPECT_EQ(match(0, u'a').weight, 0);

  _LUM_BuildSymbMatchTable(word, 0, 6, /*noExact=*/true, /*ignoreLocks=*/true);
  EXPECT_EQ(std::ranges::count(modes, Free), 6);
  EXPECT_EQ(match(0, u'x').weight, 0);
  EXPECT_EQ(match(0, u'a').weight, 200);
}

// Many refused samples differ from an accepted one in a single respect: "1-800-FLOWERSX" has one
// letter too many, "555-12.34" mixes its separators, ":d" has the wrong case. The sample with a 0
// in it is written as a list of units, because a literal would end there.
TEST(WordShapes, SortTokens) {
  const struct {
    bool (*test)(SymbView);
    std::vector<std::u16string> accepted;
    std::vector<std::u16string> refused;
  } shapes[] = {
      {_LUM_IsPhoneNumberLike,
       {u"555-1234", u"+1(555)1234567", u"(555)1234", u"1-800-FLOWERS", u"1.2.3.45"},
       {u"555-12.34", u"ABC1234", u"12+34567", u"123456", u"1234 567", u"1-800-FLOWERSX", u"12-ABCD", u"1-2-3-4-5",
        u"(55)12345", u"123(555)1", u"(555)1)23", u")555(1234", u"(555)(555)", u"555-123a"}},
      {_LUM_IsTagOrMention, {u"#tag_1", u"@é"}, {u"@", u"#a-b", u"a#b"}},
      {_LUM_HasFourRepeats, {u"soooo", u"aaaaah"}, {u"sooo", u"ooxoo", u""}},
      {_LUM_IsSymbolicToken, {u":-)", u":D", u"<3"}, {u"!", u":)a", u"abc!", u": )", u":d", u"12"}},
      {_LUM_HasListedPrefix, {u"WWW", u"www.a", u"Https", u"ftp://"}, {u"ww", u"ftp", u"htt", u"awww"}},
      {_LUM_AreAllDigits, {u"1٣"}, {u"", u"1.5"}},
      {_LUM_HasNonWordSymb, {u"a b", {u'a', 0}, {0xD800}, u"\u0FDB"}, {u"", u"it's"}},
  };
  for (const auto& shape : shapes) {
    EXPECT_THAT(shape.accepted, testing::Each(testing::Truly(shape.test)));
    EXPECT_THAT(shape.refused, testing::Each(testing::Not(testing::Truly(shape.test))));
  }
}

TEST(Diacritics, UpperCaseFamiliesFollowTheCaseTables) {
  size_t families = 0;
  for (LUMSYMB base = 1; base < 0x2000; ++base) {
    const SymbView lower = _LUM_GetLowerDiacriticSet(base);
    // Every member leads to the same set, so a family is taken up only at the symbol that begins
    // it. Empty sets are passed over here too.
    if (!lower.starts_with(base)) continue;
    ++families;
    std::u16string upper;
    for (const LUMSYMB member : lower) {
      EXPECT_EQ(_LUM_GetLowerDiacriticSet(member), lower);
      // Members that share a capital add it once.
      if (upper.find(_LUM_SymToUpper(member, 0)) == upper.npos) upper += _LUM_SymToUpper(member, 0);
    }
    EXPECT_EQ(_LUM_GetUpperDiacriticSet(upper.back()), upper);
  }
  // Without this count the test would pass if all the sets were empty.
  EXPECT_EQ(families, 36u);
  EXPECT_TRUE(_LUM_GetLowerDiacriticSet(u'é').starts_with(u'e'));
  EXPECT_TRUE(_LUM_GetUpperDiacriticSet(u'İ').empty());
}

}  // namespace
}  // namespace zo::test
