// The setters and getters of lum/settings.h, punctuation apart.
#include "wordengine/settings.h"

#include <type_traits>
#include <utility>

#include "core/engine_check.h"
#include "core/setting_change.h"
#include "language/active_language.h"
#include "ldb/load.h"

namespace zo {
namespace {

// Inclusive, and applied to typed and scanned words alike: a delay of 5 is accepted, 6 is refused.
constexpr uint8_t kMaxReorderDelay = 5;

using Byte = uint8_t Settings::*;

// Ties each mask bit to the flag it switches. A bit without an entry here has no effect in
// switchDatabases, so a new database needs a line in this table.
constexpr std::pair<LUMAWDBMask, Byte> kEnableBytes[] = {
    {LUMAW_DB_LDB, &Settings::bLdbEnabled},   {LUMAW_DB_DLM, &Settings::bDlmEnabled},
    {LUMAW_DB_CDB, &Settings::bCdbEnabled},   {LUMAW_DB_RUDB, &Settings::bRudbEnabled},
    {LUMAW_DB_ASDB, &Settings::bAsdbEnabled}, {LUMAW_DB_MDB, &Settings::bMdbEnabled},
};

// The ordinary setter.
template <typename T>
LUMStatus change(LUMAWEngineInfo* engine, T Settings::*field, std::type_identity_t<T> value, bool inRange = true) {
  // The guard comes before the range test, so an engine it refuses gets the guard's status even
  // when the value is bad as well. Callers work out inRange from the value alone, without touching
  // the engine.
  if (const LUMStatus status = guardSetting(engine)) return status;
  if (!inRange) return LUMSTATUS_BAD_PARAM;
  storeSetting(*engine, engine->pShared->settings.*field, value);
  return LUMSTATUS_NONE;
}

// For a flag that leaves the current list valid.
LUMStatus changeQuietly(LUMAWEngineInfo* engine, Byte field, uint8_t value) {
  // Has the same guard as change, but writes the field directly instead of through storeSetting.
  // Use it only for a flag that the words already in the list do not depend on.
  if (const LUMStatus status = guardSetting(engine)) return status;
  engine->pShared->settings.*field = value;
  return LUMSTATUS_NONE;
}

// These learning settings come as pairs: for typed and for scanned words. They play no part in the list, and so may
// change at any time.
struct LearningPair {
  Byte typed;
  Byte scanned;
  // The largest value allowed for either half; the smallest is 0.
  uint8_t maximum;
};
constexpr LearningPair kDelayedReorder{&Settings::bUDBDelayedReorderTyped, &Settings::bUDBDelayedReorderScanned,
                                       kMaxReorderDelay};
// With UINT8_MAX as the maximum, the range test in changePair lets every byte through.
constexpr LearningPair kExplicitLearning{&Settings::bExplicitLearningTyped, &Settings::bExplicitLearningScanned,
                                         UINT8_MAX};

// Both values are tested before either is written, so a pair is taken whole or not at all. With
// kDelayedReorder, typed 2 and scanned 6 is refused and the 2 is not stored either.
LUMStatus changePair(LUMAWEngineInfo* engine, const LearningPair& pair, uint8_t typed, uint8_t scanned) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (typed > pair.maximum || scanned > pair.maximum) return LUMSTATUS_BAD_PARAM;
  engine->pShared->settings.*pair.typed = typed;
  engine->pShared->settings.*pair.scanned = scanned;
  return LUMSTATUS_NONE;
}

// Both pointers are required, even from a host that wants one value, and neither target is written
// when one of them is null.
LUMStatus readPair(LUMAWEngineInfo* engine, const LearningPair& pair, uint8_t* typed, uint8_t* scanned) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!typed || !scanned) return LUMSTATUS_BAD_POINTER;
  *typed = engine->pShared->settings.*pair.typed;
  *scanned = engine->pShared->settings.*pair.scanned;
  return LUMSTATUS_NONE;
}

// Switching either list of substitutions changes what an enumeration of them would visit, so that starts again.
LUMStatus switchSubstitutions(LUMAWEngineInfo* engine, Byte field, uint8_t on) {
  if (const LUMStatus status = guardSetting(engine)) return status;
  LUMAWSharedInfo& shared = *engine->pShared;
  // Only the user-defined flag needs an ASDB. The test does not look at the value, so clearing the
  // flag without one is refused just as setting it is.
  if (field == &Settings::bUserDefinedAutoSubstitution && !shared.stores.pASDBInfo) return LUMSTATUS_NO_ASDB;
  // The cursor goes back to its start only when storeSetting returns true; otherwise an
  // enumeration under way keeps its place.
  if (storeSetting(*engine, shared.settings.*field, on)) shared.stores.sASDBCursor = {};
  return LUMSTATUS_NONE;
}

// When storeSetting reports true, the active language is reset as it is at the end of
// LUMAWLdbSetLanguage, so a choice made under the old setting does not linger.
LUMStatus allowLanguageSwitch(LUMAWEngineInfo* engine, uint8_t on) {
  if (const LUMStatus status = guardSetting(engine)) return status;
  LUMAWSharedInfo& shared = *engine->pShared;
  if (storeSetting(*engine, shared.settings.bActiveLanguageSwitch, on)) resetActiveLanguage(shared);
  return LUMSTATUS_NONE;
}

LUMStatus switchContextPrediction(LUMAWEngineInfo* engine, uint8_t on) {
  // The setting has to be stored before the load below, because the load goes by it when it sets
  // up or drops the model. If the guard refuses the change, nothing is loaded.
  if (const LUMStatus status = change(engine, &Settings::bContextBasedPrediction, on)) return status;
  // Loading sets the language model up, or drops it. The setting holds even when there is nothing to load.
  _LUMAWLdbLoadLanguage(*engine, engine->pShared->languages.dwCurrentLdbNum);
  return LUMSTATUS_NONE;
}

// Only databases named in the mask are touched. Switching off LUMAW_DB_LDB | LUMAW_DB_DLM clears
// bLdbEnabled and bDlmEnabled and leaves the other four flags alone; a mask of 0 changes nothing
// and still succeeds.
LUMStatus switchDatabases(LUMAWEngineInfo* engine, uint32_t mask, uint8_t on) {
  if (const LUMStatus status = guardSetting(engine)) return status;
  for (const auto& [bit, field] : kEnableBytes) {
    if (mask & bit) storeSetting(*engine, engine->pShared->settings.*field, on);
  }
  return LUMSTATUS_NONE;
}

// kFilterExact is masked off before the comparison, so kFilterFirstKey passes both alone and
// combined with it.
bool isFirstKeyFilter(uint32_t filter) { return (filter & ~kFilterExact) == kFilterFirstKey; }
// kFilterNone is compared as it stands, without the mask, while the other two filters may each
// carry kFilterExact.
bool isSearchFilter(uint32_t filter) {
  return filter == kFilterNone || isFirstKeyFilter(filter) || (filter & ~kFilterExact) == kFilterFirstTwoKeys;
}

}  // namespace

// Settings{} zeroes every field, so only those that start otherwise are listed. A field left out
// starts as 0: no custom punctuation, for instance, and no post-sort. A new setting with another
// starting value must be added here.
Settings defaultSettings(uint8_t listSize) {
  Settings settings{};
  // Not tested here: _LUMAWSysInitCommon has already held it between kMinListSize and
  // kMaxListSize.
  settings.dwListSizeLimit = listSize;
  settings.bMaxPredictions = 16;
  settings.bFallbackPredictions = 3;
  settings.bPrimaryFence = 2;
  settings.bSecondaryFence = 2;
  settings.dwSelectionListMode = SelectionListMode::Medium;
  settings.bIncrementalBuilds = 1;
  settings.bSpmScoring = 1;
  settings.bSpaceSegmentation = 1;
  settings.bDBCompletion = 1;
  settings.wWordStemsPoint = 2;
  settings.wWordCompletionPoint = 4;
  // bSpellCorrectOtherLanguage stays 0, a pair that LUMAWSetSpellCorrectionMode would also accept.
  settings.dwSpellCorrectionMode = SpellCorrectionMode::Exact;
  // Has to be named, because the setter for this filter accepts nothing but the first-key filter,
  // with or without kFilterExact.
  settings.dwSpellCorrTraceSearchFilter = kFilterFirstKey;
  settings.bNextWordPrediction = 1;
  settings.bContextBasedPrediction = 1;
  settings.bExpandAutoSubstitutions = 1;
  settings.bDownshiftDefault = 1;
  settings.bActiveLanguageSwitch = 1;
  settings.bUDBDelayedReorderTyped = 1;
  settings.bUDBDelayedReorderScanned = 1;
  return settings;
}

// Writes dwForcedBuildMode, whereas the host's call of nearly the same name writes
// dwSelectionListMode. The range test relies on ByScore being the highest BuildMode allowed here,
// so the order of the enumerators matters.
LUMStatus _LUMAWSetSelectionListMode(LUMAWEngineInfo* engine, uint32_t mode) {
  return change(engine, &Settings::dwForcedBuildMode, mode, BuildMode{mode} <= BuildMode::ByScore);
}

}  // namespace zo

using namespace zo;

// Values.

LUMStatus LUMAWSetSelectionListMode(LUMAWEngineInfo* engine, uint32_t mode) {
  // The enumeration can hold any 32-bit value, so converting first is well defined, and a mode
  // above High is then refused by the comparison.
  const SelectionListMode listMode{mode};
  return change(engine, &Settings::dwSelectionListMode, listMode, listMode <= SelectionListMode::High);
}
LUMStatus LUMAWSetAltMode(LUMAWEngineInfo* engine, uint32_t mode) {
  // A switch in spite of its 32 bits: only 0 and 1 are accepted.
  return change(engine, &Settings::dwAltMode, mode, mode <= 1);
}
LUMStatus LUMAWSetPrimaryFence(LUMAWEngineInfo* engine, uint8_t fence) {
  // Any byte is accepted, since no range is passed to change. The same goes for the secondary
  // fence.
  return change(engine, &Settings::bPrimaryFence, fence);
}
LUMStatus LUMAWSetSecondaryFence(LUMAWEngineInfo* engine, uint8_t fence) {
  return change(engine, &Settings::bSecondaryFence, fence);
}
LUMStatus LUMAWSetWordStemsPoint(LUMAWEngineInfo* engine, uint16_t point) {
  // This point and the completion point are each held to a word length, but not compared with each
  // other, so the host may set them in either order.
  return change(engine, &Settings::wWordStemsPoint, point, isWordLength(point));
}
LUMStatus LUMAWSetWordCompletionPoint(LUMAWEngineInfo* engine, uint16_t point) {
  return change(engine, &Settings::wWordCompletionPoint, point, isWordLength(point));
}
LUMStatus LUMAWSetSpellCorrectionSearchFilter(LUMAWEngineInfo* engine, uint32_t filter) {
  return change(engine, &Settings::dwSpellCorrSearchFilter, filter, isSearchFilter(filter));
}
LUMStatus LUMAWSetSpellCorrectionTraceSearchFilter(LUMAWEngineInfo* engine, uint32_t filter) {
  // Narrower than the setter above: kFilterNone and the filter on the first two keys are refused
  // here.
  return change(engine, &Settings::dwSpellCorrTraceSearchFilter, filter, isFirstKeyFilter(filter));
}

// Both values are tested before either is stored, so a refused call leaves the earlier mode and
// flag together.
LUMStatus LUMAWSetSpellCorrectionMode(LUMAWEngineInfo* engine, uint32_t mode, uint8_t correctOtherLanguage) {
  if (const LUMStatus status = guardSetting(engine)) return status;
  const SpellCorrectionMode spellMode{mode};
  if (spellMode > SpellCorrectionMode::ExactWithCompletion) return LUMSTATUS_BAD_PARAM;
  // Correcting the other language needs correction to be on. Off with a flag of 0 passes; Off with
  // any other flag is a conflict.
  if (spellMode == SpellCorrectionMode::Off && correctOtherLanguage) return LUMSTATUS_SPELL_MODE_CONFLICT;
  Settings& settings = engine->pShared->settings;
  storeSetting(*engine, settings.dwSpellCorrectionMode, spellMode);
  storeSetting(*engine, settings.bSpellCorrectOtherLanguage, correctOtherLanguage);
  return LUMSTATUS_NONE;
}

// Also switches the prediction on, so there is no separate call for that. The first change brings
// the guard, and the two stores after it run only once it has passed. Both options are reduced to
// 0 or 1: a predictPunctuation of 7 is stored as 1.
LUMStatus LUMAWSetNextWordPrediction(LUMAWEngineInfo* engine, uint8_t predictPunctuation, uint8_t noFallback) {
  if (const LUMStatus status = change(engine, &Settings::bNextWordPrediction, 1)) return status;
  Settings& settings = engine->pShared->settings;
  storeSetting(*engine, settings.bPredictPunctuation, predictPunctuation != 0);
  storeSetting(*engine, settings.bNoFallbackPredictions, noFallback != 0);
  return LUMSTATUS_NONE;
}
// The two options keep their values, but that does not carry them over: the next
// LUMAWSetNextWordPrediction overwrites both.
LUMStatus LUMAWClearNextWordPrediction(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bNextWordPrediction, 0);
}

// Plain flags.

LUMStatus LUMAWSetPostSort(LUMAWEngineInfo* engine) { return change(engine, &Settings::bPostSort, 1); }
LUMStatus LUMAWClearPostSort(LUMAWEngineInfo* engine) { return change(engine, &Settings::bPostSort, 0); }
LUMStatus LUMAWSetSpmScoring(LUMAWEngineInfo* engine) { return change(engine, &Settings::bSpmScoring, 1); }
LUMStatus LUMAWClearSpmScoring(LUMAWEngineInfo* engine) { return change(engine, &Settings::bSpmScoring, 0); }
LUMStatus LUMAWSetAutoSpace(LUMAWEngineInfo* engine) { return change(engine, &Settings::bAutoSpace, 1); }
LUMStatus LUMAWClearAutoSpace(LUMAWEngineInfo* engine) { return change(engine, &Settings::bAutoSpace, 0); }
LUMStatus LUMAWSetSpaceSegmentation(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bSpaceSegmentation, 1);
}
LUMStatus LUMAWClearSpaceSegmentation(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bSpaceSegmentation, 0);
}
// Starts as 0, unlike bDBCompletion, so a host that wants stems has to call this; the stems point
// alone does not set the flag.
LUMStatus LUMAWSetDBStems(LUMAWEngineInfo* engine) { return change(engine, &Settings::bDBStems, 1); }
LUMStatus LUMAWClearDBStems(LUMAWEngineInfo* engine) { return change(engine, &Settings::bDBStems, 0); }
LUMStatus LUMAWSetDBCompletion(LUMAWEngineInfo* engine) { return change(engine, &Settings::bDBCompletion, 1); }
LUMStatus LUMAWClearDBCompletion(LUMAWEngineInfo* engine) { return change(engine, &Settings::bDBCompletion, 0); }
LUMStatus LUMAWSetExpandAutoSubstitutions(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bExpandAutoSubstitutions, 1);
}
LUMStatus LUMAWClearExpandAutoSubstitutions(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bExpandAutoSubstitutions, 0);
}
LUMStatus LUMSetDownshiftDefault(LUMAWEngineInfo* engine) { return change(engine, &Settings::bDownshiftDefault, 1); }
LUMStatus LUMClearDownshiftDefault(LUMAWEngineInfo* engine) { return change(engine, &Settings::bDownshiftDefault, 0); }
// A flag apart from bDownshiftDefault: setting or clearing one leaves the other as it was.
LUMStatus LUMSetDownshiftAllLDBWords(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bDownshiftAllLdbWords, 1);
}
LUMStatus LUMClearDownshiftAllLDBWords(LUMAWEngineInfo* engine) {
  return change(engine, &Settings::bDownshiftAllLdbWords, 0);
}
LUMStatus LUMAWSetFastAdaptation(LUMAWEngineInfo* engine) { return change(engine, &Settings::bFastAdaptation, 1); }
LUMStatus LUMAWClearFastAdaptation(LUMAWEngineInfo* engine) { return change(engine, &Settings::bFastAdaptation, 0); }

// Flags that leave the list valid.

LUMStatus LUMAWSetIncrementalBuilds(LUMAWEngineInfo* engine) {
  return changeQuietly(engine, &Settings::bIncrementalBuilds, 1);
}
LUMStatus LUMAWClearIncrementalBuilds(LUMAWEngineInfo* engine) {
  return changeQuietly(engine, &Settings::bIncrementalBuilds, 0);
}
// Unlike LUMAWSetContextBasedPrediction, this stores its flag without loading the language again.
LUMStatus LUMAWSetContextBasedPredictionManualMode(LUMAWEngineInfo* engine) {
  return changeQuietly(engine, &Settings::bContextPredictionManualMode, 1);
}
LUMStatus LUMAWClearContextBasedPredictionManualMode(LUMAWEngineInfo* engine) {
  return changeQuietly(engine, &Settings::bContextPredictionManualMode, 0);
}
LUMStatus LUMAWSetNiceLatency(LUMAWEngineInfo* engine) { return changeQuietly(engine, &Settings::bNiceLatency, 1); }
LUMStatus LUMAWClearNiceLatency(LUMAWEngineInfo* engine) { return changeQuietly(engine, &Settings::bNiceLatency, 0); }

// Flags with further effects.

LUMStatus LUMAWSetUserDefinedAutoSubstitution(LUMAWEngineInfo* engine) {
  return switchSubstitutions(engine, &Settings::bUserDefinedAutoSubstitution, 1);
}
LUMStatus LUMAWClearUserDefinedAutoSubstitution(LUMAWEngineInfo* engine) {
  return switchSubstitutions(engine, &Settings::bUserDefinedAutoSubstitution, 0);
}
LUMStatus LUMAWSetLDBAutoSubstitution(LUMAWEngineInfo* engine) {
  return switchSubstitutions(engine, &Settings::bLdbAutoSubstitution, 1);
}
LUMStatus LUMAWClearLDBAutoSubstitution(LUMAWEngineInfo* engine) {
  return switchSubstitutions(engine, &Settings::bLdbAutoSubstitution, 0);
}
LUMStatus LUMAWSetActiveLanguageSwitch(LUMAWEngineInfo* engine) { return allowLanguageSwitch(engine, 1); }
LUMStatus LUMAWClearActiveLanguageSwitch(LUMAWEngineInfo* engine) { return allowLanguageSwitch(engine, 0); }
LUMStatus LUMAWSetContextBasedPrediction(LUMAWEngineInfo* engine) { return switchContextPrediction(engine, 1); }
LUMStatus LUMAWClearContextBasedPrediction(LUMAWEngineInfo* engine) { return switchContextPrediction(engine, 0); }
// Adds to what is enabled and does not replace it: a database missing from the mask keeps its
// state.
LUMStatus LUMAWEnableDBs(LUMAWEngineInfo* engine, uint32_t mask) { return switchDatabases(engine, mask, 1); }
LUMStatus LUMAWDisableDBs(LUMAWEngineInfo* engine, uint32_t mask) { return switchDatabases(engine, mask, 0); }

// Settings that may change at any time.

LUMStatus LUMAWSetUDBDelayedReorder(LUMAWEngineInfo* engine, uint8_t typed, uint8_t scanned) {
  return changePair(engine, kDelayedReorder, typed, scanned);
}
LUMStatus LUMAWGetUDBDelayedReorder(LUMAWEngineInfo* engine, uint8_t* typed, uint8_t* scanned) {
  return readPair(engine, kDelayedReorder, typed, scanned);
}
// The bytes are stored as given, not reduced to 0 or 1, so the getter returns the same numbers.
LUMStatus LUMAWSetExplicitLearning(LUMAWEngineInfo* engine, uint8_t typed, uint8_t scanned) {
  return changePair(engine, kExplicitLearning, typed, scanned);
}
LUMStatus LUMAWGetExplicitLearning(LUMAWEngineInfo* engine, uint8_t* typed, uint8_t* scanned) {
  return readPair(engine, kExplicitLearning, typed, scanned);
}

LUMStatus LUMAWSetConvertSymb(LUMAWEngineInfo* engine, LUMAWConvertSymbCallback callback, void* context) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  // Both pointers are kept, so whatever context points to must live as long as the callback may be
  // called. They belong to the handle and not to the shared settings: LUMAWSysInit clears the
  // handle even when it keeps an initialised shared record, and the host must then set the
  // callback again.
  engine->pfConvertSymb = callback;
  engine->pConvertSymbInfo = context;
  return LUMSTATUS_NONE;
}
