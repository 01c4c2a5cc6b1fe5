#include "keyboard/key_lookup.h"

#include <algorithm>

#include "base/saturate.h"
#include "base/symbols.h"
#include "core/touch_model.h"
#include "keyboard/coordinates.h"
#include "keyboard/page_cache.h"
#include "keyboard/selection.h"
#include "keyboard/tap_candidates.h"

namespace zo {
namespace {

bool containsExactly(const Rect& rect, float x, float y) {
  return rect.wLeft <= x && x <= rect.wRight && rect.wTop <= y && y <= rect.wBottom;
}

// A box of the smallest key's size around the point. At the left and top edges it is pushed in rather than cut.
Rect smallestKeyAround(const LUMKDBPage& page, float x, float y) {
  const auto centre = [](float value, uint32_t size) { return std::max(nearestUnit(value), size / 2); };
  return Rect::centredOn(centre(x, page.dwMinKeyWidth), centre(y, page.dwMinKeyHeight), page.dwMinKeyWidth,
                         page.dwMinKeyHeight);
}

const LUMKDBKey* keyCarrying(const LUMKDBPage& page, LUMSYMB symb, bool firstSymbolOnly) {
  const LUMKDBKey* found = nullptr;
  for (const LUMKDBKey& key : page.keys()) {
    if (key.symbs().front() == symb) {
      if (!firstSymbolOnly || key.dwSymbCount == 1) return &key;
      found = &key;
    } else if (!firstSymbolOnly && isOneOf(symb, key.symbs())) {
      found = &key;
    }
  }
  return found;
}

// The touch model may give a tap to a neighbour, but a function key must be hit squarely.
const LUMKDBKey* keyForTap(const LUMKDBInfo& kdb, const LUMKDBTapInfo& tap) {
  if (_LUMSmartTouchIsActive(*kdb.pWordSymbInfo)) {
    const TapCandidates candidates = _LUMKDB_TapCandidates(kdb, tap);
    if (candidates.empty()) return nullptr;
    if (!candidates.front().bFunctionKey) return candidates.front().pKey;
  }
  return keyContaining(*kdb.pCurrPage, tap.dwX, tap.dwY);
}

// The snap distance is half the diagonal of a typical key.
void rememberSnapPoint(LUMKDBInfo& kdb, const LUMKDBTapInfo& tap) {
  const uint32_t width = kdb.pCurrPage->dwMedianKeyWidth;
  const uint32_t height = kdb.pCurrPage->dwMedianKeyHeight;
  const uint32_t halfDiagonalSq = height * height / 4 + width * width / 4;
  kdb.dwSnapX = tap.dwX;
  kdb.dwSnapY = tap.dwY;
  kdb.fSnapDistSq = static_cast<float>(halfDiagonalSq);
}

LUMKDBKeyPosition describeKey(const LUMKDBInfo& kdb, const LUMKDBKey& key) {
  return {.dwKind = key.dwKind,
          .dwRegional = key.dwRegional,
          .wKeyId = key.wKeyId,
          .wFirstSymb = key.symbs().front(),
          .dwSymbCount = key.dwSymbCount,
          .pSymbs = key.pSymbs,
          .dwCentreX = xAxis(kdb).toScreen(key.dwCentreX),
          .dwCentreY = yAxis(kdb).toScreen(key.dwCentreY),
          .sRect = toScreen(kdb, key.sRect)};
}

}  // namespace

const LUMKDBKey* keyWithId(const LUMKDBPage& page, uint16_t keyId) {
  for (const LUMKDBKey& key : page.keys()) {
    if (key.wKeyId == keyId) return &key;
  }
  return nullptr;
}

const LUMKDBKey* keyContaining(const LUMKDBPage& page, uint32_t x, uint32_t y) {
  for (const LUMKDBKey& key : page.keys()) {
    if (key.sRect.contains(x, y)) return &key;
  }
  return nullptr;
}

PagePoint _LUMKDB_KeyCentreById(const LUMKDBInfo& kdb, uint16_t keyId) {
  const LUMKDBKey* const key = keyWithId(*kdb.pCurrPage, keyId);
  return key ? PagePoint{key->dwCentreX, key->dwCentreY} : PagePoint{};
}

KeyAtPoint _LUMKDB_KeyAtPoint(const LUMKDBInfo& kdb, float x, float y) {
  const LUMKDBPage& page = *kdb.pCurrPage;
  if (x >= page.wWidth || y >= page.wHeight) return {nullptr, kKeyIdOffPage};
  if (y < page.wShiftMarginTop) return {nullptr, kKeyIdShiftZone};

  const Rect box = smallestKeyAround(page, x, y);
  KeyAtPoint nearest{nullptr, kNoKeyId};
  uint32_t largestOverlap = 0;
  for (const LUMKDBKey& key : page.keys()) {
    if (containsExactly(key.sRect, x, y)) return {&key, key.wKeyId};
    const uint32_t overlap = key.sRect.overlapArea(box);
    if (overlap > largestOverlap) {
      largestOverlap = overlap;
      nearest = {&key, key.wKeyId};
    }
  }
  return nearest;
}

LUMStatus _LUMKDB_FindKeyBySymb(LUMKDBInfo& kdb, LUMSYMB symb, PageId page, bool firstSymbolOnly, uint16_t& keyId) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(&kdb)) return status;
  if (const LUMStatus status = _LUMKDB_SelectPage(kdb, page)) return status;
  const LUMKDBKey* const key = keyCarrying(*kdb.pCurrPage, symb, firstSymbolOnly);
  if (!key) return LUMSTATUS_TRACE_NO_KEY;
  keyId = key->wKeyId;
  return LUMSTATUS_NONE;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_GetKeyPositions(LUMKDBInfo* kdb, LUMKDBKeyPosition* positions, uint32_t capacity, int32_t* count) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!positions || !count) return LUMSTATUS_BAD_POINTER;
  *count = 0;
  if (kdb->pCurrPage->dwKeyCount > capacity) return LUMSTATUS_BAD_PARAM;
  for (const LUMKDBKey& key : kdb->pCurrPage->keys()) positions[(*count)++] = describeKey(*kdb, key);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_GetKeyPositionByTap(LUMKDBInfo* kdb, uint16_t x, uint16_t y, LUMKDBKeyPosition* position) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!position) return LUMSTATUS_BAD_POINTER;
  if (const LUMStatus status = _LUMKDB_SelectPage(*kdb, _LUMKDB_OrderKeyboards(*kdb).first)) return status;

  const LUMKDBTapInfo tap{xAxis(*kdb).toPage(x), yAxis(*kdb).toPage(y)};
  rememberSnapPoint(*kdb, tap);
  const LUMKDBKey* const key = keyForTap(*kdb, tap);
  if (!key) return LUMSTATUS_TRACE_NO_KEY;
  *position = describeKey(*kdb, *key);
  return LUMSTATUS_NONE;
}
