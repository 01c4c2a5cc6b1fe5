// The score passes and the choice of the default, on lists that are made by hand.
#include "candidates/storage.h"
#include "sellist/build/score_passes.h"
#include "sellist/build/stages.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

// Feeds hand-set candidates to the passes that adjust probabilities and compute rank scores, and
// then to the choice of the default. The fixture appends records straight to the engine's list, so
// a test controls the scores that a pass reads. The default is tested apart, on a scene with the
// typed text at index 0 and a dictionary word at index 1, which a case may alter before
// chooseDefault returns one of the two.
class ScorePasses : public EngineFixture {
 protected:
  LUMAWPrivWordInfo& add(uint8_t source, float probability, uint32_t wordId = 0) {
    // growList returns the index of the slot it opened. The reference that comes back is to the
    // record inside the list, so a caller can go on setting fields and the passes will see them.
    LUMAWPrivWordInfo& word = list().at(growList(list())) = freshCandidate(u"word");
    word.bWordSource = source;
    word.fWordProb = probability;
    word.dwWordId = wordId;
    word.bSearchLanguage = kSlotPrimary;
    word.fInputScore = word.fKeyMatchScore = 50;
    return word;
  }
};

TEST_F(ScorePasses, OtherWordsAreScaledToTheBestPlainDictionaryWord) {
  type(u"w");
  shared.list.bInputTraced = false;
  add(LUMAW_SOURCE_LDB, 100, 1);
  // An edit that is a transposition leaves the word plain, so 872 is the best plain probability.
  // Each of the 9000s is ruled out by one thing: an edit, a completion, a context order or its
  // source.
  LUMAWPrivWordInfo& transposed = add(LUMAW_SOURCE_LDB, 872, 2);
  transposed.bEditCount = transposed.bTransposeCount = 1;
  add(LUMAW_SOURCE_LDB, 9000, 3).bEditCount = 1;
  add(LUMAW_SOURCE_LDB, 9000, 4).wCompletionLen = 1;
  add(LUMAW_SOURCE_LDB, 9000, 5).bContextOrder = 2;
  add(LUMAW_SOURCE_TERM_PUNCT, 9000, 6);
  const size_t first = list().dwCount;
  add(sourceInPass(LUMAW_SOURCE_MDB, 2), 5);
  add(LUMAW_SOURCE_DLM, 40);
  add(LUMAW_SOURCE_ASDB, 1073741952.0f);
  add(LUMAW_SOURCE_RUDB, 500).bIsUserWord = true;
  add(LUMAW_SOURCE_RUDB, 500);
  add(LUMAW_SOURCE_MDB, 5, 7);
  const auto probabilities = [&] {
    // The recheck has to come first: it finds the best plain probability that the adjustment
    // scales to.
    _LUMAWSelLstRecheckLdb(engine);
    _LUMAWSelLstAdjustModeScores(shared);
    std::vector<float> found;
    for (const LUMAWPrivWordInfo& word : list().records().subspan(first)) found.push_back(word.fWordProb);
    return found;
  };

  shared.list.fDLMMixWeight = 0.25f;
  list().dwBuildMode = list().dwBuildModeBase = BuildMode::BySource;
  EXPECT_EQ(probabilities(), (std::vector<float>{5, 40, 1073741952.0f, 500, 500, 5}));
  // Only the base mode changes, so it alone turns the scaling on. The first run altered nothing,
  // which lets this one start from the same probabilities. The 40 becomes 40 * 0.25 = 10, and the
  // user word's 500 drops to a little over a tenth of 872.
  list().dwBuildModeBase = BuildMode::ByScore;
  EXPECT_EQ(probabilities(), (std::vector<float>{872, 10, 100, 87.3f, 500, 5}));
}

TEST_F(ScorePasses, ATraceScoreStandsInForTheInputScore) {
  LUMAWPrivWordInfo& word = add(LUMAW_SOURCE_LDB, 2);
  word.fTraceScore = 7;
  // 2 * 50 = 100 here; with the flag set below, 2 * 7 = 14, and the input score no longer counts.
  _LUMAWSelLstComputeFinalScores(shared);
  EXPECT_EQ(word.fRankScore, 100);
  shared.list.bListTraceScored = true;
  _LUMAWSelLstComputeFinalScores(shared);
  EXPECT_EQ(word.fRankScore, 14);
}

// Five ambiguous keys whose text is no word, and a dictionary word that fits them: as it stands, it is the default.
struct Scene : TestEngine {
  Scene() {
    tap(u"wprld");
    showList({u"wprld", u"world"});
    typed.bWordSource = kTypedEntryFlag;
    word.bWordSource = LUMAW_SOURCE_LDB;
    word.wOrigFirstSymb = u'w';
    shared.list.bInputAmbiguous = shared.list.bLdbAlphabetCased = true;
  }

  void capitalizeAfter(SymbView context) {
    wordSymb.sPositions[0].eShiftState = ShiftState::Shift;
    setContext(context);
  }

  // Bound before the constructor's body runs, so they name the first two slots of the list, which
  // showList then fills.
  LUMAWPrivWordInfo& typed = list().at(0);
  LUMAWPrivWordInfo& word = list().at(1);
  ExactSpelling exact{&typed, nullptr, false};
  Build stage{engine, shared, wordSymb, shared.list, list(), 5, 4, true};
};

// Neighbouring rows show a limit and what lifts it. Three inexact letters cost the word its place
// where two do not; a context order of 3 wins it back, an order of 2 does not.
TEST(DefaultChoice, WeighsTheBestWordAgainstTheTypedText) {
  constexpr uint8_t kKnown = kTypedEntryFlag | LUMAW_SOURCE_LDB;
  struct Case {
    const char* when;
    // A plain function pointer, so the lambdas capture nothing; kKnown is usable in them because
    // it is constexpr.
    void (*arrange)(Scene&);
    uint32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing speaks against it", [](Scene&) {}, 1},
      {"the text is a word", [](Scene& s) { s.typed.bWordSource = kKnown; }, 0},
      {"it is only a tentative word", [](Scene& s) { s.typed.bWordSource = kKnown; s.typed.bCorrectionMark3 = true; }, 1},
      {"it is a deleted word", [](Scene& s) { s.stage.exactEntryLocked = s.typed.bInexactDrop2 = true; }, 1},
      {"another spelling ranks higher", [](Scene& s) { s.typed.bWordSource = kKnown; s.exact.best = &s.word; }, 1},
      {"or does not", [](Scene& s) { s.exact.best = &s.word; s.exact.typedRanksFirst = true; }, 0},
      {"the text was locked", [](Scene& s) { s.stage.exactEntryLocked = true; }, 0},
      {"it was multitapped", [](Scene& s) { s.wordSymb.sPositions[4].eInputKind = InputKind::Multitap; }, 0},
      {"it is being mended", [](Scene& s) { s.wordSymb.reselection.bRestored = true; }, 0},
      {"it holds an at sign", [](Scene& s) { s.wordSymb.sPositions[1].sAlternatives[0].sLower[0] = u'@'; }, 0},
      {"the second is no word", [](Scene& s) { s.word.bWordSource = LUMAW_SOURCE_AUTO_APPEND; }, 0},
      {"it is a known pair", [](Scene& s) { s.typed.bWordSource = kKnown; s.word.bNoPrefix = true; s.word.bContextOrder = 2; }, 1},
      {"two keys are off", [](Scene& s) { s.word.bInexactCount = 2; }, 1},
      {"three are", [](Scene& s) { s.word.bInexactCount = 3; }, 0},
      {"a bigram predicts it", [](Scene& s) { s.word.bInexactCount = 3; s.word.bContextOrder = 2; }, 0},
      {"a trigram does", [](Scene& s) { s.word.bInexactCount = 3; s.word.bContextOrder = 3; }, 1},
      {"it takes two edits", [](Scene& s) { s.word.bEditCount = 2; }, 0},
      {"one is a transposition", [](Scene& s) { s.word.bEditCount = 2; s.word.bTransposeCount = 1; }, 1},
      {"the word is frequent", [](Scene& s) { s.word.bEditCount = 2; s.word.bForgiveTransposition = true; }, 1},
      {"a name would be edited", [](Scene& s) { s.capitalizeAfter(u"dear "); s.word.bEditCount = 1; }, 0},
      {"a first word would", [](Scene& s) { s.capitalizeAfter(u"Hi. "); s.word.bEditCount = 1; }, 1},
      {"a name would only be retouched", [](Scene& s) { s.capitalizeAfter(u"dear "); s.word.bInexactCount = 1; }, 1},
      {"tracing was given up", [](Scene& s) { s.wordSymb.aeWordKinds.fill(WordKind::Traced); }, 0},
      {"a mark would become a letter", [](Scene& s) { s.shared.list.bLastKeyNonLetter = s.word.bSecondaryAltCount = 1; }, 0},
  };
  // clang-format on
  for (const Case& row : cases) {
    // A new scene for each row keeps one row's changes out of the next.
    Scene scene;
    row.arrange(scene);
    EXPECT_EQ(chooseDefault(scene.stage, scene.exact), row.expected) << row.when;
  }
}

}  // namespace
}  // namespace zo::test
