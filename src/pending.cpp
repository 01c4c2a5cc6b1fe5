// Entry points whose owners are still to come: one line each, with the includes they need.
// clang-format off
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

#include "lum/types.h"

// Write each as `PENDING Result zo::name(Args) { return {}; }`, below the header that declares it.

#include "ldb/hooks.h"
PENDING void zo::_LUMAWASDBRefreshLdbLanguage(LUMAWEngineInfo&, LdbNum, bool) {}
PENDING bool zo::_LUMAWASDBIsLdbEntryEnabled(const LUMAWEngineInfo&, LdbNum, uint16_t) { return true; }

#include "trace/entries.h"
#include "ldb/lookup.h"
PENDING zo::LdbLookup zo::_LUMAWLdbFindWord(LUMAWEngineInfo&, LdbNum, LookupMode, SymbView) { return {}; }

#include "learning/model/model.h"
PENDING void zo::_LUMAW_DLM_DemoteUnselectedWords(LUMAWEngineInfo&, size_t) {}
PENDING LUMStatus zo::_LUMAW_DLM_GetCandidates(LUMAWEngineInfo&, size_t, size_t, uint32_t) { return {}; }
PENDING LUMStatus zo::_LUMAW_DLM_GetSuppressionEntries(LUMAWEngineInfo&, size_t, size_t, uint32_t) { return {}; }
PENDING bool zo::_LUMAW_DLM_IsNextWordPredictionReady(LUMAWEngineInfo&) { return {}; }
PENDING float zo::_LUMAW_DLM_GetCandidateWeight(LUMAWEngineInfo&, bool) { return {}; }
PENDING bool zo::_LUMAW_DLM_ScoreCandidateInContext(LUMAWEngineInfo&, SymbView, SymbView, ModelProbability&, LUMSimpleWord*) { return {}; }
PENDING zo::ModelProbability zo::_LUMAW_DLM_GetWordContextProb(LUMAWEngineInfo&, SymbView, uint8_t) { return {}; }
PENDING void _LUMAW_DLM_GetMagicString(LUMAWEngineInfo*, LUMSYMB*, uint16_t, uint16_t* length) { *length = 0; }
#include "trace/entries.h"
PENDING bool zo::_RKCTraceContext_RescoreList(LUMAWEngineInfo& engine) { return {}; }
PENDING void zo::_RKCTraceContext_NoteSelWord(LUMAWEngineInfo& engine, uint8_t listPosition) {}

#include "lum/selection_list.h"
PENDING LUMStatus LUMAWSelLstBuild(LUMAWEngineInfo*, uint8_t*, uint8_t*, uint16_t*) { return LUMSTATUS_NO_MATCH; }
#include "learning/stores/context_store.h"
#include "learning/stores/substitution_store.h"
#include "learning/stores/user_dictionary.h"
PENDING LUMStatus zo::_LUMAWCDBPredict(LUMAWEngineInfo&, size_t, size_t, uint32_t) { return {}; }
PENDING void zo::_LUMAWCDBSyncContext(LUMAWEngineInfo&) {}
PENDING LUMStatus zo::_LUMAWRUDBGetCandidates(LUMAWEngineInfo&, size_t, size_t, uint32_t) { return {}; }
PENDING LUMStatus zo::_LUMAWASDBGetCandidates(LUMAWEngineInfo&, size_t, size_t, uint32_t) { return {}; }

#include "sellist/diagnostic_words.h"
#include "sellist/special_words.h"
PENDING void zo::_LUMAWSelLstAddSettingsInfo(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstAddMagicString(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWGetSpecialCandidates(LUMAWEngineInfo&, size_t, size_t, uint32_t) {}

#include "sellist/rules/arrange.h"
#include "sellist/rules/cleanup.h"
#include "sellist/rules/input_scores.h"
#include "sellist/rules/limits.h"
#include "sellist/rules/ordering.h"
#include "sellist/rules/outputs.h"
#include "sellist/rules/rematch.h"
#include "sellist/rules/split_words.h"
PENDING void zo::_LUMAWSelLstArrange(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstCleanup(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstClassSubstitutedWords(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstSetMixWeights(LUMAWEngineInfo&, bool) {}
PENDING void zo::_LUMAWSelLstComputeInputScores(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstTraceRescore(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstRemoveTraceDuplicates(LUMAWEngineInfo&) {}
PENDING bool zo::_LUMAWSelLstCheckGdbHit(LUMAWEngineInfo&, uint16_t&) { return {}; }
PENDING void zo::_LUMAWSelLstLimitLength(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstPruneByScore(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstReorderPass(LUMAWSharedInfo&) {}
PENDING void zo::_LUMAWSelLstMarkExactEntry(LUMAWSharedInfo&) {}
PENDING void zo::_LUMAWSelLstOneKeyLettersFirst(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstInterleaveLanguages(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstKeepFirstSource57(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstPreferReselectedWord(LUMAWEngineInfo&, size_t) {}
PENDING void zo::_LUMAWSelLstCollectWordIndices(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstSendNextLetterProbs(LUMAWEngineInfo&) {}
PENDING void zo::_LUMAWSelLstRematchWord(LUMAWEngineInfo&, LUMAWPrivWordInfo&, size_t, size_t, SpellMode) {}
PENDING bool zo::_LUMAWSelLstCutToStemLength(const LUMAWSharedInfo&, size_t, LUMAWPrivWordInfo&, const LUMAWPrivWordInfo&) { return {}; }
PENDING void zo::_LUMAWSelLstAddSegmentedWord(LUMAWEngineInfo&, SpellMode, size_t) {}
PENDING bool zo::_LUMAWSelLstSearchAfterStem(LUMAWEngineInfo&, size_t, Segment, const LUMAWPrivWordInfo&, SplitMode, LUMSYMB, SpellMode) { return {}; }

