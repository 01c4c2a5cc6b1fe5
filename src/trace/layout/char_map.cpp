#include "trace/layout/char_map.h"

#include <algorithm>

#include "base/symbols.h"

namespace zo {
namespace {

constexpr LUMSYMB kCapitalSigma = u'\u03A3';
constexpr LUMSYMB kSmallSigma = u'\u03C3';
constexpr LUMSYMB kTwinKeySymb = u'\u0FE4';  // the one function that a page may offer on two keys

// The position of the character, or where it would be inserted.
size_t mapPosition(const RKCKeyLayout& layout, LUMSYMB symb) {
  const auto before = [](const MappedChar& entry, LUMSYMB wanted) { return entry.symb < wanted; };
  return std::lower_bound(layout.charMap.begin(), layout.charMap.end(), symb, before) - layout.charMap.begin();
}

bool isMappedAt(const RKCKeyLayout& layout, size_t position, LUMSYMB symb) {
  return position < layout.charMap.size() && layout.charMap[position].symb == symb;
}

// A key claims the character that it shows first, in either case. Both small sigmas have the same capital.
bool claims(const LayoutKey& key, LUMSYMB symb, uint32_t language) {
  if (symb == kCapitalSigma) return key.firstSymb == kSmallSigma;
  return key.firstSymb == symb || key.firstSymb == _LUM_SymToLower(symb, language) ||
         symb == _LUM_SymToLower(key.firstSymb, language);
}

// Decides between the key that has a character and another that offers it too.
bool settleClaim(const RKCKeyLayout& layout, MappedChar& entry, uint8_t rival, uint32_t language) {
  const bool ownerClaims = claims(layout.keyList[entry.key], entry.symb, language);
  const bool rivalClaims = claims(layout.keyList[rival], entry.symb, language);
  if (ownerClaims != rivalClaims) {
    if (rivalClaims) entry.key = rival;
    return true;
  }
  if (!ownerClaims) return entry.symb != kCapitalSigma;
  if (entry.symb != kTwinKeySymb) return false;
  if (layout.pageKey(rival).sRect.wLeft < layout.pageKey(entry.key).sRect.wLeft) entry.key = rival;
  return true;
}

bool _RKCKeyLayout_AddKeyChars(RKCKeyLayout& layout, LUMSYMB symb, uint8_t key, uint32_t language) {
  const size_t position = mapPosition(layout, symb);
  if (!isMappedAt(layout, position, symb)) return layout.charMap.insert(position, {symb, key});
  MappedChar& entry = layout.charMap[position];
  return entry.key == key || settleClaim(layout, entry, key, language);
}

}  // namespace

bool _RKCKeyLayout_BuildCharMap(RKCKeyLayout& layout, uint32_t language) {
  layout.charMap.clear();
  bool clean = true;
  const auto listed = static_cast<uint8_t>(layout.keyList.size());
  const auto add = [&](LUMSYMB symb, uint8_t key) { clean &= _RKCKeyLayout_AddKeyChars(layout, symb, key, language); };

  for (uint8_t key = 0; key < listed; ++key) {
    for (const LUMSYMB symb : layout.pageKey(key).symbs()) add(symb, key);
    for (const LUMSYMB symb : layout.pageKey(key).shiftedSymbs()) add(symb, key);
  }
  // Capitals come last, so that a key which spells one out is there first.
  for (uint8_t key = 0; key < listed; ++key) {
    for (const LUMSYMB symb : layout.pageKey(key).symbs()) {
      if (const LUMSYMB upper = _LUM_SymToUpper(symb, language); upper != symb) add(upper, key);
    }
  }
  return clean;
}

uint8_t _RKCKeyLayout_CharToKey(const RKCKeyLayout& layout, LUMSYMB symb) {
  const size_t position = mapPosition(layout, symb);
  return isMappedAt(layout, position, symb) ? layout.charMap[position].key : layout.pageKeyCount;
}

}  // namespace zo
