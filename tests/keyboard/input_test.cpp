// Keys, taps and multitap sequences, on one keyboard and on two.
#include "keyboard/input.h"

#include "core/editing.h"
#include "core/touch_model.h"
#include "keyboard/input_modes.h"
#include "keyboard/key_lookup.h"
#include "keyboard/keyboard_fixture.h"
#include "keyboard/multitap.h"
#include "keyboard/tap_candidates.h"

namespace zo::test {
namespace {

class Taps : public KeyboardTest {
 protected:
  // Adds a position to the word and gives back its alternatives with their weights, so repeated
  // calls in a test build up typed text.
  std::string tapAt(uint16_t x, uint16_t y) {
    EXPECT_EQ(keyboard.tap(x, y), LUMSTATUS_NONE);
    return alternatives();
  }

  // The first symbol of each candidate key.
  std::string candidateKeys(const LUMKDBTapInfo& tap) {
    // Asks for the candidates directly and adds no input. The order is kept, as the first key
    // listed is the one the tap is taken for.
    std::u16string keys;
    for (const LUMKDBTapCandidate& candidate : _LUMKDB_TapCandidates(*kdb, tap)) keys += candidate.pKey->symbs()[0];
    return narrow(keys);
  }

  void attachTouchModel() {
    // A failed ASSERT leaves only this helper and the test runs on, so a test that attaches a
    // model may then show further failures that stem from this one.
    ASSERT_EQ(LUMSmartTouchInit(word.get(), model.get(), LUMSmartTouchGetDataSize()), LUMSTATUS_NONE);
  }

  std::unique_ptr<LUMSmartTouchInfo> model = std::make_unique<LUMSmartTouchInfo>();
};

TEST_F(Taps, WeighKeysByTheirShareOfTheTapBox) {
  // The weights add up to 255: 96 + 69 + 52 + 38. At the upper point below, b and c keep 96 and
  // 69, and the other 90 go to no key instead of being shared out again.
  EXPECT_EQ(tapAt(75, 40), "b:96 c:69 def:52 \b:38!");
  EXPECT_EQ(last().eInputKind, InputKind::Ambiguous);
  EXPECT_EQ(last().eSymbType, SymbType::Letter);
  // A tap stores its point and no key id, unlike a key press, which stores the id.
  EXPECT_EQ(std::tuple(last().wHitX, last().wHitY, last().wKeyId), std::tuple(75, 40, kNoKeyId));
  EXPECT_EQ(last().sFirstKeyboard, (PageId{kEnglishKeyboard, 0}));
  EXPECT_EQ(word->eLastEditKind, EditKind::Addition);

  EXPECT_EQ(tapAt(75, 10), "b:96 c:69");  // the part of the box above the keys keeps its share
  EXPECT_EQ(tapAt(5, 10), "a:99");        // a box that crosses the edge does not wrap round
}

TEST_F(Taps, OnlyKeysThatCanShareAPositionBecomeAlternatives) {
  EXPECT_EQ(candidateKeys({38, 48}), "abd");
  EXPECT_EQ(candidateKeys({38, 52}), ".");
  // Between two digits only the nearer one is kept, while a digit and a letter may stand together.
  // The order turns round between x 58, nearer to 2, and x 62, nearer to a.
  usePage(pageOfRows({u"12a"}));
  EXPECT_EQ(candidateKeys({32, 20}), "2");
  EXPECT_EQ(candidateKeys({58, 20}), "2a");

  LUMKDB_SetDiscreteMode(kdb);
  // Discrete mode leaves the one key, but its weight depends on how much of the tap box it fills,
  // so the number is left open.
  EXPECT_THAT(tapAt(62, 20), testing::MatchesRegex("a:[0-9]+"));
  EXPECT_EQ(last().eInputKind, InputKind::Unambiguous);
  LUMKDB_SetRegionalMode(kdb);
  EXPECT_EQ(candidateKeys({62, 20}), "a2");
}

TEST_F(Taps, KeepTheSixteenClosestKeys) {
  TestPage page = pageOfRows({u"abcdef", u"ghijkl", u"mnopqr"}, 4, 4);
  page.width = page.height = 2000;
  // The last of these keys is centred on 50 + 1900 = 1950, so with a width of 100 the row just
  // fits the page of 2000.
  for (uint32_t i = 0; i < 20; ++i) {  // large keys far away make the tap box large
    page.keys.push_back({KeyType::Ambiguous, Rect::centredOn(50 + 100 * i, 1000, 100, 100), u"z"});
  }
  usePage(page);
  // r must lead although seventeen keys come before it on the page, so the list can't simply stop
  // at the first sixteen it meets. p, q and the large keys are the ones left out.
  EXPECT_EQ(candidateKeys({21, 9}), "rabcdefghijklmno");
}

TEST_F(Taps, AStrokeNarrowsTheBoxAndAHintWins) {
  usePage(qwertyPage());
  // The strokes run from 100, 100. Those of (20, 3) and (-20, -3) count as level and keep the
  // neighbours in the row; (3, -20) counts as upright and keeps those above and below. The
  // diagonal (20, 20) narrows nothing and leaves nine keys.
  const auto stroke = [](uint32_t endX, uint32_t endY) { return LUMKDBTapInfo{44, 59, 100, 100, endX, endY, true}; };
  EXPECT_EQ(candidateKeys(stroke(120, 103)), "sad");
  EXPECT_EQ(candidateKeys(stroke(80, 97)), "sad");
  EXPECT_EQ(candidateKeys(stroke(103, 80)), "swx");
  EXPECT_EQ(candidateKeys(stroke(120, 120)).size(), 9u);

  LUMKDBTapInfo hinted = stroke(120, 100);
  hinted.dwX = 53;  // in the protected rectangle of "s"
  // Id 12 is d, counting from q as 0, and the hint puts it ahead of s even inside the protected
  // rectangle of s. Id 9 is p: it joins the list but can't take the lead.
  hinted.wKeyHint = 12;
  LUMKDB_SetDiscreteMode(kdb);  // which does not apply to traces
  EXPECT_EQ(candidateKeys(hinted), "ds");
  hinted.wKeyHint = 9;  // but not from beyond the key's neighbourhood
  EXPECT_EQ(candidateKeys(hinted), "spd");
}

TEST_F(Taps, FunctionKeysAddNothingAndKeepShift) {
  LUMSetShift(word.get());
  EXPECT_EQ(keyboard.tap(81, 51), LUMSTATUS_NONE);
  EXPECT_EQ(keyboard.functionKey, u'\b');
  EXPECT_EQ(keyboard.tap(500, 500), LUMSTATUS_TRACE_NO_KEY);
  // Shift was set before the function key and the miss, and the capital shows that neither used it
  // up. The tap also clears the function key reported earlier.
  tapAt(20, 20);
  EXPECT_EQ(keyboard.functionKey, 0);
  EXPECT_EQ(typed(), "A");

  // Starts at 1 so that the 0 checked afterwards must have been written by the call. During a
  // trace a function key is noted in the position's type but not reported to the caller.
  LUMSYMB functionKey = 1;
  EXPECT_EQ(_LUMKDB_TapToSymbs(*kdb, {.dwX = 100, .dwY = 75, .bTrace = true}, kNoListIndex, functionKey), 0);
  EXPECT_EQ(functionKey, 0);
  EXPECT_EQ(last().eSymbType, SymbType::FunctionKey);
}

TEST_F(Taps, TheNextTapSnapsToAPreviewedPointOnce) {
  LUMKDBKeyPosition key{};
  EXPECT_EQ(LUMKDB_GetKeyPositionByTap(kdb, 500, 20, &key), LUMSTATUS_TRACE_NO_KEY);
  EXPECT_EQ(LUMKDB_GetKeyPositionByTap(kdb, 38, 20, &key), LUMSTATUS_NONE);
  EXPECT_EQ(key.wFirstSymb, u'a');
  // A tap 32 away from the previewed point still counts as that point and gives a. The second tap
  // at the same place gives b, as the preview is used up. After a new preview, 33 away is too far
  // and gives b again.
  tapAt(38 + 32, 20);
  tapAt(38 + 32, 20);
  LUMKDB_GetKeyPositionByTap(kdb, 38, 20, &key);
  tapAt(38 + 33, 20);
  EXPECT_EQ(typed(), "abb");
}

TEST_F(Taps, WithATouchModelWeighByDistanceFromTheCore) {
  usePage(pageOfRows({u"abc"}));
  attachTouchModel();
  // The centres are 30 apart, so the shares are 20^2.5 and 10^2.5.
  EXPECT_EQ(tapAt(24, 19), "a:217 b:38");
}

TEST_F(Taps, TheTouchModelMovesTheBorderBetweenKeys) {
  usePage(qwertyPage());
  attachTouchModel();
  for (int i = 0; i < 20; ++i) {
    tapAt(57, 59);
    // Checked in the first round only, because the border moves during the rounds and the same
    // point may change sides.
    if (i == 0) {
      EXPECT_EQ(typed(), "s");
    }
    // The selection is noted while the tap is still in the word; clearing afterwards lets every
    // round start from an empty word.
    _LUMSmartTouchNoteSelectedWord(*word, u"d", /*chosen=*/true);
    LUMClearAllSymbs(word.get());
  }
  // The preview follows the learnt border as well. Only outside the protected rectangle can the
  // model move it: 57 has gone over to d, while 52 remains s.
  LUMKDBKeyPosition key{};
  LUMKDB_GetKeyPositionByTap(kdb, 57, 59, &key);
  EXPECT_EQ(key.wFirstSymb, u'd');
  tapAt(57, 59);
  tapAt(52, 59);  // inside the protected rectangle
  EXPECT_EQ(typed(), "ds");
}

TEST_F(Taps, KeyAtPointReachesHalfAKeyIntoGaps) {
  usePage({200, 100, {{KeyType::Ambiguous, {0, 30, 29, 59}, u"a"}, {KeyType::Ambiguous, {40, 30, 69, 59}, u"b"}}});
  // b ends at column 69 and is 30 wide, so it reaches 15 further: 84 finds it and 85 does not. In
  // the gap between the keys the change from a to b falls between 35.4 and 35.5. Points above the
  // keys or off the page give special ids instead of a key.
  const std::tuple<float, float, uint16_t> cases[] = {{29, 59, 0},
                                                      {35.4f, 40, 0},
                                                      {35.5f, 40, 1},
                                                      {84, 40, 1},
                                                      {85, 40, kNoKeyId},
                                                      {-90, 20, 0},
                                                      {10, 19.9f, kKeyIdShiftZone},
                                                      {200, 0, kKeyIdOffPage}};
  for (const auto& [x, y, keyId] : cases) EXPECT_EQ(_LUMKDB_KeyAtPoint(*kdb, x, y).keyId, keyId) << x << ", " << y;
  // The middle of 40 and 69 is 54.5 and is cut to 54. An id past the last key gives 0.
  EXPECT_EQ(_LUMKDB_KeyCentreById(*kdb, 1).x, 54u);
  EXPECT_EQ(_LUMKDB_KeyCentreById(*kdb, 2).x, 0u);
}

using Keys = KeyboardTest;

TEST_F(Keys, ShiftLastsForOneKeyAndCapsLockStays) {
  LUMSetShift(word.get());
  press({kKeyA, kKeyB});
  LUMSetCapsLock(word.get());
  press({kKeyC, kKeyA, kKeyBackspace});
  EXPECT_EQ(keyboard.functionKey, u'\b');
  EXPECT_EQ(keyboard.press(99), LUMSTATUS_OUT_OF_RANGE);
  // Backspace is only reported to the host and takes nothing from the word; the key number that
  // does not exist adds nothing either.
  EXPECT_EQ(typed(), "AbCA");
  EXPECT_EQ(last().wKeyId, kKeyA);
  EXPECT_FALSE(last().isTapped());
  EXPECT_GT(last().bAltCount, 1);
}

TEST_F(Keys, ShiftedSymbolsReplaceTheKeysOwn) {
  TestPage page = pageOfRows({u"1"});
  page.keys[0].shifted = u"!A";
  usePage(page);
  LUMSetShift(word.get());
  press({0});
  // The shifted list stands in for the key's own 1, with a lower and an upper form of each symbol.
  // The next press gets the 1 back because shift is spent.
  EXPECT_EQ(last().sAlternatives[0].lower(), u"!a");
  EXPECT_EQ(last().sAlternatives[0].upper(), u"!A");
  press({0});
  EXPECT_EQ(typed(), "!1");
}

TEST_F(Keys, OnlyExactKeysMaySpillIntoFurtherAlternatives) {
  TestPage page = pageOfRows({u"abc"});
  // One alternative holds 16 symbols, so 17 need a second one. Only an exact key may open it; the
  // ambiguous key is refused, and 257 symbols are too many even for an exact key.
  page.keys[0].symbs = page.keys[1].symbs = ideographs(17);
  page.keys[2].symbs = ideographs(257);
  page.keys[1].type = page.keys[2].type = KeyType::Exact;
  usePage(page);
  EXPECT_EQ(keyboard.press(0), LUMSTATUS_KDB_ALT_FULL);
  EXPECT_EQ(keyboard.press(2), LUMSTATUS_KDB_POS_FULL);
  press({1});
  // Just one position, from the last press: the two refused presses left nothing behind.
  EXPECT_EQ(word->bSymbCount, 1);
  ASSERT_EQ(last().bAltCount, 2);
  EXPECT_EQ(last().sAlternatives[1].lower(), ideographs(1, 16));
  EXPECT_EQ(last().sAlternatives[1].bWeight, last().sAlternatives[0].bWeight);
}

TEST_F(Keys, ASequenceKeyAddsAGroupOfCleanPositions) {
  const LUMSimpleWord locked{5, 0, {u'h', u'e', u'l', u'l', u'o'}};
  LUMLockWord(word.get(), &locked);
  LUMDeleteSymbs(word.get(), 1, 4);  // leaves the lock marks behind the end
  press({kKeyCom, kKeyCom});
  EXPECT_EQ(typed(), "h.com.com");
  // Position 4 held the o that ended the locked word and now holds the m of the first .com, so
  // reusing a position must wipe the old mark.
  EXPECT_EQ(word->sPositions[4].eLockedEnd, LockedEnd::None);
  EXPECT_EQ(last().eInputKind, InputKind::Expanded);
  EXPECT_EQ(alternatives(), "m:2");
  // One symbol can't be cut out of the middle of a group. Clearing the last symbol removes its
  // whole group, which leaves h.com.
  EXPECT_EQ(LUMDeleteSymbs(word.get(), 2, 1), LUMSTATUS_BAD_PARAM);
  LUMClearOneSymb(word.get());
  EXPECT_EQ(typed(), "h.com");
}

TEST_F(Keys, StopAtAFullWord) {
  keyboard.pressText(std::u16string(62, u'a'));
  // With 62 positions taken, only two of the four symbols of .com fit, which makes 64. After that,
  // presses and taps are both refused.
  press({kKeyCom});
  EXPECT_EQ(keyboard.press(kKeyA), LUMSTATUS_INPUT_FULL);
  EXPECT_EQ(keyboard.tap(5, 5), LUMSTATUS_INPUT_FULL);
  EXPECT_EQ(typed(), std::string(62, 'a') + ".c");
}

TEST_F(Keys, BySymbolPreferTheKeyThatShowsIt) {
  TestPage page = pageOfRows({u"abcdX"});
  page.keys[0].symbs = u"aez";
  page.keys[1].symbs = u"ez";
  page.keys[2].symbs = u"e";
  usePage(page);
  // z is third on key 0 and second on key 1, so key 1 wins; when only first symbols count, z leads
  // no key and nothing is found. Case is ignored: x finds the key that shows X.
  const std::tuple<LUMSYMB, uint8_t, int> cases[] = {{u'E', 0, 1},  {u'e', 1, 2}, {u'a', 1, 0}, {u'z', 0, 1},
                                                     {u'z', 1, -1}, {u'x', 0, 4}, {u'q', 0, -1}};
  for (const auto& [symb, firstOnly, keyId] : cases) {
    const LUMStatus status = LUMKDB_ProcessKeyBySymbol(kdb, symb, 0, kNoListIndex, &keyboard.functionKey, firstOnly);
    // When no key is found nothing is added, and last() would still show the key of an earlier
    // case, hence the -1.
    EXPECT_EQ(status == LUMSTATUS_TRACE_NO_KEY ? -1 : last().wKeyId, keyId) << static_cast<char>(symb);
  }
}

TEST_F(Keys, TheListsRecasingReachesTheWordBeforeTheNewPosition) {
  press({kKeyA, kKeyB});
  word->ePostShiftMode = PostShiftMode::Initial;
  word->reselection.bRestoredUntilInput = true;
  // The pending recasing is applied to ab before c is added, so the word becomes Ab and c stays
  // small. The second argument is the list index that the word takes over.
  keyboard.press(kKeyC, 3);
  EXPECT_EQ(typed(), "Abc");
  EXPECT_EQ(word->bCurrListIndex, 3);
  EXPECT_FALSE(word->reselection.bRestoredUntilInput);

  word->ePostShiftMode = PostShiftMode::Upper;
  keyboard.tap(20, 20, 4);
  // Under Upper the whole word is raised and the new a comes out as a capital too.
  EXPECT_EQ(typed(), "ABCA");
  EXPECT_EQ(word->bCurrListIndex, 4);
}

TEST_F(Keys, TheSettingsSequenceFetchesTheKeyboardVersion) {
  // Five a and 26 b are one b short of the sequence, so the version is still empty; the next b
  // completes it.
  keyboard.pressText(std::u16string(5, u'a') + std::u16string(26, u'b'));
  EXPECT_EQ(word->wKdbVersionLen, 0);
  press({kKeyB});
  EXPECT_EQ(narrow({word->sKdbVersion.data(), word->wKdbVersionLen}), "KYR KDB T00.00 L09.01.0F V03.00");
}

class TwoKeyboards : public KeyboardTest {
 protected:
  // Discrete mode leaves one key for each keyboard, so a merged position shows exactly what either
  // of them gave.
  void usePair(const TestPage& first, const TestPage& second) {
    keyboard.define(kFirst, {first});
    keyboard.define(kSecond, {second});
    ASSERT_EQ(keyboard.select(kFirst, kSecond), LUMSTATUS_NONE);
    LUMKDB_SetDiscreteMode(kdb);
  }

  static constexpr uint32_t kFirst = 0x0309;
  static constexpr uint32_t kSecond = 0x030C;
};

TEST_F(TwoKeyboards, ShareOnePositionWithTheWordsLanguageFirst) {
  usePair(smallPage(), smallPage(u"xyz"));
  LUMSetShift(word.get());
  press({kKeyA});
  EXPECT_EQ(alternatives(), "a:136 x:136");
  // A key press leaves the second keyboard's page current and the tap below leaves the first's.
  // Later input has to work from either state.
  EXPECT_EQ(word->sPage.dwKdbNum, kSecond);
  EXPECT_EQ(last().sSecondKeyboard.dwKdbNum, kSecond);

  keyboard.tap(59, 24);
  EXPECT_EQ(word->sPage.dwKdbNum, kFirst);
  // z is found only on the second keyboard, yet the position is shared and c comes first, as the
  // word is still in the first language. Once the second language is active, x leads instead.
  LUMKDB_ProcessKeyBySymbol(kdb, u'z', 0, kNoListIndex, &keyboard.functionKey, 0);

  word->bSecondLanguageActive = true;
  press({kKeyA});
  EXPECT_EQ(last().sFirstKeyboard.dwKdbNum, kSecond);
  EXPECT_EQ(typed(), "Abcx");
}

TEST_F(TwoKeyboards, SequencesAndFunctionKeysAreNotMerged) {
  TestPage page = smallPage();
  // A shorter function key leaves free room below it, where the later tap at row 97 lands. That
  // tap must still count as the function key, once, and add nothing.
  page.keys[kKeyBackspace].rect.wBottom = 89;
  usePair(page, page);
  press({kKeyA, kKeyCom});
  EXPECT_EQ(typed(), "a.com");
  LUMClearOneSymb(word.get());
  EXPECT_EQ(keyboard.tap(115, 97), LUMSTATUS_NONE);  // just below the function key
  EXPECT_EQ(keyboard.functionKey, u'\b');
  EXPECT_EQ(typed(), "a");
}

TEST_F(TwoKeyboards, DifferentGeometryNeverLeavesHalfAnInput) {
  TestPage second = smallPage(u"xyz");
  // The two keyboards now disagree about the same spot: where the first has b the second has .com,
  // and where the first has a the second has the function key. A tap on b keeps the letter alone;
  // one on a reports the function key and adds nothing.
  std::swap(second.keys[kKeyA].rect, second.keys[kKeyBackspace].rect);
  std::swap(second.keys[kKeyB].rect, second.keys[kKeyCom].rect);
  second.keys[kKeyC].symbs = ideographs(17);
  usePair(smallPage(), second);
  LUMKDB_SetRegionalMode(kdb);

  keyboard.tap(59, 24);
  EXPECT_EQ(last().eSymbType, SymbType::Letter);
  EXPECT_EQ(keyboard.tap(19, 24), LUMSTATUS_NONE);
  EXPECT_EQ(keyboard.functionKey, u'\b');
  // The first keyboard could add its c, but the second refuses its 17 symbols, so the press as a
  // whole must leave the word as it was.
  EXPECT_EQ(keyboard.press(kKeyC), LUMSTATUS_KDB_ALT_FULL);
  EXPECT_EQ(typed(), "b");
}

TEST_F(TwoKeyboards, ATapThatFailsOnTheSecondKeyboardLeavesTheFirstReady) {
  usePair(smallPage(), smallPage(u"xyz"));
  for (uint32_t kdbNum = 0x0401; kdbNum <= 0x0404; ++kdbNum) {  // pushes the second page out of the cache
    keyboard.define(kdbNum, {smallPage()});
    ASSERT_EQ(LUMKDB_Validate(kdb, kdbNum, TestKeyboard::load), LUMSTATUS_NONE);
  }
  // With its page out of the cache the second keyboard has to be built again, and this builder
  // fails, so the error arises in the middle of a tap, after the first keyboard was in use.
  keyboard.defineBuilder(kSecond, [](LUMKDBInfo*, uint16_t) { return LUMSTATUS_ERROR; });
  EXPECT_EQ(keyboard.tap(59, 24), LUMSTATUS_ERROR);
  EXPECT_EQ(typed(), "");

  // Once the page can be built again the same tap works and merges both keyboards, so the failure
  // left no half-finished state.
  keyboard.define(kSecond, {smallPage(u"xyz")});
  ASSERT_EQ(keyboard.tap(59, 24), LUMSTATUS_NONE);
  EXPECT_EQ(alternatives(), "b:136 y:136");
  EXPECT_EQ(word->sPage.dwKdbNum, kFirst);
}

class Multitap : public KeyboardTest {
 protected:
  void SetUp() override { ASSERT_EQ(LUMKDB_SetMultiTapMode(kdb, 0, 0), LUMSTATUS_NONE); }

  // The list with its cursor: "DEF@1".
  std::string sequence() {
    // 31 places are refused and 32 accepted, whatever the length of the list. The second call
    // fills in the values that are returned.
    std::array<LUMSYMB, 32> symbs;
    uint16_t count = 0;
    uint8_t index = 0;
    EXPECT_EQ(LUMKDB_GetMultiTapSequence(kdb, symbs.data(), 31, &count, &index), LUMSTATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(LUMKDB_GetMultiTapSequence(kdb, symbs.data(), 32, &count, &index), LUMSTATUS_NONE);
    return narrow({symbs.data(), count}) + "@" + std::to_string(index);
  }
};

TEST_F(Multitap, CyclesOnePositionAndHoldsShiftForTheSequence) {
  LUMSetShift(word.get());
  press({kKeyDef, kKeyDef});
  EXPECT_EQ(typed(), "E");
  EXPECT_EQ(sequence(), "DEF@1");
  EXPECT_EQ(alternatives(), "Eee:255");
  EXPECT_EQ(last().eInputKind, InputKind::Multitap);
  EXPECT_EQ(keyboard.requests.back().dwType, KdbRequestType::MultitapKey);
  // The timer id is the key id plus one, so key 0 would not get a timer id of 0.
  EXPECT_EQ(keyboard.requests.back().sMultitap.dwTimerId, kKeyDef + 1u);

  // The same position goes on to F and round again to D. The press of a different key starts a new
  // position, without the shift that was held for the sequence.
  press({kKeyDef, kKeyDef, kKeyA});
  EXPECT_EQ(typed(), "Da");
  EXPECT_EQ(last().sFirstKeyboard.dwKdbNum, kEnglishKeyboard);
}

TEST_F(Multitap, SequencesEndOnATimeOutOrWhenThereIsNothingToCycle) {
  EXPECT_EQ(LUMKDB_NextDiacritic(kdb), LUMSTATUS_NONE);
  LUMSetShift(word.get());
  press({kKeyDef});
  // The time-out closes the sequence, so the next press adds d instead of turning D into E. The
  // refused step to the next diacritic closes it as well: the press after it adds a third letter.
  LUMKDB_TimeOut(kdb);
  press({kKeyDef});
  EXPECT_EQ(LUMKDB_NextDiacritic(kdb), LUMSTATUS_ERROR);
  press({kKeyDef, kKeyA, kKeyA, kKeyA, kKeyCom});
  EXPECT_EQ(typed(), "Dddaa.com");

  press({kKeyDef});
  // Clearing the word ends the sequence too, or the next press would cycle on to e. Changing the
  // mode does the same, hence dd.
  LUMClearAllSymbs(word.get());
  press({kKeyDef});
  LUMKDB_SetAmbigMode(kdb, 0, 0);
  press({kKeyDef});
  EXPECT_EQ(typed(), "dd");
}

TEST_F(Multitap, TapsCycleWhereverTheyHitTheKey) {
  keyboard.tap(41, 51);
  // The second tap is far from the first but on the same key, so it cycles d to e and stores its
  // own point. The failed tap after it changes neither.
  keyboard.tap(78, 98);
  EXPECT_EQ(keyboard.tap(125, 50), LUMSTATUS_ERROR);
  EXPECT_EQ(typed(), "e");
  EXPECT_EQ(std::tuple(last().wHitX, last().wHitY, last().wKeyId), std::tuple(78, 98, kNoKeyId));
}

TEST_F(Multitap, AKeysOwnSequencesTakePrecedenceAndFollowShift) {
  TestPage page = pageOfRows({u"ab"});
  page.keys[0].multitap = u"xAx";
  page.keys[1].multitap = u"bC";
  page.keys[1].shiftedMultitap = u"!q?";
  usePage(page);
  press({0});
  // The repeated x is dropped, and without shift the A is shown small. With shift the same list is
  // raised and the cursor moves on.
  EXPECT_EQ(sequence(), "xa@0");
  LUMSetShift(word.get());
  press({0});
  EXPECT_EQ(sequence(), "XA@1");
  press({1});
  // A key with a shifted sequence of its own shows both as written, so C stays a capital here.
  // Caps lock changes lists in the middle of the sequence but the cursor still advances, from 0 to
  // 1, and picks q.
  EXPECT_EQ(sequence(), "bC@0");
  LUMSetCapsLock(word.get());
  press({1});
  EXPECT_EQ(sequence(), "!q?@1");
  EXPECT_EQ(typed(), "Aq");
}

TEST_F(Multitap, AConvertedSymbolStillMatchesAllItsSources) {
  TestPage page = pageOfRows({u"a"});
  page.keys[0].symbs = u"abcdefghijklmnopz";
  usePage(page);
  // Returns an error on purpose: the converted symbols are used all the same. Everything but z
  // becomes a star, and the equal stars shrink to one entry.
  const auto toStar = [](void*, LUMSYMB* symb) {
    if (*symb != u'z') *symb = u'*';
    return LUMSTATUS_ERROR;
  };
  LUMKDB_SetConvertSymb(kdb, toStar, nullptr);
  press({0});
  EXPECT_EQ(sequence(), "*z@0");
  // The star is followed by the sixteen symbols it came from, so the word can still match any of
  // them. Two stars and a to n fill one alternative of 16; o and p go to a second with the lowest
  // weight. z is not a source and is absent.
  EXPECT_EQ(alternatives(), "**abcdefghijklmn:255 op:1");
}

// No key leaves a position without symbols, but a step on one must not take a symbol from an empty list.
TEST_F(Multitap, APositionWithNothingToCycleOpensNoSequence) {
  // The position is built by hand with a key but no symbols, since pressing a key can't produce
  // one.
  LUMSymbInfo& position = *beginPosition(*word);
  position.pKey = &keyboard.page().sKeys[kKeyA];
  appendPosition(*word);
  const size_t requests = keyboard.requests.size();
  // Tried both as the start of a sequence and as a step within one, because either could reach for
  // a symbol. Neither may open a sequence or send the host a request.
  for (const bool newSequence : {true, false}) _LUMKDB_MultitapStep(*kdb, newSequence, kKeyA);
  EXPECT_EQ(alternatives(), ":255");
  EXPECT_FALSE(isMultitapOpen(*kdb));
  EXPECT_EQ(keyboard.requests.size(), requests);
}

}  // namespace
}  // namespace zo::test
