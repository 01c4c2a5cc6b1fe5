// Choosing and committing words, going back to them, and recasing the list.
#include <gmock/gmock.h>

#include "choosing_fixture.h"
#include "core/touch_store.h"
#include "sellist/stem_memory.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// Starts with a few known words that have not been learned yet, so words() is empty until a
// selection or a commit teaches something. The tests for going back and for recasing build on it.
class Selection : public ChoosingFixture {
 protected:
  Selection() { useWords({u"the", u"cat", u"vat", u"big", u"'s"}); }

  // The cursor counts symbols from the start of the text; the word in front of it is the one that
  // is done.
  LUMStatus commit(SymbView text, size_t cursor) {
    return LUMAWNoteWordDone(&engine, text.data(), static_cast<uint32_t>(text.size()), static_cast<uint32_t>(cursor));
  }
  LUMStatus commit(SymbView text) { return commit(text, text.size()); }
  // A view into the shared context, not a copy, so compare it before the context changes again.
  SymbView contextText() { return {shared.context.awText.data(), shared.context.wTextLen}; }
  // A word without a record counts as 0.
  int countOf(SymbView word) { return record(word) ? int{record(word)->count} : 0; }
};

TEST_F(Selection, NeedsACurrentListAndAnEntryOfIt) {
  keyboard.tapText(u"cat");
  // The taps have made the list stale, so even index 0 is refused until a build.
  EXPECT_EQ(select(0), LUMSTATUS_REBUILD_PENDING);
  build();
  EXPECT_EQ(select(list().dwCount), LUMSTATUS_OUT_OF_RANGE);
  // Neither refused call may have taught the model anything.
  EXPECT_EQ(words(), "");
  EXPECT_EQ(select(0), LUMSTATUS_NONE);
  EXPECT_EQ(shared.languages.dwSelectedLdbNum, kEnglish);
}

TEST_F(Selection, AWordCountsOnceWhetherItWasSelectedFirstOrNot) {
  choose(u"zork", {u"zork"});
  EXPECT_EQ(countOf(u"zork"), 1);
  // The selection has already counted zork, so this commit leaves the count at 1. The two commits
  // of blorb had no selection before them and count once each.
  EXPECT_EQ(commit(u"zork"), LUMSTATUS_NONE);
  EXPECT_EQ(countOf(u"zork"), 1);
  commit(u"blorb");
  commit(u"blorb");
  EXPECT_EQ(countOf(u"blorb"), 2);
  EXPECT_EQ(contextText(), u"zork blorb blorb");
}

TEST_F(Selection, AWordThatTheTraceMatcherRewroteIsNeverNew) {
  wordSymb.bListTraceDoubleLetter = true;
  choose(u"zork", {u"zorrk"});
  // The flag is cleared before the commit, so it is the selection that must have remembered that
  // zorrk was rewritten. Otherwise the commit would learn it as a new word.
  wordSymb.bListTraceDoubleLetter = false;
  commit(u"zorrk");
  EXPECT_EQ(words(), "");
}

// Covers both ways of learning: the selection, and commits with and without a word in front.
TEST_F(Selection, AModelThatIsSwitchedOffLearnsNothing) {
  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  choose(u"zork", {u"zork"});
  commit(u"big blorb");
  commit(u"blorb");
  EXPECT_EQ(words(), "");
}

TEST_F(Selection, TheKnownPiecesOfAJoinedWordAreLearnedToo) {
  for (const SymbView rest : {u"-vat", u"-zzz"}) {
    keyboard.tapText(u"big");
    build();
    // Makes big the remembered prefix of three symbols. It is set after the build and before the
    // rest is tapped, so that the entry selected below consists of that prefix and a new piece.
    _LUMAWStemSetPrefix(shared, 3, freshCandidate(u"big"));
    keyboard.tapText(rest);
    showList({u"big" + std::u16string{rest}});
    list().at(0).wPrefixLen = 3;
    // No entry counts as the typed text, so the selection is treated as a word from the list.
    shared.list.dwExactWordIndex = kNoEntry;
    EXPECT_EQ(select(0), LUMSTATUS_NONE);
    clearInput();
  }
  // The known big counts once per round and the known vat once. The unknown zzz is not learned by
  // itself, but both joined words are.
  EXPECT_THAT((std::array{countOf(u"big"), countOf(u"vat"), countOf(u"zzz"), countOf(u"big-vat"), countOf(u"big-zzz")}),
              ElementsAre(2, 1, 0, 1, 1));
}

// Typed text teaches when something vouches for it. Normally that is its being the default. If
// typed text is always made the default, that proves nothing, and a dictionary source has to vouch
// instead: the last two rows differ in just that.
TEST_F(Selection, TheTouchModelLearnsFromEveryEntryButUnvouchedTypedText) {
  using enum TapOutcome;
  constexpr uint8_t kListed = LUMAW_SOURCE_LDB;
  constexpr uint8_t kTyped = kTypedEntryFlag;
  const struct {
    uint8_t source;
    bool isDefault, typedIsAlwaysDefault;
    uint8_t selectionType;
    TapOutcome outcome;
  } cases[] = {
      {kListed, true, false, 0, Accepted}, {kListed, true, false, 1, Chosen},
      {kListed, false, false, 0, Chosen},  {kTyped, true, false, 0, Accepted},
      {kTyped, false, false, 0, Empty},    {kTyped | kListed, false, false, 0, Empty},
      {kTyped, true, true, 0, Empty},      {kTyped | kListed, false, true, 0, Accepted},
  };
  for (const auto& row : cases) {
    const auto touch = std::make_unique<LUMSmartTouchInfo>();
    // The block must be attached before the tap, or the tap would not be recorded in it.
    LUMSmartTouchInit(&wordSymb, touch.get(), LUMSmartTouchGetDataSize());
    keyboard.tapText(u"a");
    showList({u"a", u"s"});
    // These three fields overwrite what showList set up, so they have to come after it and before
    // the selection.
    list().at(0).bWordSource = row.source;
    shared.list.dwDefaultIndex = row.isDefault ? 0 : 1;
    shared.list.bExactInListDefault = row.typedIsAlwaysDefault;
    select(0, row.selectionType);
    EXPECT_EQ(latestTap(*_LUMSmartTouchGetBlock(wordSymb)).eOutcome, row.outcome) << &row - cases;
    clearInput();
    // Detaches the block, because touch frees it at the end of this round while wordSymb lives on.
    LUMSmartTouchInit(&wordSymb, nullptr, 0);
  }
}

TEST_F(Selection, CommittingLearnsTheWordBeforeTheCursorInItsContext) {
  // Cursor 8 lies right behind zork: three letters, a space and four letters. The words after it
  // are neither learned nor kept in the context.
  EXPECT_EQ(commit(u"big zork and more", 8), LUMSTATUS_NONE);
  EXPECT_EQ(successorsAfter({u"big"}), "zork:1");
  EXPECT_EQ(contextText(), u"big zork ");
  // Spaces between the word and the cursor are skipped, so this counts zork after big a second
  // time.
  EXPECT_EQ(commit(u"big zork  "), LUMSTATUS_NONE);
  EXPECT_EQ(successorsAfter({u"big"}), "zork:2");

  // Taken before a run of calls that must teach nothing, whether they are refused or merely find
  // no word.
  const std::string learned = words();
  // Cursor 6 falls inside zork, after its second letter, so no finished word ends there.
  EXPECT_EQ(commit(u"big zork", 6), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(commit(u"big", 4), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(commit(u""), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(commit(u"big", 0), LUMSTATUS_NONE);
  EXPECT_EQ(commit(u"  "), LUMSTATUS_NONE);
  // The length is 65540. Cut to 16 bits it would be 4 and the text would pass for zork, so it has
  // to be refused before any such cut.
  EXPECT_EQ(commit(u"zork" + std::u16string(0x10000, u'a')), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(words(), learned);
}

TEST_F(Selection, WithoutAStoreTheHistoryAndTheContextStillTakeNote) {
  detach();
  keyboard.tapText(u"cat");
  build();
  // The status reports the missing store, but the call still does the rest of its work: the
  // context and the input history are checked below.
  EXPECT_EQ(select(0), LUMSTATUS_NO_USER_STORE);
  EXPECT_EQ(commit(u"cat"), LUMSTATUS_NO_USER_STORE);
  EXPECT_EQ(contextText(), u"cat");
  EXPECT_TRUE(reselect(u"cat").fromHistory);
}

TEST_F(StoreFixture, SelectingAndCommittingFillTheUserDictionary) {
  useWords({u"cat"});
  attachDictionary();
  LUMAWSetUDBDelayedReorder(&engine, 0, 0);
  for (const SymbView word : {u"cat", u"zork"}) {
    tap(word);
    build();
    EXPECT_EQ(LUMAWSelLstSelWord(&engine, 0, 0), LUMSTATUS_NONE);
    // Each word is selected and then committed, as a host would do it. The known cat stays out of
    // the user dictionary, and zork enters it once.
    EXPECT_EQ(LUMAWNoteWordDone(&engine, word.data(), lengthOf(word), lengthOf(word)), LUMSTATUS_NONE);
    clearInput();
  }
  EXPECT_EQ(userWords(), Words{u"zork"});
  EXPECT_EQ(records().size(), 2U);
}

TEST_F(StoreFixture, ACommittedSubstitutionMakesItsShortcutAPrediction) {
  useWords({u"the"});
  attachContext();
  LUMAWNoteWordDone(&engine, u"many", 4, 4);
  // The commit finds the shortcut through this list: Thanks matches the substitution of tx despite
  // the capital. The list must therefore still be there when the word is committed.
  showList({u"ty", u"tx"});
  list().at(1).setSubstitution(u"thanks");
  LUMAWNoteWordDone(&engine, u"Thanks", 6, 6);

  // With the same word in front again, the shortcut is predicted along with the text as it was
  // committed, capital included.
  fillContext(engine, u"many ");
  EXPECT_THAT(build(), testing::IsSupersetOf({u"tx", u"Thanks"}));
}

// Finishes words and reselects them, then compares the rebuilt input with the one that was
// recorded.
class GoingBack : public Selection {
 protected:
  // Everything about the input that the searches go by.
  std::vector<std::vector<int>> input() {
    std::vector<std::vector<int>> described;
    for (const LUMSymbInfo& position : wordSymb.positions()) {
      // Six values per position, then a pair of first symbol and weight for each alternative, so a
      // lost or reordered alternative shows up as a difference.
      auto& values =
          described.emplace_back(std::vector<int>{position.wHitX, position.wHitY, position.wKeyId, position.isShifted(),
                                                  position.isTraced(), static_cast<int>(position.eInputKind)});
      for (const LUMSymbAlternative& alternative : position.alternatives()) {
        values.insert(values.end(), {alternative.sLower[0], alternative.bWeight});
      }
    }
    return described;
  }

  // Returns the input as it was.
  auto finishAs(const std::u16string& word) {
    // Has to be taken first, since clearInput wipes the positions.
    const auto before = input();
    showList({word});
    select(0);
    clearInput();
    return before;
  }
};

TEST_F(GoingBack, BringsBackTheListWithTheChosenWordBehindTheTypedOne) {
  const std::u16string longest = numberedWord(7, 64);
  // The lengths are 3, 15, 16, 4, 64 and 37 symbols, so that short and long words are saved side
  // by side.
  const Words shown{u"xat", longest.substr(0, 15), longest.substr(0, 16), u"cats", longest, longest.substr(0, 37)};
  keyboard.tapText(u"xat");
  showList(shown);
  list().at(0).bWordSource = kTypedEntryFlag;
  LUMAWPrivWordInfo& chosen = list().at(3);
  chosen.bWordSource = LUMAW_SOURCE_LDB;
  chosen.wCompletionLen = 1;
  chosen.bSearchLanguage = kSlotSecondary;
  // Does not fit into 16 bits, so an identifier that was cut short on the way would be noticed.
  chosen.dwWordId = 70000;
  chosen.fInputScore = 2.5f;
  shared.list.dwExactWordIndex = 0;
  select(3);
  clearInput();

  // The chosen cats moves from index 3 to 1, behind the typed xat, and becomes the default. The
  // sixth word is not brought back.
  EXPECT_THAT(reselect(u"cats"), FieldsAre(5, 1, false, true));
  EXPECT_EQ(listWords(), (Words{shown[0], shown[3], shown[1], shown[2], shown[4]}));
  const LUMAWPrivWordInfo& back = list().at(1);
  EXPECT_THAT(std::tuple(back.bWordSource, back.wCompletionLen, back.bExactLength, back.bLanguage, back.dwWordId,
                         back.fInputScore, back.bIsLearnable),
              FieldsAre(LUMAW_SOURCE_LDB, 1, 0, kSlotSecondary, 70000, 2.5f, 1));
  EXPECT_EQ(exactWord(), u"xat");
  // The restored list counts as current: an entry can be selected without a build.
  EXPECT_EQ(select(1), LUMSTATUS_NONE);

  clearInput();
  // Now the sixth word is the chosen one. It is saved this time and, with no typed entry to stand
  // behind, comes first.
  choose(u"x", shown, 5);
  EXPECT_THAT(reselect(shown[5]), FieldsAre(6, 0, false, true));
  EXPECT_EQ(listWords().front(), shown[5]);
}

TEST_F(GoingBack, AListTooLongToSaveLeavesTheHistoryAsItWas) {
  choose(u"cat", {u"cat", u"vat"});
  Words many;
  // 200 words of 40 symbols make 8000 symbols, and the last of them is chosen.
  for (size_t i = 0; i < 200; ++i) many.push_back(numberedWord(i, 40));
  choose(u"x", many, 199);
  // Nothing was recorded, so the word is typed afresh as the single entry. The older record of cat
  // still returns both of its entries.
  EXPECT_THAT(reselect(many.back()), FieldsAre(1, 0, true, false));
  EXPECT_THAT(reselect(u"cat"), FieldsAre(2, 0, true, true));
}

// Two records hold the same word cat but different typed text, so exactWord tells which was
// replayed. After a, which matches neither context, the newer cst wins.
TEST_F(GoingBack, PrefersTheEntryOfTheSameContextAndElseTheNewest) {
  for (const auto& [context, typed] : {std::pair{u"big ", u"xat"}, {u"the ", u"cst"}}) {
    fillContext(engine, context);
    choose(typed, {u"cat"});
  }
  for (const auto& [context, typed] : {std::pair{u"big ", u"xat"}, {u"the ", u"cst"}, {u"a ", u"cst"}}) {
    fillContext(engine, context);
    reselect(u"cat");
    EXPECT_EQ(exactWord(), typed);
  }
}

TEST_F(GoingBack, ReplaysTapsKeysAndSymbolsOnTheKeyboardOfThatTime) {
  // Shift applies to the first tap, which has to come back as a capital D.
  LUMSetShift(&wordSymb);
  keyboard.tap(88, 43);
  keyboard.pressText(u"a7");
  const auto before = finishAs(u"Da7");

  // Changes the layout, size, offset and mode, so that a replay on the current keyboard would give
  // other keys and positions.
  keyboard.define(kFrenchKeyboard, {pageOfRows({u"abc", u"def"})});
  keyboard.select(kFrenchKeyboard);
  LUMKDB_SetKeyboardSize(keyboard.info(), 900, 500);
  LUMKDB_SetKeyboardOffset(keyboard.info(), 10, 20);
  LUMKDB_SetMultiTapMode(keyboard.info(), 0, 0);
  EXPECT_TRUE(reselect(u"Da7").fromHistory);
  EXPECT_EQ(input(), before);

  // The replay switches keyboards for its own use; afterwards the host must find its current one
  // with each of these values unchanged.
  const LUMKDBInfo& kdb = *keyboard.info();
  EXPECT_THAT(
      std::tuple(kdb.dwKdbNum, kdb.wDisplayWidth, kdb.wDisplayHeight, kdb.wOffsetX, kdb.wOffsetY, kdb.dwStateBits),
      FieldsAre(kFrenchKeyboard, 900, 500, 10, 20, kKdbMultitapMode));
}

TEST_F(GoingBack, ReplaysTheSecondLanguagesKeyboardFirstWhenItWasActive) {
  keyboard.define(kFrenchKeyboard, {pageOfRows({u"azertyuiop", u"qsdfghjkl", u"wxcvbnm"})});
  ASSERT_EQ(keyboard.select(kEnglishKeyboard, kFrenchKeyboard), LUMSTATUS_NONE);
  wordSymb.bSecondLanguageActive = true;
  // The point lies on the first key, which is a in the French rows. The letter therefore tells
  // which of the two keyboards the tap was resolved on.
  keyboard.tap(15, 20);
  const auto before = finishAs(u"a");
  EXPECT_TRUE(reselect(u"a").fromHistory);
  EXPECT_EQ(input(), before);
  EXPECT_EQ(exactWord(), u"a");
}

TEST_F(GoingBack, ReplaysATrace) {
  keyboard.traceText(u"cat");
  keyboard.tapText(u"s");
  const auto before = finishAs(u"cats");
  EXPECT_TRUE(reselect(u"cats").fromHistory);
  EXPECT_EQ(input(), before);
}

// Overwrites the records with counts and indexes that point outside their arrays. Reselecting must
// keep to the real bounds and still yield a usable list.
TEST_F(GoingBack, ReadsADamagedHistoryOnlyWithinItsRecords) {
  InputHistory& history = wordSymb.history;
  keyboard.traceText(u"cat");
  finishAs(u"cat");
  // The head names the newest entry, here the one that finishAs has just written.
  LUMInputHistoryEntry& entry = history.sEntries[history.wHead];
  for (LUMInputEventRecord& event : history.eventsOf(entry)) {
    if (event.eType == InputEventType::TracePoints) event.sPoints.bCount = 0xFF;
  }
  entry.wEventCount = 0xFFFF;
  EXPECT_TRUE(reselect(u"cat").fromHistory) << "points and events past their arrays";
  EXPECT_EQ(listWords(), Words{u"cat"});

  // Turns each event into the start of a saved one-letter word, which gives more words than the
  // list can hold. Reading has to stop at the list's capacity.
  entry.wFirstEvent = 0;
  for (LUMInputEventRecord& event : history.sEvents) {
    event = {};
    event.eType = InputEventType::ChunkHead;
    event.sChunkHead.bWordLen = 1;
    event.sChunkHead.sSymbs[0] = u'a';
  }
  reselect(u"cat");
  EXPECT_EQ(list().dwCount, list().dwCapacity) << "more saved entries than the list holds";

  clearInput();
  // The next selection has to record its entry although the head it starts from is out of range.
  history.wHead = 1000;
  choose(u"vat", {u"vat"});
  EXPECT_TRUE(reselect(u"vat").fromHistory) << "a head that names no entry";
}

TEST_F(GoingBack, TypesTheWordAgainWhenItsKeyboardIsGone) {
  choose(u"xat", {u"cat", u"vat"});
  // From now on the recorded keyboard cannot be built. Its cached pages would hide that, which is
  // why the locale change below is needed.
  keyboard.defineBuilder(kEnglishKeyboard, [](LUMKDBInfo*, uint16_t) { return LUMSTATUS_READ_DB_FAIL; });
  keyboard.define(kFrenchKeyboard, {qwertyPage()});
  keyboard.select(kFrenchKeyboard);
  LUMKDB_SetKeyboardSize(keyboard.info(), 900, 500);
  LUMSetLocale(&wordSymb, kFrench);  // drops the cached pages

  // The record exists but cannot be replayed, so the word itself is typed on the current keyboard:
  // the typed text is cat and not the xat of that time.
  EXPECT_THAT(reselect(u"cat"), FieldsAre(1, 0, true, false));
  EXPECT_EQ(exactWord(), u"cat");
  EXPECT_EQ(wordSymb.sPositions[0].sFirstKeyboard.dwKdbNum, kFrenchKeyboard);
  // The attempt to bring back the old keyboard must not have disturbed the current size.
  EXPECT_EQ(keyboard.info()->wDisplayWidth, 900);
}

TEST_F(GoingBack, TypesAnUnrecordedWordKeyByKey) {
  TestPage page = qwertyPage();
  // The third key now carries e and two accented forms, so É can be typed as a letter of that key.
  page.keys[2].symbs = u"eèé";
  keyboard.define(kFrenchKeyboard, {page});
  keyboard.select(kFrenchKeyboard);

  EXPECT_THAT(reselect(u"Été2"), FieldsAre(1, 0, true, false));
  EXPECT_EQ(listWords(), Words{u"Été2"});
  EXPECT_EQ(exactWord(), u"Été2");
  // The wanted symbol changes places with the first one: eèé becomes éèe. The other symbols stay
  // available as alternatives.
  EXPECT_EQ(wordSymb.sPositions[0].sAlternatives[0].lower(), u"éèe");
  // A symbol that is entered directly and not through a key is marked as explicit.
  EXPECT_EQ(wordSymb.sPositions[3].eInputKind, InputKind::Explicit);
  EXPECT_EQ(LUMClearOneSymb(&wordSymb), LUMSTATUS_REBUILD_PENDING);

  reselect(u"cat");
  // The letters were entered as ambiguous keys, so a build also finds the neighbour vat.
  EXPECT_THAT(build(), testing::IsSupersetOf({u"cat", u"vat"}));

  uint8_t total = 9;
  const std::u16string tooLong(65, u'a');
  // 65 symbols are one too many. The call reports a total of 0 and leaves the cat from before in
  // place.
  EXPECT_EQ(LUMAWReselectWord(&engine, keyboard.info(), tooLong.data(), 65, &total, &defaultIndex, nullptr, nullptr),
            LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(exactWord(), u"cat");
}

// The third key enters .com as a whole, so using it for a single dot, c or m would add symbols
// that the word does not have. In the last word the m is the 64th symbol, where the other three
// would not even fit.
TEST_F(GoingBack, NeverTypesASequenceKeyForOneOfItsSymbols) {
  TestPage page = pageOfRows({u"abx"});
  page.keys[2].type = KeyType::Sequence;
  page.keys[2].symbs = u".com";
  keyboard.define(kFrenchKeyboard, {page});
  ASSERT_EQ(keyboard.select(kFrenchKeyboard), LUMSTATUS_NONE);

  for (const std::u16string& word : Words{u"a.B", u"cab", std::u16string(63, u'a') + u'm'}) {
    reselect(word);
    EXPECT_EQ(exactWord(), word);
  }
}

class Recasing : public Selection {
 protected:
  // The default index goes both ways: the call reads the entry to follow from it and writes back
  // where that entry ended up.
  LUMStatus shift(uint32_t mode) { return LUMAWSelLstPostShift(&engine, mode, &total, &defaultIndex); }
  uint8_t total = 0;
};

TEST_F(Recasing, EachPressGoesOnToTheNextCaseThatShows) {
  reselect(u"hello");
  // Mode 3 returns to small letters, and the press after it starts again at mode 1.
  for (const auto& [word, mode] : {std::pair{u"Hello", 1U}, {u"HELLO", 2U}, {u"hello", 3U}, {u"Hello", 1U}}) {
    EXPECT_EQ(shift(LUMAW_POST_SHIFT_NEXT), LUMSTATUS_NONE);
    EXPECT_EQ(list().at(defaultIndex).word(), word);
    uint32_t stored = 9;
    EXPECT_EQ(LUMAWGetPostShiftMode(&engine, &stored), LUMSTATUS_NONE);
    EXPECT_EQ(stored, mode);
  }
}

TEST_F(Recasing, WordsThatBecomeEqualMergeAndTheDefaultFollowsItsWord) {
  showList({u"ty", u"TY", u"Ty", u"us", u"US", u"cAt"});
  // The first entry has no substitution and the next two have different ones. The merged Ty takes
  // the first it meets, recased with the word: thank You becomes Thank you.
  list().at(1).setSubstitution(u"thank You");
  list().at(2).setSubstitution(u"other");
  // Points at US, which merges into Us. Three entries have become one in front of it, so the
  // default moves from 4 to 1.
  defaultIndex = 4;
  EXPECT_EQ(shift(1), LUMSTATUS_NONE);
  EXPECT_EQ(listWords(), (Words{u"Ty", u"Us", u"Cat"}));
  EXPECT_EQ(list().at(0).substitution(), u"Thank you");
  EXPECT_THAT(std::pair(total, defaultIndex), FieldsAre(3, 1));
}

TEST_F(Recasing, WordsThatTheHostRefusesLeaveTheList) {
  // Refuses a capital A, so CAT and VAT drop out in capitals and BIG remains. The default was vat,
  // whose entry is gone, so the index falls back to 0.
  LUMAWSetConvertSymb(
      &engine, [](void*, LUMSYMB* symb) { return *symb == u'A' ? LUMSTATUS_SYMB_REFUSED : LUMSTATUS_NONE; }, nullptr);
  showList({u"cat", u"big", u"vat"});
  defaultIndex = 2;
  shift(2);
  EXPECT_EQ(listWords(), Words{u"BIG"});
  EXPECT_EQ(defaultIndex, 0);

  showList({u"cat"});
  shift(2);
  EXPECT_THAT(std::pair(total, defaultIndex), FieldsAre(0, 0));
  // After the last word has left, there is no list to recase until the next build.
  EXPECT_EQ(shift(0), LUMSTATUS_REBUILD_PENDING);
}

TEST_F(Recasing, RefusesBadArgumentsAndAStaleList) {
  showList({u"cat"});
  EXPECT_EQ(shift(5), LUMSTATUS_BAD_PARAM);
  // The list has one entry, so a default of 1 coming from the host is already past its end.
  defaultIndex = 1;
  EXPECT_EQ(shift(2), LUMSTATUS_OUT_OF_RANGE);
  defaultIndex = 0;
  type(u"s");
  EXPECT_EQ(shift(2), LUMSTATUS_REBUILD_PENDING);
  // None of the refused calls may have recased or removed the entry.
  EXPECT_EQ(listWords(), Words{u"cat"});
}

}  // namespace
}  // namespace zo::test
