// What must be marked on the scored entries before they are sorted.
#pragma once

#include "lum/engine.h"

namespace zo {

// How the dictionaries spell the keys, beside the entry for the typed text.
struct ExactSpelling {
  const LUMAWPrivWordInfo* typed;  // the entry for the text exactly as typed, if there is one
  const LUMAWPrivWordInfo* best;   // the best other entry that spells the keys as they were pressed, if any
  bool typedRanksFirst;            // the typed text is a word, and no worse a one than that
};

// The best exact spelling is flagged, and so ranks right behind the typed entry, when there are other words to beat.
ExactSpelling markExactSpelling(LUMAWEngineInfo& engine);

// Entries of the two lowest classes become fallbacks, whatever their source and flags were.
void demoteWeakEntries(LUMAWSelLstInfo& list);

}  // namespace zo
