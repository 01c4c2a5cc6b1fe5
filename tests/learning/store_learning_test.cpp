// What the user stores learn from commits and texts, and what they bring to the list.
#include <gmock/gmock.h>

#include "learning/stores/committed_words.h"
#include "learning/stores/context_store.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/trim_punctuation.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::Not;

class StoreLearning : public StoreFixture {
 protected:
  StoreLearning() {
    useWords({u"the", u"see", u"you", u"London", u"hello"});
    attachDictionary();
    attachSubstitutions();
  }

  LUMStatus learn(SymbView text, LearningMode mode, uint8_t source = LUMAW_SOURCE_LDB, bool traced = false) {
    return _LUMAWUDBLearnWord(engine, text, source, 0, mode, traced);
  }

  Words listFor(SymbView text) {
    clearInput();
    tap(text);
    return build();
  }
};

TEST(TrimPunctuation, KeepsSymbolicTokensWhole) {
  const std::pair<SymbView, SymbView> cases[] = {{u"(don't),", u"(don't),"}, {u"(hello),", u"hello"}, {u":-D", u":-D"},
                                                 {u"a!!!!!", u"a!!!!!"},     {u"a!!!!!!", u"a"},      {u"......", u""}};
  for (const auto& [token, trimmed] : cases) {
    LUMAWPrivWordInfo word = freshCandidate(token);
    EXPECT_EQ(_LUMAWTrimWordPunct(word), token != trimmed);
    EXPECT_TRUE(word.word() == trimmed) << testing::PrintToString(token);
  }
}

TEST_F(StoreLearning, LearnsRanksAndNewWordsByMode) {
  useHostWords({u"acme"});
  addEntry(u"Brb", u"be right back");
  using enum LearningMode;
  const struct {
    SymbView text;
    LearningMode mode;
    uint8_t source;
    DictionaryWords learned;
  } cases[] = {
      {u"hello", Selected, LUMAW_SOURCE_LDB, {{u"hello", 54, 9}}},
      {u"Hello", Selected, LUMAW_SOURCE_LDB, {{u"hello", 54, 9}}},
      {u"LONDON", Selected, LUMAW_SOURCE_LDB, {{u"London", 54, 9}}},
      {u"Hello,", Committed, LUMAW_SOURCE_LDB, {{u"hello", 54, 9}}},
      {u"brb", Selected, LUMAW_SOURCE_ASDB, {{u"Brb", 54, 9}}},
      {u"zorp", Selected, LUMAW_SOURCE_NONE, {}},
      {u"hello, acme x", Typed, LUMAW_SOURCE_NONE, {}},
      {u"zorp,", Typed, LUMAW_SOURCE_NONE, {{u"zorp", 64010}}},
      {u"the zorp zorp the", Committed, LUMAW_SOURCE_NONE, {{u"the", 118, 9}, {u"zorp", 224}}},
  };
  for (const auto& [text, mode, source, learned] : cases) {
    LUMAWRUDBReset(&engine);
    EXPECT_EQ(learn(text, mode, source), LUMSTATUS_NONE);
    EXPECT_EQ(records(), learned) << testing::PrintToString(text);
  }

  LUMAWRUDBReset(&engine);
  LUMAWSetUDBDelayedReorder(&engine, 0, 0);
  learn(u"blip", Typed, LUMAW_SOURCE_NONE, /*traced=*/true);
  learn(u"zorp", Typed);
  EXPECT_EQ(records(), (DictionaryWords{{u"zorp", 160}}));
  EXPECT_EQ(dictionary.field(4), 2);  // one update for each word
  EXPECT_EQ(shared.context.asWords[1].text(), u"blip");
}

TEST_F(StoreLearning, AShortcutsRankGrowsWithUseAndGoesWithTheShortcut) {
  useLanguage({.words = {u"the"}, .substitutions = {{u"Thx", u"thanks"}}});
  LUMAWSetLDBAutoSubstitution(&engine);
  addEntry(u"brb", u"be right back");
  learn(u"thx", LearningMode::Selected, LUMAW_SOURCE_LDB_AS);
  learn(u"brb", LearningMode::Selected, LUMAW_SOURCE_ASDB);
  learn(u"thx", LearningMode::Selected, LUMAW_SOURCE_RUDB);
  EXPECT_EQ(records(), (DictionaryWords{{u"Thx", 118, 9}, {u"brb", 54, 9}}));

  EXPECT_EQ(deleteEntry(u"brb"), LUMSTATUS_NONE);
  EXPECT_EQ(records(), (DictionaryWords{{u"Thx", 118, 9}}));
}

TEST_F(StoreLearning, KeepsARankForEachLanguage) {
  useLanguages({.ldbNum = kEnglish, .words = {u"table"}}, {.ldbNum = kFrench, .words = {u"table", u"oui"}});
  learn(u"table oui", LearningMode::Selected);
  EXPECT_EQ(records(), (DictionaryWords{{u"oui", 54, 12}, {u"table", 54, 9}, {u"table", 54, 12}}));

  useWords({u"table"});
  EXPECT_THAT(listFor(u"pui"), Not(Contains(u"oui")));
}

TEST_F(StoreLearning, OffersItsWordsAndShortcuts) {
  addWord(u"zorp");
  addEntry(u"brb", u"be right back");
  ASSERT_THAT(listFor(u"xorp"), Contains(u"zorp"));
  EXPECT_EQ(entry(u"zorp").bWordSrcType, LUMAW_SRC_TYPE_USER);
  EXPECT_THAT(listFor(u"brb"), Contains(u"be right back"));

  LUMAWDisableDBs(&engine, LUMAW_DB_RUDB | LUMAW_DB_ASDB);
  EXPECT_THAT(listFor(u"xorp"), Not(Contains(u"zorp")));
  EXPECT_THAT(listFor(u"brb"), Not(Contains(u"be right back")));
}

TEST_F(StoreLearning, DropsAnUnconfirmedWordThatIsPassedOverTenTimes) {
  _LUMAWRUDBAddUserWord(engine, u"zorp", kUnconfirmedFrequency);
  showList({u"xorp", u"zorp"});
  list().at(1).bWordSource = LUMAW_SOURCE_SCANNED_UNCHOSEN;
  _LUMAWRUDBDemoteUnselectedWords(engine, 1);
  for (int i = 0; i < 9; ++i) _LUMAWRUDBDemoteUnselectedWords(engine, 0);
  EXPECT_EQ(records(), (DictionaryWords{{u"zorp", 64001}}));
  _LUMAWRUDBDemoteUnselectedWords(engine, 0);
  EXPECT_FALSE(hasWord(u"zorp"));
}

TEST_F(StoreLearning, JudgesScannedWordsByWhatIsChosenFromARealList) {
  LUMAWScanBufForCustomWords(&engine, u"zorp xorp", 9, 0, 8, 1, 1);
  const Words words = listFor(u"xorp");
  ASSERT_THAT(words, Contains(u"zorp"));
  const auto chosen = static_cast<uint8_t>(std::find(words.begin(), words.end(), u"xorp") - words.begin());
  ASSERT_EQ(LUMAWSelLstSelWord(&engine, chosen, 1), LUMSTATUS_NONE);
  EXPECT_EQ(records(), (DictionaryWords{{u"zorp", 64009}, {u"xorp", 224}}));
}

TEST_F(StoreLearning, WeighsItsWordsByBuildMode) {
  addWord(u"zorp");
  _LUMAWRUDBAddUserWord(engine, u"corp", kUnconfirmedFrequency);
  const struct {
    BuildMode mode;
    float confirmed, unconfirmed;
  } cases[] = {{BuildMode::BySource, 160, 64010}, {BuildMode::ByScore, 0x1p30f + 2.5f * 0x1p20f, 1}};
  for (const auto& [mode, confirmed, unconfirmed] : cases) {
    shared.settings.dwForcedBuildMode = static_cast<uint32_t>(mode);
    ASSERT_THAT(listFor(u"xorp"), testing::IsSupersetOf({u"zorp", u"corp"}));
    EXPECT_EQ(entry(u"zorp").fEntryWordProb, confirmed);
    EXPECT_EQ(entry(u"corp").fEntryWordProb, unconfirmed);
  }
}

class ContextStore : public StoreLearning {
 protected:
  ContextStore() {
    EXPECT_EQ(attachContext(), LUMSTATUS_NONE);
    LUMAWSetContextBasedPrediction(&engine);
    LUMAWSetNextWordPrediction(&engine, 0, 1);
  }

  void TearDown() override { EXPECT_TRUE(context.mirror == context.image); }

  void commit(SymbView text) { learn(text, LearningMode::Typed, LUMAW_SOURCE_NONE, /*traced=*/true); }

  std::u16string ring(size_t count) const {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) text += static_cast<char16_t>(context.field(12 + 2 * i));
    return text;
  }
  std::u16string written() const { return ring(context.field(4)); }

  Words predictionsAfter(SymbView text) {
    setContext(text);
    return build();
  }
};

TEST_F(ContextStore, FollowsCommitsAndTheCursor) {
  commit(u"See you");
  EXPECT_EQ(context.field(2), 8);
  setContext(u"see you ");
  EXPECT_EQ(written(), u"See you ");
  setContext(u"and see");
  _LUMAWCDBNoteSubstitution(engine, freshCandidate(u"u"));
  EXPECT_EQ(written(), u"See you  and see u  see ");
  deleteWord(u"SEE");
  EXPECT_EQ(written(), u"    you  and     u      ");

  commit(u"hello");
  attachContext();
  EXPECT_EQ(written().substr(24), u"hello  ");
}

TEST_F(ContextStore, BlanksTheRestOfAnOverwrittenWord) {
  commit(u"extraordinary next");
  while (context.field(4) != 794 - 1) commit(u"z");
  commit(u"wrap");
  EXPECT_EQ(ring(19), u"rap           next ");
}

TEST_F(ContextStore, PredictsSuccessorsWithinOneContext) {
  commit(u"we see them, I see you. See (this) we see ! see");
  setContext(u"");
  commit(u"nothing");
  EXPECT_EQ(predictionsAfter(u"see"), (Words{u"you", u"them"}));
  EXPECT_EQ(list().at(0).bWordSrcType, LUMAW_SRC_TYPE_CONTEXT);
  EXPECT_EQ(predictionsAfter(u"we see"), (Words{u"them", u"you"}));
  EXPECT_EQ(predictionsAfter(u"them,"), Words{});
}

TEST_F(ContextStore, CompletesATypedSuccessorUntilItIsReset) {
  commit(u"see zorpish see Blip");
  setContext(u"see");
  EXPECT_THAT(listFor(u"zorp"), Contains(u"zorpish"));
  clearInput();
  LUMSetDownshiftDefault(&engine);
  EXPECT_THAT(predictionsAfter(u"see"), testing::UnorderedElementsAre(u"Blip", u"blip", u"zorpish"));

  EXPECT_EQ(LUMAWCDBReset(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(written(), u"see ");
  EXPECT_THAT(listFor(u"zorp"), Not(Contains(u"zorpish")));
}

TEST_F(ContextStore, ChecksItsImage) {
  EXPECT_EQ(attachContext(1598), LUMSTATUS_BAD_SIZE);
  EXPECT_EQ(attachContext(1601), LUMSTATUS_BAD_SIZE);
  EXPECT_EQ(LUMAWCDBReset(&engine), LUMSTATUS_NO_CDB);
  attachContext();
  commit(u"hello");
  setStoreField(context.image, 4, 794);
  attachContext();
  EXPECT_EQ(ring(6), u"      ");
}

TEST_F(StoreLearning, FindsCustomWordsInAText) {
  useHostWords({u"acme"});
  addWord(u"Known");
  addEntry(u"BRB", u"be right back");
  const std::u16string text = u"Hello, (zorp)\tx acme KNOWN " + std::u16string(70, u'q') + u" brb www.zo.org end";
  const auto customWords = [&](bool checkHostList, bool ownText) {
    Words words;
    const LUMSYMB* position = text.data();
    LUMSimpleWord word{};
    for (uint16_t remaining = lengthOf(text);
         LUMAWScanBufForNextCustomWord(&engine, &position, &remaining, word.sString.data(), 64, &word.wLen,
                                       checkHostList, ownText) == LUMSTATUS_NONE;) {
      EXPECT_EQ(position + remaining, text.data() + text.size());
      words.emplace_back(word.text());
    }
    return words;
  };
  EXPECT_EQ(customWords(true, true), (Words{u"zorp", u"BRB", u"www.zo.org", u"end"}));
  EXPECT_EQ(customWords(false, false), (Words{u"zorp", u"acme", u"BRB", u"end"}));
}

TEST_F(StoreLearning, LearnsOnlyTheCustomWordsInsideARange) {
  const SymbView text = u"early zorp, the blip, late";
  const auto learnedFrom = [&](uint16_t start, uint16_t end) {
    LUMAWRUDBReset(&engine);
    EXPECT_EQ(LUMAWScanBufForCustomWords(&engine, text.data(), lengthOf(text), start, end, 1, 1), LUMSTATUS_NONE);
    return records();
  };
  EXPECT_EQ(learnedFrom(6, 19), (DictionaryWords{{u"zorp", 64010}, {u"blip", 64010}}));
  EXPECT_EQ(learnedFrom(7, 18), DictionaryWords{});

  LUMAWRUDBInit(&engine, nullptr, 0, nullptr);
  EXPECT_EQ(LUMAWScanBufForCustomWords(&engine, text.data(), 5, 0, 4, 1, 1), LUMSTATUS_NO_USER_STORE);
}

TEST_F(StoreLearning, LeavesWordsToALearnedModel) {
  LUMAWRUDBInit(&engine, nullptr, 0, nullptr);
  Bytes model(LUMAWDLMGetDataSize());
  ASSERT_EQ(LUMAWDLMInit(&engine, model.data(), LUMAWDLMGetDataSize()), LUMSTATUS_NONE);
  EXPECT_EQ(attachDictionary(), LUMSTATUS_STORE_EXCLUSIVE);
  EXPECT_EQ(attachContext(), LUMSTATUS_STORE_EXCLUSIVE);

  EXPECT_EQ(addWord(u"blip"), LUMSTATUS_NONE);
  LUMAWSetUDBDelayedReorder(&engine, 0, 0);  // so that a scanned word is trusted at once
  EXPECT_EQ(LUMAWScanBufForCustomWords(&engine, u"the zorp", 8, 0, 7, 1, 1), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWDLMFindWord(&engine, u"zorp", 4), LUMSTATUS_NONE);
  EXPECT_EQ(shared.context.wTextLen, 0);
  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  EXPECT_EQ(deleteWord(u"blip"), LUMSTATUS_NO_RUDB);
}

}  // namespace
}  // namespace zo::test
