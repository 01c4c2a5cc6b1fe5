// Finding the misspelt words of a text.
#include "learning/stores/dictionary.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

class SpellScan : public StoreFixture {
 protected:
  struct Finding {
    LUMStatus status;
    std::u16string word;
    std::u16string token;
  };

  SpellScan() { useWords({u"the", u"quick", u"brown", u"house", u"don't", u"www"}); }

  Finding scan(SymbView text, size_t from = 0) {
    const LUMSYMB* wordStart = nullptr;
    const LUMSYMB* tokenStart = nullptr;
    uint16_t tokenLength = 0;
    const LUMStatus status =
        LUMAWScanBufForNextSpellCorrection(&engine, text.data(), text.data() + from, lengthOf(text.substr(from)),
                                           &listCount, &wordStart, &tokenStart, &tokenLength);
    // On any other status the word and token stay empty. The scan hands back no length for the
    // word: it is the number of positions left in wordSymb.
    if (status != LUMSTATUS_NONE) return {status, {}, {}};
    return {status, {wordStart, wordSymb.positions().size()}, {tokenStart, tokenLength}};
  }

  uint8_t listCount = 0;
};

TEST_F(SpellScan, StopsAtTheFirstMisspeltWord) {
  const struct {
    SymbView text, word, token;
  } cases[] = {
      {u"The quikc brwon house", u"quikc", u"quikc"},
      {u"12:30, 7  don't (\"huose\") brwon", u"huose", u"(\"huose\")"},
      {u"the xqzzy", u"xqzzy", u"xqzzy"},
      {u"www.brown.2.huose.the", u"huose", u"www.brown.2.huose.the"},
  };
  // The word is the part to correct and the token is the whole run between spaces, so huose comes
  // with its brackets and quotes. Numbers, times and a known don't are passed over on the way.
  for (const auto& [text, word, token] : cases) {
    const Finding found = scan(text);
    EXPECT_EQ(found.word, word);
    EXPECT_EQ(found.token, token);
  }
  // Index 10 is the h of huose, yet the token reaches back to the start of its run. That is why
  // scan() passes the whole text along with the starting point.
  EXPECT_EQ(scan(u"brwon the.huose", 10).token, u"the.huose");
}

TEST_F(SpellScan, LeavesTheCorrectionsReadableAndTheSettingsAlone) {
  LUMAWSetSpellCorrectionMode(&engine, 0, 0);
  const Settings before = shared.settings;
  ASSERT_EQ(scan(u"the huose").status, LUMSTATUS_NONE);
  ASSERT_GE(listCount, 2);
  LUMAWWordInfo* correction = nullptr;
  ASSERT_EQ(LUMAWSelLstGetWord(&engine, &correction, 1), LUMSTATUS_NONE);
  EXPECT_EQ(correction->word(), u"house");
  EXPECT_EQ(shared.settings.dwSpellCorrectionMode, before.dwSpellCorrectionMode);
  EXPECT_EQ(shared.settings.bDBCompletion, before.bDBCompletion);
}

TEST_F(SpellScan, TrustsOnlyConfirmedUserWords) {
  attachDictionary();
  addWord(u"zorp");
  // A user word with this frequency is stored but still counts as misspelt, while zorp is passed
  // over.
  _LUMAWRUDBAddUserWord(engine, u"blip", kUnconfirmedFrequency);
  EXPECT_EQ(scan(u"zorp blip").word, u"blip");
  // The run of 70 letters is skipped, not reported, and no input is left behind.
  EXPECT_EQ(scan(u"the zorp, " + std::u16string(70, u'q')).status, LUMSTATUS_NO_MATCH);
  EXPECT_TRUE(wordSymb.positions().empty());
}

}  // namespace
}  // namespace zo::test
