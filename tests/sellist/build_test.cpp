// The list build through the host's calls: what is listed, which entry is the default, and what is built when.
#include <random>

#include "list_fixture.h"
#include "sellist/stem_memory.h"

namespace zo::test {
namespace {

using std::u16string;

// Adds two probes to the list fixture: the bare status of a build, and a record of which input
// lengths a build searched.
class ListBuild : public ListFixture {
 protected:
  // Calls the host function directly so that a test can check its status. The new default lands in
  // the fixture's defaultIndex; the other two results are dropped.
  LUMStatus buildStatus() {
    uint8_t total = 0;
    uint16_t gdbCode = 0;
    return LUMAWSelLstBuild(&engine, &total, &defaultIndex, &gdbCode);
  }

  // The input lengths for which a build searches.
  std::vector<int> searchedLengths() {
    // The callback is a plain function pointer, so its lambda can capture nothing and needs a
    // static to write to. The static outlives each call, hence the clear.
    static std::vector<int> lengths;
    lengths.clear();
    // While a shorter length is searched, bSymbCount holds that length and not the full input's,
    // which is what gets recorded here. The callback stays installed after the return.
    engine.pfMdbCallback = [](LUMAWEngineInfo* handle, uint32_t, uint16_t, uint16_t, LUMSYMB*, uint16_t*, uint32_t*) {
      lengths.push_back(handle->wordSymb().bSymbCount);
      return LUMSTATUS_ERROR;
    };
    // A real build runs here, so calling this twice without an edit in between measures two
    // different situations.
    build();
    return lengths;
  }
};

TEST_F(ListBuild, CorrectsSlipsButLeavesDeliberateTextAlone) {
  useHostWords({u"the", u"don't", u"vat", u"cat", u"bat", u"carton", u"keyboard", u"I'm"});
  // One slip is mended, as in vst for vat, but jwtvoard differs from keyboard in four of its eight
  // letters and stays as typed.
  const std::vector<std::pair<SymbView, SymbView>> cases{
      {u"teh", u"the"},           {u"dont", u"don't"}, {u"vst", u"vat"}, {u"im", u"I'm"},
      {u"cat", u"cat"},            // a word already
      {u"cart", u"cart"},          // completions are only offered
      {u"TEH", u"TEH"},            // all capitals
      {u"the2", u"the2"},          // a digit
      {u"jwtvoard", u"jwtvoard"},  // too many near misses
  };
  for (const auto& [typed, meant] : cases) EXPECT_EQ(defaultFor(typed), meant) << testing::PrintToString(typed);

  // High mode lets a completion become the default: carton adds two letters to cart, hence the
  // completion length of 2.
  LUMAWSetSelectionListMode(&engine, static_cast<uint32_t>(SelectionListMode::High));
  EXPECT_EQ(defaultFor(u"cart"), u"carton");
  EXPECT_EQ(findListed(u"carton")->wCompletionLen, 2);
  LUMAWSetSpellCorrectionMode(&engine, 0, 0);
  EXPECT_EQ(defaultFor(u"teh"), u"teh");
}

// Each round deletes the h, builds for te and types the h again. After the first round the default
// is still entry 1, the; after the second it is entry 0, the typed teh.
TEST_F(ListBuild, StopsCorrectingAWordThatTheUserKeepsMending) {
  useHostWords({u"the"});
  enter(u"teh");
  for (const int expected : {1, 0}) {
    LUMClearOneSymb(&wordSymb);
    build();
    EXPECT_EQ(enter(u"h"), (Words{u"teh", u"the"}));
    EXPECT_EQ(defaultIndex, expected);
  }
}

TEST_F(ListBuild, CompletesFromTheCompletionPointOn) {
  useHostWords({u"carton"});
  // Three letters lie below the completion point of 4, so carton first shows up with the t.
  EXPECT_EQ(enter(u"car"), Words{u"car"});
  EXPECT_EQ(enter(u"t"), (Words{u"cart", u"carton"}));
  EXPECT_EQ(typeOf(u"cart"), LUMAW_SRC_TYPE_EXACT);
  EXPECT_EQ(typeOf(u"carton"), LUMAW_SRC_TYPE_MDB);
}

TEST_F(ListBuild, TheExactInListModePlacesTheTypedText) {
  struct Case {
    uint32_t mode;
    Words words;
    uint8_t defaultIndex;
  };
  useHostWords({u"vat"});
  enter(u"cat");
  for (const Case& row :
       {Case{LUMAW_EXACT_IN_LIST_FIRST, {u"cat", u"vat"}, 1}, Case{LUMAW_EXACT_IN_LIST_CANDIDATE, {u"vat", u"cat"}, 0},
        Case{LUMAW_EXACT_IN_LIST_DEFAULT, {u"cat", u"vat"}, 0}, Case{LUMAW_EXACT_IN_LIST_OFF, {u"vat"}, 0}}) {
    // Starts at a value that is no mode, so a getter that wrote nothing would be noticed.
    uint32_t mode = 99;
    ASSERT_EQ(LUMAWSetExactInList(&engine, row.mode), LUMSTATUS_NONE);
    // The refused mode 4 must leave the row's mode in force, which the read that follows confirms.
    EXPECT_EQ(LUMAWSetExactInList(&engine, 4), LUMSTATUS_BAD_PARAM);
    LUMAWGetExactInList(&engine, &mode);
    EXPECT_EQ(mode, row.mode);
    EXPECT_EQ(build(), row.words);
    EXPECT_EQ(defaultIndex, row.defaultIndex);
  }

  // Now nothing lists the typed text, unless it is spelled out by multitap.
  tap(u"qqq");
  // The mode is still Off from the last row, and the taps have extended cat to catqqq, which
  // matches no host word.
  EXPECT_EQ(buildStatus(), LUMSTATUS_NO_MATCH);
  EXPECT_EQ(shared.list.dwDefaultIndex, kNoDefaultChosen);
  wordSymb.positions().back().eInputKind = InputKind::Multitap;
  EXPECT_EQ(build(), Words{u"catqqq"});
}

TEST_F(ListBuild, TheReadersRefuseAStaleList) {
  useHostWords({u"vat"});
  enter(u"cat");
  LUMAWWordInfo* entry = nullptr;
  LUMSimpleWord shown{};
  uint8_t notDefault = 0;
  ASSERT_EQ(LUMAWSelLstGetWord(&engine, &entry, 1), LUMSTATUS_NONE);
  EXPECT_EQ(entry->word(), u"vat");
  // The list holds cat and vat, so 2 is the first index past its end. The failed call also nulls
  // the pointer left over from the call before.
  EXPECT_EQ(LUMAWSelLstGetWord(&engine, &entry, 2), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(entry, nullptr);

  // Shift adds no symbol, so the inline word can still be read although the list entries already
  // ask for a rebuild. The tap further down makes the inline word stale too.
  LUMSetShift(&wordSymb);
  EXPECT_EQ(LUMAWSelLstGetWord(&engine, &entry, 0), LUMSTATUS_REBUILD_PENDING);
  EXPECT_EQ(LUMAWSelLstGetInlineWord(&engine, &shown, &notDefault), LUMSTATUS_NONE);
  EXPECT_EQ(shown.text(), u"cat");
  EXPECT_TRUE(notDefault);
  tap(u"s");
  EXPECT_EQ(LUMAWSelLstGetInlineWord(&engine, &shown, &notDefault), LUMSTATUS_REBUILD_PENDING);

  // The default is the second entry here, and it is shown in place of the digits in front of it.
  showList({u"228", u"cat"});
  shared.list.dwDefaultIndex = 1;
  LUMAWSelLstGetInlineWord(&engine, &shown, &notDefault);
  EXPECT_EQ(shown.text(), u"cat");
  EXPECT_FALSE(notDefault);
}

TEST_F(ListBuild, SearchesOnlyTheLengthsThatChanged) {
  using Lengths = std::vector<int>;
  useHostWords({});
  tap(u"abcd");
  EXPECT_EQ(searchedLengths(), (Lengths{1, 2, 3, 4}));
  tap(u"e");
  EXPECT_EQ(searchedLengths(), Lengths{5});
  // The flags are indexed by length: a change at 2 makes lengths 2 to 5 stale, while 1 is kept.
  shared.changes.abSymbChanged[2] = true;
  EXPECT_EQ(searchedLengths(), (Lengths{2, 3, 4, 5}));
  LUMClearOneSymb(&wordSymb);
  EXPECT_EQ(searchedLengths(), Lengths{4});
  EXPECT_TRUE(shared.list.bListInputShrank);
  // Pretends that the last list was built with another second language. Nothing of it can be
  // reused, so the search starts over at length 1 and the input no longer counts as shrunk.
  shared.list.dwBuiltSecondaryLdbNum = kFrench;
  EXPECT_EQ(searchedLengths(), (Lengths{1, 2, 3, 4}));
  EXPECT_FALSE(shared.list.bListInputShrank);

  // Explicit symbols, traces and, on request, all ambiguous input skip the lengths in between.
  type(u"fgh");
  // Four taps and three explicit symbols make 7; lengths 5 and 6 are not searched.
  EXPECT_EQ(searchedLengths(), Lengths{7});
  clearInput();
  tap(u"abc");
  markAsTrace();
  tap(u"d");
  // The trace is searched at its full length of 3 and not at 1 or 2.
  EXPECT_EQ(searchedLengths(), (Lengths{3, 4}));
  clearInput();
  LUMAWClearIncrementalBuilds(&engine);
  tap(u"abc");
  EXPECT_EQ(searchedLengths(), Lengths{3});
}

// Two settings stand against carton here: completion is off, and three symbols are fewer than the
// completion point of 4. The build overrides both for the trace, so the checks at the end make
// sure that it put them back.
TEST_F(ListBuild, ATraceIsCompletedWhateverTheSettingsSayAndLeavesThemAlone) {
  useHostWords({u"carton"});
  LUMAWClearDBCompletion(&engine);
  tap(u"car");
  markAsTrace();
  EXPECT_EQ(build().at(0), u"carton");
  EXPECT_EQ(list().dwBuildMode, BuildMode::ByScore);
  EXPECT_EQ(shared.settings.wWordCompletionPoint, 4);
  EXPECT_FALSE(shared.settings.bDBCompletion);
  EXPECT_EQ(shared.list.bSearchKind, kSearchKindPlain);
}

TEST_F(ListBuild, OneKeyOffersItsLetterItsDigitsAndTheDomains) {
  LUMAWSetExactInList(&engine, LUMAW_EXACT_IN_LIST_OFF);
  // All four symbols weigh the same, so their order on the key decides: a gives the letter, raised
  // by Shift, and 7 outranks 2.
  press({{u'a', 9}, {u'7', 9}, {u'b', 9}, {u'2', 9}}, ShiftState::Shift);
  EXPECT_EQ(build().at(0), u"A");
  ASSERT_TRUE(findListed(u"7") && findListed(u"2"));
  EXPECT_GT(findListed(u"7")->fWordProb, findListed(u"2")->fWordProb);
  EXPECT_FALSE(findListed(u"B"));
  EXPECT_EQ(defaultFor(u".nwt"), u".net");
}

// The mark is joined to vat, the default of the list before, and not to the typed cat. A second
// mark extends the result: vat! becomes vat!?.
TEST_F(ListBuild, PunctuationFollowsTheWordThatWasTheDefault) {
  useHostWords({u"vat"});
  enter(u"cat");
  type(u"!");
  build();
  EXPECT_EQ(typeOf(u"vat!"), LUMAW_SRC_TYPE_CONSTRUCTED);
  type(u"?");
  build();
  EXPECT_TRUE(findListed(u"vat!?"));

  clearInput();
  enter(u"cat");
  // Of two marks on one key, the heavier comma is used and the semicolon is not offered.
  press({{u',', 200}, {u';', 100}});
  build();
  EXPECT_EQ(typeOf(u"vat,"), LUMAW_SRC_TYPE_TERM_PUNCT);
  EXPECT_FALSE(findListed(u"vat;"));
}

TEST_F(ListBuild, ANonLetterKeyOffersTheTerminalMarksInTheirOrder) {
  useHostWords({u"vat"});
  LUMAWSetExactInList(&engine, LUMAW_EXACT_IN_LIST_OFF);
  enter(u"cat");
  // The key holds the marks as ! . ? but the list must offer them as . ? ! after the word.
  press({{u'!', 9}, {u'.', 9}, {u'?', 9}});
  wordSymb.positions().back().eSymbType = SymbType::NonLetterKey;
  Words marked;
  for (const u16string& word : build()) {
    if (typeOf(word) == LUMAW_SRC_TYPE_TERM_PUNCT) marked.push_back(word);
  }
  EXPECT_EQ(marked, (Words{u"vat.", u"vat?", u"vat!"}));
}

TEST_F(ListBuild, WordsFollowTheRememberedPrefix) {
  useHostWords({u"vat"});
  enter(u"qq");
  // The prefix stands for the first two symbols, so zz replaces qq and the cat typed next is
  // matched by itself, giving zz + vat.
  _LUMAWStemSetPrefix(shared, 2, freshCandidate(u"zz"));
  enter(u"cat");
  EXPECT_EQ(typeOf(u"zzvat"), LUMAW_SRC_TYPE_CONSTRUCTED);
}

TEST_F(ListBuild, AutoSpaceSeparatesATypedLetterFromTheTracedWord) {
  useHostWords({u"cat"});
  tap(u"cat");
  markAsTrace();
  enter(u"a");
  EXPECT_FALSE(findListed(u"cat a"));

  LUMAWSetAutoSpace(&engine);
  // The setting takes effect on the next build, without any new input.
  build();
  EXPECT_TRUE(findListed(u"cat a"));
  // A second letter after the trace ends the offer, which holds for a single typed letter.
  enter(u"b");
  EXPECT_FALSE(findListed(u"cat ab"));
}

TEST_F(ListBuild, AReselectedWordThatTheKeysCannotGiveBecomesTheInput) {
  tap(u"qqq");
  // Five letters cannot come from three taps on q, so the build has to replace the input with the
  // word. It uses up bRebuildPending but leaves the reselection active.
  wordSymb.reselection = {.sWord{5, 0, {u'h', u'e', u'l', u'l', u'o'}}, .bActive = true, .bRebuildPending = true};
  EXPECT_EQ(build().at(0), u"hello");
  EXPECT_EQ(exactWord(), u"hello");
  EXPECT_TRUE(wordSymb.reselection.bActive);
  EXPECT_FALSE(wordSymb.reselection.bRebuildPending);
  EXPECT_EQ(LUMAWClearAutoAppendInList(&engine), LUMSTATUS_INPUT_IN_PROGRESS);
}

TEST_F(ListBuild, AnyEditingLeavesAListThatTheHostCanRead) {
  useHostWords({u"a", u"as", u"sad", u"a's", u"sass.", u"dad-as", u16string(64, u'a')});
  LUMAWSetAutoSpace(&engine);
  // The fixed seed gives the same edits on each run, so the step printed on failure can be reached
  // again.
  std::mt19937 random{7};
  for (int step = 0; step < 1500; ++step) {
    // At full length the draw is limited to 0 to 3, which clear or delete, so no symbol is added
    // beyond the maximum. Otherwise 13 of the 24 values are taps.
    const auto action = wordSymb.bSymbCount == kMaxWordLength ? random() % 4 : random() % 24;
    const auto pick = [&](SymbView symbs) { return symbs.substr(random() % symbs.size(), 1); };
    if (action == 0) {
      if (random() % 4 == 0) clearInput();
    } else if (action < 4) {
      LUMClearOneSymb(&wordSymb);
    } else if (action == 4) {
      // The index dates from the last build, so after further edits it may name no current entry;
      // the call has to cope with that.
      LUMAWLockWord(&engine, defaultIndex);
    } else if (action == 5) {
      LUMAWSetExactInList(&engine, random() % 4);
    } else if (action < 9) {
      type(pick(u"a.'-2"));
    } else if (action < 11) {
      press({{u'.', 9}, {u'\'', 9}});
      if (action == 9) wordSymb.positions().back().eSymbType = SymbType::NonLetterKey;
    } else {
      tap(pick(u"aaasdS"));
    }
    // Skipping one build in eight lets several edits pile up before the next one.
    if (random() % 8 == 0) continue;

    const Words words = build();
    // An empty list is allowed; otherwise the default must name an entry.
    ASSERT_TRUE(words.empty() || defaultIndex < words.size()) << step;
    ASSERT_EQ(shared.list.bListBuiltLength, wordSymb.bSymbCount) << step;
    for (const u16string& word : words) ASSERT_TRUE(!word.empty() && word.size() <= kMaxWordLength) << step;
  }
}

}  // namespace
}  // namespace zo::test
