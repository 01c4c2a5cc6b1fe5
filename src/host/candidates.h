// A candidate as the application shows it.
#pragma once

#include <cstdint>

#include "lum/candidate.h"

namespace zo::host {

inline constexpr int32_t kCompletionMarks = 2;

// Writes the stem and, between "<" and ">", any completion. Returns the number of units.
int32_t writeCandidateText(const LUMAWWordInfo& candidate, LUMSYMB* out);

}  // namespace zo::host
