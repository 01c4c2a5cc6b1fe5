// The kinds of fault that _LUMAW_DLM_ValidateAllContent counts.
#pragma once

#include <array>
#include <cstdint>

#include "lum/learned_model.h"

namespace zo::dlm {

// The index of each one's counter. Those with "Host" are the same faults in words of host categories.
enum Fault : uint8_t {
  kFaultNoLanguage,
  kFaultAnyLanguage,  // in a word that the user neither added nor deleted
  kFaultUnknownLanguage,
  kFaultHostNoLanguage,
  kFaultHostAnyLanguage,
  kFaultHostUnknownLanguage,
  kFaultNonWordSymb,
  kFaultPoolRange,
  kFaultRepeatedSuccessor,
  kFaultHostRepeatedSuccessor,
  kFaultSuccessorCount,  // far above that of its word
  kFaultHostSuccessorCount,
  kFaultSlot,
  kFaultWordLength,
  kFaultWordCount,
  kFaultLevel,
  kFaultEntryCount,
  kFaultLinkCount,
  kFaultInlineSlot,
  kFaultFirstLink,
  kFaultNextLink,
  kFaultChainedSlot,
  kFaultSharedLink,
};
static_assert(kFaultSharedLink + 1 == kModelFaultKinds);

using FaultCounters = std::array<uint32_t, kModelFaultKinds>;

}  // namespace zo::dlm
