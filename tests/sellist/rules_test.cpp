// The rules that follow the ranking, each on a list made by hand.
#include <cmath>
#include <limits>
#include <sstream>

#include "base/hash.h"
#include "list_fixture.h"
#include "sellist/rules/arrange.h"
#include "sellist/rules/cleanup.h"
#include "sellist/rules/editing.h"
#include "sellist/rules/input_scores.h"
#include "sellist/rules/limits.h"
#include "sellist/rules/ordering.h"
#include "sellist/rules/outputs.h"
#include "sellist/rules/rematch.h"
#include "sellist/stem_memory.h"
#include "support/keyboard.h"

namespace zo::test {
namespace {

using Entry = LUMAWPrivWordInfo;

// Runs the rules that reorder, prune and rescore a finished list, and usually compares the result
// with a one-line picture of the list. given() parses such a line into entries and shown() prints
// the list back, so input and expectation have the same form, with the default starred. Between
// the two a test marks entries by position, which has to follow given(), since that replaces the
// list. The fixture starts with the keys "ab" entered, and many expectations depend on those two
// letters.
class Rules : public ListFixture {
 protected:
  Rules() { enter(u"ab"); }

  // The inverse of shown(). Every entry is a dictionary word of the typed length.
  void given(const std::string& line, BuildMode mode = BuildMode::BySource) {
    Words words;
    // Without a star in the line the list has no default.
    uint32_t chosen = kNoEntry;
    std::istringstream stream{line};
    for (std::string word; stream >> word;) {
      if (word[0] == '*') chosen = static_cast<uint32_t>(words.size());
      // Widens char by char, so a line can hold ASCII only; other letters are put in later with
      // setWord.
      words.emplace_back(word.begin() + (word[0] == '*'), word.end());
    }
    showList(words);
    for (Entry& entry : list().records()) {
      entry.bWordSource = LUMAW_SOURCE_LDB;
      entry.bPriorityClass = LUMAW_CLASS_DICTIONARY;
      entry.bExactLength = 1;
      entry.bLanguage = kSlotPrimary;
      entry.dwWordHash = _LUM_HashSymbs(entry.word());
    }
    list().dwBuildMode = list().dwBuildModeBase = mode;
    shared.list.dwDefaultIndex = chosen;
    shared.list.dwExactWordIndex = kNoEntry;
  }

  // The entries are w0, w1, and so on.
  void givenMany(size_t count, uint8_t source = LUMAW_SOURCE_LDB) {
    std::string line;
    for (size_t i = 0; i < count; ++i) line += " w" + std::to_string(i);
    given(line);
    for (Entry& entry : list().records()) entry.bWordSource = source;
  }

  Entry& at(size_t position) { return list().at(position); }

  void makeTyped(size_t position) {
    at(position).bWordSource = kTypedEntryFlag;
    shared.list.dwExactWordIndex = static_cast<uint32_t>(position);
  }

  void makeCompletions(std::initializer_list<size_t> positions) {
    for (const size_t position : positions) {
      at(position).bExactLength = 0;
      // What goes beyond the two keys: 3 for "about". A word of one letter would wrap to 65535.
      at(position).wCompletionLen = static_cast<uint16_t>(at(position).wWordLen - 2);
    }
  }

  void makeShortcut(size_t position, SymbView text) {
    at(position).bWordSource = LUMAW_SOURCE_ASDB;
    at(position).bPriorityClass = LUMAW_CLASS_SHORTCUT;
    at(position).setSubstitution(text);
  }

  // Only the member pointer settles the types. A literal such as 1 then converts to the field's
  // type, and a field declared in a base class of the entry works too.
  template <typename Record, typename Field>
  void set(std::initializer_list<size_t> positions, Field Record::*field, std::type_identity_t<Field> value) {
    for (const size_t position : positions) at(position).*field = value;
  }

  std::string after(void (*rule)(LUMAWEngineInfo&)) {
    rule(engine);
    return shown();
  }
  std::string cleaned() { return after(_LUMAWSelLstCleanup); }
  std::string arranged() { return after(_LUMAWSelLstArrange); }
  SymbView exactEntry() { return at(shared.list.dwExactWordIndex).word(); }
};

TEST_F(Rules, EditingKeepsTheExactIndexOnItsWord) {
  for (size_t exact = 0; exact < 5; ++exact) {
    given("a *b c d e");
    makeTyped(exact);
    // Copied, because the edits below move other words into the slot that the view looks at.
    const std::u16string word{exactEntry()};
    _LUMAWSelLstInsertWord(shared, 1, freshCandidate(u"x"));
    EXPECT_EQ(shown(), "a x *b c d e");
    EXPECT_EQ(exactEntry(), word);
    // From "a x b c d e", "d" goes up to 1, "a" goes down to 3, and "x", by then at 1, is deleted.
    _LUMAWSelLstMoveEntryUp(shared, 4, 1);
    _LUMAWSelLstMoveEntryDown(shared, 0, 3);
    _LUMAWSelLstDeleteEntry(shared, 1);
    EXPECT_EQ(shown(), "d *b a c e");
    EXPECT_EQ(exactEntry(), word);
    _LUMAWSelLstDeleteEntry(shared, shared.list.dwExactWordIndex);
    // A deleted exact word leaves the capacity as its index, which lies past the last slot.
    EXPECT_EQ(shared.list.dwExactWordIndex, list().dwCapacity);
  }
}

TEST_F(Rules, ADeletedDefaultPassesToTheFirstEntryAndThenToNone) {
  given("a b *c d");
  _LUMAWSelLstDeleteEntry(shared, 2);
  EXPECT_EQ(shown(), "*a b d");
  _LUMAWSelLstDeleteEntry(shared, 0);
  _LUMAWSelLstDeleteEntry(shared, 0);
  EXPECT_EQ(shared.list.dwDefaultIndex, kNoEntry);

  given("*a b c d e f", BuildMode::ByScore);
  // The default at position 0 is dropped and no other entry takes over. The rules below then have
  // to leave a list without a default as it is.
  at(0).bInexactDrop = true;
  EXPECT_EQ(cleaned(), "b c d e f");
  for (const auto rule : {_LUMAWSelLstInterleaveLanguages, _LUMAWSelLstKeepFirstSource57, _LUMAWSelLstArrange}) {
    EXPECT_EQ(after(rule), "b c d e f");
  }
}

TEST_F(Rules, AFullListGivesUpAnOrdinaryEntryThenAStemThenItsLast) {
  givenMany(kMaxCandidates, LUMAW_SOURCE_AUTO_APPEND);
  set({0, 7}, &Entry::bWordSource, LUMAW_SOURCE_LDB);
  at(9).bWordSource = LUMAW_SOURCE_STEM;
  Entry newcomer = at(1);
  _LUMAWSelLstInsertWord(shared, 3, newcomer);
  EXPECT_EQ(at(3).word(), u"w3");

  // "w0" has the same source as "w7" but is spared at the head, even in the second round, where
  // the stem "w9" goes instead. In the third neither kind is left behind the head, so the last
  // entry makes way.
  for (const auto& [word, victim] : {std::pair{u"x", u"w7"}, {u"y", u"w9"}, {u"z", u"y"}}) {
    ASSERT_TRUE(findListed(victim));
    newcomer.setWord(word);
    _LUMAWSelLstInsertWord(shared, kMaxCandidates, newcomer);
    EXPECT_FALSE(findListed(victim));
    EXPECT_EQ(at(kMaxCandidates - 1).word(), word);
  }
  EXPECT_EQ(list().dwCount, kMaxCandidates);
}

TEST_F(Rules, AWordIsRematchedAndCutToItsStem) {
  Entry word = freshCandidate(u"zzzzz");
  word.bWordSource = LUMAW_SOURCE_LDB;
  word.dwWordId = 5;
  shared.list.bCorrectionsInWord = 0;
  _LUMAWSelLstRematchWord(engine, word, 0, 2, SpellMode::Off);
  // The word does not fit the keys, so it loses its id and gets 50 inexact letters, though it has
  // only five. Its source stays.
  EXPECT_EQ(std::tuple(word.bEditCount, word.bInexactCount, word.dwWordId, word.bWordSource),
            std::tuple(0, 50, 0U, LUMAW_SOURCE_LDB));

  enter(u"cd");
  Entry cut{};
  word.wCompletionLen = 3;
  ASSERT_TRUE(_LUMAWSelLstCutToStemLength(shared, 4, cut, word));
  // The five letters were two typed and three completed; the cut leaves three, still two typed and
  // one completed.
  EXPECT_EQ(std::tuple(cut.wWordLen, cut.wCompletionLen, cut.bInexactCount), std::tuple(3, 1, 0));
  EXPECT_FALSE(_LUMAWSelLstCutToStemLength(shared, 4, cut, freshCandidate(u"zz")));
}

TEST_F(Rules, MarkedEntriesLeaveUnlessTheySpellTheKeys) {
  given("*typed deleted filtered best pair4 pair5 category gdb");
  set({0, 1}, &Entry::bInexactDrop2, true);
  set({2, 3}, &Entry::bInexactDrop, true);
  set({4, 5}, &Entry::bNoPrefix, true);
  at(0).bWordSource |= kTypedEntryFlag;
  at(3).bWordSource |= kBestExactFlag;
  at(6).bCorrectionMark2 = true;
  at(7).wGdbCode = 1;
  // The typed text outlives its deletion mark and the best exact spelling its filter mark. Of the
  // two entries with bNoPrefix the first stays.
  EXPECT_EQ(cleaned(), "*typed best pair4");
  // It stays as typed text only: the dictionary bit and the dictionary class are gone.
  EXPECT_EQ(at(0).bWordSource, kTypedEntryFlag);
  EXPECT_EQ(at(0).bPriorityClass, LUMAW_CLASS_ORDINARY);

  given("*a b c");
  set({0, 1}, &Entry::bCorrectionMark2, true);
  shared.list.bInputTraced = 1;
  EXPECT_EQ(cleaned(), "*a c");
}

TEST_F(Rules, ADefaultCompletionYieldsToAWholeWordThatFitsAsWell) {
  given("*about stem sb ab", BuildMode::ByScore);
  makeCompletions({0});
  // Two entries before "ab" must not take the head: one is a stem, the other has an inexact
  // letter.
  at(1).bWordSource = LUMAW_SOURCE_STEM;
  at(2).bInexactCount = 1;
  shared.settings.dwSelectionListMode = SelectionListMode::Low;
  EXPECT_EQ(cleaned(), "*about stem sb ab");
  shared.settings.dwSelectionListMode = SelectionListMode::Medium;
  EXPECT_EQ(cleaned(), "*ab about stem sb");
}

TEST_F(Rules, CorrectionsAndEditedWordsYieldTheHeadWithinTheirRun) {
  given("typed *host1 host2 far near longer");
  makeTyped(0);
  set({1, 2}, &Entry::bWordSource, LUMAW_SOURCE_MDB);
  at(3).bInexactCount = 1;
  makeCompletions({5});
  // "near" passes the host words and "far", which has an inexact letter, but stops behind the
  // typed text.
  EXPECT_EQ(cleaned(), "typed *near host1 host2 far longer");

  given("*edited equal closer");
  at(0).bHasSpellEdits = true;
  set({0, 1}, &Entry::bInexactCount, 1);
  EXPECT_EQ(cleaned(), "*closer edited equal");
}

TEST_F(Rules, AListedWordStandsInForItsShortcut) {
  given("a b teh c *the");
  makeShortcut(2, u"the");
  EXPECT_EQ(cleaned(), "a b *the c");

  given("*teh a the");
  makeShortcut(0, u"the");
  at(0).bWordSource |= kTypedEntryFlag;
  at(0).bPriorityClass = LUMAW_CLASS_ORDINARY;
  // Typed text is not removed for being a shortcut. It loses its substitution instead, and the
  // listed word becomes the default right behind it.
  EXPECT_EQ(cleaned(), "teh *the a");
  EXPECT_EQ(at(0).wSubstitutionLen, 0);

  given("*one two three");  // a chain
  makeShortcut(0, u"two");
  makeShortcut(1, u"three");
  EXPECT_EQ(cleaned(), "*three");

  given("*brb bbl");  // one text is offered once, and not at all after a deletion
  makeShortcut(0, u"back soon");
  makeShortcut(1, u"back soon");
  EXPECT_EQ(cleaned(), "*brb");
  EXPECT_EQ(at(0).substitution(), u"back soon");
  shared.list.bListInputShrank = 1;
  cleaned();
  EXPECT_EQ(at(0).wSubstitutionLen, 0);
}

TEST_F(Rules, FallbacksShowTheirTypedPartOnceAndWeakOnesOnlyAlone) {
  for (const auto& [first, expected] : {std::pair{LUMAW_SOURCE_LDB, "*ab ac"}, {LUMAW_SOURCE_FALLBACK, "*ab ac ad"}}) {
    given("*ab about acid acre add");
    makeCompletions({1, 2, 3, 4});
    set({1, 2, 3, 4}, &Entry::bWordSource, LUMAW_SOURCE_FALLBACK);
    at(0).bWordSource = first;
    // In the first round only "add" is weak, and it goes. In the second every entry is, so "ad"
    // stays. "about" cut to its typed part would repeat "ab", and "acid" and "acre" give the same
    // "ac".
    for (Entry& entry : list().records()) entry.bHasSpellEdits = first == LUMAW_SOURCE_FALLBACK;
    at(4).bHasSpellEdits = true;
    EXPECT_EQ(cleaned(), expected);
  }
}

TEST_F(Rules, PostSortGroupsCompletionsByTheirTypedLetters) {
  given("*about anger Able ant abbey an and able");
  makeCompletions({0, 1, 2, 3, 4, 6, 7});
  shared.settings.bPostSort = 1;
  // "an" is a whole word and ends the run, so "able" behind it does not join its group. Letter
  // case is ignored, and the order within a group is kept.
  EXPECT_EQ(cleaned(), "*about Able abbey anger ant an and able");
}

TEST_F(Rules, ACapitalisedDefaultYieldsToItsLowerCaseFormOrGetsOneBehindIt) {
  given("*Ab x y ab");
  at(0).bUnshiftedInitialCap = true;
  // While the flag is set the lower-case form only rises to second place. The next run starts from
  // that result and swaps the two.
  shared.list.bDlmNextWordReady = 1;
  EXPECT_EQ(arranged(), "*Ab ab x y");
  shared.list.bDlmNextWordReady = 0;
  EXPECT_EQ(arranged(), "*ab Ab x y");

  given("*Ab x");
  at(0).setSubstitution(u"A B");
  EXPECT_EQ(arranged(), "*Ab ab x");
  EXPECT_EQ(at(1).substitution(), u"a b");
  EXPECT_EQ(at(1).bPriorityClass, LUMAW_CLASS_ORDINARY);
}

TEST_F(Rules, AHostWordYieldsToTheDictionarysSpellingOfIt) {
  struct Case {
    SymbView variant;
    bool traced;
    BuildMode mode;
    bool yields;
  };
  // Accent, apostrophe and letter case do not make another word; a doubled letter makes one unless
  // the input is traced. "xy" is unlike "cafe", but it has the length of the two keys and no
  // inexact letter.
  for (const Case& row :
       {Case{u"café", false, BuildMode::ByScore, true}, Case{u"café", false, BuildMode::BySource, false},
        Case{u"c'AFE", false, BuildMode::ByScore, true}, Case{u"caffe", false, BuildMode::ByScore, false},
        Case{u"caffe", true, BuildMode::ByScore, true}, Case{u"cafes", true, BuildMode::ByScore, false},
        Case{u"xy", false, BuildMode::ByScore, true}}) {
    given("*cafe other variant", row.mode);
    at(0).bWordSource = LUMAW_SOURCE_MDB;
    at(0).bInexactCount = 1;
    at(2).setWord(row.variant);
    at(2).dwWordId = 1;
    shared.list.bInputTraced = row.traced;
    arranged();
    EXPECT_EQ(at(0).word() == row.variant, row.yields) << testing::PrintToString(row.variant);
  }
}

TEST_F(Rules, TheTopMakesRoomForPlainWordsACompletionAndTheOtherLanguage) {
  given("*AN Am an");
  at(0).bUnshiftedCapitals = at(1).bUnshiftedInitialCap = true;
  at(0).bInexactCount = 1;
  EXPECT_EQ(arranged(), "*an AN Am");

  given("*ab an am rare far about");
  makeCompletions({3, 4, 5});
  set({4, 5}, &Entry::bForgiveTransposition, true);
  at(4).bInexactCount = 1;
  EXPECT_EQ(arranged(), "*ab an am rare far about");
  shared.list.bLdbNextWordReady = 1;
  // "rare" lacks the flag and "far" has an inexact letter, so "about" is the completion that is
  // raised, to third place.
  EXPECT_EQ(arranged(), "*ab an about am rare far");

  shared.languages.dwSecondaryLdbNum = kFrench;
  given("*a b c d an ab", BuildMode::ByScore);
  set({4, 5}, &Entry::bLanguage, kSlotSecondary);
  // Of the two words in the second language the one that spells the keys is raised, to fourth
  // place.
  EXPECT_EQ(arranged(), "*a b c ab d an");
}

TEST_F(Rules, CorrectionsAreSpreadAndAForeignOneIsNotTheDefault) {
  given("*c0 c1 c2 a b d e");
  set({0, 1, 2}, &Entry::bWordSource, LUMAW_SOURCE_MDB);
  // With four other words the surplus host words go behind them; with three, below, nothing moves.
  EXPECT_EQ(arranged(), "*c0 a b d e c1 c2");
  given("*c0 c1 a b d");
  set({0, 1}, &Entry::bWordSource, LUMAW_SOURCE_MDB);
  EXPECT_EQ(arranged(), "*c0 c1 a b d");

  given("*typed tentative clean");
  makeTyped(0);
  at(0).bCorrectionMark = at(1).bCorrectionMark3 = true;
  EXPECT_EQ(arranged(), "typed *clean tentative");
  given("typed *foreign");
  at(1).bCorrectionMark = true;
  EXPECT_EQ(arranged(), "*typed foreign");
}

TEST_F(Rules, TheLengthLimitKeepsTheProtectedEntriesAndTheDefault) {
  givenMany(40);
  shared.list.dwDefaultIndex = 35;  // beyond the cut
  _LUMAWSelLstLimitLength(engine);
  // 31 entries from the front and the default, moved into the last of 32 places.
  EXPECT_TRUE(shown().ends_with("w29 w30 *w35")) << shown();
  EXPECT_EQ(list().dwCount, 32U);

  givenMany(40);
  at(38).bWordSource = LUMAW_SOURCE_STEM;
  makeTyped(39);
  shared.list.dwDefaultIndex = 35;  // dropped to make room for the protected entries behind it
  _LUMAWSelLstLimitLength(engine);
  EXPECT_TRUE(shown().ends_with("w28 w29 w38 w39")) << shown();
  EXPECT_EQ(shared.list.dwExactWordIndex, 31U);
  // The index is not adjusted and now points beyond the end, so nothing is starred.
  EXPECT_EQ(shared.list.dwDefaultIndex, 35U);

  givenMany(40, LUMAW_SOURCE_STEM);  // the stems alone fill the list
  makeTyped(39);
  at(35).bWordSource = LUMAW_SOURCE_LDB;
  shared.list.dwDefaultIndex = 35;
  _LUMAWSelLstLimitLength(engine);
  EXPECT_TRUE(shown().ends_with("w28 w29 *w35 w39")) << shown();
  EXPECT_EQ(shared.list.dwExactWordIndex, 31U);

  givenMany(40, LUMAW_SOURCE_STEM);
  makeTyped(39);
  shared.list.dwDefaultIndex = 31;  // kept in the last place, which the text as typed then takes
  _LUMAWSelLstLimitLength(engine);
  EXPECT_TRUE(shown().ends_with("w29 w30 *w39")) << shown();
  EXPECT_EQ(shared.list.dwExactWordIndex, 31U);

  clearInput();
  _LUMAWSelLstLimitLength(engine);
  EXPECT_EQ(list().dwCount, 16U);
}

TEST_F(Rules, ATracedSpecialWordEmptiesTheListOrPrunesIt) {
  given("*first gdb faint stem fair");
  at(1).bWordSource = LUMAW_SOURCE_GDB;
  at(1).wGdbCode = 7;
  at(3).bWordSource = LUMAW_SOURCE_STEM;
  at(1).fInputScore = at(4).fTraceScore = 1.0f;
  at(1).fRankScore = 1e12f;
  at(2).fRankScore = 99.0f;
  at(4).fRankScore = 101.0f;
  uint16_t code = 0;
  EXPECT_FALSE(_LUMAWSelLstCheckGdbHit(engine, code));
  shared.list.bInputTraced = shared.list.bListTraceScored = 1;
  EXPECT_FALSE(_LUMAWSelLstCheckGdbHit(engine, code));
  EXPECT_EQ(after(_LUMAWSelLstPruneByScore), "*first gdb faint stem fair");

  shared.list.bListTraceScored = 0;
  at(1).bShortWordExempt = true;
  EXPECT_FALSE(_LUMAWSelLstCheckGdbHit(engine, code));
  // With a top rank of 1e12 the cut falls between 99 and 101. The first entry and the stem stay
  // although no rank was set for them.
  EXPECT_EQ(after(_LUMAWSelLstPruneByScore), "*first gdb stem fair");

  at(1).bShortWordExempt = false;
  // A hit hands out the code and empties the list, so it has to be tested last.
  EXPECT_TRUE(_LUMAWSelLstCheckGdbHit(engine, code));
  EXPECT_EQ(code, 7);
  EXPECT_EQ(list().dwCount, 0U);
}

TEST_F(Rules, InputScoresFallWithErrorPointsAndKeyScore) {
  // With infinity as the best key score, infinity over infinity must count as 1 and 4 over
  // infinity as 0.
  for (const float keyScore : {8.0f, std::numeric_limits<float>::infinity()}) {
    given("best points hopeless keys");
    set({0, 1, 2}, &Entry::fRawKeyMatchScore, keyScore);
    at(1).iErrorPoints = 5;
    at(2).iErrorPoints = 120;
    at(3).fRawKeyMatchScore = 4.0f;
    _LUMAWSelLstComputeInputScores(engine);
    EXPECT_FLOAT_EQ(at(0).fInputScore, 1e9f);
    EXPECT_NEAR(at(1).fInputScore, 1e9 / std::pow(1.4, 4), 1e3);
    EXPECT_EQ(at(2).fInputScore, 1e-32f);
    EXPECT_NEAR(at(3).fInputScore, 1e9 * std::pow(4.0 / static_cast<double>(keyScore), 2.4), 1e3);
  }
}

TEST_F(Rules, EqualErrorPointsGiveEqualInputScoresAcrossTheirWholeRange) {
  const int32_t points[] = {-80, 3, -50, 2, 110, 4, 3, -80, 111, -64};
  given("a b c d e f g h i j");
  for (size_t i = 0; i < std::size(points); ++i) at(i).iErrorPoints = points[i];
  _LUMAWSelLstComputeInputScores(engine);
  for (size_t i = 0; i < std::size(points); ++i) {
    // The exponent is capped at 64, which -50 points reach exactly, so -50, -64 and -80 all score
    // 1e9. At 110 points it is -64; one more gives the floor of 1e-32.
    const double exponent = std::min(24.0 - 0.8 * points[i], 64.0);
    const double expected = points[i] > 110 ? 1e-32 : 1e9 * std::pow(1.4, exponent - 64.0);
    // Compared as a ratio, since the scores run from 1e9 down to 1e-32.
    EXPECT_NEAR(at(i).fInputScore / expected, 1.0, 1e-5) << points[i];
  }
  EXPECT_EQ(at(1).fInputScore, at(6).fInputScore);
  EXPECT_EQ(at(0).fInputScore, at(7).fInputScore);
}

TEST_F(Rules, WordsGainForTheLengthAndTheTurnsOfATrace) {
  TestKeyboard keyboard{wordSymb};
  clearInput();
  keyboard.tapText(u"wit");
  markAsTrace();
  wordSymb.sPositions[0].fTraceLength = 270;  // 180 to the right and 90 back
  given("wit wi't wet pq wut");
  _LUMAWSelLstComputeInputScores(engine);
  std::vector<int> points;
  for (const Entry& entry : list().records()) points.push_back(entry.iErrorPoints);
  // At 30 to a key "wit" has both the length and the turn and gains 3 for each. "pq" runs 270
  // without a turn, "wut" turns but runs 210, and "wet" runs only 90. The apostrophe adds no
  // travel.
  EXPECT_EQ(points, (std::vector{-6, -6, 0, -3, -3}));
}

TEST_F(Rules, WordsThatATraceRecasedAlikeAreListedOnce) {
  given("Bill pill bill");
  at(2).setWord(u"Bill");
  shared.list.dwTraceRewrittenWords = 1;
  EXPECT_EQ(after(_LUMAWSelLstRemoveTraceDuplicates), "Bill pill");
}

TEST_F(Rules, TheFirstDictionaryWordsAreHandedOnInAscendingOrder) {
  givenMany(40);
  for (uint32_t position = 1; position < 40; ++position) at(position).dwWordId = 100 - position;
  _LUMAWSelLstCollectWordIndices(engine);
  EXPECT_EQ(shared.list.dwListWordIndexCount, 32U);
  // Entry 0 has no id. The next 32 have ids 99 down to 68, and an index is one less than its id,
  // which gives 98 down to 67.
  EXPECT_EQ(shared.list.adwListWordIndices.front(), 67U);
  EXPECT_EQ(shared.list.adwListWordIndices.back(), 98U);
}

TEST_F(Rules, WordsThatTheSortLeftTooLowRise) {
  given("ab about able an");
  makeCompletions({1, 2});
  _LUMAWSelLstReorderPass(shared);
  EXPECT_EQ(shown(), "ab an about able");

  given("ab about an a. able a!", BuildMode::ByScore);
  makeCompletions({1, 4});
  set({3, 5}, &Entry::bWordSource, LUMAW_SOURCE_TERM_PUNCT);
  _LUMAWSelLstReorderPass(shared);
  EXPECT_EQ(shown(), "ab a. a! about an able");

  clearInput();
  tap(u"a");
  given(".com 2nd .net a all b .org");
  // The first entry keeps its place. Behind it, words that begin with a letter go ahead of the
  // others, in their old order.
  EXPECT_EQ(after(_LUMAWSelLstOneKeyLettersFirst), ".com a all b 2nd .net .org");
}

TEST_F(Rules, TheSecondLanguageFollowsTheFirstFewWords) {
  shared.languages.dwSecondaryLdbNum = kFrench;
  given("*e0 e1 e2 inexact f0 e3 f1 f2 e4");
  set({3, 4, 6, 7}, &Entry::bLanguage, kSlotSecondary);
  at(3).bInexactCount = 1;
  // Two words of the first language, then two exact ones of the second, then the rest in their old
  // order. One such word alone, as below, is not raised.
  EXPECT_EQ(after(_LUMAWSelLstInterleaveLanguages), "*e0 e1 f0 f1 e2 inexact e3 f2 e4");
  given("*e0 e1 e2 f0");
  at(3).bLanguage = kSlotSecondary;
  EXPECT_EQ(after(_LUMAWSelLstInterleaveLanguages), "*e0 e1 e2 f0");
}

TEST_F(Rules, OneAutoSpaceEntryOrTheReselectedWordBecomesTheDefault) {
  given("s0 *a s1 b s2");
  set({0, 2, 4}, &Entry::bWordSource, LUMAW_SOURCE_AUTO_SPACE);
  // "s0" before the default is left alone, "s1" takes the default's place and "s2" is deleted.
  EXPECT_EQ(after(_LUMAWSelLstKeepFirstSource57), "s0 *s1 a b");

  makeTyped(0);
  at(3).setSubstitution(u"be");
  wordSymb.reselection = {.sWord{1, 0, {u'b'}}, .bActive = true};
  _LUMAWSelLstPreferReselectedWord(engine, 0);
  EXPECT_EQ(shown(), "s0 *b s1 a");
  EXPECT_EQ(at(1).wSubstitutionLen, 0);
  EXPECT_TRUE(shared.list.bReselectedWordInList);
}

}  // namespace
}  // namespace zo::test
