// A point on the current page, as the tap geometry takes it. Key presses and the points of a trace become taps too.
#pragma once

#include "lum/keyboard.h"

namespace zo {

// In page units. `{x, y}` is a plain tap.
struct LUMKDBTapInfo {
  uint32_t dwX;
  uint32_t dwY;

  // A short movement through the point; all 0 for none.
  uint32_t dwStrokeStartX = 0;
  uint32_t dwStrokeStartY = 0;
  uint32_t dwStrokeEndX = 0;
  uint32_t dwStrokeEndY = 0;

  bool bTrace = false;           // the point is one of a trace
  uint16_t wKeyHint = kNoKeyId;  // a key that counts as hit, whatever the geometry says

  bool hasStroke() const { return (dwStrokeStartX | dwStrokeStartY | dwStrokeEndX | dwStrokeEndY) != 0; }
};

inline constexpr uint32_t kNoSnapPoint = 0xFFFFFFFF;

inline void forgetSnapPoint(LUMKDBInfo& kdb) { kdb.dwSnapX = kdb.dwSnapY = kNoSnapPoint; }

}  // namespace zo
