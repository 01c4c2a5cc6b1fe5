// Lists of words against drawn traces: which word wins, by how much, and what gestures do to its letters.
#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>

#include "support/keyboard.h"
#include "support/trace_fixture.h"
#include "trace/entries.h"

namespace zo::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Lt;

constexpr float kBest = 1e9f;
constexpr float kUnmatched = FLT_MIN;

const Stroke kCat{{95, 99}, {23, 59}, {107, 19}};
const Stroke kTo{{107, 19}, {203, 19}};
const Stroke kToWithLoop{{107, 19}, {213, 19}, {216, 27}, {203, 35}, {192, 24}, {200, 8}, {215, 15}, {203, 24}};

auto about(float score) { return testing::FloatNear(score, score / 100); }

class Rescoring : public TraceFixture {
 protected:
  std::vector<float> rescore() {
    EXPECT_TRUE(_RKCTraceContext_RescoreList(engine));
    std::vector<float> scores;
    for (size_t position = 0; position < list().dwCount; ++position) scores.push_back(list().at(position).fTraceScore);
    return scores;
  }

  std::vector<float> scoresOf(const Stroke& stroke, const Words& words) {
    storeTrace(stroke);
    showList(words);
    return rescore();
  }
};

TEST_F(Rescoring, ScoresWordsRelativeToTheBestFit) {
  EXPECT_THAT(scoresOf(kCat, {u"cat", u"cart", u"car", u"vat", u"pop"}),
              ElementsAre(kBest, about(357.8f), about(1.572f), about(0.0976f), kUnmatched));
  EXPECT_THAT(scoresOf({{11, 19}, {227, 19}}, {u"qp", u"quip", u"zap"}), ElementsAre(kBest, kBest, kUnmatched));
}

TEST_F(Rescoring, AWordsScoreDoesNotDependOnTheListsOrder) {
  // The pause on "a" lets two keys share an IP, after words that left a key on a stretch at the same position.
  const Stroke withPause{{95, 99}, {35, 59, 200}, {35, 60, 900}, {107, 19, 200}};
  for (const Stroke& stroke : {kCat, withPause}) {
    Words words{u"cat", u"cdat", u"cast", u"cart", u"caat", u"csat", u"cadet", u"cxsaet", u"act", u"pop"};
    std::vector<float> scores = scoresOf(stroke, words);
    std::reverse(words.begin(), words.end());
    std::reverse(scores.begin(), scores.end());
    EXPECT_EQ(scoresOf(stroke, words), scores);
  }
}

TEST_F(Rescoring, ALoopDoublesALetter) {
  EXPECT_THAT(scoresOf(kTo, {u"to", u"too"}), ElementsAre(kBest, kBest));
  EXPECT_THAT(scoresOf(kToWithLoop, {u"to", u"too"}), ElementsAre(Lt(1), kBest));
  EXPECT_FALSE(shared.list.bTraceDoubleLetter);
}

TEST_F(Rescoring, RelaxedRepeatsPutAPriceOnADoubleLetterWithoutALoop) {
  ASSERT_EQ(LUMSetFreeDoubleLetters(&wordSymb, 3), LUMSTATUS_NONE);
  EXPECT_THAT(scoresOf(kTo, {u"to", u"too"}), ElementsAre(kBest, about(6.55e6f)));
}

TEST_F(Rescoring, WordsThatCannotBeTracedAreUnmatched) {
  EXPECT_THAT(scoresOf(kCat, {u"", u"c4t", u"c'at", u"c" + std::u16string(62, u'a') + u"t"}), Each(kUnmatched));
  EXPECT_THAT(scoresOf(kCat, {u"c" + std::u16string(61, u'a') + u"t"}), ElementsAre(kBest));
}

TEST_F(Rescoring, AFreeCharacterMayBeDrawnOrLeftOut) {
  shared.search.spell.bFreeCharInsert = true;
  EXPECT_THAT(scoresOf(kCat, {u"c'at", u"'cat"}), ElementsAre(kBest, kUnmatched));

  usePage(keyRows({u"qwertyuiop", u"asdfghjkl", u"zxcvbnm'"}));
  EXPECT_THAT(scoresOf(kCat, {u"ca't", u"cat"}), ElementsAre(kBest, kBest));
  EXPECT_THAT(scoresOf({{95, 99}, {23, 59}, {215, 99}, {107, 19}}, {u"ca't", u"cat"}), ElementsAre(kBest, Lt(1e6f)));
}

TEST_F(Rescoring, EachLanguageScoresItsOwnWords) {
  const auto scoresWithSecondLanguage = [this](LdbNum language) {
    shared.languages.dwSecondaryLdbNum = language;
    storeTrace(kTo);
    showList({u"to", u"too"});
    list().at(1).bSearchLanguage = kSlotSecondary;
    return rescore();
  };
  EXPECT_THAT(scoresWithSecondLanguage(0), ElementsAre(kBest, kUnmatched));
  EXPECT_THAT(scoresWithSecondLanguage(kFrench), ElementsAre(kBest, kBest));
}

TEST_F(Rescoring, OnlyAMatchedCompletionBecomesAWholeWord) {
  storeTrace(kCat);
  showList({u"cat", u"pop"});
  for (LUMAWPrivWordInfo& word : list().records()) {
    word.bExactLength = 0;
    word.wCompletionLen = 1;
  }
  rescore();
  EXPECT_EQ(list().at(0).wCompletionLen, 0);
  EXPECT_EQ(list().at(1).wCompletionLen, 1);
}

TEST_F(Rescoring, DeclinesWhatItCannotMatchAndRecovers) {
  Stroke endless;
  for (int turn = 0; turn < 120; ++turn) endless.push_back({turn % 2 ? 20.0f : 80.0f, 59});
  showList({u"cat"});
  for (const Stroke& stroke : {Stroke{{95, 99}}, endless}) {
    storeTrace(stroke);
    EXPECT_FALSE(_RKCTraceContext_RescoreList(engine)) << stroke.size();
  }
  storeTrace({{95, 99}, {23, 4294967280.0f}, {107, 19}});
  _RKCTraceContext_RescoreList(engine);

  storeTrace(kCat);
  usePage(keyRows({u"qwertyuiop", u"asdfghjklc"}));
  EXPECT_FALSE(_RKCTraceContext_RescoreList(engine));
  usePage(qwertyKeys());
  EXPECT_THAT(scoresOf(kCat, {u"cat"}), ElementsAre(kBest));
}

// The keys start 40 units down, so that a trace has room above them.
class CaseGestures : public Rescoring {
 protected:
  CaseGestures() {
    usePage(qwertyKeys(24, 40, 40));
    wordSymb.sPage.wShiftMarginTop = 30;
    shared.search.spell.bFreeCharInsert = true;
    LUMSetShiftGesture(&wordSymb);
    LUMSetCapsGesture(&wordSymb);
  }

  Words recased(const Stroke& stroke, const Words& words) {
    EXPECT_THAT(scoresOf(stroke, words), Each(testing::Gt(kUnmatched)));
    return listWords();
  }

  const Stroke upAfterC_{{95, 139}, {95, 5}, {23, 5}, {23, 99}, {107, 59}};
  const Stroke upAfterA_{{95, 139}, {23, 99}, {23, 5}, {107, 5}, {107, 59}};
};

TEST_F(CaseGestures, AnExcursionShiftsTheLetterBeforeIt) {
  EXPECT_THAT(recased(upAfterC_, {u"cat", u"c'at"}), ElementsAre(u"Cat", u"C'at"));
  EXPECT_TRUE(shared.list.bTraceCaseApplied);
  EXPECT_EQ(shared.list.dwTraceRewrittenWords, 2U);
  EXPECT_THAT(recased(upAfterA_, {u"cat", u"ccat", u"c'at", u"cmat"}), ElementsAre(u"cAt", u"ccAt", u"c'At", u"cmAt"));
}

TEST_F(CaseGestures, ALoopAboveTheKeysShiftsTheWholeWord) {
  const Stroke loopAfterC{{95, 139}, {95, 20}, {105, 8}, {95, -4}, {83, 8},  {95, 20},
                          {105, 8},  {95, -4}, {23, 5},  {23, 99}, {107, 59}};
  EXPECT_THAT(recased(loopAfterC, {u"cat"}), ElementsAre(u"CAT"));
  LUMClearCapsGesture(&wordSymb);
  EXPECT_THAT(recased(loopAfterC, {u"cat"}), ElementsAre(u"Cat"));
}

TEST_F(CaseGestures, DoNothingWhenSwitchedOff) {
  LUMClearShiftGesture(&wordSymb);
  EXPECT_THAT(recased(upAfterC_, {u"cat"}), ElementsAre(u"cat"));
  EXPECT_FALSE(shared.list.bTraceCaseApplied);
}

class Tracing : public EngineFixture {};

TEST_F(Tracing, ADrawnWordBecomesTheDefault) {
  useWords({u"to", u"the", u"tie", u"help", u"hello", u"word", u"world", u"would", u"don't", u"keyboard"});
  TestKeyboard keyboard{wordSymb, qwertyPage(RowAlignment::Centred)};
  const std::pair<SymbView, SymbView> cases[] = {{u"the", u"the"},   {u"helo", u"hello"}, {u"world", u"world"},
                                                 {u"word", u"word"}, {u"dont", u"don't"}, {u"keyboard", u"keyboard"}};
  for (const auto& [drawn, meant] : cases) {
    clearInput();
    keyboard.traceText(drawn);
    const Words words = build();
    EXPECT_TRUE(shared.list.bListTraceScored);
    EXPECT_EQ(words.at(defaultIndex), meant);
  }
}

}  // namespace
}  // namespace zo::test
