// Candidates that span more than one dictionary word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"
#include "sellist/typed_input.h"

namespace zo {

// What becomes of the boundary key when the input is split there.
enum class SplitMode : uint8_t {
  EndsPrefix = 0,  // it is the last key of the first word
  StartsRest = 1,  // it is the first key of the second word
  Joins = 2,       // it stands between the two, as the joining symbol
  EndsLock = 3,    // it ends the locked text
};

// Adds the typed text as two words, if it reads better with a space. `stemStart` keys are covered by a stem.
void _LUMAWSelLstAddSegmentedWord(LUMAWEngineInfo& engine, SpellMode spellMode, size_t stemStart);

// Searches the keys behind `segment`, which begins at `stemStart`, and lists what it finds behind the text before them.
// That text is left in the list's prefix record. Returns whether anything was added.
bool _LUMAWSelLstSearchAfterStem(LUMAWEngineInfo& engine, size_t stemStart, Segment segment,
                                 const LUMAWPrivWordInfo& stem, SplitMode mode, LUMSYMB joiner, SpellMode spellMode);

}  // namespace zo
