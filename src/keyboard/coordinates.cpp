#include "keyboard/coordinates.h"

#include "keyboard/page_cache.h"
#include "keyboard/requests.h"

namespace zo {
namespace {

uint32_t rescale(uint32_t value, uint32_t fromSize, uint32_t toSize) {
  const uint32_t scaled = value * toSize;
  return scaled / fromSize + (scaled % fromSize > fromSize / 2 ? 1 : 0);
}

}  // namespace

uint32_t Axis::toScreen(uint32_t onPage) const {
  return offset + (displaySize != 0 ? rescale(onPage, pageSize, displaySize) : onPage);
}

uint32_t Axis::toPage(uint32_t onScreen) const {
  if (onScreen < offset) return kFarOffPage;
  return displaySize != 0 ? rescale(onScreen - offset, displaySize, pageSize) : onScreen - offset;
}

Rect toScreen(const LUMKDBInfo& kdb, const Rect& onPage) {
  const auto x = [&](uint16_t edge) { return static_cast<uint16_t>(xAxis(kdb).toScreen(edge)); };
  const auto y = [&](uint16_t edge) { return static_cast<uint16_t>(yAxis(kdb).toScreen(edge)); };
  return {x(onPage.wLeft), y(onPage.wTop), x(onPage.wRight), y(onPage.wBottom)};
}

void mirrorDisplayedSize(const LUMKDBInfo& kdb) {
  kdb.pWordSymbInfo->wDisplayWidth = xAxis(kdb).shownSize();
  kdb.pWordSymbInfo->wDisplayHeight = yAxis(kdb).shownSize();
}

}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_SetKeyboardSize(LUMKDBInfo* kdb, uint16_t width, uint16_t height) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if ((width == 0) != (height == 0)) return LUMSTATUS_ERROR;
  kdb->wDisplayWidth = width;
  kdb->wDisplayHeight = height;
  notifyGeometryChanged(*kdb);
  mirrorDisplayedSize(*kdb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_GetKeyboardSize(LUMKDBInfo* kdb, uint16_t* width, uint16_t* height) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!width || !height) return LUMSTATUS_BAD_POINTER;
  *width = xAxis(*kdb).shownSize();
  *height = yAxis(*kdb).shownSize();
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_GetKeyboardDefaultSize(LUMKDBInfo* kdb, uint16_t* width, uint16_t* height) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!width || !height) return LUMSTATUS_BAD_POINTER;
  *width = kdb->wPageWidth;
  *height = kdb->wPageHeight;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_SetKeyboardOffset(LUMKDBInfo* kdb, uint16_t x, uint16_t y) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  kdb->wOffsetX = x;
  kdb->wOffsetY = y;
  notifyGeometryChanged(*kdb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_GetTopOfShiftGestureMargin(LUMKDBInfo* kdb, uint32_t* top) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!top) return LUMSTATUS_BAD_POINTER;
  *top = yAxis(*kdb).toScreen(kdb->pCurrPage->wShiftMarginTop);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_SetTopOfShiftGestureMargin(LUMKDBInfo* kdb, uint16_t top) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  LUMKDBPage& page = *kdb->pCurrPage;
  const uint32_t onPage = yAxis(*kdb).toPage(top);
  if (onPage > page.wKeysTop) return LUMSTATUS_BAD_PARAM;
  page.wShiftMarginTop = static_cast<uint16_t>(onPage);
  page.wShiftMargin = static_cast<uint16_t>(page.wKeysTop - onPage);
  return LUMSTATUS_NONE;
}
