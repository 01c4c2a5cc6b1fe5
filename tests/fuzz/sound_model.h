// What holds for the learned model after any calls.
#pragma once

#include "fuzz/fuzzer.h"
#include "learning/model/validate.h"
#include "lum/learned_model.h"

namespace zo::fuzz {

// The check's counters, less those of words that the model keeps on purpose: of a language that the check does not
// know, which a database of that number taught.
inline dlm::FaultCounters faultsOf(LUMAWEngineInfo& engine) {
  dlm::FaultCounters faults{};
  _LUMAW_DLM_ValidateAllContent(&engine, faults.data(), /*repair=*/0, nullptr);
  faults[dlm::kFaultUnknownLanguage] = faults[dlm::kFaultHostUnknownLanguage] = 0;
  return faults;
}

inline void requireSoundModel(LUMAWEngineInfo& engine) {
  dlm::FaultCounters faults = faultsOf(engine);
  // Implausible, not damaged: an edit teaches the n-grams around it without counting their words again.
  faults[dlm::kFaultSuccessorCount] = 0;
  require(faults == dlm::FaultCounters{}, "the learned model is sound");
}

// A block from outside may come with any counts. They distort scores but spell no word, and the check's own repair is
// for them; all else is mended on the way in.
inline void requireRepairedModel(LUMAWEngineInfo& engine) {
  dlm::FaultCounters faults = faultsOf(engine);
  faults[dlm::kFaultSuccessorCount] = faults[dlm::kFaultHostSuccessorCount] = 0;
  require(faults == dlm::FaultCounters{}, "a repaired model is sound");
}

}  // namespace zo::fuzz
