// A page does not say what its rows are, so they are inferred from the tops of its keys.
#pragma once

#include "trace/layout/key_layout.h"

namespace zo {

// Sets `rowPitch` and `rowCount` for a key area of this height in page units. False unless there are 3 to 5 rows.
bool _RKCKeyLayout_DetectRows(RKCKeyLayout& layout, int kbdHeight);

}  // namespace zo
