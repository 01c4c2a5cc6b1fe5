// What the model offers the list and the editor, and how hosts and edits feed it.
#include <gmock/gmock.h>

#include "core/input_history.h"
#include "learning/model/ngrams.h"
#include "support/model_fixture.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::Not;

// Seeds the learned-word model with exact counts, builds a candidate list for some input, and
// checks which words appear and with what probability. know() creates a word record through a
// change event, follow() hangs n-gram counts on that record, and listFor() or probabilityOf()
// reads the outcome against the context set beforehand, so a word has to be known before it can
// follow anything. The later fixtures are aliases of ModelFixture and check how editor changes and
// host categories alter the model.
class ModelCandidates : public ModelFixture {
 protected:
  ModelCandidates() {
    shared.settings.bLdbEnabled = true;
    useWords({u"the", u"zone", u"zoo", u"paris"});
  }

  void know(SymbView word, uint16_t count = 1, int8_t level = 0, uint16_t language = kEnglish) {
    apply(wordEvent(word, count, level, 0, language));
  }

  // The context is given nearest first.
  void follow(const Words& context, SymbView word, int count) {
    // The hash is chained from the nearest word outwards, so {b, a} stands for the text "a b". The
    // context must not be empty: size() - 1 picks the table, 0 for bigrams and 1 for trigrams, and
    // would wrap around.
    uint32_t hash = 0;
    for (const auto& before : context) hash = _LUM_HashSymbs(u'\u00B7' + before, hash);
    // AtLeast raises a count to the given number instead of adding to it: 50 after 4 gives 50, not
    // 54. record() returns null for an unknown word.
    dlm::_LUMAW_DLM_UpdateNGram(shared.model, context.size() - 1, hash,
                                {record(word)->slotId, count, dlm::CountMode::AtLeast});
  }

  Words listFor(SymbView input) {
    clearInput();
    tap(input);
    return build();
  }

  float probabilityOf(SymbView input, SymbView word) {
    listFor(input);
    return entry(word).fEntryWordProb / kCertainty;
  }
};

TEST_F(ModelCandidates, OffersLearnedWordsAsMatchesCorrectionsAndCompletions) {
  learn(u"zorblat");
  LUMAWSetSpellCorrectionMode(&engine, 2, 0);
  // Four routes to one word: an exact match, a prefix to complete, a wrong letter, and a stray
  // letter in front.
  for (const SymbView input : {u"zorblat", u"zorb", u"zirblat", u"mzorblat"}) {
    EXPECT_THAT(listFor(input), Contains(u"zorblat")) << narrow(input);
  }
  EXPECT_EQ(entry(u"zorblat").source(), LUMAW_SOURCE_DLM);
  LUMAWDLMSetCategoryState(&engine, 0, 0);
  EXPECT_THAT(listFor(u"zorb"), Not(Contains(u"zorblat")));
  // The category goes back on first, so that the next absence is due to the disabled database
  // alone.
  LUMAWDLMSetCategoryState(&engine, 0, 1);
  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  EXPECT_THAT(listFor(u"zorb"), Not(Contains(u"zorblat")));
}

TEST_F(ModelCandidates, LooksForStrayKeysNoFurtherThanTheInputCanReach) {
  know(u"zorblat");
  type(std::u16string(kMaxWordLength, u'a'));
  shared.search.bMaxEdits = 3;
  shared.search.wMinWordLength = 1;
  _LUMAW_DLM_GetCandidates(engine, kMaxWordLength - 1, 1, 1);
  EXPECT_FALSE(findListed(u"zorblat"));
}

// A word seen n times out of N is expected to score n / (n + 1) * n / N, with N raised to at least
// 50 after a context and 500 without one. Each order without reliable counts multiplies this by
// the category's backoff, so xuni gets 4 / 5 * 4 / 500 * 0.5 * 0.5. The steps build on each
// other's counts.
TEST_F(ModelCandidates, BacksOffFromTrigramToBigramToUnigram) {
  for (const SymbView word : {u"xtri", u"xbi", u"xuni"}) know(word, 4);
  block.categories[0].backoff = 0.5f;
  follow({u"b"}, u"xbi", 3);
  setContext(u"a b ");
  EXPECT_FLOAT_EQ(probabilityOf(u"", u"xbi"), 0.75f * 3 / 50 * 0.5f) << "no trigram, and a padded bigram";
  EXPECT_FLOAT_EQ(probabilityOf(u"xun", u"xuni"), 0.8f * 4 / 500 * 0.25f);

  follow({u"b", u"a"}, u"xtri", 4);
  EXPECT_FLOAT_EQ(probabilityOf(u"", u"xtri"), 0.8f * 4 / 50);
  EXPECT_EQ(entry(u"xtri").bContextOrder, 3);
  EXPECT_FALSE(findListed(u"xuni")) << "a word's own count predicts nothing";
  // Fast adaptation lifts the floor of 50 from the trigram, leaving 4 / 5 * 4 / 4. The bigram
  // keeps both its floor and its backoff.
  LUMAWSetFastAdaptation(&engine);
  EXPECT_FLOAT_EQ(probabilityOf(u"", u"xtri"), 0.8f);
  EXPECT_FLOAT_EQ(probabilityOf(u"", u"xbi"), 0.75f * 3 / 50 * 0.5f);

  // With 50 sightings the trigram context replaces the fixed backoff by its own discount: it uses
  // 50 / 51 and leaves 1 / 51 to the lower orders.
  follow({u"b", u"a"}, u"xtri", 50);
  EXPECT_FLOAT_EQ(probabilityOf(u"", u"xbi"), 0.75f * 3 / 50 / 51) << "a reliable trigram leaves what it gives up";
  // Without smoothing the unigram total is the real one, 3 * 4 = 12 instead of 500. The factor 1 /
  // 51 still comes from the trigram context, and 0.5 from the bigram context, which holds just 3
  // sightings.
  block.categories[0].noSmoothing = 1;
  block.categories[0].weight = 0.25f;
  EXPECT_FLOAT_EQ(probabilityOf(u"xun", u"xuni"), 0.25f * 0.8f * 4 / 12 / 51 * 0.5f);
}

TEST_F(ModelCandidates, DoubtfulWordsAreMarkedAndNeverPredicted) {
  know(u"xtentative", 9, -1);
  know(u"xscanned", 9, -14);
  know(u"xfrench", 9, 0, kFrench);
  know(u"xlisted", 9, 3, kFrench);
  // Nine sightings are ample evidence, so a missing prediction is due to level or language. No
  // database word of this fixture starts with x.
  for (const SymbView word : {u"xtentative", u"xscanned", u"xfrench"}) follow({u"a"}, word, 9);
  setContext(u"a ");
  for (const std::u16string& word : listFor(u"")) EXPECT_NE(word[0], u'x');

  // Despite a count of 9, the tentative and the French word each get one raw unit. They differ in
  // the mark they carry.
  EXPECT_EQ(probabilityOf(u"xtentativ", u"xtentative") * kCertainty, 1.0f);
  EXPECT_TRUE(entry(u"xtentative").bCorrectionMark3);
  EXPECT_THAT(listFor(u"xscanne"), Not(Contains(u"xscanned")));
  EXPECT_EQ(probabilityOf(u"xfrenc", u"xfrench") * kCertainty, 1.0f);
  EXPECT_TRUE(entry(u"xfrench").bCorrectionMark);
  EXPECT_THAT(listFor(u"xliste"), Not(Contains(u"xlisted")));
}

TEST_F(ModelCandidates, ACapitalisedFormOfAListedWordNeedsShift) {
  know(u"Xenon", 9, 2);
  EXPECT_THAT(listFor(u"xeno"), Not(Contains(u"Xenon")));
  EXPECT_THAT(listFor(u"Xeno"), Contains(u"Xenon"));
}

TEST_F(ModelCandidates, PredictsTerminalPunctuationOnlyFromTrigramsAndOnRequest) {
  // Each mark tests one condition: ! is terminal and has a trigram, - has a trigram but is not
  // terminal, and ? has just a bigram.
  for (const SymbView mark : {u"!", u"?", u"-"}) know(mark);
  follow({u"b", u"a"}, u"!", 9);
  follow({u"b", u"a"}, u"-", 9);
  follow({u"b"}, u"?", 9);
  setContext(u"a b ");
  LUMAWSetNextWordPrediction(&engine, 0, 1);
  EXPECT_EQ(listFor(u""), Words{});
  LUMAWSetNextWordPrediction(&engine, 1, 1);
  EXPECT_EQ(listFor(u""), Words{u"!"});
}

TEST_F(ModelCandidates, ADeletedWordLeavesTheListAlsoAfterAnImport) {
  ASSERT_THAT(listFor(u"zon"), Contains(u"zone"));
  deleteWord(u"Zone");
  EXPECT_THAT(listFor(u"zon"), Not(Contains(u"zone")));
  // The export has to carry the deletion itself, because zone comes from the database and not from
  // a learned record.
  ASSERT_EQ(import(exported()), LUMSTATUS_NONE);
  EXPECT_THAT(listFor(u"zon"), Not(Contains(u"zone")));
  EXPECT_THAT(listFor(u"zone"), Contains(u"zone")) << "what was typed always stays";
}

TEST_F(ModelCandidates, HostCategoriesPredictWithTheirOwnWeight) {
  addCategory(300, 0.5f);
  addCategoryWord(300, u"xhost", 4, LUMAW_DLM_WORD_PLAIN, u"dear ");
  setContext(u"dear ");
  EXPECT_FLOAT_EQ(probabilityOf(u"", u"xhost"), 0.5f * 0.8f * 4 / 50);
  EXPECT_THAT(listFor(u"xhos"), Contains(u"xhost"));
  addCategory(300, 0.5f, LUMAW_DLM_CATEGORY_FILTER);
  EXPECT_THAT(listFor(u"xhos"), Not(Contains(u"xhost")));
}

// Position 0 is the word that was picked. Of the others, weak drops from -9 to -10, while last,
// already at -10, is erased in both its forms. A count of 2, a completion, a correction or a
// missing mark protects a word.
TEST_F(ModelCandidates, DemotesTentativeWordsThatWereTurnedDown) {
  const Words offered{u"chosen", u"LAST", u"weak", u"twice", u"completed", u"corrected", u"unmarked"};
  for (const auto& word : offered) know(word, word == u"twice" ? 2 : 1, -9);
  record(u"LAST")->source = -10;
  know(u"last", 1, -10);
  follow({u"a"}, u"last", 2);
  showList(offered);
  for (size_t position = 0; position < 6; ++position) list().at(position).bCorrectionMark3 = true;
  list().at(4).wCompletionLen = 1;
  list().at(5).bIsSpellCorrection = true;
  _LUMAW_DLM_DemoteUnselectedWords(engine, 0);
  EXPECT_EQ(words(), "unmarked:1:-9 corrected:1:-9 completed:1:-9 twice:2:-9 weak:1:-10 chosen:1:-9");
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelCandidates, WeighsMoreAsItLearnsAndAsTheDatabaseKnowsLess) {
  know(u"word");
  // This carries over between calls, so weightsWith(100) after weightsWith(99) adds a single
  // context.
  int contexts = 0;
  const auto weightsWith = [&](int usable, uint32_t changes = 11) {
    for (; contexts < usable; ++contexts) follow({numberedWord(contexts)}, u"word", 2);
    // Usable contexts are counted afresh once 11 changes have gathered, which is why 10 leave the
    // old weight in place and 1 more updates it.
    block.updateCounter = block.updateCounter + changes;
    std::vector<float> weights;
    for (const int knowledge : {0, 1, 2}) {
      shared.list.bCtxPredictionAvailable = knowledge >= 1;
      shared.list.bLdbNextWordReady = knowledge == 2;
      weights.push_back(_LUMAW_DLM_GetCandidateWeight(engine, false));
    }
    return weights;
  };
  // A successor seen once does not make its context usable: with 99 others there are 100 contexts,
  // yet the lowest weights still apply.
  follow({u"once"}, u"word", 1);
  EXPECT_EQ(weightsWith(99), (std::vector{0.75f, 0.3f, 0.25f}));
  EXPECT_EQ(weightsWith(100, 10)[0], 0.75f) << "too few changes to count again";
  EXPECT_FALSE(LUMAWIsNextWordPredictionSupported(&engine));
  EXPECT_EQ(weightsWith(100, 1), (std::vector{0.85f, 0.4f, 0.3f}));
  EXPECT_TRUE(LUMAWIsNextWordPredictionSupported(&engine));
  EXPECT_EQ(weightsWith(1000), (std::vector{0.95f, 0.5f, 0.32f}));
  // The list flags still stand at the last case set by weightsWith(), with next words ready.
  EXPECT_EQ(_LUMAW_DLM_GetCandidateWeight(engine, true), 0.55f);

  shared.languages.dwPrimaryLdbNum = kFrench;
  EXPECT_FALSE(_LUMAW_DLM_IsNextWordPredictionReady(engine));
  shared.languages.dwPrimaryLdbNum = kEnglish;
  EXPECT_TRUE(_LUMAW_DLM_IsNextWordPredictionReady(engine));
  LUMAWDLMReset(&engine);
  EXPECT_FALSE(_LUMAW_DLM_IsNextWordPredictionReady(engine));
}

TEST_F(ModelCandidates, ScoresAWordAfterAnotherAndFindsItsLikeliestCase) {
  for (const SymbView word : {u"York", u"YORK", u"yorK"}) know(word);
  follow({u"new"}, u"York", 1);
  follow({u"new"}, u"YORK", 2);
  follow({u"new"}, u"yorK", 1);
  ModelProbability score{};
  LUMSimpleWord variant{};
  // No record has exactly this case, so the call fails unless it can return another form. It then
  // picks YORK, seen twice against once for the others.
  EXPECT_FALSE(_LUMAW_DLM_ScoreCandidateInContext(engine, u"new", u"york", score));
  ASSERT_TRUE(_LUMAW_DLM_ScoreCandidateInContext(engine, u"new", u"york", score, &variant));
  EXPECT_EQ(variant.text(), u"YORK");
  EXPECT_FLOAT_EQ(score.probability / kCertainty, 2.0f / 3 * 2 / 5) << "a trigram miss costs nothing";
  ASSERT_TRUE(_LUMAW_DLM_ScoreCandidateInContext(engine, u"new", u"York", score, &variant));
  EXPECT_EQ(variant.wLen, 0);
  EXPECT_EQ(score.order, 2);
  EXPECT_FALSE(_LUMAW_DLM_ScoreCandidateInContext(engine, u"old", u"York", score, &variant));
  shared.settings.bContextBasedPrediction = false;
  EXPECT_FALSE(_LUMAW_DLM_ScoreCandidateInContext(engine, u"new", u"York", score));
}

// ownDepth tells how many orders already include the occurrence being judged: the word count, then
// the bigram, then the trigram. It is taken off counts and totals, and an order is used if three
// sightings remain. A context total below 5 is raised to 5, and passing over such a context costs
// a factor of 0.3.
TEST_F(ModelCandidates, VouchesToTheEditorForWordsSeenThreeTimesBesidesThisOne) {
  know(u"word", 4);
  know(u"other", 6);
  follow({u"b"}, u"word", 3);
  follow({u"b", u"a"}, u"word", 2);
  setContext(u"a b ");
  const auto expect = [&](SymbView word, uint8_t ownDepth, int order, float probability) {
    const ModelProbability found = _LUMAW_DLM_GetWordContextProb(engine, word, ownDepth);
    EXPECT_EQ(found.order, order) << +ownDepth;
    EXPECT_FLOAT_EQ(found.probability / kCertainty, probability) << +ownDepth;
  };
  expect(u"word", 1, 2, 0.75f * 3 / 5 * 0.3f);
  // The bigram falls from 3 to 2 and drops out, so the word count decides: 4 - 1 = 3 of 10 - 1 =
  // 9, with 0.3 for each context passed over.
  expect(u"word", 2, 1, 0.75f * 3 / 9 * 0.3f * 0.3f);
  expect(u"Word", 0, 0, 0);
  follow({u"b", u"a"}, u"other", 4);
  expect(u"other", 3, 3, 0.75f * 3 / 5);
  // The trigram context now totals 6, so the factor is no longer 0.3 but the share its discounts
  // give up: (2 / 3 + 4 / 5) / 6, about 0.24.
  expect(u"word", 0, 2, 0.75f * 3 / 5 * (2.0f / 3 / 6 + 4.0f / 5 / 6));

  LUMAWDLMReset(&engine);
  // The English total is 1 and drops to 0 without this occurrence. The expected value then divides
  // by 1, giving 0.75 * 3 before the two factors.
  know(u"only");
  know(u"mot", 4, 0, kFrench);
  expect(u"mot", 1, 1, 0.75f * 3 * 0.3f * 0.3f);  // nothing is left of the selected language's total
}

using ModelEdits = ModelFixture;

TEST_F(ModelEdits, CreatesTheNewWordButNotItsNeighbours) {
  ASSERT_EQ(replaceWord(u"my big cat", 3, 3, u"red"), LUMSTATUS_NONE);
  EXPECT_EQ(health(), "DLM V+ UC.2 WC.1 PC2.1 PC3.1 ");
  EXPECT_EQ(findWord(u"red"), LUMSTATUS_NONE);
  // The neighbour my has no record, yet it works as context because contexts are stored as hashes.
  // The full stop stands for the start of the text.
  EXPECT_EQ(successorsAfter({u"my", u"."}), "red:1");
  EXPECT_EQ(shared.context.asWords[0].text(), u"red");
  EXPECT_EQ(shared.context.asWords[1].text(), u"my");
}

TEST_F(ModelEdits, MovesTheNGramsFromTheOldWordToTheNew) {
  // Learned twice and changed once, the n-grams end up split evenly between old and new, while the
  // neighbour dd keeps its count of 2.
  for (int times = 0; times < 2; ++times) learn(u"aa bb old dd ee");
  ASSERT_EQ(LUMAWNoteWordChanged(&engine, u"aa bb new dd ee", 15, 6, 3, u"old", nullptr, 3), LUMSTATUS_NONE);
  EXPECT_EQ(record(u"old")->count, 1);
  EXPECT_EQ(record(u"dd")->count, 2);
  EXPECT_EQ(successorsAfter({u"bb"}), "old:1 new:1");
  EXPECT_EQ(successorsAfter({u"bb", u"aa"}), "old:1 new:1");
  for (const std::u16string word : {u"old", u"new"}) {
    EXPECT_EQ(successorsAfter({word}), "dd:1");
    EXPECT_EQ(successorsAfter({word, u"bb"}), "dd:1");
    EXPECT_EQ(successorsAfter({u"dd", word}), "ee:1");
  }
  EXPECT_EQ(shared.context.asWords[0].text(), u"new");
}

TEST_F(ModelEdits, ARemovedWordJoinsItsNeighbours) {
  learn(u"aa bb cc dd ee");
  ASSERT_EQ(replaceWord(u"aa bb cc dd ee", 6, 2, u""), LUMSTATUS_NONE);
  // The single sighting of cc is taken back, which erases the record. The n-grams are rebuilt
  // across the gap as aa bb dd and bb dd ee.
  EXPECT_EQ(record(u"cc"), nullptr);
  EXPECT_EQ(successorsAfter({u"bb"}), "dd:1");
  EXPECT_EQ(successorsAfter({u"bb", u"aa"}), "dd:1");
  EXPECT_EQ(successorsAfter({u"dd", u"bb"}), "ee:1");
  EXPECT_EQ(successorsAfter({u"dd", u"cc"}), "");
}

TEST_F(ModelEdits, AGapOrAnOverlongWordEndsTheNeighbourhood) {
  learn(u"cat");
  // Double spaces cut red off from my and cat, and in the next edit the neighbour of 65 symbols
  // does. Both times red counts as the first word, so one bigram context remains.
  replaceWord(u"my  big  cat", 4, 3, u"red");
  replaceWord(std::u16string(65, u'x') + u" big", 66, 3, u"red");
  EXPECT_EQ(successorsAfter({u"."}), "red:2 cat:1");
  EXPECT_EQ(block.nGramTables[0].entryCount, 1);
}

TEST_F(ModelEdits, AWordThatWasJustTypedIsNotCountedAgain) {
  learn(u"my red");
  type(u"red");
  _LUM_RecordWordInput(wordSymb, u"red", 0, 0);
  const std::string before = words() + successorsAfter({u"my"});
  replaceWord(u"my big", 3, 3, u"red");
  EXPECT_EQ(words() + successorsAfter({u"my"}), before);
}

TEST_F(ModelEdits, RefusesBadEditsWithoutLearning) {
  const std::u16string tooLong(65, u'x');
  EXPECT_EQ(replaceWord(u"my big cat", 3, 3, tooLong), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(replaceWord(tooLong, 0, 65, u"red"), LUMSTATUS_BAD_PARAM);
  // In 32 bits this start plus 1 wraps to 0, so a check on the plain sum would let it through.
  EXPECT_EQ(replaceWord(u"my big cat", UINT32_MAX, 1, u"red"), LUMSTATUS_OUT_OF_RANGE);
  // An insertion here would run into big, which starts at position 3. At the end of "my " the last
  // check accepts one.
  EXPECT_EQ(replaceWord(u"my big cat", 3, 0, u"red"), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(replaceWord(u"my big cat", 2, 0, u""), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(replaceWord(u"my big cat", 3, 4, u"red"), LUMSTATUS_INVALID_CHARS);
  EXPECT_EQ(LUMAWNoteWordChanged(&engine, u"my", 2, 0, 2, nullptr, nullptr, 1), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWNoteWordChanged(&engine, u"my", 2, 0, 2, u"a", u"b", 1), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMAWNoteWordChanged(&engine, u"my", 2, 2, 0, u"a", nullptr, 1), LUMSTATUS_BAD_PARAM);
  // This has to come before the accepted edit below, which does learn.
  EXPECT_EQ(block.updateCounter, 0U);
  EXPECT_EQ(replaceWord(u"my ", 3, 0, u"red"), LUMSTATUS_NONE);
}

using HostCategories = ModelFixture;

TEST_F(HostCategories, AreListedReplacedAndSwitched) {
  const std::u16string longName(40, u'n');
  ASSERT_EQ(LUMAWDLMAddCategoryInfoFull(&engine, 256, 2, 1, 0.5f, 1, 1, longName.data(), 40, u"text", 4), 0);
  std::array<LUMSYMB, 64> name;
  std::array<LUMSYMB, 2> text;
  uint16_t id = 0, nameLength = 0, textLength = 0, count = 0;
  const auto get = [&](uint16_t index) {
    return LUMAWDLMGetCategory(&engine, index, &id, name.data(), 64, &nameLength, text.data(), 2, &textLength);
  };
  ASSERT_EQ(get(0), LUMSTATUS_NONE);
  EXPECT_EQ(id, 256);
  EXPECT_EQ(nameLength, 32);
  EXPECT_EQ(SymbView(text.data(), textLength), u"te");
  EXPECT_EQ(get(1), LUMSTATUS_BAD_PARAM);

  // The ids 256 to 286 make 31 categories, since 256 exists already and is replaced. Together with
  // the built-in one at position 0 they fill the table.
  for (id = 256; id < 287; ++id) ASSERT_EQ(addCategory(id), LUMSTATUS_NONE);
  EXPECT_EQ(block.categories[1].backoff, 1.0f);
  EXPECT_EQ(addCategory(287), LUMSTATUS_DLM_CATEGORIES_FULL);
  EXPECT_EQ(addCategory(255), LUMSTATUS_NO_CATEGORY);
  EXPECT_EQ(addCategory(256, 0), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addCategory(256, 1, 2), LUMSTATUS_BAD_PARAM);
  LUMAWDLMGetCategoryCount(&engine, &count);
  EXPECT_EQ(count, 31);

  uint8_t state = 0;
  LUMAWDLMSetCategoryState(&engine, 260, 7);
  LUMAWDLMGetCategoryState(&engine, 260, &state);
  EXPECT_EQ(state, 7);
  EXPECT_EQ(LUMAWDLMGetCategoryState(&engine, 287, &state), LUMSTATUS_NO_CATEGORY);
  EXPECT_EQ(state, 0);
}

// The kind sets the level: 3 for plain, -1 for tentative, -14 for a prediction. A count of 0
// becomes 1, and a prediction's count goes to its n-gram while the word itself gets 1.
TEST_F(HostCategories, TakeWordsByKind) {
  addCategory(300);
  addCategory(301, 1, LUMAW_DLM_CATEGORY_FILTER);
  addCategoryWord(300, u"plain", 0);
  addCategoryWord(300, u"tentative", 7, LUMAW_DLM_WORD_TENTATIVE);
  addCategoryWord(300, u"next", 5, LUMAW_DLM_WORD_PREDICTION, u"before");
  EXPECT_EQ(addCategoryWord(301, u"no", 1, LUMAW_DLM_WORD_TENTATIVE), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addCategoryWord(300, u"no", 1, 103), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addCategoryWord(0, u"no"), LUMSTATUS_NO_CATEGORY);
  EXPECT_EQ(words(), "next:1:-14 tentative:7:-1 plain:1:3");
  EXPECT_EQ(successorsAfter({u"before"}), "next:5");
  EXPECT_EQ(record(u"plain")->language, 0x0109);
}

TEST_F(HostCategories, LeaveTheContextAsItWasWhenNoneIsGiven) {
  addCategory(300);
  LUMAWFillContextBuffer(&engine, u"dear", 4);
  // A context length of 0 means none is given, and the host's own text must survive both as text
  // and as split words.
  EXPECT_EQ(LUMAWDLMAddCategoryPrediction(&engine, 300, languageId(kEnglish), 0, u"", 0, u"plain", 5, 1,
                                          LUMAW_DLM_WORD_PLAIN),
            LUMSTATUS_NONE);
  EXPECT_EQ(SymbView(shared.context.awText.data(), shared.context.wTextLen), u"dear");
  EXPECT_EQ(shared.context.asWords[0].text(), u"dear");
}

TEST_F(HostCategories, MakeRoomForTheirWords) {
  addCategory(300);
  // These words are more than the model holds, so older ones must give way without a call failing
  // or the newest word getting lost.
  for (size_t word = 0; word < 800; ++word) ASSERT_EQ(addCategoryWord(300, numberedWord(word, 64)), LUMSTATUS_NONE);
  EXPECT_NE(record(numberedWord(799, 64)), nullptr);
  EXPECT_LE(block.wordCount, 765);
  EXPECT_THAT(health(), testing::StartsWith("DLM V+ "));
}

}  // namespace
}  // namespace zo::test
