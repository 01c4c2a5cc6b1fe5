// From the compiler's text sources to what the engine reads back.
#include <cmath>
#include <random>

#include "ldb/language_model.h"
#include "ldb/ldb_fixture.h"
#include "ldb_compiler/compile.h"
#include "ldb_compiler/pruning.h"
#include "ldb_compiler/sources.h"
#include "support/files.h"

namespace zo::test {
namespace {

using namespace writer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr std::string_view kArpa = R"(A comment.
\data\
ngram 1=7
ngram  2 = 4
ngram 3=1

\1-grams:
-99	<s>	-0.3
-0.5	</s>
-2	<unk>
-1	the	-0.2
-1.5	cat
-1.2	café
-3	<NUM>

\2-grams:
-0.1	<s> the	-0.4
-0.3	the cat
-0.6	<NUM> cat
-0.2	<unk> the

\3-grams:
-0.05	<s> the café

\end\
)";

class Compiler : public LdbFixture {
 protected:
  std::string fileOf(std::string_view text) {
    writeFile(folder / "in", bytesOf(text));
    return folder / "in";
  }

  double log10After(SymbView context, SymbView word) {
    setContext(context);
    shared.list.bCtxPredictionAvailable = true;
    _LUMAWLdbLMRefreshContext(engine, kEnglish);
    return std::log10(_LUMAWLdbLMGetWordProbability(engine, kEnglish, find(word).wordIndex()).probability / 0x1p32);
  }

  ScratchFolder folder;
};

TEST_F(Compiler, AnArpaModelComesBackThroughTheEngine) {
  const Compiled compiled = compile(readArpa(fileOf(kArpa)), {});
  EXPECT_THAT(compiled.language.words, ElementsAre(u"the", u"café", u"cat", u"."));
  ASSERT_EQ(select(compiled.image), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWLdbValidate(&engine, kEnglish, readImage), LUMSTATUS_NONE);

  const std::tuple<SymbView, SymbView, double> cases[] = {
      {u"", u"the", -0.1},          {u"", u"cat", -0.3 - 1.5}, {u"The ", u"café", -0.05}, {u"the ", u"cat", -0.7},
      {u"cat the ", u"café", -1.4}, {u"12 ", u"cat", -0.6},    {u"zzz ", u"the", -1},     {u"cat ", u".", -0.5},
  };
  for (const auto& [context, word, expected] : cases) {
    EXPECT_NEAR(log10After(context, word), expected, 0.04) << expected;
  }
}

TEST_F(Compiler, BadInputIsReportedWithItsLine) {
  const auto arpaWith = [](std::string_view from, std::string_view to) {
    return std::string{kArpa}.replace(kArpa.find(from), from.size(), to);
  };
  const std::pair<std::string, std::string> models[] = {
      {arpaWith("-1.5", "x"), "in:12: 'x' is not a number"},
      {arpaWith("-1.5", "0.5"), "in:12: a probability is above 1"},
      {arpaWith("café", "caf\xE9"), "in:13: the text is not UTF-8"},
      {arpaWith("café", "the"), "in:13: 'the' is listed twice"},
      {arpaWith("the cat", "the dog"), "in:18: 'dog' is not among the 1-grams"},
      {arpaWith("1=7", "1=8"), "in:16: the number of 1-grams differs"},
      {arpaWith("\\end\\", ""), "the model ends without"},
      {"the 12\n", "there is no \\data\\ line"},
  };
  for (const auto& model : models) {
    EXPECT_THAT([&] { readArpa(fileOf(model.first)); }, ThrowsMessage<std::exception>(HasSubstr(model.second)));
  }
  EXPECT_THAT([&] { readWordCounts(fileOf("a 1\n\nb 0")); }, ThrowsMessage<std::exception>(HasSubstr("in:3: a count")));
  EXPECT_THAT([&] { readSubstitutions(fileOf("# c\nbrb")); },
              ThrowsMessage<std::exception>(HasSubstr("in:2: expected")));
}

TEST_F(Compiler, WordsThatDoNotFitAreCounted) {
  Corpus corpus = readWordCounts(fileOf("a 2\nb 3\na 2\n\xF0\x9F\x98\x80 9\n" + std::string(33, 'a') + " 9\n"));
  for (char16_t i = 0; i < 135; ++i) corpus.addTerm({static_cast<char16_t>(u'一' + i)}, -10.0f - i);

  const Compiled compiled = compile(corpus, {});
  EXPECT_EQ(compiled.omitted.tooLong, 1U);
  EXPECT_EQ(compiled.omitted.unstorable, 1U);
  EXPECT_EQ(compiled.omitted.rareSymbols, 5U);
  ASSERT_EQ(select(compiled.image), LUMSTATUS_NONE);
  EXPECT_NEAR(log10After(u"b ", u"a"), std::log10(4.0 / 25), 0.02);
  EXPECT_TRUE(find(u"一").found());
}

TEST_F(Compiler, EveryWordIsFoundNearItsRank) {
  std::mt19937 random{1};
  Corpus corpus;
  for (size_t rank = 0; rank < 3000; ++rank) {
    corpus.addTerm(fiveLetterWord(random() % 3000 * 3000 + rank), -1 - static_cast<float>(rank) / 200);
  }
  ASSERT_EQ(select(compile(corpus, {}).image), LUMSTATUS_NONE);
  for (size_t rank = 0; rank < 3000; ++rank) {
    const size_t index = find(corpus.vocabulary[rank].text).wordIndex();
    ASSERT_TRUE(rank < 128 ? index == rank : index >= rank / 2 && index <= rank * 2) << rank;
  }
}

TEST(Pruning, KeepsWhatAddsMostAndRenormalises) {
  Corpus corpus{.order = 2};
  for (const char16_t* word : {u"a", u"b", u"c", u"d"}) corpus.addTerm(word, std::log(0.25f));
  const WordIds history{0};
  corpus.histories[history] = {{{1, std::log(0.25f)}, {2, std::log(0.7f)}}, std::log(0.1f)};

  prune(corpus, kBytesPerContext + kBytesPerSuccessor);
  ASSERT_EQ(corpus.histories[history].successors.size(), 1U);
  EXPECT_NEAR(std::exp(corpus.logProb(history, 2)), 0.7, 1e-5);
  EXPECT_NEAR(std::exp(corpus.logProb(history, 1)), 0.1, 1e-5);
}

}  // namespace
}  // namespace zo::test
