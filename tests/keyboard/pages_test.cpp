// Building pages, measuring them, caching them and choosing among them.
#include <cmath>

#include "keyboard/coordinates.h"
#include "keyboard/keyboard_fixture.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The loader calls are accepted only while the load callback runs, so the tests pass their calls,
// and the checks on them, as a function that runs there. Whatever those calls return, the callback
// itself reports success, so a failing status from load comes from selecting the keyboard and not
// from a refused call.
class PageBuilding : public KeyboardTest {
 protected:
  // Runs `calls` inside the load callback of a new keyboard.
  LUMStatus load(const std::function<void()>& calls) {
    // A fresh number each time keeps a page already in the cache from being used instead of
    // running the callback. The callback refers to `calls` without copying it, so the keyboard
    // defined here must not be loaded again once this function has returned.
    keyboard.defineBuilder(++lastKdbNum, [&](LUMKDBInfo*, uint16_t) {
      calls();
      return LUMSTATUS_NONE;
    });
    return keyboard.select(lastKdbNum);
  }

  // The same, on a page of 1000 by 100 whose properties are set.
  LUMStatus loadKeys(const std::function<void()>& calls) {
    return load([&] {
      setProperties(1000, 100, 1);
      calls();
    });
  }

  LUMStatus setProperties(uint16_t width, uint16_t height, uint16_t pages) {
    // The keyboard states its own number as low byte and high byte, 0x0201 as 1 and 2. The high
    // byte is fixed, so this fits while lastKdbNum stays between 0x0200 and 0x02FF.
    return LUMKDB_Load_SetProperties(kdb, 3, 0, static_cast<uint8_t>(lastKdbNum), 2, width, height, pages);
  }

  // The right and bottom edges belong to the key, so {0, 0, 9, 9} is 10 by 10. With kNoKeyId the
  // loader picks the id; the first key gets 0.
  LUMStatus addAt(Rect rect, SymbView symbs, KeyType type = KeyType::Ambiguous, uint16_t id = kNoKeyId) {
    return LUMKDB_Load_AddKey(kdb, id, type, rect.wLeft, rect.wTop, rect.wRight, rect.wBottom, size(symbs),
                              symbs.data());
  }

  // To the right of the keys so far.
  LUMStatus add(SymbView symbs, KeyType type = KeyType::Ambiguous) {
    // Keys are 10 wide and lie side by side: the first is centred on 5, the fourth on 35. A
    // refused key does not raise the count, so the next one tries the same place.
    return addAt(Rect::centredOn(5 + 10 * keyboard.page().dwKeyCount, 5, 10, 10), symbs, type);
  }

  LUMStatus attachShifted(SymbView symbs) { return LUMKDB_Load_AttachShiftedChars(kdb, size(symbs), symbs.data()); }
  // The shifted symbols are an extra to the plain ones: a call with shifted symbols alone is
  // refused.
  LUMStatus attachMultitap(SymbView symbs, SymbView shifted) {
    return LUMKDB_Load_AttachMultitapInfo(kdb, size(symbs), symbs.data(), size(shifted), shifted.data());
  }

  static uint32_t size(SymbView symbs) { return static_cast<uint32_t>(symbs.size()); }
};

TEST_F(PageBuilding, CallsMustComeInOrderAndInsideTheCallback) {
  // No load is running yet.
  EXPECT_EQ(LUMKDB_Load_Reset(kdb), LUMSTATUS_KDB_NOT_LOADING);
  const LUMStatus status = load([&] {
    // Input and validation are shut out while a page is half built.
    EXPECT_EQ(keyboard.press(0), LUMSTATUS_KDB_BUSY);
    EXPECT_EQ(LUMKDB_Validate(kdb, kEnglishKeyboard, TestKeyboard::load), LUMSTATUS_KDB_BUSY);
    EXPECT_EQ(add(u"a"), LUMSTATUS_KDB_LOAD_ORDER);
    EXPECT_EQ(LUMKDB_Load_SetSmartTouch(kdb, 1, 0.5f), LUMSTATUS_KDB_LOAD_ORDER);
    // A refused call does not count as having set the properties, so the valid call below is still
    // the first one. The one after it is too late.
    EXPECT_EQ(setProperties(0, 10, 1), LUMSTATUS_KDB_BAD_SIZE);
    EXPECT_EQ(setProperties(10, 10, 0), LUMSTATUS_KDB_BAD_PAGE_COUNT);
    EXPECT_EQ(setProperties(10, 10, 1), LUMSTATUS_NONE);
    EXPECT_EQ(setProperties(10, 10, 1), LUMSTATUS_KDB_LOAD_ORDER);
    // Attachments go to the key added last, and there is none yet.
    EXPECT_EQ(attachShifted(u"A"), LUMSTATUS_KDB_LOAD_ORDER);
    // NAN needs a case of its own because it compares false with both limits.
    for (const float fraction : {-0.1f, 1.5f, NAN}) {
      EXPECT_EQ(LUMKDB_Load_SetSmartTouch(kdb, 1, fraction), LUMSTATUS_BAD_PARAM);
    }
    // The limits 0 and 1 are themselves allowed. Only an accepted call uses up the single chance
    // to set this, so the bad fractions above do not block it.
    EXPECT_EQ(LUMKDB_Load_SetSmartTouch(kdb, 0, 1.0f), LUMSTATUS_NONE);
    EXPECT_EQ(LUMKDB_Load_SetSmartTouch(kdb, 1, 0.0f), LUMSTATUS_KDB_ALREADY_SET);
    EXPECT_EQ(add(u"a"), LUMSTATUS_NONE);
    // This drops the key just added, which is why the load ends with an empty page although every
    // call was valid at its time.
    EXPECT_EQ(LUMKDB_Load_Reset(kdb), LUMSTATUS_NONE);
  });
  EXPECT_EQ(status, LUMSTATUS_KDB_PAGE_EMPTY);
}

TEST_F(PageBuilding, RefusedKeysLeaveNoTrace) {
  const LUMStatus status = loadKeys([&] {
    ASSERT_EQ(addAt({0, 0, 9, 9}, u"a"), LUMSTATUS_NONE);
    EXPECT_EQ(addAt({20, 0, 19, 9}, u"b"), LUMSTATUS_KDB_BAD_RECT);
    EXPECT_EQ(addAt({990, 0, 1000, 9}, u"b"), LUMSTATUS_KDB_KEY_OUTSIDE);
    // Both keys claim column 9, since edges are inclusive.
    EXPECT_EQ(addAt({9, 0, 19, 9}, u"b"), LUMSTATUS_KDB_KEY_OVERLAP);
    // This rectangle overlaps too, but the id is checked first.
    EXPECT_EQ(addAt({9, 0, 19, 9}, u"b", KeyType::Exact, 0), LUMSTATUS_KDB_DUP_KEY_ID);
    EXPECT_EQ(add(u""), LUMSTATUS_BAD_PARAM);
    EXPECT_EQ(add(u"b", KeyType{5}), LUMSTATUS_BAD_PARAM);
    EXPECT_EQ(add(u"\b\t", KeyType::Function), LUMSTATUS_BAD_PARAM);
    EXPECT_EQ(add(u"b", KeyType::Function), LUMSTATUS_INVALID_CHARS);
    EXPECT_EQ(add(u"b\u07B2"), LUMSTATUS_INVALID_CHARS);
    EXPECT_EQ(add(ideographs(1022)), LUMSTATUS_KDB_KEY_SYMBS_FULL);
    // The repeat is between the second and third symbols; the first one differs from both.
    EXPECT_EQ(add(std::u16string{u'b', u'b' + 1021, u'b' + 1021}), LUMSTATUS_KDB_DUP_SYMB);
    EXPECT_EQ(add(u"12b"), LUMSTATUS_KDB_KEY_MIX);
    EXPECT_EQ(add(u"b", KeyType::NonLetter), LUMSTATUS_KDB_KEY_MIX);
    // The last accepted key is still "a", so the shifted symbols land there and not on a refused
    // key. B also brings in its lower case b as a symbol of the key itself.
    EXPECT_EQ(attachShifted(u"AB"), LUMSTATUS_NONE);
  });
  ASSERT_EQ(status, LUMSTATUS_NONE);
  EXPECT_EQ(keyboard.page().dwKeyCount, 1u);
  // The pool holds the key's own symbols "ab" and then the shifted "AB". Anything left by a
  // refused key would show up here.
  EXPECT_EQ(narrow({keyboard.page().wPool.data(), keyboard.page().dwPoolUsed}), "abAB");
}

TEST_F(PageBuilding, StopsAtItsCapacities) {
  loadKeys([&] {
    for (int i = 0; i < 70; ++i) ASSERT_EQ(add(u"a"), LUMSTATUS_NONE);
    EXPECT_EQ(add(u"a"), LUMSTATUS_KDB_TOO_MANY_KEYS);
  });
  // Each stored symbol counts towards the page, shifted ones too. 1000 + 1 + 1000 make 2001, so
  // 240 more would give 2241 and are refused. With "a" it is 2002, and 238 more fit exactly at
  // 2240.
  loadKeys([&] {
    add(ideographs(1000));
    EXPECT_EQ(attachShifted(ideographs(1)), LUMSTATUS_NONE);
    add(ideographs(1000));
    EXPECT_EQ(add(ideographs(240)), LUMSTATUS_KDB_PAGE_SYMBS_FULL);
    EXPECT_EQ(add(u"a"), LUMSTATUS_NONE);
    EXPECT_EQ(attachShifted(ideographs(101)), LUMSTATUS_KDB_PAGE_SYMBS_FULL);
    EXPECT_EQ(add(ideographs(238)), LUMSTATUS_NONE);
    EXPECT_EQ(attachShifted(u"A"), LUMSTATUS_KDB_PAGE_SYMBS_FULL);
    // An ideograph has no other case and is already on the key, yet its shifted copy still needs a
    // place in the full pool.
    EXPECT_EQ(attachShifted(ideographs(1)), LUMSTATUS_KDB_PAGE_SYMBS_FULL);
  });
  const LUMStatus afterFullTable = loadKeys([&] {
    // This is the largest key: 1022 symbols are refused above. The shifted A would add its lower
    // case a as one symbol too many. Unlike other refused calls, this one also makes the whole
    // load fail.
    EXPECT_EQ(add(ideographs(1021)), LUMSTATUS_NONE);
    EXPECT_EQ(attachShifted(u"A"), LUMSTATUS_KDB_KEY_SYMBS_FULL);
  });
  EXPECT_NE(afterFullTable, LUMSTATUS_NONE);
}

TEST_F(PageBuilding, KindComesFromTheTypeAndTheFirstFiveSymbols) {
  // An ambiguous key counts as Letter whatever it holds, even a blank. For exact keys the majority
  // of the first five symbols decides: "123abcdef" has three digits against two letters there and
  // is a Digit, though all nine symbols would give three against six. "2abc" has one against three
  // and is a Letter.
  const struct {
    SymbView symbs;
    KeyType type;
    KeyKind kind;
    uint32_t regional;
  } cases[] = {
      {u"a12", KeyType::Ambiguous, KeyKind::Letter, 1},   {u"12\u3105", KeyType::Ambiguous, KeyKind::Letter, 1},
      {u" ", KeyType::Ambiguous, KeyKind::Letter, 1},     {u"1.", KeyType::Exact, KeyKind::Punctuation, 0},
      {u"123abcdef", KeyType::Exact, KeyKind::Digit, 0},  {u"2abc", KeyType::Exact, KeyKind::Letter, 0},
      {u"1", KeyType::NonLetter, KeyKind::NonLetter, 0},  {u"\u312D", KeyType::NonLetter, KeyKind::NonLetter, 0},
      {u".com", KeyType::Sequence, KeyKind::Sequence, 0}, {u"\u07B2", KeyType::Function, KeyKind::Function, 1},
  };
  loadKeys([&] {
    for (const auto& key : cases) {
      // A failed ASSERT leaves only this lambda, not the test. It keeps the checks below from
      // looking at the key before.
      ASSERT_EQ(add(key.symbs, key.type), LUMSTATUS_NONE) << narrow(key.symbs);
      EXPECT_EQ(keyboard.page().keys().back().dwKind, key.kind) << narrow(key.symbs);
      EXPECT_EQ(keyboard.page().keys().back().dwRegional, key.regional) << narrow(key.symbs);
    }
  });
}

TEST_F(PageBuilding, AttachmentsExtendTheKeysOwnSymbolsInThePageAndItsCopy) {
  loadKeys([&] {
    add(u"\b", KeyType::Function);
    EXPECT_EQ(attachShifted(u"A"), LUMSTATUS_KDB_NOT_ALLOWED);
    add(u"ac");
    // The key has a already and gains b from the shifted B, which makes "acb".
    EXPECT_EQ(attachShifted(u"AB"), LUMSTATUS_NONE);
    EXPECT_EQ(attachShifted(u"D"), LUMSTATUS_KDB_ALREADY_SET);
    EXPECT_EQ(attachMultitap(u"", u"X"), LUMSTATUS_BAD_PARAM);
    EXPECT_EQ(attachMultitap(u"x", u"\u07B2"), LUMSTATUS_INVALID_CHARS);
    // c is known and d is new; of the shifted symbols C adds nothing and E adds e. So "acb" grows
    // to "acbde", without repeats and in the order of arrival.
    EXPECT_EQ(attachMultitap(u"cd", u"CE"), LUMSTATUS_NONE);
  });
  const LUMKDBKey& key = word->sPage.sKeys[1];
  // The copy's key must point into the copy's own pool, where backspace takes place 0. A pointer
  // taken over unchanged would still lead into the page that was copied.
  EXPECT_EQ(key.pSymbs, &word->sPage.wPool[1]);
  EXPECT_THAT((std::array{key.symbs(), key.shiftedSymbs(), key.multitapSymbs(), key.shiftedMultitapSymbs()}),
              ElementsAre(u"acbde", u"AB", u"cd", u"CE"));
  // A key without shifted symbols keeps its null pointer in the copy; moving it along with the
  // others would make it look set.
  EXPECT_EQ(word->sPage.sKeys[0].pShiftedSymbs, nullptr);
}

using Layout = KeyboardTest;

TEST_F(Layout, MeasuresQwerty) {
  usePage(qwertyPage());
  const LUMKDBPage& page = keyboard.page();
  EXPECT_THAT((std::array{page.dwMedianKeyWidth, page.dwMedianKeyHeight, page.dwTapBoxWidth, page.dwTapBoxHeight}),
              ElementsAre(30, 40, 42, 55));
  // The division is between integers, so this is 17.
  EXPECT_EQ(page.dwMinOverlapArea, 5u * 7 / 2);
  // This equals the diagonal of a key of 30 by 40.
  EXPECT_EQ(page.fKeyDistance, 50.0f);

  // s is the second key of the second row, from 30 to 59 and from 40 to 79. A key of normal size
  // has a single point as its core, here 44,59, and the other two rectangles lie around it.
  const LUMKDBKey& s = page.sKeys[11];
  EXPECT_EQ(s.sCoreRect, (Rect{44, 59, 44, 59}));
  EXPECT_EQ(s.sProtectedRect, (Rect{36, 48, 53, 71}));
  EXPECT_EQ(s.sNeighbourhoodRect, (Rect{23, 31, 66, 88}));
  // p is at the right end of the top row. Its neighbourhood runs on to the largest coordinate, so
  // that taps beyond the last key still belong to it.
  EXPECT_EQ(page.sKeys[9].sNeighbourhoodRect, (Rect{263, 0, 0xFFFF, 0xFFFF}));
}

TEST_F(Layout, WideKeysGetALongCoreAndFunctionKeysDoNotCount) {
  TestPage page = pageOfRows({u"abc\b"});
  page.width = 300;
  // Backspace is now only 5 wide. If function keys counted, the smallest width would be 5 and not
  // 30.
  page.keys[3].rect.wRight = 94;
  page.keys.push_back({KeyType::Ambiguous, {200, 0, 289, 39}, u"w"});
  usePage(page);
  EXPECT_EQ(keyboard.page().dwMinKeyWidth, 30u);
  EXPECT_EQ(keyboard.page().dwTapBoxHeight, 79u);
  EXPECT_EQ(keyboard.page().sKeys[3].sProtectedRect, page.keys[3].rect);
  // The core of the key of 90 by 40 is a line that stops half a normal key, 15, short of either
  // end: 200 + 15 and 289 - 15.
  EXPECT_EQ(keyboard.page().sKeys[4].sCoreRect, (Rect{215, 19, 274, 19}));

  // Here no key is left to take a median from, and fixed values stand in for it.
  usePage(pageOfRows({u"\b "}));
  EXPECT_EQ(keyboard.page().dwMedianKeyWidth, 10u);
  EXPECT_EQ(keyboard.page().fKeyDistance, 1.0f);
}

TEST_F(Layout, ProtectedFractionSuitsTheKindOfPage) {
  TestPage given = qwertyPage();
  given.protectedFraction = 0.25f;
  // The first two pages have six keys each: three digits among them give 1, two give 0.6. Digits
  // alone do not settle it, as the page with 21 of them gets 0.6 as well. A fraction that the page
  // brings along wins over this choice.
  const std::pair<TestPage, float> cases[] = {{pageOfRows({u"123", u"abc"}), 1.0f},
                                              {pageOfRows({u"12c", u"abd"}), 0.6f},
                                              {pageOfRows({u"1234567", u"1234567", u"1234567"}), 0.6f},
                                              {pageOfRows({u"abc", u"de"}), 0.8f},
                                              {given, 0.25f}};
  for (const auto& [page, fraction] : cases) {
    usePage(page);
    EXPECT_EQ(keyboard.page().fProtectedFraction, fraction);
  }
}

TEST_F(Layout, ShiftMarginLiesAboveTheKeysAndCanBeMoved) {
  usePage({100, 100, {{KeyType::Ambiguous, {5, 30, 44, 79}, u"a"}}});
  LUMKDB_SetKeyboardOffset(kdb, 0, 500);
  // The page is 100 high, so a page unit is now two screen units.
  LUMKDB_SetKeyboardSize(kdb, 100, 200);
  uint32_t top = 0;
  LUMKDB_GetTopOfShiftGestureMargin(kdb, &top);
  EXPECT_EQ(top, 500u + 2 * (30 - 16));
  // 562 is (562 - 500) / 2 = 31 on the page, below the top of the key at 30. 520 is 10 on the page
  // and leaves a margin of 30 - 10 = 20.
  EXPECT_EQ(LUMKDB_SetTopOfShiftGestureMargin(kdb, 562), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMKDB_SetTopOfShiftGestureMargin(kdb, 520), LUMSTATUS_NONE);
  EXPECT_EQ(keyboard.page().wShiftMarginTop, 10);
  EXPECT_EQ(keyboard.page().wShiftMargin, 20);
}

TEST(Coordinates, RoundToNearestWithHalvesDown) {
  // The offset is 100 and a page unit is three screen units, so 401 is 100.33 and 402 is 100.67 on
  // the page. A place before the offset has no page coordinate and gets the special value.
  const Axis tripled{100, 360, 1080};
  EXPECT_EQ(tripled.toScreen(100), 400u);
  EXPECT_EQ(tripled.toPage(401), 100u);
  EXPECT_EQ(tripled.toPage(402), 101u);
  EXPECT_EQ(tripled.toPage(99), kFarOffPage);
  EXPECT_EQ(tripled.toPageExact(tripled.toScreenExact(0.5f)), 0.5f);
  // 3 / 2 = 1.5 goes down to 1.
  EXPECT_EQ((Axis{0, 100, 200}.toPage(3)), 1u);
  // With a screen size of 0 the scale is one to one: 7 + 3.
  EXPECT_EQ((Axis{7, 100, 0}.toScreen(3)), 10u);
}

class Selection : public KeyboardTest {
 protected:
  std::pair<uint32_t, uint32_t> numbers() {
    std::pair<uint32_t, uint32_t> result;
    EXPECT_EQ(LUMKDB_GetKdbNum(kdb, &result.first, &result.second), LUMSTATUS_NONE);
    return result;
  }

  std::string version() {
    std::array<LUMSYMB, 100> text;
    uint16_t length = 0;
    // 100 symbols are the least buffer accepted, however short the text is.
    EXPECT_EQ(LUMKDB_GetKdbVersion(kdb, text.data(), 99, &length), LUMSTATUS_VERSION_BUFFER_SMALL);
    EXPECT_EQ(LUMKDB_GetKdbVersion(kdb, text.data(), 100, &length), LUMSTATUS_NONE);
    return narrow({text.data(), length});
  }
};

TEST_F(Selection, RefusesUnusableRecords) {
  const auto blank = std::make_unique<LUMKDBInfo>();
  EXPECT_EQ(LUMKDB_TimeOut(nullptr), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMKDB_TimeOut(blank.get()), LUMSTATUS_NO_INIT);
  EXPECT_EQ(LUMKDB_Validate(blank.get(), 1, TestKeyboard::load), LUMSTATUS_NO_INIT);

  // Initialising without a keyboard number reports an error but leaves a record that a later
  // selection can use. It also drops the input mode the fixture had set, so keys stay refused
  // after that selection.
  EXPECT_EQ(LUMKDB_Init(kdb, word.get(), 0, 0, 0, 0, TestKeyboard::load, nullptr, &keyboard), LUMSTATUS_KDB_NO_LOADER);
  EXPECT_EQ(keyboard.press(kKeyA), LUMSTATUS_NOT_READY);
  EXPECT_EQ(keyboard.select(kEnglishKeyboard), LUMSTATUS_NONE);
  EXPECT_EQ(keyboard.press(kKeyA), LUMSTATUS_KDB_NO_INPUT_MODE);
  EXPECT_EQ(keyboard.tap(5, 5), LUMSTATUS_KDB_NO_INPUT_MODE);
}

TEST_F(Selection, CachesFourPagesAndEvictsInTurn) {
  // Together with the fixture's own page these fill the four slots.
  for (int i = 0; i < 3; ++i) usePage(smallPage());
  keyboard.loads.clear();
  keyboard.requests.clear();
  keyboard.select(kEnglishKeyboard);
  // Selecting the current keyboard again does nothing, hence a single request.
  keyboard.select(kEnglishKeyboard);
  EXPECT_THAT(keyboard.loads, IsEmpty());
  ASSERT_EQ(keyboard.requests.size(), 1u);
  EXPECT_EQ(keyboard.requests[0].sPage, (PageId{kEnglishKeyboard, 0}));

  usePage(smallPage());  // takes the oldest slot, though its page was used last
  keyboard.select(0x0201);
  // Its slot went to 0x0204, so this has to load again, while 0x0201 was still there.
  keyboard.select(kEnglishKeyboard);
  EXPECT_THAT(keyboard.loads, ElementsAre(PageId{0x0204, 0}, PageId{kEnglishKeyboard, 0}));
}

TEST_F(Selection, AFailedLoadKeepsTheNumbersAndBlocksInputUntilTheNextSelection) {
  keyboard.defineBuilder(kFrenchKeyboard, [](LUMKDBInfo* load, uint16_t) {
    // The bytes 0x0C and 0x02 make 0x020C, which is not the number selected.
    LUMKDB_Load_SetProperties(load, 3, 0, 0x0C, 0x02, 10, 10, 1);
    return LUMKDB_Load_AddKey(load, 0, KeyType::Exact, 0, 0, 9, 9, 1, u"a");
  });
  EXPECT_EQ(keyboard.select(0x0777), LUMSTATUS_READ_DB_FAIL);
  EXPECT_EQ(keyboard.select(kFrenchKeyboard), LUMSTATUS_KDB_WRONG_NUMBER);
  // The second try gives the same error, so a page that failed is not kept as if it were loaded.
  EXPECT_EQ(keyboard.select(kFrenchKeyboard), LUMSTATUS_KDB_WRONG_NUMBER);
  EXPECT_EQ(kdb->dwFirstKdbNum, kEnglishKeyboard);
  EXPECT_FALSE(word->sPage.bValid);
  EXPECT_EQ(keyboard.press(kKeyA), LUMSTATUS_NOT_READY);
  // The number is the current one already, but without a valid page the selection must not be
  // skipped.
  keyboard.select(kEnglishKeyboard);
  EXPECT_EQ(keyboard.press(kKeyA), LUMSTATUS_NONE);
}

TEST_F(Selection, ASecondKeyboardMustMatchTheFirst) {
  TestPage fewerKeys = smallPage();
  fewerKeys.keys.pop_back();
  // In turn: one key less, a digit where the first keyboard has a letter, and two pages against
  // one.
  const std::vector<TestPage> mismatches[] = {{fewerKeys}, {smallPage(u"ab1")}, {smallPage(), smallPage()}};
  for (const auto& pages : mismatches) {
    keyboard.define(++lastKdbNum, pages);
    EXPECT_EQ(keyboard.select(kEnglishKeyboard, lastKdbNum), LUMSTATUS_KDB_INCOMPATIBLE);
    EXPECT_EQ(numbers(), std::pair(kEnglishKeyboard, 0u));
  }
  EXPECT_EQ(LUMKDB_SetKdbNum(kdb, kEnglishKeyboard, 0, 0x0100, 1), LUMSTATUS_KDB_NO_SECOND);
  EXPECT_EQ(version(), "KYR KDB T00.00 L09.01.0F V03.00");

  keyboard.define(kFrenchKeyboard, {smallPage(u"xyz")});
  EXPECT_EQ(keyboard.select(kEnglishKeyboard, kFrenchKeyboard), LUMSTATUS_NONE);
  EXPECT_EQ(numbers(), std::pair(kEnglishKeyboard, kFrenchKeyboard));
  EXPECT_EQ(version(), "KYR KDB T00.00 L09.01.0F V03.00 T00.00 L0C.01.0F V03.00");
  EXPECT_EQ(word->sPage.dwKdbNum, kEnglishKeyboard);
  uint32_t first = 0;
  EXPECT_EQ(LUMKDB_GetKdbNum(kdb, &first, nullptr), LUMSTATUS_BAD_POINTER);

  keyboard.define(0xFFFF, {smallPage(u"xyz")});
  EXPECT_EQ(keyboard.select(kEnglishKeyboard, 0xFFFF), LUMSTATUS_NONE);
  EXPECT_EQ(numbers().second, 0xFFFFu);
  // 31 is the length of the first keyboard's part alone; 0xFFFF adds none.
  EXPECT_EQ(version().size(), 31u);
}

TEST_F(Selection, TurningPagesFallsBackWhenItFails) {
  keyboard.define(0x0301, {smallPage(), pageOfRows({u"12"})});
  keyboard.define(0x0302, {smallPage(), pageOfRows({u"34"})});
  keyboard.select(0x0301);
  EXPECT_EQ(LUMKDB_SetPageNum(kdb, 0, 1), LUMSTATUS_KDB_NO_SECOND);
  keyboard.select(0x0301, 0x0302);
  EXPECT_EQ(LUMKDB_SetPageNum(kdb, 1, 1), LUMSTATUS_NONE);
  // This would pair six keys with two. The refused calls leave both keyboards on page 1.
  EXPECT_EQ(LUMKDB_SetPageNum(kdb, 0, 1), LUMSTATUS_KDB_INCOMPATIBLE);
  EXPECT_EQ(LUMKDB_SetMultiTapMode(kdb, 2, 1), LUMSTATUS_KDB_BAD_PAGE_NUM);
  EXPECT_EQ(LUMKDB_SetPageNum(kdb, 1, 2), LUMSTATUS_KDB_BAD_PAGE_NUM);

  std::array<uint16_t, 2> pages{};
  EXPECT_EQ(LUMKDB_GetPageNum(kdb, &pages[0], &pages[1]), LUMSTATUS_NONE);
  EXPECT_THAT(pages, ElementsAre(1, 1));
  press({1});
  // Key 1 is 2 on one keyboard and 4 on the other, and the press offers both.
  EXPECT_THAT(alternatives(), testing::MatchesRegex("2:[0-9]+ 4:[0-9]+"));
}

TEST_F(Selection, ValidationLoadsEveryPageAndReturnsToTheCurrentOne) {
  keyboard.define(0x0301, std::vector(5, qwertyPage()));
  keyboard.defineBuilder(0x0302, [](LUMKDBInfo* load, uint16_t pageNum) {
    // The number is right, but page 0 claims two pages in all and the next one three.
    LUMKDB_Load_SetProperties(load, 3, 0, 0x02, 0x03, 10, 10, pageNum == 0 ? 2 : 3);
    return LUMKDB_Load_AddKey(load, 0, KeyType::Exact, 0, 0, 9, 9, 1, u"a");
  });
  keyboard.loads.clear();
  EXPECT_EQ(LUMKDB_Validate(kdb, 0x0301, TestKeyboard::load), LUMSTATUS_NONE);
  // Five pages push the current one out of the four slots, so it is loaded once more at the end.
  EXPECT_EQ(keyboard.loads.size(), 5u + 1);
  EXPECT_EQ(LUMKDB_Validate(kdb, 0x0302, TestKeyboard::load), LUMSTATUS_KDB_PAGE_COUNT);
  EXPECT_EQ(LUMKDB_Validate(kdb, 0, TestKeyboard::load), LUMSTATUS_KDB_NO_LOADER);
  const auto failing = [](LUMKDBInfo*, uint32_t, uint16_t) { return LUMSTATUS_ERROR; };
  // As many failures as there are slots, and the current page must still take input.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LUMKDB_Validate(kdb, 0x0303, failing), LUMSTATUS_ERROR);
  press({kKeyB});
  EXPECT_EQ(typed(), "b");
}

TEST_F(Selection, ANewLocaleRebuildsThePages) {
  TestPage page = pageOfRows({u"i"});
  page.keys[0].shifted = u"I";
  usePage(page);
  EXPECT_EQ(keyboard.page().sKeys[0].symbs(), u"i");
  LUMSetLocale(word.get(), 31);
  EXPECT_EQ(LUMKDB_TimeOut(kdb), LUMSTATUS_NONE);
  EXPECT_EQ(word->sPage.sKeys[0].symbs(), u"i\u0131");

  // With no pages left to load, the rebuild fails and the keyboard is not ready.
  keyboard.define(lastKdbNum, {});
  LUMSetLocale(word.get(), 9);
  EXPECT_EQ(LUMKDB_TimeOut(kdb), LUMSTATUS_NOT_READY);
}

TEST_F(Selection, SizeAndOffsetMoveKeysAndTaps) {
  keyboard.requests.clear();
  EXPECT_EQ(LUMKDB_SetKeyboardSize(kdb, 0, 500), LUMSTATUS_ERROR);
  LUMKDB_SetKeyboardSize(kdb, 360, 200);
  LUMKDB_SetKeyboardOffset(kdb, 10, 1000);
  // The refused size of 0 sent no request.
  ASSERT_EQ(keyboard.requests.size(), 2u);
  EXPECT_EQ(keyboard.requests[0].dwType, KdbRequestType::GeometryChanged);
  EXPECT_EQ(word->wDisplayWidth, 360);

  std::array<LUMKDBKeyPosition, 6> keys;
  int32_t count = 0;
  EXPECT_EQ(LUMKDB_GetKeyPositions(kdb, keys.data(), 5, &count), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMKDB_GetKeyPositions(kdb, keys.data(), 6, &count), LUMSTATUS_NONE);
  // The scale is 3 across and 2 down, so the key from 40,50 to 79,99 starts at 10 + 120 and 1000 +
  // 100 and ends at 10 + 237 and 1000 + 198.
  EXPECT_EQ(keys[kKeyDef].sRect, (Rect{130, 1100, 247, 1198}));
  keyboard.tapText(u"cab");
  EXPECT_EQ(typed(), "cab");
  EXPECT_EQ(keyboard.tap(100, 999), LUMSTATUS_TRACE_NO_KEY);

  std::array<uint16_t, 4> sizes{};
  LUMKDB_GetKeyboardSize(kdb, &sizes[0], &sizes[1]);
  LUMKDB_GetKeyboardDefaultSize(kdb, &sizes[2], &sizes[3]);
  EXPECT_THAT(sizes, ElementsAre(360, 200, 120, 100));
}

}  // namespace
}  // namespace zo::test
