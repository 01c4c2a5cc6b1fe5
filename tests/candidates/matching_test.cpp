// The matchers, which decide whether a word fits the keys and with how many errors.
#include <algorithm>
#include <random>
#include <tuple>

#include "base/symbols.h"
#include "candidates/candidate_fixture.h"
#include "candidates/spell_match.h"
#include "ldb/scorers.h"

namespace zo::test {
namespace {

// The counts that are not 0, each after its initial; "-" for a word that does not fit.
std::string describe(bool fits, const LUMAWPrivWordInfo& word) {
  // A misfit gives "-" while a perfect fit gives the empty string, so the two never look alike in
  // an expected value.
  if (!fits) return "-";
  std::string text;
  const auto add = [&](const char* name, int count) {
    if (count != 0) text += (text.empty() ? "" : " ") + (name + std::to_string(count));
  };
  add("edits", word.bEditCount);
  add("inexact", word.bInexactCount);
  add("free", word.bFreeLetterCount);
  add("subst", word.bSubstCount);
  add("swap", word.bTransposeCount);
  add("insert", word.bInsertCount);
  add("delete", word.bDeleteCount);
  // kNotACompletion is a marker and not a length, so it is turned into 0, which add leaves out.
  add("completion", word.wCompletionLen == kNotACompletion ? 0 : word.wCompletionLen);
  return text;
}

class Matching : public CandidateFixture {
 protected:
  // The candidate is kept in the member word, so a test can read fKeyMatchScore or other results
  // after the call. Any status other than LUMSTATUS_NONE is reported as a misfit.
  std::string match(SymbView text) {
    word = candidate(text);
    return describe(_LUMAWSpellMatchWord(engine, word, 0, wordSymb.bSymbCount) == LUMSTATUS_NONE, word);
  }

  // Gives the database's scorers an alphabet of ASCII, and masks that say what the match table says.
  void fillMasks() {
    // The masks are worked out from the keys now in wordSymb, so this has to run again whenever
    // the keys change. Clearing them first keeps the entries of a longer earlier input from
    // staying behind.
    LdbState& ldb = shared.ldb;
    ldb.masks = {};
    for (LUMSYMB symb = 1; symb < 128; ++symb) {
      // Each symbol stands for itself in this alphabet, which is why findInDatabase can store the
      // text's own characters as database letters.
      ldb.alphabet.awSymbols[symb] = symb;
      ldb.alphabet.abFree[symb] = isFreeChar(symb);
      for (size_t key = 0; key < wordSymb.bSymbCount; ++key) {
        const SymbMatch found = _LUM_SymbMatchesChar(wordSymb, key, symb);
        ldb.masks.asMatches[key][symb] = {found.weight, found.distance, found.exact, found.otherKind};
        ldb.masks.aeKinds[key] = static_cast<MatchMode>(wordSymb.match.aeMatchMode[key]);
      }
    }
  }

  // Sets up both things a database scorer reads: the candidate record and the letters. Letters
  // beyond the end of the text keep the values of an earlier call. The text must be ASCII, since
  // fillMasks covers symbols 1 to 127.
  void findInDatabase(SymbView text) {
    word = candidate(text);
    for (size_t i = 0; i < text.size(); ++i) shared.ldb.abWordLetters[i] = static_cast<LdbLetter>(text[i]);
  }

  // Both lengths are inclusive: 3 and 7 give 3 + random() % 5, which is 3 to 7. The alphabet must
  // not be empty, because its size is used as a divisor.
  std::u16string randomText(SymbView alphabet, size_t shortest, size_t longest) {
    std::u16string text(shortest + random() % (longest - shortest + 1), u' ');
    for (LUMSYMB& symb : text) symb = alphabet[random() % alphabet.size()];
    return text;
  }

  LUMAWPrivWordInfo word{};
  // The seed is fixed and GoogleTest builds a new fixture for each test, so a failing random case
  // comes back on the next run.
  std::mt19937 random{1};
};

TEST_F(Matching, LimitsFollowTheNumberOfKeys) {
  const auto limits = [&](size_t keys, SpellMode mode, uint8_t kind = kSearchKindPlain) {
    _LUMAWSearchSetup(engine, 0, keys, mode, kind);
    const SearchState& search = shared.search;
    // A search that is allowed no edits must report its mode as Off, whatever mode was asked for;
    // two keys in Exact mode are such a case.
    EXPECT_EQ(search.bSpellSearchMode, search.bMaxEdits != 0 ? mode : SpellMode::Off);
    return std::tuple<int, int, int>{search.bMaxEdits, search.wMinWordLength, search.wMaxWordLength};
  };
  // Without a trace the word length may differ from the key count by the number of edits: 13 keys
  // with 3 edits accept 10 to 16 letters. A trace of 9 keys keeps the lower limit of 9 - 3 = 6 but
  // may run up to 64.
  tap(u"abcdefghijklm");
  EXPECT_EQ(limits(2, SpellMode::Exact), std::tuple(0, 2, 2));
  EXPECT_EQ(limits(5, SpellMode::Exact), std::tuple(1, 4, 6));
  EXPECT_EQ(limits(6, SpellMode::Regional), std::tuple(2, 4, 8));
  EXPECT_EQ(limits(13, SpellMode::Regional), std::tuple(3, 10, 16));
  EXPECT_EQ(limits(13, SpellMode::Off), std::tuple(0, 13, 13));
  EXPECT_EQ(limits(9, SpellMode::Regional, kSearchKindTrace), std::tuple(3, 6, 64));
  shared.settings.bNiceLatency = true;
  shared.ldb.bLdbHasHCModule = true;
  // With both flags set, the same trace loses one edit, its lower limit falls to 1 and its upper
  // limit becomes 9 + 2 = 11.
  EXPECT_EQ(limits(9, SpellMode::Regional, kSearchKindTrace), std::tuple(2, 1, 11));
}

TEST_F(Matching, ALetterTracedOnToTheSpaceBarGetsOneEdit) {
  trace(u"ab", "11");
  // Overwrites the letter b, so the second key offers a space, which the word "a" cannot use. The
  // key is then dropped at the price of one edit.
  wordSymb.sPositions[1].sAlternatives[0].sLower[0] = u' ';
  startSearch();
  EXPECT_EQ(match(u"a"), "edits1 inexact1 delete1");
}

TEST_F(Matching, TapsAreCompletedOrCorrected) {
  // An edit is counted three times: in the edits, in the inexact letters and under its own kind. A
  // neighbouring letter is inexact without being an edit, as in "thr" for the keys t, h, e. In
  // "recieev" the pairs "ie" and "ev" are both swapped, which makes two edits.
  const struct {
    SymbView keys, word;
    const char* expected;
  } cases[] = {
      {u"the", u"the", ""},
      {u"the", u"thr", "inexact1"},
      {u"the", u"there", "completion2"},
      {u"the", u"then", "edits1 insert1"},  // three keys are short of the completion point
      {u"ther", u"there", "completion1"},
      {u"teh", u"the", "edits1 inexact1 swap1"},
      {u"tze", u"the", "edits1 inexact1 subst1"},
      {u"thze", u"the", "edits1 inexact1 delete1"},
      {u"zthe", u"the", "edits1 inexact1 delete1"},
      {u"dont", u"don't", "free1"},
      {u"recieev", u"receive", "edits2 inexact2 swap2"},
      {u"abcdefghi", u"aaaabcdefghi", "edits3 inexact3 insert3"},  // the keys end on the widest diagonal
      {u"tzze", u"the", "-"},
      {u"the", u"t", "-"},
      {u"t", u"r", "inexact1"},
      {u"t", u"red", "-"},  // one key completes only its own letter
  };
  for (const auto& [keys, text, expected] : cases) {
    // tap adds to the keys already there, so the previous case has to be removed first.
    clearInput();
    tap(keys);
    startSearch();
    EXPECT_EQ(match(text), expected) << testing::PrintToString(text) << " for " << testing::PrintToString(keys);
  }
}

TEST_F(Matching, TheKeyScoreMultipliesTheWeights) {
  tap(u"the");
  startSearch();
  // The exact keys t and h weigh 20 each and the neighbour r weighs 2, so the product is 800. A
  // substituted letter, as in "tze" below, brings in 0.5 instead.
  match(u"thr");
  EXPECT_FLOAT_EQ(word.fKeyMatchScore, 20 * 20 * 2);
  match(u"tze");
  EXPECT_FLOAT_EQ(word.fKeyMatchScore, 20 * 0.5f * 20);
  // The two numbers add up to 65, one more than the longest word. match would show this as "-", so
  // the status is checked directly.
  EXPECT_EQ(_LUMAWSpellMatchWord(engine, word, 62, 3), LUMSTATUS_ERROR);
}

TEST_F(Matching, ExactModeCorrectsOnlyAmongPrimaryLetters) {
  tap(u"cart");
  startSearch(SpellMode::Regional);
  // The two inexact letters are the v that stands in for c and the r that was dropped.
  EXPECT_EQ(match(u"vat"), "edits1 inexact2 delete1");
  startSearch(SpellMode::Exact);
  EXPECT_EQ(match(u"vat"), "-");
  // Two neighbouring letters and no edit still fit in Exact mode; what it refused above was an
  // edit together with a neighbour.
  EXPECT_EQ(match(u"vsrt"), "inexact2");
}

TEST_F(Matching, ExplicitAndLockedKeysMustBeMet) {
  // The typed r sits between tapped keys. "cat" would have to drop it and "camt" to replace it, so
  // both fail, while "scart" keeps it and merely adds a letter in front.
  tap(u"ca");
  type(u"r");
  tap(u"t");
  startSearch();
  EXPECT_EQ(match(u"cat"), "-");
  EXPECT_EQ(match(u"camt"), "-");
  EXPECT_EQ(match(u"scart"), "edits1 inexact1 insert1");
  lockFirst(2);
  startSearch();
  // The insertion that was fine before now falls ahead of the two locked letters. A change after
  // them is still allowed, and so is a capital on a locked letter.
  EXPECT_EQ(match(u"scart"), "-");
  EXPECT_EQ(match(u"Carp"), "edits1 inexact1 subst1");
}

TEST_F(Matching, TheFilterRestrictsTheFirstLetter) {
  tap(u"mart");
  // The signs stand for nat, art, srt and part in that order: "-+--" for filter 5 means that art
  // alone fits.
  const std::pair<uint32_t, std::string> cases[] = {{0, "++++"}, {2, "+---"}, {3, "----"}, {4, "+++-"}, {5, "-+--"}};
  for (const auto& [filter, expected] : cases) {
    shared.settings.dwSpellCorrSearchFilter = filter;
    startSearch();
    std::string fits;
    for (const SymbView text : {u"nat", u"art", u"srt", u"part"}) fits += match(text) == "-" ? '-' : '+';
    EXPECT_EQ(fits, expected) << filter;
  }
}

TEST_F(Matching, TracesSkipCrossedKeysAndDoubleLetters) {
  // The digits mark the keys that count: h, e, l and o here, with the keys crossed between them
  // marked 0.
  trace(u"hgfertyulo", "1001000011");
  startSearch();
  EXPECT_EQ(shared.search.spell.dwCountedKeys, 4U);
  EXPECT_EQ(match(u"helo"), "");
  // This is 20 to the fourth power, so the six crossed keys add no factor to the score.
  EXPECT_FLOAT_EQ(word.fKeyMatchScore, 160000.0f);
  EXPECT_EQ(match(u"hello"), "free1");
  EXPECT_EQ(match(u"he'lo"), "free1");
  EXPECT_EQ(match(u"herlo"), "free1");  // a crossed key may give a letter
  // The m was not crossed on the way from e to l, so unlike the r above it costs an insertion.
  EXPECT_EQ(match(u"hemlo"), "edits1 inexact1 insert1");
  EXPECT_EQ(match(u"helos"), "edits1 inexact1 insert1");  // a short completion of a trace is an error
  EXPECT_EQ(match(u"helosaz"), "completion3");
  EXPECT_EQ(match(u"hzzo"), "-");
  // The four counted keys now fall short of the completion point, so the completion accepted above
  // is refused. No new search is started in between.
  shared.settings.wWordCompletionPoint = 5;
  EXPECT_EQ(match(u"helosaz"), "-");
}

TEST_F(Matching, TheListKnowsARepeatedLetterByTheFewestEditsAndTheDatabaseByTheBestPath) {
  // The crossed s takes an a too. The fewest edits leave the second a on the s, which the third then repeats; the best
  // path instead completes the word after the a, and so has nothing to repeat.
  trace(u"as", "10");
  shared.settings.wWordCompletionPoint = 1;
  startSearch();
  fillMasks();
  EXPECT_EQ(match(u"aaa"), "free1 completion1");
  // The database scorer starts from a fresh search too, so nothing from the list's own match is
  // carried over.
  startSearch();
  findInDatabase(u"aaa");
  EXPECT_EQ(describe(_LUMAWLdbScoreAltCandidate(shared, word, 2).fits, word), "completion2");
}

TEST_F(Matching, TheTableTakesTheLongestWordAndForgetsOldLocks) {
  shared.list.bSearchKind = kSearchKindFreeChars;
  tap(u"aaaaaa");
  // Six keys are locked but the next input has two. A lock left over from the earlier keys would
  // stop the 64-letter word from being completed by 62.
  lockFirst(6);
  startSearch();
  clearInput();
  tap(u"aa");
  startSearch();
  EXPECT_EQ(match(std::u16string(kMaxWordLength, u'a')), "completion62");
}

TEST_F(Matching, ReusedColumnsChangeNoResult) {
  trace(u"asdsa", "11011");
  Words words;
  for (int i = 0; i < 500; ++i) words.push_back(randomText(u"asd'", 3, 7));
  // Sorting puts words with the same beginning next to each other, which gives the matcher columns
  // to reuse in the second pass.
  std::sort(words.begin(), words.end());

  std::vector<std::pair<std::string, float>> alone;
  for (const auto& text : words) {
    startSearch();
    const std::string counts = match(text);
    alone.emplace_back(counts, word.fKeyMatchScore);
  }
  // This pass never calls startSearch, so each word meets the state left by the one before it.
  // Counts and scores must be exactly those of the words matched alone.
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string counts = match(words[i]);
    ASSERT_EQ(std::pair(counts, word.fKeyMatchScore), alone[i]) << testing::PrintToString(words[i]);
  }
}

TEST_F(Matching, TheDatabaseScorersAgreeWithTheListsOwn) {
  // Even rounds compare the tap scorer and odd rounds the table scorer, each under the search kind
  // that belongs to it.
  for (int round = 0; round < 600; ++round) {
    const bool table = round % 2 != 0;
    shared.list.bSearchKind = table ? kSearchKindFreeChars : kSearchKindPlain;
    clearInput();
    tap(randomText(u"adgj", 3, 7));
    startSearch();
    fillMasks();
    // The words also draw on s, a neighbour of a and d, and on the apostrophe, so that inexact and
    // free letters occur beside edits.
    const std::u16string text = randomText(u"asdgj'", 3, 7);
    const std::string expected = match(text);
    // The search is restarted so that the database scorer does not inherit what match has just
    // left.
    startSearch();
    findInDatabase(text);
    const size_t keys = wordSymb.bSymbCount;
    const bool fits =
        table ? _LUMAWLdbScoreAltCandidate(shared, word, keys).fits : _LUMAWLdbScoreTapCandidate(shared, word, keys);
    ASSERT_EQ(describe(fits, word), expected) << testing::PrintToString(text);
  }
}

TEST_F(Matching, AStemCoversTheFirstKeysAndAnEndingTheRest) {
  shared.ldb.bLdbHasHCModule = true;
  shared.list.bSearchKind = kSearchKindFrequencyCode;
  tap(u"walking");
  startSearch();
  fillMasks();
  findInDatabase(u"walk");
  const auto score = [&](std::vector<LdbLetter> ending, bool partial) {
    return describe(_LUMAWLdbScoreHCCandidate(shared, word, ending, 7, partial), word);
  };
  // "walk" covers four of the seven keys, so it is refused as a whole word and accepted as a
  // partial one. The mark then tells how many keys were met: 4 here, and 7 once "ing" is added.
  EXPECT_EQ(score({}, false), "-");
  EXPECT_EQ(score({}, true), "");
  EXPECT_EQ(word.bHCListMark, 4);
  // "walkers" has the right number of letters but too many wrong ones, whereas the extra s of
  // "walkings" costs a single insertion.
  EXPECT_EQ(score({'e', 'r', 's'}, false), "-");
  EXPECT_EQ(score({'i', 'n', 'g', 's'}, false), "edits1 inexact1 insert1");
  EXPECT_EQ(score({'i', 'n', 'g'}, false), "");
  EXPECT_EQ(word.bHCListMark, 7);
}

TEST_F(Matching, EqualWeightsAreMadeDistinctOnce) {
  press({{u'a', 255}, {u'b', 100}, {u'c', 90}, {u'd', 80}, {u'e', 70}});
  const auto alternatives = wordSymb.sPositions[0].alternatives();
  // Writes the weights into the first key's alternatives, runs the preparation on them and reads
  // them back. There must be no more weights than the five alternatives pressed above.
  const auto prepared = [&](std::vector<int> weights) {
    for (size_t i = 0; i < weights.size(); ++i) alternatives[i].bWeight = static_cast<uint8_t>(weights[i]);
    _LUMAWSelLstPrepareAltFreqs(engine);
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = alternatives[i].bWeight;
    return weights;
  };
  shared.list.bSearchKind = kSearchKindTrace;
  // The three equal weights at the top cannot rise above 255, so two of them move down, while one
  // of the two 200s moves up to 201.
  EXPECT_EQ(prepared({255, 255, 255, 200, 200}), (std::vector{253, 254, 255, 201, 200}));
  // Five equal weights come back unchanged this time, because the second call on the same key does
  // not spread them again.
  EXPECT_EQ(prepared({9, 9, 9, 9, 9}), (std::vector{9, 9, 9, 9, 9}));
}

}  // namespace
}  // namespace zo::test
