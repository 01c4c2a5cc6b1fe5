// Entries that are no ordinary candidates: those of a one-word spell check, special words and diagnostic texts.
#include <gmock/gmock.h>

#include "base/language_id.h"
#include "choosing_fixture.h"
#include "core/word_symb.h"
#include "sellist/spell_check.h"

namespace zo::test {
namespace {

using testing::EndsWith;
using testing::MatchesRegex;

class SpecialLists : public ChoosingFixture {
 protected:
  SpecialLists() { useWords({u"the", u"cat", u"cart", u"Paris"}); }

  // Only the status is returned: the count is dropped, and the tests read the outcome from list()
  // and defaultIndex.
  LUMStatus spellCheck(SymbView word) {
    clearInput();
    type(word);
    for (LUMSymbInfo& position : wordSymb.positions()) position.eInputKind = InputKind::Multitap;
    uint8_t count = 0;
    return _LUMAWSpellCheckWord(engine, kEnglish, count, defaultIndex);
  }

  // One position for each symbol, which may be a space.
  void enter(SymbView symbs, bool traced) {
    clearInput();
    for (const LUMSYMB symb : symbs) {
      tap(u"x");
      LUMSymbInfo& position = wordSymb.positions().back();
      // The tap on x only provides a position. Its first alternative is then overwritten in both
      // cases, which is how a space gets in as a key. With traced set, all positions carry trace
      // number 1 and so form a single trace.
      position.sAlternatives[0].sLower[0] = position.sAlternatives[0].sUpper[0] = symb;
      position.bTraceId = traced;
      position.bAnchor = traced ? kFullAnchor : 0;
    }
    build();
  }

  // The diagnostic words for a sequence whose first run has this length, one to a line.
  std::string diagnosis(size_t firstRun) {
    // The sequence has 32 keys whatever the first run is: 5 gives five q and twenty-seven p. A run
    // above 32 would make the unsigned difference wrap.
    clearInput();
    keyboard.pressText(std::u16string(firstRun, u'q') + std::u16string(32 - firstRun, u'p'));
    build();
    std::string text;
    // order() gives the slots in list order, so the lines keep that order. An empty result means
    // that the list held no diagnostic words.
    for (const uint32_t slot : list().order()) {
      const LUMAWPrivWordInfo& word = list().pRecords[slot];
      if (word.source() == LUMAW_SOURCE_DIAGNOSTIC) text += narrow(word.word()) + '\n';
    }
    return text;
  }
};

TEST_F(SpecialLists, ASpellCheckTellsAKnownWordFromOneWithCorrections) {
  LUMAWSetSpellCorrectionMode(&engine, 1, false);
  LUMAWSetSelectionListMode(&engine, 2);
  build();
  EXPECT_EQ(spellCheck(u"cart"), LUMSTATUS_NONE);
  EXPECT_EQ(list().at(0).bWordSource, kTypedEntryFlag | LUMAW_SOURCE_LDB);

  // No loaded word is spelt caet, so the typed text comes first without the dictionary source, and
  // the corrections follow. The list mode set above as 2 must still read back as High.
  EXPECT_EQ(spellCheck(u"caet"), LUMSTATUS_NONE);
  EXPECT_EQ(list().at(0).word(), u"caet");
  EXPECT_NE(list().at(0).source(), LUMAW_SOURCE_LDB);
  EXPECT_THAT(listWords(), testing::IsSupersetOf({u"cat", u"cart"}));
  EXPECT_EQ(defaultIndex, 0);
  EXPECT_EQ(shared.settings.dwSelectionListMode, SelectionListMode::High);
  EXPECT_EQ(shared.settings.dwForcedBuildMode, 0U);
}

TEST_F(SpecialLists, ASpellCheckAsksBothLanguagesAndMarksAnExactSpellingThatHasRivals) {
  useLanguages({.ldbNum = kEnglish, .words = {u"Paris", u"London"}}, {.ldbNum = kFrench, .words = {u"parts"}});
  LUMAWSetSpellCorrectionMode(&engine, 1, true);
  spellCheck(u"paris");
  ASSERT_TRUE(findListed(u"Paris") && findListed(u"parts"));
  // The input matches Paris but for its case, and parts is one letter away in the other language,
  // so the match is flagged as the best. London below has no such rival and carries the bare
  // source.
  EXPECT_EQ(findListed(u"Paris")->bWordSource, kBestExactFlag | LUMAW_SOURCE_LDB);
  EXPECT_EQ(findListed(u"parts")->bWordSource, LUMAW_SOURCE_LDB);

  spellCheck(u"london");
  ASSERT_TRUE(findListed(u"London"));
  EXPECT_EQ(findListed(u"London")->bWordSource, LUMAW_SOURCE_LDB);
}

TEST_F(SpecialLists, ATraceThatEndsOnSpaceOffersSymbolsWithASpace) {
  LUMAWClearSpmScoring(&engine);
  enter(u"a ", true);
  ASSERT_TRUE(findListed(u"a "));
  EXPECT_EQ(findListed(u"a ")->fEntryWordProb, 3435973888.0f);
  EXPECT_TRUE(findListed(u"a ")->bShortWordExempt);  // or the build would take it for a special word and empty the list

  LUMAWSetCustomTermPuncts(&engine, u"!.?", 3);
  enter(u" ! ", true);
  ASSERT_TRUE(findListed(u" ! "));
  EXPECT_EQ(findListed(u" ! ")->fEntryWordProb, 2576980736.0f);
  EXPECT_TRUE(findListed(u" ! ")->bShortWordExempt);

  enter(u"a ", false);
  for (const LUMAWPrivWordInfo& word : list().records()) EXPECT_NE(word.source(), LUMAW_SOURCE_GDB);

  useLanguage({.ldbNum = kFrench, .words = {u"le"}});
  enter(u" ! ", true);
  // With French the first space comes out as a no-break space, and the last one stays plain.
  EXPECT_TRUE(findListed(u"\u00A0! "));
}

TEST_F(SpecialLists, TracingASpecialWordReportsItsCode) {
  const auto codeOfList = [&] {
    uint8_t total = 0;
    uint16_t code = 0;
    // The last build of this test repeats the same keys after the table is gone and has to answer
    // 0 instead of the earlier 8, so the input is marked as changed before each build.
    _LUM_NoteSymbsChanged(wordSymb);
    LUMAWSelLstBuild(&engine, &total, &defaultIndex, &code);
    return code;
  };
  const LUMAWGDBWord table[] = {{2, 0, 7, {u'q', u'm'}}, {3, 0, 8, {u'z', u'p', u'z'}}, {2, 0, 0, {u'n', u'o'}}};
  EXPECT_EQ(LUMAWGDBReset(&engine), LUMSTATUS_NO_GDB);
  EXPECT_EQ(LUMAWGDBInit(&engine, table, 0), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMAWGDBInit(&engine, table, 2), LUMSTATUS_NONE);
  // The third row has 0 where the others have their code, and 0 is what codeOfList() returns when
  // nothing matched. The refused table does not displace the one accepted before it: the trace
  // below still reports 8.
  EXPECT_EQ(LUMAWGDBInit(&engine, table + 2, 1), LUMSTATUS_CORRUPT_DB);

  keyboard.tapText(u"zpz");
  EXPECT_EQ(codeOfList(), 0);
  clearInput();
  keyboard.traceText(u"zpz");
  EXPECT_EQ(codeOfList(), 8);
  EXPECT_EQ(LUMAWGDBReset(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(codeOfList(), 0);
}

TEST_F(SpecialLists, TheDiagnosticSequencesShowVersionsSettingsAndTheModel) {
  const std::string settings = diagnosis(5);
  // The version lines are matched by their beginnings only, but the settings by their exact text,
  // so a changed default setting shows up here.
  EXPECT_THAT(settings, MatchesRegex("KYR V[^\n]*\nKYR LDB [^\n]*\nKYR KDB [^\n]*\nList.*"));
  EXPECT_THAT(settings, EndsWith("List:AM.32 Bilingual:N NWP:Y Exact:YF STM:N.060 AAppend:Y \n"
                                 "Stems:N02 Comps:Y04.xx NLock:N PSort:N QUDB:11 SPC:E-U.xx UAS:N \n"
                                 "LAS:N OTFM:N ALS:Y DB:LDcram CBP:Y DBG:? XDBG:N STDLIB:Y \n"
                                 "DLDB:Y TRACE:3.41-              \n"));

  std::array<LUMSYMB, 200> statusLine{};
  uint16_t length = 0;
  _LUMAW_DLM_GetMagicString(&engine, statusLine.data(), statusLine.size(), &length);
  ASSERT_GT(length, 0);
  std::string shown = diagnosis(7);
  // diagnosis() ends each word with a line break that the status line lacks.
  std::erase(shown, '\n');
  EXPECT_THAT(shown, testing::StartsWith(narrow({statusLine.data(), length})));
  EXPECT_EQ(diagnosis(6), "");

  useLanguage({.ldbNum = 0x0100 | language::kJapanese, .words = {u"the"}});
  EXPECT_EQ(diagnosis(5) + diagnosis(7), "");
}

}  // namespace
}  // namespace zo::test
