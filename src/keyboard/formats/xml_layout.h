// Gives the parsed rows and keys of an XML keyboard their places in pixels. Positioned keys state theirs; flowing keys
// and rows follow one another, and the room that is left over is shared out among them.
#pragma once

#include "lum/keyboard_xml.h"

namespace zo::kdbfile {

// Gaps and spacers have left the rows afterwards. A place beyond 32 bits stays at the largest value.
LUMStatus computeLayout(LUMKDBXmlLayout& layout);

}  // namespace zo::kdbfile
