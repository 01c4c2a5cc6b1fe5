// Multitap: every press of the same key writes its next symbol over the last position.
#pragma once

#include "lum/keyboard.h"

namespace zo {

// Rewrites the last position with the sequence's next symbol. A new sequence starts from the position that the key has
// just added. `keyValue` is what a press must have to continue the sequence.
void _LUMKDB_MultitapStep(LUMKDBInfo& kdb, bool newSequence, uint16_t keyValue);

}  // namespace zo
