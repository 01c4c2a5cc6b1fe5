// Turns what a matcher found into the score by which a candidate ranks while the searches run.
#pragma once

#include <cstddef>

#include "lum/shared.h"

namespace zo {

// Sets the word's error points and key scores, and from those its rank score. Its completion length must be final.
void scoreCandidate(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t keyCount);

// Provisional: long, well-hit words overflow to infinity, and the build scores every entry again before it sorts.
float rankScore(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& word);

}  // namespace zo
