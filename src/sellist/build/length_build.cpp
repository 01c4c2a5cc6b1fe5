/*
 * Builds the list for a single input length, the current bSymbCount. setUp derives facts about the
 * input and from them the spelling mode, build mode, capacity and search kind, all kept in the
 * Build record and the state it refers to. noteInputChange then compares the input with the
 * previous build, settleStem fixes the stem, and the candidates are collected and ranked. Settings
 * that are overridden on the way hold for this one build.
 */
#include "sellist/build/length_build.h"

#include <algorithm>

#include "base/scoped.h"
#include "candidates/storage.h"
#include "core/input_queries.h"
#include "core/match_table.h"
#include "language/active_language.h"
#include "language/traits.h"
#include "ldb/load.h"
#include "learning/model/model.h"
#include "sellist/build/stages.h"
#include "sellist/rules/input_scores.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

constexpr uint32_t kSmallCapacity = 64;
constexpr uint16_t kCompletionPointWithPrediction = 1;
constexpr uint16_t kCompletionPointOfTrace = 2;
constexpr size_t kKeysOfShortContraction = 2;

// These facts come first in setUp because the choices after it read them. The dictionary is asked
// about next-word prediction only if context prediction is available at all.
void publishFacts(Build& build) {
  ListState& state = build.state;
  state.bInputTraced = _LUM_HasTraceSymbs(build.wordSymb);
  state.bInputAmbiguous = _LUM_HasAmbiguousSymbs(build.wordSymb);
  state.bInputUnambiguous = _LUM_AllSymbsUnambiguous(build.wordSymb);
  state.bExplicitShifted = _LUM_ExplicitSymbsShifted(build.wordSymb);
  state.bCtxPredictionAvailable = _LUMAWIsContextPredictionAvailable(build.engine);
  state.bLdbNextWordReady = state.bCtxPredictionAvailable && _LUMAWLdbHasNextWordPrediction(build.engine);
  state.bDlmNextWordReady = _LUMAW_DLM_IsNextWordPredictionReady(build.engine);
  state.bActiveLdbHasHC = _LUMAWActiveLdbHasHCModule(build.engine);
}

// Predictive input is corrected and completed whatever the settings say.
bool isPredictive(const Build& build) {
  // Manual mode switches off the next-word route alone; traced input is predictive regardless of
  // it.
  return build.state.bInputTraced ||
         (build.state.predictsNextWord() && !build.shared.settings.bContextPredictionManualMode);
}

SpellMode effectiveSpellMode(const Build& build) {
  // This test comes first, so a restored word is left uncorrected even where the input would be
  // predictive. ExactWithCompletion shares the default case with plain exact correction, and
  // chooseSpellMode records the difference in bSpellMode3Completion.
  if (build.wordSymb.reselection.bRestoredUntilInput) return SpellMode::Off;
  if (isPredictive(build)) return SpellMode::Regional;
  switch (build.shared.settings.dwSpellCorrectionMode) {
    case SpellCorrectionMode::Off: return SpellMode::Off;
    case SpellCorrectionMode::Regional: return SpellMode::Regional;
    default: return SpellMode::Exact;
  }
}

void chooseSpellMode(Build& build) {
  build.spellMode = effectiveSpellMode(build);
  const bool corrects = build.spellMode != SpellMode::Off;
  // The flag is set but not cleared here, since it speaks for the whole word and not for this
  // length.
  if (corrects) build.state.bCorrectionsInWord = true;
  build.state.bSpellMode3Completion =
      corrects && !isPredictive(build) &&
      build.shared.settings.dwSpellCorrectionMode == SpellCorrectionMode::ExactWithCompletion;
}

void selectLanguage(Build& build) {
  LUMAWSharedInfo& shared = build.shared;
  // The active language has to be settled before _LUM_PrepareLockedSymbs, which is given it.
  shared.languages.dwActiveLdbNum = activeLanguage(shared);
  const bool secondActive = build.wordSymb.bSecondLanguageActive;
  build.state.bPreferredLangSlot = secondActive ? kSlotSecondary : kSlotPrimary;
  build.state.bOtherLangSlot = secondActive ? kSlotPrimary : kSlotSecondary;
  _LUM_PrepareLockedSymbs(build.wordSymb, shared.stems.abPrefixStamp, shared.languages.dwActiveLdbNum);
  _LUMAWSelLstSetMixWeights(build.engine, /*noInput=*/build.length == 0);
}

BuildMode baseMode(const Build& build) {
  const Settings& settings = build.shared.settings;
  // A trace outranks even a forced mode, and a forced mode outranks prediction and the list
  // setting. A forced value of 0 means that none is set.
  if (build.state.bInputTraced) return BuildMode::ByScore;
  if (settings.dwForcedBuildMode != 0) return static_cast<BuildMode>(settings.dwForcedBuildMode);
  if (build.state.predictsNextWord()) return BuildMode::ByScore;
  if (settings.dwSelectionListMode == SelectionListMode::Low) return BuildMode::ByExactness;
  return build.state.bInputAmbiguous && settings.dwAltMode == 0 ? BuildMode::ByScore : BuildMode::BySource;
}

BuildMode modeForLastKey(const Build& build, BuildMode base) {
  if (build.length == 0) return BuildMode::ByScore;
  if (build.state.bInputTraced) return base;
  if (build.lastKeyIsNonLetterKey()) return BuildMode::BySource;
  if (build.lastKeyIsMultitap()) return BuildMode::ByExactness;
  // With two languages and no next-word prediction, exactness replaces the base mode, a forced one
  // included. The base itself is kept in dwBuildModeBase.
  return build.shared.languages.hasSecondary() && !build.state.predictsNextWord() ? BuildMode::ByExactness : base;
}

void chooseBuildMode(Build& build) {
  LUMAWSelLstInfo& list = build.list;
  list.dwBuildModeBase = baseMode(build);
  list.dwBuildMode = modeForLastKey(build, list.dwBuildModeBase);
  // A single key is normally ranked by source. One ambiguous letter key in one language, without
  // prediction or special settings, gets ByScore from both functions above and ends as BySource,
  // while dwBuildModeBase stays ByScore.
  if (build.length == 1 && list.dwBuildMode == BuildMode::ByScore) {
    const bool predictsPunct =
        build.state.predictsNextWord() && build.lastKeyIsNonLetterKey() && !build.lastKeyIsMultitap();
    if (!predictsPunct) list.dwBuildMode = BuildMode::BySource;
  }
}

// Only a list whose order the later scores can overturn needs to keep many candidates.
uint32_t requestedCapacity(const Build& build) {
  const ListState& state = build.state;
  // Multitap keeps the list small even for a trace, whereas bNiceLatency has no effect on traced
  // input.
  if (build.lastKeyIsMultitap() || (!state.bInputTraced && build.shared.settings.bNiceLatency)) return kSmallCapacity;
  const bool rescored = _LUMAWSelLstModeIs3Or4(build.shared) || (state.bLdbNextWordReady && state.bDlmNextWordReady);
  return rescored ? kFullCapacity : kSmallCapacity;
}

uint8_t searchKind(const Build& build) {
  const ListState& state = build.state;
  if (state.bInputTraced) return kSearchKindTrace;
  // A kind that is already set wins over the choices below. The core puts bSearchKind back after
  // each build, or else the choice made for one length would be taken for such a preset at the
  // next.
  if (state.bSearchKind != kSearchKindPlain) return state.bSearchKind;
  // So few keys allow no edit, and yet "im" should find "I'm".
  if (build.spellMode != SpellMode::Off && build.length == kKeysOfShortContraction &&
      _LUMAWIsPrimaryLang0_9_12(build.engine)) {
    return kSearchKindFreeChars;
  }
  return state.bActiveLdbHasHC ? kSearchKindFrequencyCode : kSearchKindPlain;
}

void completeEarlyIfPredictive(Build& build) {
  if (build.lastKeyIsMultitap() || !isPredictive(build)) return;
  Settings& settings = build.shared.settings;
  const uint16_t point = build.state.predictsNextWord() ? kCompletionPointWithPrediction : kCompletionPointOfTrace;
  // The minimum can bring completion forward but not delay it: a setting of 3 becomes 1 with
  // prediction and 2 for a trace, while a setting of 1 stays 1 in both cases.
  settings.wWordCompletionPoint = std::min(settings.wWordCompletionPoint, point);
  settings.bDBCompletion = true;
}

void clearFindings(Build& build) {
  ListState& state = build.state;
  // This holds for builds that stop early; noteInputChange withdraws it once the build goes ahead.
  state.bListIndexValid = true;
  state.bReselectedWordInList = state.bCorrectedCompletionStored = state.bLdbAlphabetCased = false;
  build.list.bHasUserWord = false;
  build.list.iAddCount = 0;
  build.list.sPrefixWord = freshCandidate();
}

void setUp(Build& build) {
  publishFacts(build);
  chooseSpellMode(build);
  selectLanguage(build);
  chooseBuildMode(build);
  _LUMAWSelLstInitStorage(build.engine, requestedCapacity(build), _LUMAWAnyLdbHasHCModule(build.engine));
  // The search kind depends on the spelling mode, so it is chosen after chooseSpellMode.
  build.state.bSearchKind = searchKind(build);
  completeEarlyIfPredictive(build);
  LUMWordSymbInfo& wordSymb = build.wordSymb;
  if (wordSymb.reselection.bActive && build.length > 0) wordSymb.eLastShiftState = wordSymb.reselection.eShiftState;
  clearFindings(build);
}

// Without corrections no search can find a word that is shorter than its keys. The driver then spells it out instead.
bool reselectedWordIsOutOfReach(const Build& build) {
  const Reselection& reselection = build.wordSymb.reselection;
  // A word of 3 symbols on 4 keys with corrections off meets this. The core then returns with
  // bReselectedWordInList still false from clearFindings, and that is what makes LUMAWSelLstBuild
  // spell the word out.
  return reselection.bRebuildPending && reselection.sWord.wLen < build.length && build.spellMode == SpellMode::Off;
}

void findLastLock(Build& build) {
  // The length counts the keys up to and including the last one that ends a lock: a lock on the
  // second of 4 keys gives 2, and no lock gives 0.
  size_t locked = build.length;
  while (locked > 0 && !endsLock(build.key(locked - 1))) --locked;
  build.state.wLockedLength = static_cast<uint16_t>(locked);
  build.exactEntryLocked = locked > 0 && build.key(locked - 1).eLockedEnd == LockedEnd::ExactWord;
}

void noteInputChange(Build& build) {
  ListState& state = build.state;
  // The old locked length must be read before findLastLock overwrites it, as the boundary test
  // below compares the two.
  const uint16_t lockedBefore = state.wLockedLength;
  const bool shrank = build.length < build.builtLength;
  findLastLock(build);
  state.bListIndexValid = false;
  build.wordSymb.ePostShiftMode = PostShiftMode::Default;
  if (build.length == 0) {
    state.bListInputShrank = false;
    build.wordSymb.bLowerCase = 0;
    return;
  }

  // Building the same keys again, as after a change of case, is no news.
  if (build.length != build.builtLength) state.bListInputShrank = shrank;
  // Only the mark of the last key is cleared, since each shorter length has cleared its own when
  // it was built. Empty input has returned above, so the index is valid.
  build.shared.changes.abSymbChanged[build.length - 1] = false;
  const bool backAtBoundary =
      state.wLockedLength != lockedBefore || build.shared.stems.abPrefixStamp[build.length - 1] != 0;
  if (shrank && backAtBoundary) build.wordSymb.bLowerCase = 0;
}

}  // namespace

BuildResult _LUMAWSelLstBuildCore(LUMAWEngineInfo& engine, bool bStemOnly) {
  LUMAWSharedInfo& shared = *engine.pShared;
  if (engine.wordSymb().bSymbCount > kMaxWordLength) {
    _LUMAWSelLstReset(engine);
    return {.status = LUMSTATUS_ERROR};
  }

  // setUp may change these three values for this build. The scoped copies put them back on every
  // way out, including the early returns.
  const ScopedValue kind{shared.list.bSearchKind};
  const ScopedValue completionPoint{shared.settings.wWordCompletionPoint};
  const ScopedValue completion{shared.settings.bDBCompletion};
  Build build{.engine = engine,
              .shared = shared,
              .wordSymb = engine.wordSymb(),
              .state = shared.list,
              .list = activeList(shared),
              .length = engine.wordSymb().bSymbCount,
              .builtLength = shared.list.bListBuiltLength,
              .exactWanted = _LUMAWSelLstWantExactWord(shared)};
  setUp(build);
  // Empty input is worth a build only when next words are to be predicted.
  if (build.length == 0 && !shared.settings.bNextWordPrediction) {
    _LUMAWSelLstReset(engine);
    return {};
  }
  if (reselectedWordIsOutOfReach(build)) return {};

  // What was predicted before the first key is no stem.
  if (build.builtLength == 0) _LUMAWSelLstReset(engine);
  noteInputChange(build);
  // The stem is settled while the entries of the previous build are still in the list, so the
  // reset that makes room for the new candidates must come after it. A stem-only build ends with
  // that emptied list.
  settleStem(build);
  _LUMAWSelLstReset(engine);
  if (bStemOnly) return {};

  collectCandidates(build);
  return rankCandidates(build);
}

bool _LUMAWSelLstWantExactWord(const LUMAWSharedInfo& shared) {
  const LUMWordSymbInfo& wordSymb = *shared.pWordSymbInfo;
  if (_LUM_HasTraceSymbs(wordSymb) || shared.list.bExactWordHasFunctionKey) return false;
  // bExactInList decides before the length is looked at, so the answer can be true for empty
  // input. The check for 0 symbols then protects the access to the last key.
  if (shared.list.bExactInList) return true;
  if (wordSymb.bSymbCount == 0) return false;
  const LUMSymbInfo& last = wordSymb.positions().back();
  return last.eInputKind == InputKind::Multitap || endsLock(last);
}

}  // namespace zo
