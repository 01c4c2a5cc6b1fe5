// The set of the symbols of one key: open addressing with linear probing, 0 marking a free slot.
#pragma once

#include "lum/keyboard.h"

namespace zo {

using KeySymbTable = decltype(LUMKDBInfo::wSymbHashTable);

enum class SymbEntry { New, Known, NoRoom };

// `symb` must not be 0.
inline SymbEntry enterSymb(KeySymbTable& table, LUMSYMB symb) {
  for (size_t probe = 0; probe < table.size(); ++probe) {
    LUMSYMB& slot = table[(symb + probe) % table.size()];
    if (slot == symb) return SymbEntry::Known;
    if (slot == 0) {
      slot = symb;
      return SymbEntry::New;
    }
  }
  return SymbEntry::NoRoom;
}

}  // namespace zo
