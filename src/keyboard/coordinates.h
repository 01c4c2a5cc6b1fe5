// Between page units, in which a page is laid out, and screen units, in which the host shows and touches it.
#pragma once

#include "lum/keyboard.h"

namespace zo {

// What a screen coordinate left of or above the keyboard becomes.
inline constexpr uint32_t kFarOffPage = 0xF000;

// How the current page lies on the screen in one direction.
struct Axis {
  uint16_t offset;
  uint16_t pageSize;
  uint16_t displaySize;  // 0: shown at the page's own size

  uint16_t shownSize() const { return displaySize != 0 ? displaySize : pageSize; }

  // To the nearest unit, an exact half going down.
  uint32_t toScreen(uint32_t onPage) const;
  uint32_t toPage(uint32_t onScreen) const;

  // Unrounded, for traces.
  float lengthToScreen(float onPage) const { return displaySize != 0 ? onPage * displaySize / pageSize : onPage; }
  float toScreenExact(float onPage) const { return lengthToScreen(onPage) + offset; }
  float toPageExact(float onScreen) const {
    return displaySize != 0 ? (onScreen - offset) * pageSize / displaySize : onScreen - offset;
  }
};

inline Axis xAxis(const LUMKDBInfo& kdb) { return {kdb.wOffsetX, kdb.wPageWidth, kdb.wDisplayWidth}; }
inline Axis yAxis(const LUMKDBInfo& kdb) { return {kdb.wOffsetY, kdb.wPageHeight, kdb.wDisplayHeight}; }

Rect toScreen(const LUMKDBInfo& kdb, const Rect& onPage);

// Renews the displayed size that the word-symbol record keeps beside its copy of the page.
void mirrorDisplayedSize(const LUMKDBInfo& kdb);

}  // namespace zo
