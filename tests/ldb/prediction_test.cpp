// The marks that a search gives the words that the context predicts or that the previous list showed.
#include "ldb/prediction.h"

#include "ldb/language_model.h"
#include "ldb/ldb_fixture.h"
#include "ldb/model_context.h"

namespace zo::test {
namespace {

using writer::NGramModel;

enum : uint32_t { kThe, kCat, kDog, kSat, kStop, kComma, kParis, kKnown, kWordCount };

class Marks : public LdbFixture {
 protected:
  // After "sat the" the trigram holds the first and the last of its words, and the bigram most of the others.
  void useModel(std::vector<uint8_t> denseCounts) {
    useLanguage({.words = {u"the", u"cat", u"dog", u"sat", u".", u",", u"Paris", u"known"},
                 .classModel = writer::ClassModel{.logProbs = {-1, -2, -3, -4, -5, -6, -7, -8}},
                 .ngrams = NGramModel{.contexts = {{{u"sat", u"the"}, {{kKnown, -2}, {kDog, -1}}, -1},
                                                   {{u"the"}, {{kCat, -1}, {kDog, -2}, {kSat, -2}, {kParis, -3}}},
                                                   {{u"cat"}, {{kSat, -1}}},
                                                   {{u"dog"}, {{kThe, -2}, {kCat, -2}, {kSat, -2}, {kParis, -1}}}},
                                      .denseCounts = std::move(denseCounts)}});
    shared.list.bCtxPredictionAvailable = _LUMAWIsContextPredictionAvailable(engine);
    shared.list.bLdbNextWordReady = _LUMAWLdbHasNextWordPrediction(engine);
    after({u"sat", u"the"});
  }

  // The words are in reading order.
  void after(std::initializer_list<SymbView> words) {
    shared.context = {};
    size_t slot = words.size();
    for (SymbView word : words) shared.context.asWords[--slot].setText(word);
    ASSERT_EQ(_LUMAWLdbLMRefreshContext(engine, kEnglish), LUMSTATUS_NONE);
  }

  void showedBefore(std::initializer_list<uint32_t> words) {
    shared.list.dwListWordIndexCount = 0;
    for (uint32_t word : words) shared.list.adwListWordIndices[shared.list.dwListWordIndexCount++] = word;
  }
};

TEST_F(Marks, RankEachWordByItsLongestContextHoweverTheSearchStepsThroughThem) {
  constexpr std::array<uint8_t, kWordCount + 1> kRanks{0, 2, 3, 2, 0, 15, 2, 3, 0};  // and an index past the words
  const std::vector<std::vector<uint32_t>> askings{
      {kThe, kCat, kDog, kSat, kStop, kComma, kParis, kKnown},
      {kThe, kThe, kCat, kCat, kDog, kDog, kSat, kSat, kStop, kComma, kComma, kParis, kParis, kKnown, kKnown},
      {kDog, kKnown},
      {kSat, kKnown},
      {kStop, kParis, kKnown},
      {kKnown},
      {kWordCount, kKnown, kParis},  // out of order, past every word: what a spent context holds is still found
  };
  for (const std::vector<uint8_t>& denseCounts : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2}}) {
    useModel(denseCounts);
    showedBefore({kComma});
    for (const std::vector<uint32_t>& asked : askings) {
      PredictionMarks marks{engine, kEnglish, true};
      for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(marks.rankOf(asked[i]), kRanks[asked[i]])
            << "word " << asked[i] << ", step " << i << ", dense " << denseCounts.size();
      }
    }
  }
}

TEST_F(Marks, PredictionsOfEqualChanceKeepTheOrderOfTheirContext) {
  useModel({});
  after({u"dog"});
  shared.settings.bMaxPredictions = 2;
  startList();
  _LUMAWLdbGetNextWordPredictions(engine, kEnglish);
  EXPECT_THAT(listWords(), testing::UnorderedElementsAre(u"Paris", u"the")) << "the first of three equals stays";
}

TEST_F(Marks, WithoutTheContextMarkOnlyThePreviousList) {
  useModel({});
  showedBefore({kCat, kKnown});
  PredictionMarks marks{engine, kEnglish, false};
  for (const auto& [word, rank] : {std::pair{kThe, 0}, {kCat, 15}, {kDog, 0}, {kParis, 0}, {kKnown, 15}}) {
    EXPECT_EQ(marks.rankOf(word), rank) << word;
  }
}

}  // namespace
}  // namespace zo::test
