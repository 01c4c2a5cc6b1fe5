// Builds the layout: picks the usable keys, fits them into the trace box and tabulates the ways between them.
#include "trace/layout/key_layout.h"

#include <algorithm>
#include <span>

#include "trace/geometry.h"
#include "trace/layout/char_map.h"
#include "trace/layout/rows.h"

namespace zo {
namespace {

// The size of the usable keys in trace units.
constexpr int kTraceWidth = 240;
// Three rows get 40 units each, and so do four rows at the height of 160; five rows get 32.
constexpr int kThreeRowHeight = 120;
constexpr int kTallHeight = 160;
constexpr LUMSYMB kEnterSymb = u'\r';

LUMSYMB firstSymbOf(const LUMKDBKey& key) { return key.symbs().empty() ? LUMSYMB{0} : key.symbs().front(); }
bool isEnterKey(const LUMKDBKey& key) { return key.isFunctionKey() && firstSymbOf(key) == kEnterSymb; }
bool isUsableKey(const LUMKDBKey& key) { return key.dwKind != KeyKind::Sequence && !isEnterKey(key); }

// Usable keys come before Enter keys, so comparing a position with `keyCount` is enough to tell
// whether a key can be traced over.
void _RKCKeyLayout_BuildKeyList(RKCKeyLayout& layout) {
  const std::span<const LUMKDBKey> keys = layout.keyPage->keys();
  layout.pageKeyCount = static_cast<uint8_t>(keys.size());
  const auto list = [&](bool (*wanted)(const LUMKDBKey&)) {
    for (uint8_t index = 0; index < layout.pageKeyCount; ++index) {
      if (wanted(keys[index])) layout.keyList.push({{0, 0}, firstSymbOf(keys[index]), index});
    }
  };
  layout.keyList.clear();
  list(isUsableKey);
  // Has to be read between the two passes. Enter keys end up at or above it: their characters are
  // mapped, but they get neither a centre nor entries in the pair table.
  layout.keyCount = static_cast<uint8_t>(layout.keyList.size());
  list(isEnterKey);
}

// Traces and keys are both measured from this area's corner, whatever other keys lie outside it.
Rect usableArea(const RKCKeyLayout& layout) {
  Rect area = layout.pageKey(0).sRect;
  for (uint8_t key = 1; key < layout.keyCount; ++key) {
    const Rect& box = layout.pageKey(key).sRect;
    area = {std::min(area.wLeft, box.wLeft), std::min(area.wTop, box.wTop), std::max(area.wRight, box.wRight),
            std::max(area.wBottom, box.wBottom)};
  }
  return area;
}

TraceAxis fitAxis(int origin, int pageExtent, int traceExtent) {
  const float scale = ratioOf(traceExtent, pageExtent);
  // An exact multiple becomes a whole factor: 240 over 120 gives 2/1. Otherwise the fraction is
  // kept; with 240/1080 a key 100 from the origin lands at (24000 + 540) / 1080 = 22.
  if (traceExtent % pageExtent == 0) return {origin, scale, traceExtent / pageExtent, 1};
  return {origin, scale, traceExtent, pageExtent};
}

void _RKCKeyLayout_ComputeKeyMetrics(RKCKeyLayout& layout, const Rect& area) {
  layout.traceHeight = layout.rowCount == kMinKeyRows ? kThreeRowHeight : kTallHeight;
  layout.x = fitAxis(area.wLeft, static_cast<int>(area.width()), kTraceWidth);
  layout.y = fitAxis(area.wTop, static_cast<int>(area.height()), layout.traceHeight);
  for (uint8_t key = 0; key < layout.keyCount; ++key) {
    const LUMKDBKey& source = layout.pageKey(key);
    layout.keyList[key].centre = {layout.x.ofKey(saturate<uint16_t>(source.dwCentreX)),
                                  layout.y.ofKey(saturate<uint16_t>(source.dwCentreY))};
  }
}

void _RKCKeyLayout_BuildPairTable(RKCKeyLayout& layout) {
  for (uint8_t from = 0; from < layout.keyCount; ++from) {
    for (uint8_t to = 0; to < layout.keyCount; ++to) {
      // Halving makes the length fit a byte: the diagonal of 240 by 160 is about 288, half of it
      // 144. An odd length loses a unit, so 37 is stored as 18 and read back as 36.
      const RKVector way = _RKVector_Make(layout.keyList[from].centre, layout.keyList[to].centre);
      layout.pairTable[from][to] = {from == to ? kNoOctant : way.octant, static_cast<uint8_t>(way.length / 2),
                                    static_cast<int8_t>(way.dx), static_cast<int8_t>(way.dy)};
    }
  }
}

void fillScale(RKCScaleParams& scale, const RKCKeyLayout& layout, int kbdWidth, int kbdHeight) {
  const auto scaled = [](const TraceAxis& axis, int length) {
    return saturate<int>(axis.scale * static_cast<float>(length) + 0.5f);
  };
  const int keyWidth = saturate<uint16_t>(layout.keyPage->dwMedianKeyWidth);
  const int halfPitch = layout.rowPitch / 2;
  // Pitch and key width become eighths before scaling, so that rounding costs less: a pitch of 130
  // at scale 0.25 gives 260 eighths, where rounding to 33 units first would give 264.
  _RKCScaleParams_Set(scale, scaled(layout.y, layout.rowPitch * kEighths), scaled(layout.x, keyWidth * kEighths),
                      scaled(layout.y, kbdHeight), scaled(layout.x, kbdWidth), scaled(layout.y, halfPitch),
                      scaled(layout.y, kbdHeight - halfPitch));
}

}  // namespace

// Each step feeds the next: the row count sets the trace height, the axes place the centres, and
// the centres make the pair table. On false the layout may be half filled, but `scale` is
// untouched. The layout keeps a pointer to `page`, which must outlive it.
bool _RKCKeyLayout_Build(RKCKeyLayout& layout, RKCScaleParams& scale, const LUMKDBPage& page, uint32_t language) {
  layout.keyPage = &page;
  _RKCKeyLayout_BuildKeyList(layout);
  // `usableArea` starts from key 0, so an empty list has to stop here.
  if (page.wHeight == 0 || layout.keyCount == 0) return false;

  const Rect area = usableArea(layout);
  if (area.wRight < area.wLeft || area.wBottom < area.wTop) return false;
  // Runs to the edge of the page, not of the usable keys, so once scaled it can exceed the trace
  // box.
  const int kbdWidth = page.wWidth - area.wLeft;
  const int kbdHeight = page.wHeight - area.wTop;
  if (!_RKCKeyLayout_DetectRows(layout, kbdHeight) || !_RKCKeyLayout_BuildCharMap(layout, language)) return false;

  _RKCKeyLayout_ComputeKeyMetrics(layout, area);
  _RKCKeyLayout_BuildPairTable(layout);
  fillScale(scale, layout, kbdWidth, kbdHeight);
  return true;
}

}  // namespace zo
