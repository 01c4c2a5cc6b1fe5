// What the selection list, the word engine and the user stores ask of the learned model.
// Without an attached block every call here does nothing and succeeds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/learned_model.h"

namespace zo {

// Where a word was met. The order matters: the later the origin, the more the word is trusted.
enum class LearnOrigin : uint32_t {
  ScannedText = 3,
  OwnText = 4,       // scanned text that the user wrote
  TypedDelayed = 5,  // typed, and trusted only after further uses
  Chosen = 6,        // typed or selected
  Edit = 7,
  Explicit = 8,  // added by the user on purpose
};

// How a word is to be learned.
struct Lesson {
  int change;  // added to its count; 0 notes the word without counting a known one again
  LearnOrigin origin;
  bool noCreate = false;     // an unknown word stays unknown
  bool withContext = false;  // sentence starts and the punctuation around the word are learned too
};

// Forgets what was known about the block's earlier content.
void _LUMAW_DLM_ResetRuntime(ModelState& model);

// Whether there is any word at all, in whatever language or category.
bool _LUMAW_DLM_HoldsWords(const ModelState& model);
// The counter that every change of the model raises, and that its files carry, so that of two files the newer has the
// higher. A model joined from others may raise it to the highest of theirs, since it holds every change that they do;
// one joined from files whose damaged counter is not known may set it lower.
uint32_t _LUMAW_DLM_UpdateCounter(const ModelState& model);
void _LUMAW_DLM_RaiseUpdateCounter(ModelState& model, uint32_t counter);
void _LUMAW_DLM_SetUpdateCounter(ModelState& model, uint32_t counter);

// Learns the words of a span of at most 64 units as they follow the context buffer and each other. The change is -1,
// 0 or 1.
LUMStatus _LUMAW_DLM_ScanSpan(LUMAWEngineInfo& engine, SymbView text, const Lesson& lesson);

// Adds a word on purpose, for the language in use or else for every language.
LUMStatus _LUMAW_DLM_AddWordInternal(LUMAWEngineInfo& engine, SymbView word, bool forLanguageInUse = false);

// Deletes the user's word in every letter case, and leaves a marker that keeps it out of the list.
LUMStatus _LUMAW_DLM_DeleteWordInternal(LUMAWEngineInfo& engine, SymbView word);

// Trusts the tentative words less that the list offered beside the chosen one.
void _LUMAW_DLM_DemoteUnselectedWords(LUMAWEngineInfo& engine, size_t selectedIndex);

// The lookups from here on also need the model to be enabled.

// Whether the model holds a trusted word of a selected language, in any category. Words that the databases know too
// count only with `includeDatabaseWords`.
bool _LUMAW_DLM_FindWordEx(const LUMAWEngineInfo& engine, SymbView word, bool includeDatabaseWords, bool exactCase);

// Offers the words that may fit input positions [start, start + length); with length 0, those the context predicts.
LUMStatus _LUMAW_DLM_GetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

// Offers the words that the user deleted, marked so that the list drops them whichever source they came from.
LUMStatus _LUMAW_DLM_GetSuppressionEntries(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

bool _LUMAW_DLM_IsNextWordPredictionReady(LUMAWEngineInfo& engine);

// The model's share, 0 to 1, when its probabilities are mixed with the language database's.
float _LUMAW_DLM_GetCandidateWeight(LUMAWEngineInfo& engine, bool noInput);

struct ModelProbability {
  float probability;  // 2^32 is certainty
  uint8_t order;      // of the n-gram that gave it: 3, 2, 1, or 0 for none
};

// Whether the model knows `candidate` after `previous`. Given `variant`, another letter case of the candidate will do
// and is written there; its length is 0 when the candidate itself was found. After a miss `score` holds the last
// other case that was met, or is unchanged.
bool _LUMAW_DLM_ScoreCandidateInContext(LUMAWEngineInfo& engine, SymbView previous, SymbView candidate,
                                        ModelProbability& score, LUMSimpleWord* variant = nullptr);

// The probability of a word after the context buffer. The model's counts up to order `ownDepth` are taken to include
// this very occurrence, and are lowered by one.
ModelProbability _LUMAW_DLM_GetWordContextProb(LUMAWEngineInfo& engine, SymbView word, uint8_t ownDepth);

}  // namespace zo
