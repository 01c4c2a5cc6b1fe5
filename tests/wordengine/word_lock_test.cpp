// Locking list words into the input, and the host's word list as a source of them.
#include <algorithm>

#include "candidates/host_word_list.h"
#include "candidates/search_setup.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

// Each case builds a fresh input and a small hand-made list with `offer`, locks an entry either
// directly through `LUMAWLockWord` or by typing on with the index of the entry shown, and then
// reads the result back from `wordSymb`.
class WordLock : public EngineFixture {
 protected:
  // The input `keys` with a list built for it: "cat", then "cab" and "cars".
  void offer(SymbView keys = u"cat") {
    clearInput();
    type(keys);
    // The list is the same whatever `keys` holds, so after "cax" a wrongly locked entry shows up
    // as a changed word.
    showList({u"cat", u"cab", u"cars"});
  }

  void offerForTrace() {
    offer();
    // One group and one trace id on all positions make the three taps count as a single trace.
    for (LUMSymbInfo& position : wordSymb.positions()) position.wGroupId = position.bTraceId = 1;
  }

  bool anyLock() {
    const auto positions = wordSymb.positions();
    // A locked symbol of 0 means that the position is free.
    return std::any_of(positions.begin(), positions.end(), [](const LUMSymbInfo& at) { return at.sLockedSymb != 0; });
  }
};

TEST_F(WordLock, TakesTheEntryAtItsDisplayPosition) {
  EXPECT_EQ(LUMAWLockWord(&engine, 0), LUMSTATUS_OUT_OF_RANGE);
  offer();
  // One past the last of the three entries.
  EXPECT_EQ(LUMAWLockWord(&engine, 3), LUMSTATUS_OUT_OF_RANGE);
  // Position 1 now leads to record 2, so a lock that ignored the display order would give "cab"
  // instead of "cars".
  std::swap(list().pdwOrder[1], list().pdwOrder[2]);
  ASSERT_EQ(LUMAWLockWord(&engine, 1), LUMSTATUS_NONE);
  EXPECT_EQ(exactWord(), u"cars");
  EXPECT_EQ(wordSymb.positions().back().eLockedEnd, LockedEnd::Word);
  // The lock also lengthens the input: three keys went in, and all four letters of "cars" now
  // count as lower case.
  EXPECT_EQ(wordSymb.bLowerCase, 4);
  // The lock changed the input, so the list no longer belongs to it and even a valid index is
  // refused until a rebuild.
  EXPECT_EQ(LUMAWLockWord(&engine, 0), LUMSTATUS_REBUILD_PENDING);
}

TEST_F(WordLock, MarksTheTypedEntryAndRespectsCapitals) {
  offer(u"caT");
  // The entry at 1 now passes for what was typed, which is why the lock ends in `ExactWord` rather
  // than `Word`.
  shared.list.dwExactWordIndex = 1;
  ASSERT_EQ(LUMAWLockWord(&engine, 1), LUMSTATUS_NONE);
  EXPECT_EQ(wordSymb.positions().back().eLockedEnd, LockedEnd::ExactWord);
  EXPECT_EQ(wordSymb.bLowerCase, 0);

  offer();
  // A space cannot be locked. The refusal has to come before anything is written, so the last
  // position stays free.
  list().at(1).setWord(u"a b");
  EXPECT_EQ(LUMAWLockWord(&engine, 1), LUMSTATUS_INVALID_CHARS);
  EXPECT_EQ(wordSymb.positions().back().eLockedEnd, LockedEnd::None);
}

TEST_F(WordLock, PunctuationLocksAnEntryThatTheUserSteppedTo) {
  // A lock needs punctuation on either side of the step: as the new symbol in "cat" + ".", or at
  // the end of the input in "ca-" + "s". A letter after a letter just extends the word, and
  // neither entry 0 nor a missing index counts as a step, so "cax" stays as typed.
  const struct {
    SymbView keys;
    SymbView next;
    uint8_t shown;
    SymbView result;
  } cases[] = {
      {u"cat", u".", 2, u"cars."},
      {u"ca-", u"s", 1, u"cabs"},
      {u"cat", u"s", 1, u"cats"},
      {u"cax", u".", 0, u"cax."},
      {u"cax", u".", kNoListIndex, u"cax."},
  };
  for (const auto& [keys, next, shown, result] : cases) {
    offer(keys);
    type(next, shown);
    EXPECT_EQ(exactWord(), result);
  }

  offer();
  // This symbol arrives after the list was built, so index 2 below refers to a list for "cat"
  // while the input is already "cats".
  type(u"s");
  type(u".", 2);
  EXPECT_FALSE(anyLock()) << "the list was stale";

  // With this setting a letter locks too: the same step gave "cats" in the table above. It
  // outlasts the `clearInput` in `offer`.
  ASSERT_EQ(LUMSetNextLocking(&wordSymb), LUMSTATUS_NONE);
  offer();
  type(u"s", 1);
  EXPECT_EQ(exactWord(), u"cabs");

  // Stays last, because the language number is not put back. Next locking is still on, and yet
  // nothing may be locked.
  shared.languages.dwPrimaryLdbNum = 17;
  offer();
  type(u".", 1);
  EXPECT_FALSE(anyLock());
}

TEST_F(WordLock, GoingOnAfterATraceLocksTheShownOrTheDefaultEntry) {
  offerForTrace();
  // After a trace even a letter locks the shown entry, without next locking.
  type(u"s", 1);
  EXPECT_EQ(exactWord(), u"cabs");

  offerForTrace();
  // No index is passed with the symbol, so the default entry is taken: "cars" + "e".
  shared.list.dwDefaultIndex = 2;
  type(u"e");
  EXPECT_EQ(exactWord(), u"carse");

  offerForTrace();
  // With neither a shown nor a default entry there is nothing to lock.
  shared.list.dwDefaultIndex = kNoEntry;
  type(u"s");
  EXPECT_FALSE(anyLock());

  shared.languages.dwPrimaryLdbNum = 224;
  offerForTrace();
  type(u"s", 1);
  EXPECT_FALSE(anyLock());
}

TEST_F(WordLock, ALockThatFillsTheInputLeavesNoRoomForTheSymbol) {
  // 4 + 60 = 64 symbols, as many as the input holds.
  const std::u16string longest = u"long" + std::u16string(60, u'x');
  useHostWords({u"long", longest});
  type(u"long");
  const Words words = build();
  // A missing word gives `words.size()`, which the first assertion below catches. The second makes
  // sure that the entry is one the user had to step to.
  const auto entry = static_cast<uint8_t>(std::find(words.begin(), words.end(), longest) - words.begin());
  ASSERT_LT(entry, words.size());
  ASSERT_NE(entry, defaultIndex);

  // The lock and the new symbol are separate steps: the symbol is refused, but the lock before it
  // stays.
  EXPECT_EQ(LUMAddExplicitSymb(&wordSymb, u'.', 0, ShiftState::None, entry), LUMSTATUS_INPUT_FULL);
  EXPECT_EQ(exactWord(), longest);
}

// Feeds the engine from a word list of the host and looks only at what that source contributes.
class HostWordList : public EngineFixture {
 protected:
  // Searches the typed keys from `start` on, and gives the list's own words as they were stored: not their stems.
  Words search(size_t start = 0) {
    // Symbols before `start` are left out of the search, as when a word follows a prefix.
    const size_t count = wordSymb.bSymbCount - start;
    list().dwBuildMode = BuildMode::ByScore;
    shared.list.wMaxCandLength = kMaxWordLength;
    const ScopedSearch scope{engine, start, count, SpellMode::Off, kSearchKindPlain};
    _LUMAWMdbGetCandidates(engine, start, count, 0);
    Words words;
    for (const LUMAWPrivWordInfo& record : list().records()) {
      if (record.source() != LUMAW_SOURCE_MDB) continue;
      found.push_back(record);
      words.emplace_back(record.word());
    }
    return words;
  }

  // Grows with each search and is never emptied, so indexes count from the first search of a test.
  std::vector<LUMAWPrivWordInfo> found;
};

TEST_F(HostWordList, OffersFittingWordsWithFallingProbability) {
  // The two fitting words stand at the far ends of the list, places 0 and 999; the "ma" between
  // them is shorter than the input.
  Words words(1000, u"ma");
  words.front() = u"Maria";
  words[1] = u"other";
  words.back() = u"marsh";
  useHostWords(words);
  shared.languages.dwSecondaryLdbNum = kFrench;
  EXPECT_EQ(search(), Words{});

  type(u"mar");
  ASSERT_EQ(search(), (Words{u"Maria", u"marsh"}));
  EXPECT_EQ(found[0].bSearchLanguage, kSlotBoth);
  EXPECT_EQ(found[0].fEntryWordProb, 107374184.0f);
  // Floats of this size are 8 apart, so the fall of 104 between the two words is 13 steps and can
  // be compared exactly.
  EXPECT_EQ(found[1].fEntryWordProb, 107374080.0f);
}

TEST_F(HostWordList, AWordBehindAPrefixLosesItsCapitals) {
  useHostWords({u"MariA"});
  // The search starts behind "x.", at symbol 2, and covers the remaining five.
  type(u"x.maria");
  EXPECT_EQ(search(2), Words{u"maria"});
}

TEST_F(HostWordList, FindsWholeWordsWhileItIsSwitchedOn) {
  EXPECT_FALSE(_LUMAWMdbFindWord(engine, u"ab", false));
  useHostWords({u"abc", u"aB"});
  // The last argument asks for the exact case: "Ab" finds "aB" without it, while "ab" fails with
  // it.
  EXPECT_TRUE(_LUMAWMdbFindWord(engine, u"Ab", false));
  EXPECT_FALSE(_LUMAWMdbFindWord(engine, u"ab", true));
  EXPECT_FALSE(_LUMAWMdbFindWord(engine, u"a", false));
  EXPECT_FALSE(_LUMAWMdbFindWord(engine, u"abcd", false));

  // The refused null leaves the registered list in place, as the lookup after re-enabling shows.
  EXPECT_EQ(LUMAWRegisterMDB(&engine, nullptr), LUMSTATUS_BAD_POINTER);
  ASSERT_EQ(LUMAWDisableDBs(&engine, LUMAW_DB_MDB), LUMSTATUS_NONE);
  EXPECT_FALSE(_LUMAWMdbFindWord(engine, u"aB", true));
  ASSERT_EQ(LUMAWEnableDBs(&engine, LUMAW_DB_MDB), LUMSTATUS_NONE);
  EXPECT_TRUE(_LUMAWMdbFindWord(engine, u"aB", true));
  ASSERT_EQ(LUMAWUnregisterMDB(&engine), LUMSTATUS_NONE);
  // Enabling only lifts the switch; it does not bring back a list that was unregistered.
  ASSERT_EQ(LUMAWEnableDBs(&engine, LUMAW_DB_MDB), LUMSTATUS_NONE);
  EXPECT_FALSE(_LUMAWMdbFindWord(engine, u"aB", true));
}

TEST_F(HostWordList, SkipsAWordWhoseLengthExceedsTheBuffer) {
  const auto callback = [](LUMAWEngineInfo*, uint32_t request, uint16_t inputLength, uint16_t maxLength, LUMSYMB* word,
                           uint16_t* length, uint32_t* index) {
    EXPECT_EQ(request, 2U);
    EXPECT_EQ(inputLength, 2);
    EXPECT_EQ(maxLength, 64);
    std::fill_n(word, maxLength, u'a');
    *length = *index == 0 ? 65 : 2;
    return ++*index <= 2 ? LUMSTATUS_NONE : LUMSTATUS_ERROR;
  };
  ASSERT_EQ(LUMAWRegisterMDB(&engine, callback), LUMSTATUS_NONE);
  type(u"aa");
  EXPECT_EQ(search(), Words{u"aa"});
}

}  // namespace
}  // namespace zo::test
