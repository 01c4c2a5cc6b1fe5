// The database as the host meets it: through a list build.
#include "ldb/ldb_fixture.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class Typing : public LdbFixture {
 protected:
  // The bigram model names these words by position, cat as 6 and dog as 7, so reordering them
  // changes what it predicts.
  const Words words{u"the", u"to", u"and", u"then", u"they", u"than", u"cat", u"dog", u"don't", u"."};

  // Builds the list again before each lookup, so the entry reflects any setting changed since the
  // previous build.
  const LUMAWPrivWordInfo& shown(SymbView word) {
    build();
    return entry(word);
  }
};

TEST_F(Typing, ALongerWordIsACorrectionUntilTheCompletionPoint) {
  useWords(words);
  type(u"the");
  ASSERT_THAT(build(), Contains(u"then"));
  EXPECT_THAT(build(), Not(Contains(u"than")));
  EXPECT_EQ(shown(u"then").wCompletionLen, 0);
  EXPECT_TRUE(shown(u"then").bIsSpellCorrection);

  // Three typed letters reach a completion point of 3, so "then" stops being a correction and has
  // 4 - 3 = 1 letter left to complete.
  LUMAWSetWordCompletionPoint(&engine, 3);
  EXPECT_EQ(shown(u"then").wCompletionLen, 1);
  EXPECT_FALSE(shown(u"then").bIsSpellCorrection);
}

TEST_F(Typing, TheContextPredictsAndTheMostFrequentWordsFillUp) {
  useLanguage({.words = words, .ngrams = writer::NGramModel{.order = 2, .contexts = {{{u"the"}, {{6, -1}, {7, -2}}}}}});
  ASSERT_EQ(setContext(u"The "), LUMSTATUS_NONE);
  EXPECT_THAT(build(), ElementsAre(u"cat", u"dog", u"and", u"to", u"the"));
  LUMAWSetNextWordPrediction(&engine, 0, 1);
  EXPECT_THAT(build(), ElementsAre(u"cat", u"dog"));
}

TEST_F(Typing, ACompoundIsADatabaseWordOnlyWithItsLink) {
  // The word code of "walk" carries link 5. An ending with the same link makes "walking" a
  // database word; with link 6 it is listed as an exact entry instead.
  for (const auto& [link, source] : {std::pair{5, LUMAW_SRC_TYPE_LDB}, {6, LUMAW_SRC_TYPE_EXACT}}) {
    const writer::Ending ending{u"ing", {{static_cast<uint16_t>(link), 0}}};
    useLanguage(
        {.words = {u"walk"}, .compounds = writer::Compounds{.wordCodes = {{{0, 0}, {5, 0}}}, .endings = {ending}}});
    clearInput();
    type(u"walking");
    ASSERT_THAT(build(), Contains(u"walking"));
    EXPECT_EQ(shown(u"walking").bWordSrcType, source);
  }
}

}  // namespace
}  // namespace zo::test
