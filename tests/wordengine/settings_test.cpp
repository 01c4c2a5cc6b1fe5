// The setters and getters of the settings: what they accept, and when they make the list stale.
#include "wordengine/settings.h"

#include <utility>

#include "support/engine_fixture.h"

namespace zo::test {
namespace {

class SettingsTest : public EngineFixture {
 protected:
  // Whether the list has been marked as stale since the last call.
  bool wentStale() { return std::exchange(shared.changes.bInputChanged, false); }

  void holdReselectedWord() {
    type(u"a");
    wordSymb.reselection.bActive = true;
    wentStale();
  }

  // The engine never looks into a store that it only needs to know is there.
  void pretendSubstitutionStore() { shared.stores.pASDBInfo = reinterpret_cast<LUMAWASDBInfo*>(this); }

  Settings& settings = shared.settings;
};

struct Flag {
  const char* name;
  LUMStatus (*set)(LUMAWEngineInfo*);
  LUMStatus (*clear)(LUMAWEngineInfo*);
  uint8_t Settings::*field;
  bool initially;
  bool rebuilds = true;
};

#define FLAG(prefix, name, field) #name, prefix##Set##name, prefix##Clear##name, &Settings::field
const Flag kFlags[] = {
    {FLAG(LUMAW, DBStems, bDBStems), false},
    {FLAG(LUMAW, DBCompletion, bDBCompletion), true},
    {FLAG(LUMAW, UserDefinedAutoSubstitution, bUserDefinedAutoSubstitution), false},
    {FLAG(LUMAW, LDBAutoSubstitution, bLdbAutoSubstitution), false},
    {FLAG(LUMAW, SpaceSegmentation, bSpaceSegmentation), true},
    {FLAG(LUM, DownshiftDefault, bDownshiftDefault), true},
    {FLAG(LUM, DownshiftAllLDBWords, bDownshiftAllLdbWords), false},
    {FLAG(LUMAW, ActiveLanguageSwitch, bActiveLanguageSwitch), true},
    {FLAG(LUMAW, PostSort, bPostSort), false},
    {FLAG(LUMAW, ContextBasedPrediction, bContextBasedPrediction), true},
    {FLAG(LUMAW, ExpandAutoSubstitutions, bExpandAutoSubstitutions), true},
    {FLAG(LUMAW, AutoSpace, bAutoSpace), false},
    {FLAG(LUMAW, FastAdaptation, bFastAdaptation), false},
    {FLAG(LUMAW, SpmScoring, bSpmScoring), true},
    {FLAG(LUMAW, IncrementalBuilds, bIncrementalBuilds), true, false},
    {FLAG(LUMAW, ContextBasedPredictionManualMode, bContextPredictionManualMode), false, false},
    {FLAG(LUMAW, NiceLatency, bNiceLatency), false, false},
    {"NextWordPrediction", [](LUMAWEngineInfo* engine) { return LUMAWSetNextWordPrediction(engine, 0, 0); },
     LUMAWClearNextWordPrediction, &Settings::bNextWordPrediction, true},
};

TEST_F(SettingsTest, AFlagMakesTheListStaleOnlyWhenItChanges) {
  pretendSubstitutionStore();
  for (const Flag& flag : kFlags) {
    SCOPED_TRACE(flag.name);
    for (const bool wanted : {flag.initially, !flag.initially, flag.initially}) {
      const bool changes = (settings.*flag.field != 0) != wanted;
      EXPECT_EQ((wanted ? flag.set : flag.clear)(&engine), LUMSTATUS_NONE);
      EXPECT_EQ(settings.*flag.field, wanted);
      EXPECT_EQ(wentStale(), changes && flag.rebuilds);
    }
  }
}

TEST_F(SettingsTest, AReselectedWordBlocksWhatWouldChangeItsList) {
  holdReselectedWord();
  for (const Flag& flag : kFlags) {
    EXPECT_EQ(flag.set(&engine), LUMSTATUS_INPUT_IN_PROGRESS) << flag.name;
    EXPECT_EQ(flag.clear(&engine), LUMSTATUS_INPUT_IN_PROGRESS) << flag.name;
    EXPECT_EQ(settings.*flag.field, flag.initially) << flag.name;
  }
  EXPECT_EQ(LUMAWSetWordStemsPoint(&engine, 0), LUMSTATUS_INPUT_IN_PROGRESS);
  EXPECT_EQ(LUMAWSetSpellCorrectionMode(&engine, 0, 1), LUMSTATUS_INPUT_IN_PROGRESS);
  EXPECT_EQ(LUMAWEnableDBs(&engine, LUMAW_DB_ALL), LUMSTATUS_INPUT_IN_PROGRESS);

  EXPECT_EQ(LUMAWSetUDBDelayedReorder(&engine, 0, 5), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSetExplicitLearning(&engine, 200, 1), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSetCustomTermPuncts(&engine, u"!", 1), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSetCustomEmbeddedPunct(&engine, u'_'), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSetConvertSymb(&engine, nullptr, nullptr), LUMSTATUS_NONE);
  EXPECT_FALSE(wentStale());
}

TEST_F(SettingsTest, ValuesAreTakenOnlyFromTheirRange) {
  const auto check = [this](const char* name, auto set, const auto& field, uint32_t initial,
                            std::initializer_list<uint8_t> taken, std::initializer_list<uint8_t> refused) {
    SCOPED_TRACE(name);
    for (const uint8_t value : refused) EXPECT_EQ(set(&engine, value), LUMSTATUS_BAD_PARAM) << +value;
    EXPECT_EQ(static_cast<uint32_t>(field), initial);
    EXPECT_FALSE(wentStale());
    for (const uint8_t value : taken) {
      for (const bool isNew : {true, false}) {
        EXPECT_EQ(set(&engine, value), LUMSTATUS_NONE) << +value;
        EXPECT_EQ(static_cast<uint32_t>(field), value);
        EXPECT_EQ(wentStale(), isNew) << +value;
      }
    }
  };
  const auto setSpellMode = [](LUMAWEngineInfo* handle, uint32_t mode) {
    return LUMAWSetSpellCorrectionMode(handle, mode, 0);
  };
  check("build mode", _LUMAWSetSelectionListMode, settings.dwForcedBuildMode, 0, {3, 0}, {4});
  check("list mode", LUMAWSetSelectionListMode, settings.dwSelectionListMode, 1, {0, 2}, {3});
  check("stems", LUMAWSetWordStemsPoint, settings.wWordStemsPoint, 2, {1, 64}, {0, 65});
  check("completion", LUMAWSetWordCompletionPoint, settings.wWordCompletionPoint, 4, {1, 64}, {0, 65});
  check("spell mode", setSpellMode, settings.dwSpellCorrectionMode, 1, {0, 3}, {4});
  check("filter", LUMAWSetSpellCorrectionSearchFilter, settings.dwSpellCorrSearchFilter, 0, {2, 3, 4, 5, 0}, {1, 6, 7});
  check("trace filter", LUMAWSetSpellCorrectionTraceSearchFilter, settings.dwSpellCorrTraceSearchFilter, 2, {3, 2},
        {0, 1, 4});
  check("primary fence", LUMAWSetPrimaryFence, settings.bPrimaryFence, 2, {0, 255}, {});
  check("secondary fence", LUMAWSetSecondaryFence, settings.bSecondaryFence, 2, {0, 255}, {});
  check("alternative mode", LUMAWSetAltMode, settings.dwAltMode, 0, {1, 0}, {2});
}

TEST_F(SettingsTest, EachPartOfACompoundSettingCountsAsAChange) {
  EXPECT_EQ(LUMAWSetSpellCorrectionMode(&engine, 0, 1), LUMSTATUS_SPELL_MODE_CONFLICT);
  EXPECT_FALSE(wentStale());
  EXPECT_EQ(LUMAWSetSpellCorrectionMode(&engine, 1, 1), LUMSTATUS_NONE);
  EXPECT_TRUE(wentStale());
  EXPECT_EQ(settings.bSpellCorrectOtherLanguage, 1);

  EXPECT_EQ(LUMAWSetNextWordPrediction(&engine, 7, 0), LUMSTATUS_NONE);
  EXPECT_TRUE(wentStale());
  EXPECT_EQ(LUMAWSetNextWordPrediction(&engine, 1, 0), LUMSTATUS_NONE);
  EXPECT_FALSE(wentStale());
  EXPECT_EQ(LUMAWClearNextWordPrediction(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(settings.bPredictPunctuation, 1);
  EXPECT_EQ(settings.bNoFallbackPredictions, 0);
}

TEST_F(SettingsTest, LearningPairsReadBack) {
  using Pair = std::pair<uint8_t, uint8_t>;
  const auto read = [this](auto get) {
    Pair pair;
    EXPECT_EQ(get(&engine, &pair.first, nullptr), LUMSTATUS_BAD_POINTER);
    EXPECT_EQ(get(&engine, &pair.first, &pair.second), LUMSTATUS_NONE);
    return pair;
  };
  EXPECT_EQ(LUMAWSetUDBDelayedReorder(&engine, 0, 6), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMAWSetUDBDelayedReorder(&engine, 6, 0), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(read(LUMAWGetUDBDelayedReorder), Pair(1, 1));
  EXPECT_EQ(LUMAWSetUDBDelayedReorder(&engine, 5, 0), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSetExplicitLearning(&engine, 0, 200), LUMSTATUS_NONE);
  EXPECT_EQ(read(LUMAWGetUDBDelayedReorder), Pair(5, 0));
  EXPECT_EQ(read(LUMAWGetExplicitLearning), Pair(0, 200));
}

TEST_F(SettingsTest, EachMaskBitSwitchesItsOwnSource) {
  const auto enabled = [this] {
    return settings.bLdbEnabled | settings.bDlmEnabled << 1 | settings.bCdbEnabled << 2 | settings.bRudbEnabled << 3 |
           settings.bAsdbEnabled << 4 | settings.bMdbEnabled << 5;
  };
  for (int bit = 1; bit <= 0x20; bit <<= 1) {
    EXPECT_EQ(LUMAWEnableDBs(&engine, bit), LUMSTATUS_NONE);
    EXPECT_EQ(enabled(), 2 * bit - 1);
    EXPECT_TRUE(wentStale());
  }
  EXPECT_EQ(LUMAWEnableDBs(&engine, 0x41), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWDisableDBs(&engine, 0x40), LUMSTATUS_NONE);
  EXPECT_FALSE(wentStale());
  EXPECT_EQ(LUMAWDisableDBs(&engine, 0x12), LUMSTATUS_NONE);
  EXPECT_EQ(enabled(), 0x2D);
}

TEST_F(SettingsTest, SubstitutionSwitchesNeedTheStoreAndRestartItsEnumeration) {
  EXPECT_EQ(LUMAWSetUserDefinedAutoSubstitution(&engine), LUMSTATUS_NO_ASDB);
  EXPECT_EQ(LUMAWClearUserDefinedAutoSubstitution(&engine), LUMSTATUS_NO_ASDB);
  pretendSubstitutionStore();
  for (const auto set : {LUMAWSetLDBAutoSubstitution, LUMAWSetUserDefinedAutoSubstitution}) {
    for (const int left : {0, 3}) {
      shared.stores.sASDBCursor.wLdbEntry = 3;
      EXPECT_EQ(set(&engine), LUMSTATUS_NONE);
      EXPECT_EQ(shared.stores.sASDBCursor.wLdbEntry, left);
    }
  }
}

TEST_F(SettingsTest, TheHostsTerminalPunctuationReplacesEveryLanguages) {
  std::array<LUMSYMB, 16> symbs{};
  uint8_t count = 0;
  uint8_t isDefault = 0;
  const auto read = [&](LdbNum language) {
    EXPECT_EQ(LUMAWGetTermPuncts(&engine, language, symbs.data(), 16, &count, &isDefault), LUMSTATUS_NONE);
    return std::u16string{symbs.data(), count};
  };
  EXPECT_EQ(LUMAWSetCustomTermPuncts(&engine, nullptr, 1), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWSetCustomTermPuncts(&engine, u"!", 0), LUMSTATUS_BAD_SIZE);
  EXPECT_EQ(LUMAWSetCustomTermPuncts(&engine, u"0123456789abcdefg", 17), LUMSTATUS_BAD_SIZE);
  EXPECT_EQ(LUMAWSetCustomTermPuncts(&engine, u"!?", 3), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMAWGetTermPuncts(&engine, 0, symbs.data(), 15, &count, &isDefault), LUMSTATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(LUMAWGetTermPuncts(&engine, 0, symbs.data(), 16, &count, nullptr), LUMSTATUS_BAD_POINTER);

  ASSERT_EQ(LUMAWSetCustomTermPuncts(&engine, u"0123456789abcdefg", 16), LUMSTATUS_NONE);
  EXPECT_EQ(read(kFrench), u"0123456789abcdef");
  ASSERT_EQ(LUMAWSetCustomTermPuncts(&engine, u"!?", 2), LUMSTATUS_NONE);
  EXPECT_EQ(read(0x010A), u"!?");
  EXPECT_EQ(isDefault, 0);
  ASSERT_EQ(LUMAWSetDefaultTermPuncts(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(read(0x010A), u".?!,-'\"@:/¿¡");
  EXPECT_EQ(isDefault, 1);
}

TEST_F(SettingsTest, TheHostsEmbeddedPunctuationReplacesEveryLanguages) {
  using Answer = std::pair<LUMSYMB, uint8_t>;
  const auto read = [this] {
    Answer answer;
    EXPECT_EQ(LUMAWGetEmbeddedPunct(&engine, kFrench, &answer.first, &answer.second), LUMSTATUS_NONE);
    return answer;
  };
  EXPECT_EQ(LUMAWSetCustomEmbeddedPunct(&engine, u'_'), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWSetCustomEmbeddedPunct(&engine, 0), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(read(), Answer(u'_', 0));
  EXPECT_EQ(LUMAWSetDefaultEmbeddedPunct(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(read(), Answer(u'-', 1));
}

}  // namespace
}  // namespace zo::test
