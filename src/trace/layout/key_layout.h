// The current page as the gesture matcher sees it: the keys that can be traced over, in trace units, with the
// direction and distance between every two of them and the key of every character. Here and in all of the matcher a
// key is its position in `keyList`.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_list.h"
#include "base/saturate.h"
#include "lum/keyboard_page.h"
#include "lum/trace.h"

namespace zo {

inline constexpr int kMinKeyRows = 3;
inline constexpr int kMaxKeyRows = 5;
inline constexpr size_t kMaxMappedChars = 300;
inline constexpr uint8_t kNoOctant = 255;  // from a key to itself

// Maps one axis from page units to trace units.
struct TraceAxis {
  int origin;  // the near edge of the usable keys
  float scale;
  int num;  // the same scale as a fraction
  int den;

  int16_t ofTrace(float value) const { return saturate<int16_t>((value - static_cast<float>(origin)) * scale + 0.5f); }
  int16_t ofKey(int value) const { return ofLength(value - origin); }
  int16_t ofLength(int length) const { return saturate<int16_t>((length * num + den / 2) / den); }
};

struct LayoutKey {
  RKPoint centre;
  LUMSYMB firstSymb;  // 0 when it has no base symbol
  uint8_t pageIndex;
};

struct KeyPair {
  uint8_t octant;
  uint8_t halfDistance;
  int8_t dx;
  int8_t dy;
};

struct MappedChar {
  LUMSYMB symb;
  uint8_t key;
};

struct RKCKeyLayout {
  const LUMKDBPage* keyPage;
  TraceAxis x;
  TraceAxis y;
  int traceHeight;
  int rowCount;
  int rowPitch;  // in page units, unlike the scale record's

  FixedList<LayoutKey, kMaxPageKeys> keyList;  // the usable keys in page order, then the Enter keys
  uint8_t keyCount;                            // of the usable ones; also stands for "no key"
  uint8_t pageKeyCount;
  std::array<std::array<KeyPair, kMaxPageKeys>, kMaxPageKeys> pairTable;
  FixedList<MappedChar, kMaxMappedChars> charMap;  // ascending

  const LUMKDBKey& pageKey(uint8_t key) const { return keyPage->sKeys[keyList[key].pageIndex]; }
};

// False when the page cannot be traced on: it needs 3 to 5 rows, and one key for each of at most 300 characters.
bool _RKCKeyLayout_Build(RKCKeyLayout& layout, RKCScaleParams& scale, const LUMKDBPage& page, uint32_t language);

// Not below `keyCount` when no usable key has the character.
uint8_t _RKCKeyLayout_CharToKey(const RKCKeyLayout& layout, LUMSYMB symb);

// The key's first base symbol; '?' when it has none, and for "no key".
inline LUMSYMB _RKCKeyLayout_GetKeyChar(const RKCKeyLayout& layout, uint8_t key) {
  const LUMSYMB symb = key < layout.keyCount ? layout.keyList[key].firstSymb : LUMSYMB{0};
  return symb ? symb : u'?';
}

// (0, 0) for "no key".
inline RKPoint _RKCKeyLayout_GetKeyCentre(const RKCKeyLayout& layout, uint8_t key) {
  return key < layout.keyCount ? layout.keyList[key].centre : RKPoint{0, 0};
}

// Both keys must be usable. The length is rounded down to an even number.
inline RKVector _RKCKeyLayout_GetPairVector(const RKCKeyLayout& layout, uint8_t from, uint8_t to) {
  const KeyPair& pair = layout.pairTable[from][to];
  return {pair.dx, pair.dy, static_cast<int16_t>(2 * pair.halfDistance), pair.octant};
}

// The upper boundary of a row in trace units; `rowCount` gives the lower boundary of the last.
inline int _RKCKeyLayout_GetRowValue(const RKCKeyLayout& layout, int row) {
  return layout.y.ofLength(layout.rowPitch * row);
}

}  // namespace zo
