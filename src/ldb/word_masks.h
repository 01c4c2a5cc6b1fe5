// Masks that make the column search find one given word, in any letter case.
#pragma once

#include <cstddef>

#include "ldb/column_search.h"

namespace zo {

enum class Extent : uint8_t { WholeWord, AnyPrefix };

// `word` is not empty and has at most kLdbMaxColumns symbols. With a convert-symbol callback, a letter stands for
// what the callback makes of it.
ColumnMasks _LUMAWLdbBuildWordMasks(const LUMAWEngineInfo& engine, SymbView word, Extent extent);

// For a whole word that was typed from input position `start` on: each key may stand for any of its alternatives.
ColumnMasks _LUMAWLdbBuildWordMasksTwin(const LUMAWEngineInfo& engine, SymbView word, size_t start);

}  // namespace zo
