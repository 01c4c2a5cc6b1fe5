// The list build with language databases: predictions, context and two languages.
#include "sellist/build/score_passes.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

// Loads small dictionaries into the engine and checks which words a build lists and how they are
// scored. Each test loads its words first, then sets a context or taps keys, and reads the list
// that build() leaves in the engine. Two tests go on to run the dictionary score pass by hand,
// after overwriting some fields of the listed entries.
class DictionaryBuild : public EngineFixture {
 protected:
  // "cat" is the more frequent word, but only "vat" is known to follow "big".
  void useModel() {
    // The 5 counts from zero in the word list, so it is "vat".
    useLanguage({.words = {u"the", u"to", u"and", u"cat", u"big", u"vat"},
                 .ngrams = writer::NGramModel{.contexts = {{{u"big"}, {{5, -0.5f}}, -3.0f}}}});
  }
};

TEST_F(DictionaryBuild, PredictsFromTheContextAndFillsInWithFrequentWords) {
  useModel();
  setContext(u"big ");
  EXPECT_EQ(build(), (Words{u"vat", u"the", u"and", u"to"}));  // of equals, the longer first
  EXPECT_EQ(list().at(0).bWordSrcType, LUMAW_SRC_TYPE_LDB);

  LUMAWSetNextWordPrediction(&engine, false, true);
  EXPECT_EQ(build(), Words{u"vat"});
  LUMAWClearNextWordPrediction(&engine);
  EXPECT_EQ(build(), Words{});
}

TEST_F(DictionaryBuild, APredictionThatRepeatsARecentWordScoresATenth) {
  useModel();
  const auto inputScoreAfter = [&](SymbView text) {
    setContext(text);
    build();
    LUMAWPrivWordInfo& word = list().at(0);
    EXPECT_EQ(word.word(), u"vat");
    // A round score, so that the tenth is exactly 5.
    word.fInputScore = 50;
    _LUMAWSelLstRecheckLdb(engine);
    return word.fInputScore;
  };
  EXPECT_EQ(inputScoreAfter(u"cat big "), 50);
  EXPECT_EQ(inputScoreAfter(u"vat big "), 5);
}

TEST_F(DictionaryBuild, AWordIsScoredAfterItsOwnPrefix) {
  useModel();
  setContext(u"the ");
  type(u"v");
  build();
  showList({u"vat", u"bigvat", u"thevat"});
  for (LUMAWPrivWordInfo& word : list().records()) {
    word.dwWordId = 6;
    word.bSearchLanguage = kSlotPrimary;
    // Prefix lengths become 0, 3 and 3, which leaves the same "vat" to be scored after "the",
    // "big" and "the".
    word.wPrefixLen = static_cast<uint16_t>(word.wWordLen - 3);
  }
  shared.list.fLdbMixWeight = 1;
  _LUMAWSelLstRecheckLdb(engine);
  EXPECT_GT(list().at(1).fWordProb, list().at(0).fWordProb);
  EXPECT_EQ(list().at(2).fWordProb, list().at(0).fWordProb);
  // "bigvat" scores higher but does not count as plain.
  EXPECT_EQ(shared.list.fBestPlainWordProb, list().at(0).fWordProb);
}

TEST_F(DictionaryBuild, TheLanguageNotInUseIsSearchedButCorrectedOnlyOnRequest) {
  useLanguages({.ldbNum = kEnglish, .words = {u"chit"}}, {.ldbNum = kFrench, .words = {u"chat", u"chef"}});
  tap(u"chat");
  EXPECT_EQ(build(), (Words{u"chat", u"chit"}));

  clearInput();
  tap(u"chet");
  EXPECT_EQ(build(), (Words{u"chet", u"chit"}));
  // The same keys are built again; now the French words that are one letter off join behind the
  // English one.
  LUMAWSetSpellCorrectionMode(&engine, static_cast<uint32_t>(SpellCorrectionMode::Exact), true);
  EXPECT_EQ(build(), (Words{u"chet", u"chit", u"chat", u"chef"}));
}

}  // namespace
}  // namespace zo::test
