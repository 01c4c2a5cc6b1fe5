// Everything the host can configure in the word engine, and the calls that do so.
//
// A setter checks the records, refuses with LUMSTATUS_INPUT_IN_PROGRESS while a re-selected word is held, checks the
// range (LUMSTATUS_BAD_PARAM) and, if the value is new, stores it and marks the selection list as stale. Exceptions are
// noted at the declarations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;

// Rewrites one symbol of a candidate in place. A failure ends the conversion.
using LUMAWConvertSymbCallback = LUMStatus (*)(void* context, LUMSYMB* symbol);

// The word sources, as the bits of LUMAWEnableDBs and LUMAWDisableDBs.
enum LUMAWDBMask : uint32_t {
  LUMAW_DB_LDB = 0x01,   // language database
  LUMAW_DB_DLM = 0x02,   // learned model
  LUMAW_DB_CDB = 0x04,   // context store
  LUMAW_DB_RUDB = 0x08,  // user and reorder dictionary
  LUMAW_DB_ASDB = 0x10,  // auto-substitution store
  LUMAW_DB_MDB = 0x20,   // host word list
  LUMAW_DB_ALL = 0x3F,
};

namespace zo {

// How readily completions and corrections push aside words that are just as long as the input.
enum class SelectionListMode : uint32_t { Low = 0, Medium = 1, High = 2 };

enum class SpellCorrectionMode : uint32_t {
  Off = 0,
  Exact = 1,                // a key meets a letter only through its primary character
  Regional = 2,             // any alternative of a key meets a letter
  ExactWithCompletion = 3,  // as Exact, and corrected words may be completed too
};

// A search filter narrows a correcting search by the word's first letter: 0, or one of the two key bits, optionally
// with kFilterExact.
inline constexpr uint32_t kFilterNone = 0;
inline constexpr uint32_t kFilterExact = 0x1;
inline constexpr uint32_t kFilterFirstKey = 0x2;
inline constexpr uint32_t kFilterFirstTwoKeys = 0x4;

inline constexpr size_t kMaxTermPuncts = 16;

struct Settings {
  // The shape of the list.
  uint32_t dwListSizeLimit;      // entries kept after a build with input
  uint8_t bMaxPredictions;       // entries kept without input; also the language model's limit
  uint8_t bFallbackPredictions;  // most frequent words offered when the context predicts too few
  uint32_t dwPruneExponent;    // entries scoring below the best / 10^n are dropped; 0, which no call changes, keeps all
  uint8_t bPrimaryFence;       // with two languages: so many words of the preferred one, from the default on,
  uint8_t bSecondaryFence;     // are followed by so many of the other
  uint32_t dwForcedBuildMode;  // a BuildMode up to ByScore, or 0 to let the build choose
  SelectionListMode dwSelectionListMode;
  uint32_t dwAltMode;  // 1: ambiguous input is ranked like unambiguous input
  uint8_t bPostSort;   // completions that read the keys alike are listed together
  uint8_t bIncrementalBuilds;
  uint8_t bSpmScoring;  // the trace matcher rescores lists built from a trace

  // Candidates of two words.
  uint8_t bAutoSpace;
  uint8_t bSpaceSegmentation;

  // Stems and completions, offered from the given input length on.
  uint8_t bDBStems;
  uint8_t bDBCompletion;
  uint16_t wWordStemsPoint;
  uint16_t wWordCompletionPoint;

  // Spelling correction.
  SpellCorrectionMode dwSpellCorrectionMode;
  uint8_t bSpellCorrectOtherLanguage;  // the flag given with the mode: also correct in the language not in use
  uint32_t dwSpellCorrSearchFilter;
  uint32_t dwSpellCorrTraceSearchFilter;
  uint8_t bNiceLatency;  // a lighter spelling search

  // Prediction.
  uint8_t bNextWordPrediction;
  uint8_t bPredictPunctuation;     // first sub-flag of LUMAWSetNextWordPrediction
  uint8_t bNoFallbackPredictions;  // second sub-flag
  uint8_t bContextBasedPrediction;
  uint8_t bContextPredictionManualMode;

  // Substitutions, case and languages.
  uint8_t bUserDefinedAutoSubstitution;
  uint8_t bLdbAutoSubstitution;
  uint8_t bExpandAutoSubstitutions;
  uint8_t bDownshiftDefault;
  uint8_t bDownshiftAllLdbWords;
  uint8_t bActiveLanguageSwitch;

  // Learning.
  uint8_t bUDBDelayedReorderTyped;
  uint8_t bUDBDelayedReorderScanned;
  uint8_t bExplicitLearningTyped;
  uint8_t bExplicitLearningScanned;
  uint8_t bFastAdaptation;

  // The word sources in use, in LUMAWDBMask order.
  uint8_t bLdbEnabled;
  uint8_t bDlmEnabled;
  uint8_t bCdbEnabled;
  uint8_t bRudbEnabled;
  uint8_t bAsdbEnabled;
  uint8_t bMdbEnabled;

  // The host's punctuation, which replaces that of every language.
  uint8_t bCustomTermPunctCount;  // 0: none
  std::array<LUMSYMB, kMaxTermPuncts> awCustomTermPuncts;
  LUMSYMB wCustomEmbeddedPunct;  // 0: none
};

}  // namespace zo

// The shape of the list.
LUM_API LUMStatus LUMAWSetSelectionListMode(LUMAWEngineInfo* engine, uint32_t mode);
LUM_API LUMStatus LUMAWSetAltMode(LUMAWEngineInfo* engine, uint32_t mode);
LUM_API LUMStatus LUMAWSetPrimaryFence(LUMAWEngineInfo* engine, uint8_t fence);
LUM_API LUMStatus LUMAWSetSecondaryFence(LUMAWEngineInfo* engine, uint8_t fence);
LUM_API LUMStatus LUMAWSetPostSort(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearPostSort(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetSpmScoring(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearSpmScoring(LUMAWEngineInfo* engine);

// Candidates of two words.
LUM_API LUMStatus LUMAWSetAutoSpace(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearAutoSpace(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetSpaceSegmentation(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearSpaceSegmentation(LUMAWEngineInfo* engine);

// Stems and completions; a point is 1..64.
LUM_API LUMStatus LUMAWSetDBStems(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearDBStems(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetWordStemsPoint(LUMAWEngineInfo* engine, uint16_t point);
LUM_API LUMStatus LUMAWSetDBCompletion(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearDBCompletion(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetWordCompletionPoint(LUMAWEngineInfo* engine, uint16_t point);

// Spelling correction. Asking to correct the other language with correction off is LUMSTATUS_SPELL_MODE_CONFLICT.
LUM_API LUMStatus LUMAWSetSpellCorrectionMode(LUMAWEngineInfo* engine, uint32_t mode, uint8_t correctOtherLanguage);
LUM_API LUMStatus LUMAWSetSpellCorrectionSearchFilter(LUMAWEngineInfo* engine, uint32_t filter);
LUM_API LUMStatus LUMAWSetSpellCorrectionTraceSearchFilter(LUMAWEngineInfo* engine, uint32_t filter);

// Prediction. The context-based pair loads the current database again, even when the value is not new.
LUM_API LUMStatus LUMAWSetNextWordPrediction(LUMAWEngineInfo* engine, uint8_t predictPunctuation, uint8_t noFallback);
LUM_API LUMStatus LUMAWClearNextWordPrediction(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetContextBasedPrediction(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearContextBasedPrediction(LUMAWEngineInfo* engine);

// Substitutions, case, languages and learning. The user-defined pair needs an attached store (LUMSTATUS_NO_ASDB).
LUM_API LUMStatus LUMAWSetUserDefinedAutoSubstitution(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearUserDefinedAutoSubstitution(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetLDBAutoSubstitution(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearLDBAutoSubstitution(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetExpandAutoSubstitutions(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearExpandAutoSubstitutions(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMSetDownshiftDefault(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMClearDownshiftDefault(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMSetDownshiftAllLDBWords(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMClearDownshiftAllLDBWords(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetActiveLanguageSwitch(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearActiveLanguageSwitch(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetFastAdaptation(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearFastAdaptation(LUMAWEngineInfo* engine);

// Word sources: `mask` holds LUMAWDBMask bits; others are ignored.
LUM_API LUMStatus LUMAWEnableDBs(LUMAWEngineInfo* engine, uint32_t mask);
LUM_API LUMStatus LUMAWDisableDBs(LUMAWEngineInfo* engine, uint32_t mask);

// These leave the current list valid.
LUM_API LUMStatus LUMAWSetIncrementalBuilds(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearIncrementalBuilds(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetContextBasedPredictionManualMode(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearContextBasedPredictionManualMode(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWSetNiceLatency(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearNiceLatency(LUMAWEngineInfo* engine);

// These leave the current list valid and work while a re-selected word is held. A delay is 0..5.
LUM_API LUMStatus LUMAWSetUDBDelayedReorder(LUMAWEngineInfo* engine, uint8_t typed, uint8_t scanned);
LUM_API LUMStatus LUMAWGetUDBDelayedReorder(LUMAWEngineInfo* engine, uint8_t* typed, uint8_t* scanned);
LUM_API LUMStatus LUMAWSetExplicitLearning(LUMAWEngineInfo* engine, uint8_t typed, uint8_t scanned);
LUM_API LUMStatus LUMAWGetExplicitLearning(LUMAWEngineInfo* engine, uint8_t* typed, uint8_t* scanned);
LUM_API LUMStatus LUMAWSetCustomTermPuncts(LUMAWEngineInfo* engine, const LUMSYMB* symbols, uint8_t count);
LUM_API LUMStatus LUMAWSetDefaultTermPuncts(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWGetTermPuncts(LUMAWEngineInfo* engine, uint32_t language, LUMSYMB* symbols, uint8_t capacity,
                                     uint8_t* count, uint8_t* isDefault);
LUM_API LUMStatus LUMAWSetCustomEmbeddedPunct(LUMAWEngineInfo* engine, LUMSYMB symbol);
LUM_API LUMStatus LUMAWSetDefaultEmbeddedPunct(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWGetEmbeddedPunct(LUMAWEngineInfo* engine, uint32_t language, LUMSYMB* symbol,
                                        uint8_t* isDefault);
LUM_API LUMStatus LUMAWSetConvertSymb(LUMAWEngineInfo* engine, LUMAWConvertSymbCallback callback, void* context);
