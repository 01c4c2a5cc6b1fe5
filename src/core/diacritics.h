// Families of a base letter and its accented forms.
#pragma once

#include "lum/types.h"

namespace zo {

// The family that holds `symb`, base letter first; empty when there is none.
SymbView _LUM_GetLowerDiacriticSet(LUMSYMB symb);
SymbView _LUM_GetUpperDiacriticSet(LUMSYMB symb);

}  // namespace zo
