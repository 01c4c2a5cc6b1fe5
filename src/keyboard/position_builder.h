// From a tap to a position of the word: the candidate keys' symbols become its alternatives.
#pragma once

#include "keyboard/tap.h"

namespace zo {

enum class AddMode {
  New,
  Merge,  // the alternatives join those that the other keyboard gave the last position
};

// What became of a key or a tap on one page.
struct Placement {
  LUMStatus status = LUMSTATUS_NONE;
  LUMSYMB functionKey = 0;          // when one was hit
  LUMSymbInfo* position = nullptr;  // when one was added; the first of them for a sequence key
};

// Adds the tap on the current page to the word. A merge that does not end in a position takes the last one away, so
// that the input as a whole has added nothing.
Placement placeTap(LUMKDBInfo& kdb, const LUMKDBTapInfo& tap, AddMode mode);

}  // namespace zo
