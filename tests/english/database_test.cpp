// The English database that the release build makes.
#include <cmath>

#include "ldb/language_model.h"
#include "ldb/ldb_fixture.h"
#include "support/files.h"

namespace zo::test {
namespace {

// Loads the release image for each test and checks its size, its index, its choice of words and
// its predictions. Words are looked up by text, and predictionsAfter() sets a context and builds
// the list for it.
class EnglishDatabase : public LdbFixture {
 protected:
  void SetUp() override { ASSERT_EQ(select(readFile(englishPath())), LUMSTATUS_NONE); }

  Words predictionsAfter(SymbView context) {
    setContext(context);
    return build();
  }
};

TEST_F(EnglishDatabase, EveryWordIsFoundAtItsIndex) {
  EXPECT_LE(images[kEnglish].size(), 4'000'000U);
  EXPECT_EQ(LUMAWLdbValidate(&engine, kEnglish, readImage), LUMSTATUS_NONE);
  for (const SymbView word : {u"I", u"I'm", u"don't", u"a", u"London", u"may", u".", u",", u"?", u"!"}) {
    EXPECT_TRUE(find(word).bExact) << testing::PrintToString(word);
  }

  std::vector<IndexedWord> indexes;
  for (uint32_t index = 0; index < shared.ldb.words.dwWordCount; ++index) indexes.push_back({index, 0});
  ASSERT_GT(indexes.size(), 65'536U);
  std::vector<LUMAWPrivWordInfo> words(indexes.size());
  _LUMAWLdbDecodeWordsByIndex(engine, kEnglish, indexes, words);
  // Decoding by index and finding by text must undo each other for every word. Two entries with
  // the same text would fail here, since a search can return only one index.
  for (uint32_t index = 0; index < words.size(); ++index) ASSERT_EQ(find(words[index].word()).wordIndex(), index);
}

TEST_F(EnglishDatabase, HasRareWordsButNoneThatWouldHideASlip) {
  for (const SymbView word : {u"that'll", u"voltmeters", u"TV", u"Luke", u"jot"}) {
    EXPECT_TRUE(find(word).bExact) << testing::PrintToString(word);
  }
  // Asks for found(), so that an inexact match fails as well.
  for (const SymbView word : {u"Os", u"J's", u"whits"}) {
    EXPECT_FALSE(find(word).found()) << testing::PrintToString(word);
  }
}

TEST_F(EnglishDatabase, KnowsWhatFollows) {
  // The expected values are those of the source model.
  for (const auto& [context, log10Prob] : {std::pair{u"zzz thank ", -0.134}, std::pair{u"so how are ", -0.219}}) {
    EXPECT_EQ(predictionsAfter(context).at(0), u"you");
    // Takes no context itself: it relies on the one that predictionsAfter() has just set. The
    // probability is a fraction of 2^32, so -0.134 stands for about 0.73 of that range.
    const LmScore score = _LUMAWLdbLMGetWordProbability(engine, kEnglish, find(u"you").wordIndex());
    EXPECT_NEAR(std::log10(score.probability / 0x1p32), log10Prob, 0.02);
  }
  EXPECT_EQ(predictionsAfter(u"thank ").at(0), u"you");
}

}  // namespace
}  // namespace zo::test
