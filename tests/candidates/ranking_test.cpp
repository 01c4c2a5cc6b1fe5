// The order of candidates: the comparison, and the tree that keeps the list in that order.
#include <algorithm>
#include <random>
#include <set>

#include "candidates/candidate_fixture.h"
#include "candidates/compare.h"
#include "candidates/criteria.h"
#include "candidates/list_word.h"
#include "candidates/slot_tree.h"

namespace zo::test {
namespace {

using Word = LUMAWPrivWordInfo;

// These hold at compile time, so a wrong mapping stops the build. The typed-entry flag must not
// disturb the result: 33 with the flag gives 7, the same as a plain 20, while 44 and 5 map to
// themselves.
static_assert(baseSource(48) == 35 && baseSource(20) == 7 && baseSource(33 | kTypedEntryFlag) == 7 &&
              baseSource(19) == 6 && baseSource(44) == 44 && baseSource(5) == 5);
static_assert(isPrimarySource(7 | kTypedEntryFlag) && !isPrimarySource(53 | kTypedEntryFlag) &&
              !isSpecialSource(53 | kTypedEntryFlag));

// Checks the links and the balance of a subtree, and counts its nodes.
size_t checkedSize(const SlotTree& tree, TreeLink link, TreeLink parent) {
  // The empty subtree ends the recursion and counts as 0 nodes.
  if (link == kNoNode) return 0;
  const LUMAWSelLstTreeNode& node = tree.asNodes[link];
  const LUMAWSelLstTreeNode& right = tree.asNodes[node.wRight];
  // These are the rules of an AA tree: a left child lies exactly one level below its parent, a
  // right child on the same level or one below, and two right links in a row must go down a level.
  // A missing child is looked up at kNoNode, whose level therefore has to be one below that of a
  // leaf. EXPECT is used because ASSERT cannot appear in a function that returns a value.
  EXPECT_TRUE(node.wParent == parent && tree.asNodes[node.wLeft].bLevel == node.bLevel - 1 &&
              right.bLevel >= node.bLevel - 1 && right.bLevel <= node.bLevel &&
              tree.asNodes[right.wRight].bLevel < node.bLevel);
  return 1 + checkedSize(tree, node.wLeft, link) + checkedSize(tree, node.wRight, link);
}

TEST(SlotTree, StaysOrderedAndBalanced) {
  SlotTree tree{};
  std::set<uint32_t> expected;
  std::mt19937 random{1};
  // checkedSize reports broken links without stopping the test, so the loop condition ends the run
  // at the first failure.
  for (int step = 0; step < 4000 && !testing::Test::HasFailure(); ++step) {
    const uint32_t slot = random() % kMaxCandidates;
    // The steps form four phases of 1000: the tree grows, shrinks, grows again and shrinks again.
    const bool growing = step / 1000 % 2 == 0;
    // In a growing phase 15 of 16 steps insert on average, in a shrinking phase 1 of 16. The
    // random slot may already be in the tree or be absent, so inserting it twice or deleting what
    // is not there must change nothing.
    if ((random() % 16 != 0) == growing) {
      _LUMAWSelLstTreeInsert(tree, slot, [&](uint32_t other) { return higherFirst(slot, other); });
      expected.insert(slot);
    } else {
      _LUMAWSelLstTreeDelete(tree, slot);
      expected.erase(slot);
    }
    ASSERT_EQ(checkedSize(tree, tree.wRoot, kNoNode), expected.size());
    // The set runs through its slots in rising order, and walking the tree from its first node
    // must meet the same slots and then end at kNoNode.
    TreeLink node = firstInTree(tree);
    for (const uint32_t next : expected) {
      ASSERT_EQ(slotOfNode(node), next);
      node = nextInTree(tree, node);
    }
    ASSERT_EQ(node, kNoNode);
  }
}

class Ranking : public CandidateFixture {
 protected:
  using Flaw = void (*)(Word&);

  // The values leave room for every flaw below to make the word worse: a score of 5 can fall to 1,
  // and the fields set to 1 can fall to 0.
  static Word flawless() {
    Word word = candidate(u"word", LUMAW_SOURCE_LDB, 5.0f);
    word.bExactLength = 1;
    word.bLanguage = kSlotPrimary;
    word.bRankFirst = word.bContextOrder = word.bExactRank = 1;
    word.bTypedKeyCount = 4;
    word.fRankScore = 5.0f;
    word.wLMCount2 = 5;
    return word;
  }

  // Each flaw must cost a word more than all the later ones together.
  void expectGravestFirst(BuildMode mode, CompareUse use, std::initializer_list<Flaw> flaws) {
    // Both modes are set to the same value, because the comparison may look at the base mode as
    // well.
    list().dwBuildMode = list().dwBuildModeBase = mode;
    Word better = flawless();
    // Goes from the mildest flaw to the gravest. For flaws A, B, C the rounds compare a flawless
    // word with C, then a word with C against one with B, then a word with B and C against one
    // with A.
    for (auto flaw = std::rbegin(flaws); flaw != std::rend(flaws); ++flaw) {
      // The base of a reverse iterator lies one past its element, so the trace shows the flaw's
      // position counted from 1.
      SCOPED_TRACE(flaw.base() - flaws.begin());
      Word worse = flawless();
      (*flaw)(worse);
      EXPECT_GT(compare(better, worse, use), 0);
      // The swapped comparison must give the opposite sign, as a sort relies on it.
      EXPECT_LT(compare(worse, better, use), 0);
      (*flaw)(better);
    }
  }

  // A positive result means that a comes before b.
  int compare(const Word& a, const Word& b, CompareUse use) { return _LUMAWSelLstCompareWords(shared, a, b, use); }
};

void longer(Word& word) { word.bExactLength = 0; }
void foreign(Word& word) { word.bLanguage = kSlotSecondary; }
void laterSource(Word& word) { word.bWordSource = LUMAW_SOURCE_SCANNED_UNCHOSEN; }
void notRankedFirst(Word& word) { word.bRankFirst = 0; }
void edited(Word& word) { word.bEditCount = 1; }
void unpredicted(Word& word) { word.bExactRank = 0; }
void lowScore(Word& word) { word.fRankScore = 1.0f; }
// A higher fWordProb places the word lower, as does the higher dwWordId set by rare, so these two
// flaws raise a number where lowScore reduces one.
void unlikely(Word& word) { word.fWordProb = 1.0f; }
void seldomCounted(Word& word) { word.wLMCount2 = 1; }
void rare(Word& word) { word.dwWordId = 9; }

TEST_F(Ranking, EachModeHasItsOrderOfCriteria) {
  const Flaw noContext = [](Word& word) { word.bContextOrder = 0; };
  const Flaw shorter = [](Word& word) { word.wWordLen = 1; };
  // No key has been entered yet. In this state the context order leads, and exact length, language
  // and edits are not among the criteria checked.
  expectGravestFirst(BuildMode::BySource, CompareUse::FinalSort,
                     {noContext, laterSource, lowScore, unlikely, notRankedFirst, shorter, rare});

  // With keys present the same mode begins with exact length and language.
  tap(u"word");
  expectGravestFirst(
      BuildMode::BySource, CompareUse::FinalSort,
      {longer, foreign, laterSource, notRankedFirst, edited, unpredicted, lowScore, unlikely, seldomCounted, rare});

  const Flaw inexact = [](Word& word) { word.bInexactCount = 2; };
  // The chained assignment sets the inexact count to 1 together with the forgiving flag. Such a
  // word falls behind one that has the right length, whereas the two inexact letters of the flaw
  // above weigh more than length.
  const Flaw forgiven = [](Word& word) { word.bInexactCount = word.bForgiveTransposition = true; };
  expectGravestFirst(
      BuildMode::ByExactness, CompareUse::FinalSort,
      {inexact, longer, foreign, laterSource, notRankedFirst, edited, lowScore, unlikely, seldomCounted, rare});
  expectGravestFirst(BuildMode::ByExactness, CompareUse::FinalSort, {longer, forgiven, foreign});

  const Flaw digit = [](Word& word) { word.bWordSource = LUMAW_SOURCE_DIGIT; };
  const Flaw distant = [](Word& word) { word.fKeyDistanceSum = 9.0f; };
  // The same mode has two orders. The final sort puts language and the digit source before the
  // score, while storing begins with the score and leaves the source until the end.
  expectGravestFirst(BuildMode::ByScore, CompareUse::FinalSort, {foreign, digit, lowScore});
  expectGravestFirst(BuildMode::ByScore, CompareUse::Storing,
                     {lowScore, distant, unpredicted, unlikely, seldomCounted, longer, rare, laterSource});

  const Flaw faulty = [](Word& word) { word.iErrorPoints = 1; };
  const Flaw fewKeys = [](Word& word) { word.bTypedKeyCount = 1; };
  expectGravestFirst(BuildMode::Endings, CompareUse::Storing, {faulty, fewKeys, lowScore, rare});
}

TEST_F(Ranking, GroupsComeBeforeScores) {
  tap(u"word");
  // The same source can stand far apart: LUMAW_SOURCE_FALLBACK is fifth with the fallback class
  // and last with the weak one.
  const std::pair<uint8_t, LUMAWWordPriorityClass> bestFirst[] = {
      {kTypedEntryFlag, LUMAW_CLASS_ORDINARY},       {LUMAW_SOURCE_LDB | kBestExactFlag, LUMAW_CLASS_DICTIONARY},
      {LUMAW_SOURCE_LDB, LUMAW_CLASS_DICTIONARY},    {LUMAW_SOURCE_TERM_PUNCT, LUMAW_CLASS_ORDINARY},
      {LUMAW_SOURCE_FALLBACK, LUMAW_CLASS_FALLBACK}, {LUMAW_SOURCE_STEM, LUMAW_CLASS_ORDINARY},
      {LUMAW_SOURCE_EXACT, LUMAW_CLASS_ORDINARY},    {LUMAW_SOURCE_FALLBACK, LUMAW_CLASS_WEAK}};
  std::vector<Word> words;
  for (const auto& [source, priorityClass] : bestFirst) {
    Word word = flawless();
    word.bWordSource = source;
    word.bPriorityClass = priorityClass;
    // The scores rise from 0 to 7 as the groups get worse, so a comparison that looked at the
    // score first would turn the whole order round.
    word.fRankScore = static_cast<float>(words.size());
    // Each word is compared with all the better ones and not merely with the previous one, which
    // makes 28 pairs for the eight groups.
    for (const Word& better : words) EXPECT_GT(compare(better, word, CompareUse::FinalSort), 0) << words.size();
    words.push_back(word);
  }
}

TEST_F(Ranking, OnlyAnOrderCheckLetsAShortCompletionPassACorrection) {
  tap(u"word");
  list().dwBuildMode = BuildMode::BySource;
  Word completion = flawless();
  // The completion lacks the exact length, which would normally decide against it, and is one
  // letter long.
  completion.bExactLength = 0;
  completion.wCompletionLen = 1;
  Word correction = flawless();
  correction.bEditCount = 2;
  // The completion gets past a word with two edits when the order is checked, but not in the final
  // sort. Against a word with a single edit it loses even in the order check.
  EXPECT_GT(compare(completion, correction, CompareUse::OrderCheck), 0);
  EXPECT_LT(compare(completion, correction, CompareUse::FinalSort), 0);
  correction.bEditCount = 1;
  EXPECT_LT(compare(completion, correction, CompareUse::OrderCheck), 0);
}

TEST_F(Ranking, TheSortBreaksTiesToTheLowerSlotAndTheTreeToTheHigher) {
  tap(u"word");
  std::mt19937 random{1};
  // The counts include the empty list, a single word and a full list.
  for (const uint32_t count : {0U, 1U, 2U, 3U, 7U, 64U, kMaxCandidates}) {
    _LUMAWSelLstReset(engine);
    list().dwCount = count;
    for (Word& word : list().records()) {
      word = flawless();
      // Eight possible scores make ties certain in the larger lists, and the ties are what this
      // test is about.
      word.fRankScore = static_cast<float>(random() % 8);
      _LUMAWSelLstTreesAdd(shared, word);
    }
    const auto order = [&] { return std::vector(list().order().begin(), list().order().end()); };
    const auto byScore = [&](std::vector<uint32_t> slots) {
      const Word* records = list().pRecords;
      // A stable sort keeps equal scores in the order they came in. Rising slots as input
      // therefore put the lower slot first, and the reversed input further down puts the higher
      // slot first.
      std::stable_sort(slots.begin(), slots.end(),
                       [&](uint32_t a, uint32_t b) { return records[a].fRankScore > records[b].fRankScore; });
      return slots;
    };
    // Copied before anything is sorted, because the tree and the sort both write to the list's own
    // order.
    const std::vector<uint32_t> slots = order();
    _LUMAWSelLstTreeToIndexArray(shared);
    EXPECT_EQ(order(), byScore({slots.rbegin(), slots.rend()}));
    // The last index is signed, so an empty list passes the range 0 to -1.
    _LUMAWSelLstQuickSort(shared, 0, static_cast<int32_t>(count) - 1, _LUMAWSelLstCompareByIndex);
    EXPECT_EQ(order(), byScore(slots));
  }
}

// Sorts and insertions read the list's state once; single comparisons read it as they go. Both must agree everywhere.
TEST_F(Ranking, ASortComparesAsSingleComparisonsDo) {
  constexpr uint8_t kSources[] = {LUMAW_SOURCE_LDB,        LUMAW_SOURCE_DLM,      LUMAW_SOURCE_DIGIT,
                                  LUMAW_SOURCE_TERM_PUNCT, LUMAW_SOURCE_FALLBACK, LUMAW_SOURCE_EXACT,
                                  LUMAW_SOURCE_GDB,        kTypedEntryFlag,       LUMAW_SOURCE_LDB | kBestExactFlag};
  std::mt19937 random{3};
  const auto pick = [&](uint32_t count) { return static_cast<uint8_t>(random() % count); };
  std::vector<Word> words(40);
  for (Word& word : words) {
    word = flawless();
    word.bWordSource = kSources[pick(std::size(kSources))];
    word.bPriorityClass = pick(2) ? LUMAW_CLASS_FALLBACK : LUMAW_CLASS_ORDINARY;
    word.bLanguage = pick(2) ? kSlotPrimary : kSlotSecondary;
    // Most fields take just two or three values, so that many pairs tie on the early criteria and
    // the later ones get to decide.
    word.bExactLength = pick(2);
    word.wWordLen = pick(2);
    word.bSecondaryAltCount = pick(2);
    word.bCorrectionMark = pick(4) == 0;
    word.bEditCount = word.bInexactCount = pick(2);
    word.bContextOrder = word.bRankFirst = word.bExactRank = pick(2);
    word.fRankScore = static_cast<float>(pick(3));
    word.fWordProb = static_cast<float>(pick(2));
    word.iErrorPoints = pick(2);
    word.dwWordId = pick(3);
  }

  const auto compareAll = [&](std::u16string_view typed, bool nonLetterKey) {
    clearInput();
    tap(typed);
    // This needs at least one key, so the empty input below is paired with false.
    if (nonLetterKey) wordSymb.sPositions[0].eSymbType = SymbType::NonLetterKey;
    for (const BuildMode mode :
         {BuildMode::None, BuildMode::BySource, BuildMode::ByExactness, BuildMode::ByScore, BuildMode::Endings}) {
      for (const bool lastKeyNonLetter : {false, true}) {
        list().dwBuildMode = mode;
        // With a non-letter as the last key the base mode is made ByScore, so the two modes differ
        // in most of these runs.
        list().dwBuildModeBase = lastKeyNonLetter ? BuildMode::ByScore : mode;
        shared.list.bLastKeyNonLetter = lastKeyNonLetter;
        shared.list.bOtherLangSlot = kSlotSecondary;
        for (const CompareUse use : {CompareUse::OrderCheck, CompareUse::FinalSort, CompareUse::Storing}) {
          // The setting is a snapshot of the list's state, so it has to be taken after the modes
          // and the last-key flag are set, and once for each use.
          const CompareSetting setting = compareSettingFor(shared, use);
          for (const Word& a : words) {
            // Every word also meets itself, which checks that both ways agree on a tie.
            for (const Word& b : words) {
              ASSERT_EQ(compareWords(setting, a, b), compare(a, b, use));
              if (use == CompareUse::Storing) {
                ASSERT_EQ(compareForStoring(shared, a, b), compare(a, b, use));
              }
            }
          }
        }

        _LUMAWSelLstReset(engine);
        list().dwCount = static_cast<uint32_t>(words.size());
        std::copy(words.begin(), words.end(), list().pRecords);
        // The starting order is kept and put back before the second sort. Otherwise sortByRank
        // would be given an order that is already sorted and could pass without doing any work.
        const std::vector<uint32_t> start(list().order().begin(), list().order().end());
        _LUMAWSelLstQuickSort(shared, 0, static_cast<int32_t>(words.size()) - 1, _LUMAWSelLstCompareByIndex);
        const std::vector<uint32_t> general(list().order().begin(), list().order().end());
        std::copy(start.begin(), start.end(), list().pdwOrder);
        sortByRank(shared, 0, static_cast<int32_t>(words.size()) - 1);
        EXPECT_EQ(std::vector(list().order().begin(), list().order().end()), general);
      }
    }
  };
  for (const auto& [typed, nonLetterKey] :
       {std::pair{std::u16string_view{u""}, false}, {u"word", false}, {u"w", false}, {u"w", true}}) {
    SCOPED_TRACE(testing::Message() << typed.size() << nonLetterKey);
    compareAll(typed, nonLetterKey);
  }
}

TEST_F(Ranking, AnEntryIsFoundByItsSpellingForAsLongAsItIsIndexed) {
  tap(u"word");
  _LUMAWSelLstReset(engine);
  list().dwCount = 64;
  for (uint32_t slot = 0; slot < list().dwCount; ++slot) {
    Word& word = list().pRecords[slot] = flawless();
    // Slots 0 and 1 are both spelled A, slots 2 and 3 both B, and so on. The two of a pair also
    // share their hash, so their priority class has to tell them apart.
    word.awWord[0] = static_cast<LUMSYMB>(u'A' + slot / 2);
    word.wWordLen = 1;
    word.bPriorityClass = slot % 2 == 0 ? LUMAW_CLASS_ORDINARY : LUMAW_CLASS_SUBSTITUTED;
    word.dwWordHash = slot / 16;  // so that they share their buckets
  }

  std::mt19937 random{1};
  // No entry is indexed at the start, since the list was reset and its records were then filled in
  // directly.
  std::vector<bool> indexed(list().dwCount);
  for (int step = 0; step < 500; ++step) {
    const size_t changed = random() % indexed.size();
    // The new state is drawn without regard to the old one, so an indexed entry may be inserted
    // again and a missing one removed again.
    indexed[changed] = random() % 2 == 0;
    (indexed[changed] ? _LUMAWSelLstTreesReinsert : _LUMAWSelLstTreesRemove)(shared, list().pRecords[changed],
                                                                             Trees::Both);
    // All 64 entries are looked up after every step, because a change to one must not lose another
    // in the same bucket. The address is compared, so finding the twin with the same letters is a
    // failure.
    for (size_t slot = 0; slot < indexed.size(); ++slot) {
      const Word& word = list().pRecords[slot];
      ASSERT_EQ(_LUMAWSelLstTreeFind(shared, spellingOf(word)), indexed[slot] ? &word : nullptr) << "step " << step;
    }
  }
}

TEST_F(Ranking, TheHalvesOfASplitPoolDoNotOverlap) {
  // The pool has not been split at this point, so there is no second half to switch to.
  EXPECT_EQ(_LUMAWSelLstUseSecondHalf(engine), LUMSTATUS_ERROR);
  _LUMAWSelLstInitStorage(engine, 64, true);
  // The end is worked out before the switch, since list() describes the half in use and changes
  // with it.
  const Word* endOfFirst = list().pRecords + list().dwCapacity;
  EXPECT_EQ(_LUMAWSelLstUseFirstHalf(engine), LUMSTATUS_ERROR);
  EXPECT_EQ(_LUMAWSelLstUseSecondHalf(engine), LUMSTATUS_NONE);
  EXPECT_EQ(list().pRecords, endOfFirst);
  // The halves need not be equal: 64 were asked for and 192 remain, 256 together. A size of 0
  // below splits them evenly at 128.
  EXPECT_EQ(list().dwCapacity, 192U);
  _LUMAWSelLstInitStorage(engine, 0, true);
  EXPECT_EQ(list().dwCapacity, 128U);
}

TEST_F(Ranking, TheExactTypedWordMayDifferInCaseAndApostrophes) {
  tap(u"dont");
  const auto isExact = [&](SymbView text, Flaw flaw = nullptr, bool anyLanguage = false) {
    Word word = flawless();
    word.setWord(text);
    if (flaw) flaw(word);
    return _LUMAWSelLstIsExactTypedWord(engine, word, anyLanguage);
  };
  for (const SymbView text : {u"dont", u"Dont", u"don't", u"'dont'"}) EXPECT_TRUE(isExact(text));
  // "don'" has four characters like the input, yet fails: an apostrophe is skipped and does not
  // stand in for the missing t.
  for (const SymbView text : {u"font", u"don", u"donts", u"don'"}) EXPECT_FALSE(isExact(text));
  // Being spelled as typed is not enough. Exact length, language and source must fit too, and
  // anyLanguage lifts just the language condition.
  for (const Flaw flaw : {longer, foreign, laterSource}) EXPECT_FALSE(isExact(u"dont", flaw));
  EXPECT_TRUE(isExact(u"dont", foreign, true));
}

}  // namespace
}  // namespace zo::test
