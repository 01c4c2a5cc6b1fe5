/*
 * Applies the header's lookups for single symbols to whole words, and offers them as global
 * functions outside the namespace. Comparing and hashing both go through _LUM_SymToLower(), so
 * words that are equal in a language also hash alike in it. Case is mapped unit by unit, so a word
 * never changes its length.
 */
#include "base/symbols.h"

#include "base/hash.h"

namespace zo {
namespace {

// Beside the few controls and the space, function keys borrow units that Unicode 6.1 leaves unassigned.
constexpr SymbRange kFunctionKeys[] = {
    {0x0008, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020}, {0x07B2, 0x07B8}, {0x0B50, 0x0B54},
    {0x0B78, 0x0B7F}, {0x0F6D, 0x0F6F}, {0x0FBD, 0x0FBD}, {0x0FCD, 0x0FCD}, {0x0FDB, 0x0FFB},
    {0x191D, 0x191F}, {0x192C, 0x192F}, {0x193C, 0x193F}, {0xAA37, 0xAA3F},
};

}  // namespace

bool isFunctionKeySymb(LUMSYMB symb) {
  for (const SymbRange& range : kFunctionKeys) {
    // The first range that ends at or after the symbol decides, so the table must stay in
    // ascending order. 0x000B is past 0x000A but short of 0x000D, and is refused.
    if (symb <= range.last) return symb >= range.first;
  }
  return false;
}

void _LUM_SymbsToLower(std::span<LUMSYMB> symbs, uint32_t language) {
  for (LUMSYMB& symb : symbs) symb = _LUM_SymToLower(symb, language);
}

bool equalIgnoringCase(SymbView a, SymbView b, uint32_t language) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && _LUM_SymToLower(a[i], language) != _LUM_SymToLower(b[i], language)) return false;
  }
  return true;
}

uint32_t hashLowerCase(SymbView word, uint32_t language, uint32_t hash) {
  for (const LUMSYMB symb : word) hash = hashStep(hash, _LUM_SymToLower(symb, language));
  return hash;
}

}  // namespace zo

using namespace zo;

LUMSYMB LUMSymToLower(LUMSYMB symb, uint32_t language) { return _LUM_SymToLower(symb, language); }
LUMSYMB LUMSymToUpper(LUMSYMB symb, uint32_t language) { return _LUM_SymToUpper(symb, language); }
LUMSYMB LUMSymToOther(LUMSYMB symb, uint32_t language) { return _LUM_SymToOther(symb, language); }
// Upper means that lowering changes the symbol, so one without case is neither upper nor lower.
uint8_t LUMSymIsUpper(LUMSYMB symb, uint32_t language) { return _LUM_SymIsUpper(symb, language); }
uint8_t LUMSymIsLower(LUMSYMB symb, uint32_t language) { return _LUM_SymIsLower(symb, language); }
uint8_t LUMGetSymbolClass(LUMSYMB symb) { return _LUM_GetSymbolClass(symb); }
uint8_t LUMIsFunctionKeySymbol(LUMSYMB symb) { return isFunctionKeySymb(symb); }
