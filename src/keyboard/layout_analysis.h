// Measures a page once, after it was built. Taps, keys and traces work from these measures, not the raw rectangles.
#pragma once

#include "lum/keyboard_page.h"

namespace zo {

// The page must hold at least one key.
void analyseLayout(LUMKDBPage& page);

}  // namespace zo
