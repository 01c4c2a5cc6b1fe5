// Binding the records, and choosing languages.
#include "core/engine_check.h"
#include "language/active_language.h"
#include "ldb/load.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

using StartUp = EngineFixture;

TEST_F(StartUp, LeavesAnEmptyListOfFullCapacity) {
  EXPECT_EQ(LUMAWSys_Init_OK(&engine), 1);
  EXPECT_EQ(list().dwCapacity, 256U);
  EXPECT_EQ(list().dwCount, 0U);
  EXPECT_EQ(shared.storage.pSelLstSecond, nullptr);
  EXPECT_EQ(shared.list.dwDefaultIndex, kNoEntry);
  EXPECT_EQ(shared.settings.dwListSizeLimit, 32U);

  type(u"a");
  EXPECT_TRUE(shared.changes.bInputChanged);
}

TEST_F(StartUp, RefusesBadArgumentsBeforeChangingAnything) {
  ASSERT_EQ(LUMAWSetWordStemsPoint(&engine, 9), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSysInit(nullptr, &shared, &wordSymb, 1, 32, 0), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWSysInit(&engine, nullptr, &wordSymb, 1, 32, 0), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWSysInit(&engine, &shared, nullptr, 1, 32, 0), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWSysInit(&engine, &shared, &wordSymb, 1, 15, 0), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(LUMAWSysInit(&engine, &shared, &wordSymb, 1, 33, 0), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(shared.settings.wWordStemsPoint, 9);
  EXPECT_NE(engine.pfLdbReadCallback, nullptr);

  EXPECT_EQ(LUMAWSysInit(&engine, &shared, &wordSymb, 1, 16, 77), LUMSTATUS_NONE);
  EXPECT_EQ(shared.settings.wWordStemsPoint, 2);
  EXPECT_EQ(shared.settings.dwListSizeLimit, 16U);
  EXPECT_EQ(engine.pfLdbReadCallback, nullptr);
  EXPECT_EQ(engine.dwHostValue, 77U);
}

TEST_F(StartUp, JoiningKeepsTheSettingsButEmptiesTheList) {
  ASSERT_EQ(LUMAWSetWordStemsPoint(&engine, 9), LUMSTATUS_NONE);
  showList({u"old"});
  LUMAWEngineInfo joined{};
  ASSERT_EQ(LUMAWSysInit(&joined, &shared, nullptr, 0, 0, 0), LUMSTATUS_NONE);
  EXPECT_EQ(_LUMAWSysCheckInit(&joined), LUMSTATUS_NONE);
  EXPECT_EQ(shared.settings.wWordStemsPoint, 9);
  EXPECT_EQ(list().dwCount, 0U);
}

TEST_F(StartUp, AtMostTwoEnginesShareOneInput) {
  TestEngine second;
  TestEngine third;
  ASSERT_EQ(LUMAWSysInit(&second.engine, &second.shared, &wordSymb, 1, 32, 0), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSysInit(&third.engine, &third.shared, &wordSymb, 1, 32, 0), LUMSTATUS_ERROR);
  EXPECT_EQ(_LUMAWSysCheckInit(&third.engine), LUMSTATUS_NO_INIT);
  EXPECT_EQ(LUMAWSysInit(&second.engine, &second.shared, &wordSymb, 1, 32, 0), LUMSTATUS_NONE);

  type(u"a");
  EXPECT_TRUE(shared.changes.bInputChanged);
  EXPECT_TRUE(second.shared.changes.bInputChanged);
  // The refused record still owns its former input, which must not reach its missing list.
  third.type(u".", 1);
}

TEST_F(StartUp, EveryCallChecksTheRecordsFromTheHandleInward) {
  wordSymb.wInitMarker = 0;
  EXPECT_EQ(LUMAWSetDBStems(&engine), LUMSTATUS_NO_INIT);
  shared.pWordSymbInfo = nullptr;
  EXPECT_EQ(LUMAWLockWord(&engine, 0), LUMSTATUS_BAD_POINTER);
  shared.wInitMarker = 0;
  EXPECT_EQ(LUMAWLdbSetLanguage(&engine, kEnglish, 0), LUMSTATUS_NO_INIT);
  EXPECT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NO_INIT);
  engine.pShared = nullptr;
  uint32_t indexSize = 1;
  EXPECT_EQ(LUMAWLdbGetIndexSize(&engine, kEnglish, &indexSize), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(indexSize, 0U);
  EXPECT_EQ(LUMAWUnregisterMDB(&engine), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 0);
  EXPECT_EQ(LUMAWIsNextWordPredictionSupported(&engine), 0);
  engine.wInitMarker = 0;
  EXPECT_EQ(LUMAWSetDefaultTermPuncts(&engine), LUMSTATUS_NO_INIT);
  EXPECT_EQ(LUMAWSys_Init_OK(&engine), 0);
  EXPECT_EQ(LUMAWSys_Init_OK(nullptr), 0);
  EXPECT_EQ(LUMAWSetDBStems(nullptr), LUMSTATUS_BAD_POINTER);
}

TEST(CompileParameters, AreCorrectedAndReportedByBit) {
  std::array<uint8_t, 16> b{};
  std::array<uint16_t, 3> w{};
  std::array<uint32_t, 2> dw{};
  const auto check = [&](uint32_t* sharedSize) {
    return LUMAWCheckCompileParameters(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &b[8], &b[9], &b[10],
                                       &b[11], &b[12], &b[13], &w[0], &dw[0], &b[14], &b[15], &w[1], &w[2], sharedSize);
  };
  EXPECT_EQ(check(&dw[1]), 0x3EFFFFU);
  EXPECT_EQ(check(&dw[1]), 0U);
  EXPECT_EQ(w[1], 268);
  --dw[1];
  EXPECT_EQ(check(&dw[1]), 0x200000U);
  EXPECT_EQ(dw[1], sizeof(LUMAWSharedInfo));
  EXPECT_EQ(check(nullptr), 0xFFFFFFFFU);
}

class LanguageChoice : public EngineFixture {
 protected:
  using Pair = std::pair<LdbNum, LdbNum>;

  LanguageChoice() {
    images[kEnglish] = writer::writeImage({
        .words = {u"the", u"cat"},
        .ngrams = writer::NGramModel{.contexts = {{.words = {u"the"}, .successors = {{1, -1.0f}}}}},
    });
    images[kFrench] = writer::writeImage({.ldbNum = kFrench, .words = {u"le", u"chat", u"bonjour"}});
  }

  LUMStatus select(LdbNum primary, LdbNum secondary) { return LUMAWLdbSetLanguage(&engine, primary, secondary); }

  Pair selected() {
    Pair pair;
    EXPECT_EQ(LUMAWLdbGetLanguage(&engine, &pair.first, &pair.second), LUMSTATUS_NONE);
    return pair;
  }

  LdbNum active() {
    LdbNum language = 0;
    EXPECT_EQ(LUMAWLdbGetActiveLanguage(&engine, &language), LUMSTATUS_NONE);
    return language;
  }
};

TEST_F(LanguageChoice, StoresWhatLoaded) {
  constexpr LdbNum kMissing = 0x0107;
  const struct {
    Pair asked;
    LUMStatus status;
    Pair stored;
  } steps[] = {
      {{0x0009, 0x000C}, LUMSTATUS_NONE, {kEnglish, kFrench}},
      {{0, kFrench}, LUMSTATUS_NO_PRIMARY_LANG, {kEnglish, kFrench}},
      {{0x0100, 0x01FF}, LUMSTATUS_NO_PRIMARY_LANG, {kEnglish, kFrench}},
      {{kFrench, kFrench}, LUMSTATUS_SAME_LANG, {kEnglish, kFrench}},
      {{kFrench, kMissing}, LUMSTATUS_READ_DB_FAIL, {kEnglish, kFrench}},
      {{kFrench, 0x00FF}, LUMSTATUS_NONE, {kFrench, 0}},
      {{kMissing, kEnglish}, LUMSTATUS_READ_DB_FAIL, {kFrench, kEnglish}},
      {{0x0009, kEnglish}, LUMSTATUS_NONE, {kEnglish, kEnglish}},
      {{0x01C4, 0}, LUMSTATUS_LANG_NOT_SUPPORTED, {kEnglish, 0}},
      {{0, 0}, LUMSTATUS_NONE, {0x0100, 0}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.asked));
    EXPECT_EQ(select(step.asked.first, step.asked.second), step.status);
    EXPECT_EQ(selected(), step.stored);
  }
}

TEST_F(LanguageChoice, EndsWithThePrimaryCurrentAndTheListStale) {
  LdbNum primary = 0;
  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 0);
  EXPECT_EQ(LUMAWLdbGetLanguage(&engine, &primary, nullptr), LUMSTATUS_NONE);

  ASSERT_EQ(select(kEnglish, kFrench), LUMSTATUS_NONE);
  EXPECT_EQ(shared.languages.dwCurrentLdbNum, kEnglish);
  EXPECT_TRUE(shared.changes.bContextChanged);
  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 1);
  EXPECT_EQ(imageReads, 2);
  EXPECT_EQ(LUMAWLdbGetLanguage(&engine, &primary, nullptr), LUMSTATUS_BAD_POINTER);

  ASSERT_EQ(LUMAWDisableDBs(&engine, LUMAW_DB_LDB), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 1);
  EXPECT_FALSE(_LUMAWIsContextPredictionAvailable(engine));
}

TEST_F(LanguageChoice, TwoWordsInARowMakeTheirLanguageActive) {
  ASSERT_EQ(select(kEnglish, kFrench), LUMSTATUS_NONE);
  const std::pair<uint8_t, LdbNum> steps[] = {
      {kSlotSecondary, kEnglish}, {kSlotBoth, kEnglish},      {kSlotSecondary, kFrench},
      {kSlotPrimary, kFrench},    {kSlotSecondary, kFrench},  {kSlotPrimary, kFrench},
      {kSlotPrimary, kEnglish},   {kSlotSecondary, kEnglish}, {kSlotSecondary, kFrench},
  };
  for (size_t word = 0; word < std::size(steps); ++word) {
    noteSelectedWordLanguage(shared, steps[word].first);
    ASSERT_EQ(active(), steps[word].second) << "after word " << word;
  }
  EXPECT_EQ(LUMAWIsNextWordPredictionSupported(&engine), 0) << "the French database has no model";

  ASSERT_EQ(LUMAWSetActiveLanguageSwitch(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(active(), kFrench) << "the setting did not change";
  ASSERT_EQ(LUMAWClearActiveLanguageSwitch(&engine), LUMSTATUS_NONE);
  noteSelectedWordLanguage(shared, kSlotSecondary);
  noteSelectedWordLanguage(shared, kSlotSecondary);
  EXPECT_EQ(active(), kEnglish);
  ASSERT_EQ(LUMAWSetActiveLanguageSwitch(&engine), LUMSTATUS_NONE);
  noteSelectedWordLanguage(shared, kSlotSecondary);
  EXPECT_EQ(active(), kEnglish) << "the words before the change are forgotten";
}

TEST_F(LanguageChoice, ContextPredictionSettersAlwaysReload) {
  ASSERT_EQ(select(kEnglish, 0), LUMSTATUS_NONE);
  ASSERT_EQ(LUMAWClearContextBasedPrediction(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWIsNextWordPredictionSupported(&engine), 0);
  ASSERT_EQ(LUMAWSetContextBasedPrediction(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWIsNextWordPredictionSupported(&engine), 1);

  images.clear();
  EXPECT_EQ(LUMAWSetContextBasedPrediction(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 0);
}

TEST_F(LanguageChoice, ReleasedImagesAreNeverReadAgain) {
  ASSERT_EQ(select(kEnglish, 0), LUMSTATUS_NONE);
  ASSERT_EQ(LUMAWIsNextWordPredictionSupported(&engine), 1);
  ASSERT_EQ(select(0, 0), LUMSTATUS_NONE);
  images.clear();

  EXPECT_EQ(LUMAWIsNextWordPredictionSupported(&engine), 0);
  EXPECT_FALSE(_LUMAWIsContextPredictionAvailable(engine));
  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 0);
  EXPECT_EQ(build(), Words{});
  EXPECT_EQ(imageReads, 1);
}

TEST_F(LanguageChoice, AHandleReloadsAfterAJoinedOneChangedTheLanguage) {
  ASSERT_EQ(select(kEnglish, 0), LUMSTATUS_NONE);
  Handle joined{{}, this};
  ASSERT_EQ(LUMAWSysInit(&joined, &shared, nullptr, 0, 0, 0), LUMSTATUS_NONE);
  ASSERT_EQ(LUMAWLdbInit(&joined, readImage), LUMSTATUS_NONE);
  ASSERT_EQ(LUMAWLdbSetLanguage(&joined, kFrench, 0), LUMSTATUS_NONE);

  EXPECT_EQ(LUMAWSys_LDB_OK(&engine), 1);
  EXPECT_EQ(engine.pLdbData, images[kFrench].data());
}

}  // namespace
}  // namespace zo::test
