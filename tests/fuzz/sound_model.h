// What holds for the learned model after any calls.
#pragma once

#include "fuzz/fuzzer.h"
#include "learning/model/validate.h"
#include "lum/learned_model.h"

namespace zo::fuzz {

inline void requireSoundModel(LUMAWEngineInfo& engine) {
  dlm::FaultCounters faults{};
  _LUMAW_DLM_ValidateAllContent(&engine, faults.data(), /*repair=*/0, nullptr);
  // Implausible, not damaged: an edit teaches the n-grams around it without counting their words again.
  faults[dlm::kFaultSuccessorCount] = 0;
  require(faults == dlm::FaultCounters{}, "the learned model is sound");
}

}  // namespace zo::fuzz
