#include "keyboard/layout_analysis.h"

#include <algorithm>

#include "base/fixed_list.h"
#include "base/math.h"

namespace zo {
namespace {

constexpr uint32_t kFallbackKeySize = 10;  // on a page with nothing but function keys
constexpr double kTapBoxReach = 1.3;       // times the way from a key's centre to its farthest neighbour's edge

// How much of a key is a sure hit, unless the page says so itself.
constexpr size_t kMaxKeypadKeys = 20;
constexpr float kKeypadProtectedFraction = 1.0f;
constexpr float kDenseCoverage = 0.85f;
constexpr float kDenseProtectedFraction = 0.6f;
constexpr float kSparseProtectedFraction = 0.8f;

constexpr float kMinKeyDistanceSq = 1.0f;
constexpr std::array kKindsForKeyDistance{KeyKind::Letter, KeyKind::Punctuation, KeyKind::NonLetter, KeyKind::Digit,
                                          KeyKind::Sequence};

constexpr uint32_t kShiftMarginsPerKeyHeight = 3;

// Calls visit(key, neighbour, box) for each neighbour of each key but the function keys: a key of the same kind that
// overlaps the box of the given size around the key's centre.
template <typename Visit>
void forEachNeighbour(const LUMKDBPage& page, uint32_t boxWidth, uint32_t boxHeight, Visit visit) {
  for (const LUMKDBKey& key : page.keys()) {
    if (key.isFunctionKey()) continue;
    const Rect box = Rect::centredOn(key.dwCentreX, key.dwCentreY, boxWidth, boxHeight);
    for (const LUMKDBKey& other : page.keys()) {
      if (&other != &key && other.dwKind == key.dwKind && other.sRect.overlaps(box)) visit(key, other, box);
    }
  }
}

Rect boundingBox(const LUMKDBPage& page) {
  Rect box = page.sKeys.front().sRect;
  for (const LUMKDBKey& key : page.keys()) {
    const Rect& rect = key.sRect;
    box = {std::min(box.wLeft, rect.wLeft), std::min(box.wTop, rect.wTop), std::max(box.wRight, rect.wRight),
           std::max(box.wBottom, rect.wBottom)};
  }
  return box;
}

Rect inset(const Rect& rect, uint32_t x, uint32_t y) {
  return {static_cast<uint16_t>(rect.wLeft + x), static_cast<uint16_t>(rect.wTop + y),
          static_cast<uint16_t>(rect.wRight - x), static_cast<uint16_t>(rect.wBottom - y)};
}

void measureKeySize(const LUMKDBPage& page, uint32_t (Rect::*size)() const, uint32_t& smallest, uint32_t& median) {
  FixedList<uint32_t, kMaxPageKeys> sizes{};
  for (const LUMKDBKey& key : page.keys()) {
    if (!key.isFunctionKey()) sizes.push((key.sRect.*size)());
  }
  if (sizes.empty()) sizes.push(kFallbackKeySize);
  std::sort(sizes.begin(), sizes.end());
  smallest = sizes.front();
  median = sizes[sizes.size() / 2];
}

// The tap box is almost two keys across, or as much smaller as still reaches well into every neighbour.
void measureTapBox(LUMKDBPage& page) {
  const uint32_t fullWidth = 2 * page.dwMedianKeyWidth - 1;
  const uint32_t fullHeight = 2 * page.dwMedianKeyHeight - 1;
  uint32_t gapX = 0;
  uint32_t gapY = 0;
  forEachNeighbour(page, fullWidth, fullHeight, [&](const LUMKDBKey& key, const LUMKDBKey& neighbour, const Rect&) {
    gapX = std::max(gapX, neighbour.sRect.gapX(key.dwCentreX));
    gapY = std::max(gapY, neighbour.sRect.gapY(key.dwCentreY));
  });

  const auto fitted = [](uint32_t fullSize, uint32_t gap) {
    return gap == 0 ? fullSize : std::min(fullSize, static_cast<uint32_t>(2 * gap * kTapBoxReach + 1));
  };
  page.dwTapBoxWidth = fitted(fullWidth, gapX);
  page.dwTapBoxHeight = fitted(fullHeight, gapY);
}

void measureMinOverlap(LUMKDBPage& page) {
  uint32_t smallest = 0;
  forEachNeighbour(page, page.dwTapBoxWidth, page.dwTapBoxHeight,
                   [&](const LUMKDBKey&, const LUMKDBKey& neighbour, const Rect& box) {
                     const uint32_t area = neighbour.sRect.overlapArea(box);
                     if (smallest == 0 || area < smallest) smallest = area;
                   });
  page.dwMinOverlapArea = smallest / 2;
}

// A key's core is what remains after half a typical key is taken off every side, and at least its centre.
void placeCores(LUMKDBPage& page) {
  const uint32_t halfWidth = (page.dwMedianKeyWidth + 1) / 2;
  const uint32_t halfHeight = (page.dwMedianKeyHeight + 1) / 2;
  for (LUMKDBKey& key : page.keys()) {
    Rect& core = key.sCoreRect = inset(key.sRect, halfWidth, halfHeight);
    if (key.sRect.width() <= 2 * halfWidth) core.wLeft = core.wRight = static_cast<uint16_t>(key.dwCentreX);
    if (key.sRect.height() <= 2 * halfHeight) core.wTop = core.wBottom = static_cast<uint16_t>(key.dwCentreY);
  }
}

float defaultProtectedFraction(const LUMKDBPage& page) {
  uint32_t coveredArea = 0;
  size_t symbolKeys = 0;
  size_t exactKeys = 0;
  for (const LUMKDBKey& key : page.keys()) {
    coveredArea += key.sRect.area();
    if (key.isFunctionKey()) continue;
    ++symbolKeys;
    if (!key.dwRegional) ++exactKeys;
  }

  if (symbolKeys <= kMaxKeypadKeys && exactKeys >= symbolKeys / 2) return kKeypadProtectedFraction;
  const float coverage = static_cast<float>(coveredArea) / static_cast<float>(boundingBox(page).area());
  return coverage > kDenseCoverage ? kDenseProtectedFraction : kSparseProtectedFraction;
}

void placeProtectedRects(LUMKDBPage& page) {
  const auto border = [&](uint32_t size) {
    return (size - static_cast<uint32_t>(static_cast<float>(size) * page.fProtectedFraction)) / 2;
  };
  for (LUMKDBKey& key : page.keys()) {
    const bool whole = key.dwKind == KeyKind::Sequence || key.isFunctionKey();
    key.sProtectedRect = whole ? key.sRect : inset(key.sRect, border(key.sRect.width()), border(key.sRect.height()));
  }
}

// Another key limits one side at most, and above and below take precedence over left and right.
void limitNeighbourhood(LUMKDBKey& key, const LUMKDBKey& other) {
  const Rect& own = key.sProtectedRect;
  const Rect& foreign = other.sProtectedRect;
  const bool inColumn = key.sRect.sharesColumnsWith(other.sRect);
  const bool inRow = key.sRect.sharesRowsWith(other.sRect);
  Rect& limits = key.sNeighbourhoodRect;

  if (foreign.wBottom < own.wTop) {
    if (inColumn) limits.wTop = std::max(limits.wTop, foreign.wBottom);
  } else if (own.wBottom < foreign.wTop) {
    if (inColumn) limits.wBottom = std::min(limits.wBottom, foreign.wTop);
  } else if (foreign.wRight < own.wLeft) {
    if (inRow) limits.wLeft = std::max(limits.wLeft, foreign.wRight);
  } else if (own.wRight < foreign.wLeft) {
    if (inRow) limits.wRight = std::min(limits.wRight, foreign.wLeft);
  }
}

void placeNeighbourhoods(LUMKDBPage& page) {
  for (LUMKDBKey& key : page.keys()) {
    key.sNeighbourhoodRect = {0, 0, kMaxCoordinate, kMaxCoordinate};
    for (const LUMKDBKey& other : page.keys()) {
      if (&other != &key) limitNeighbourhood(key, other);
    }
  }
}

float largestNeighbourDistanceSq(const LUMKDBPage& page, KeyKind kind) {
  float largest = kMinKeyDistanceSq;
  forEachNeighbour(page, page.dwTapBoxWidth, page.dwTapBoxHeight,
                   [&](const LUMKDBKey& key, const LUMKDBKey& neighbour, const Rect&) {
                     if (key.dwKind != kind) return;
                     const float dx = static_cast<float>(key.dwCentreX) - static_cast<float>(neighbour.dwCentreX);
                     const float dy = static_cast<float>(key.dwCentreY) - static_cast<float>(neighbour.dwCentreY);
                     largest = std::max(largest, dx * dx + dy * dy);
                   });
  return largest;
}

// The first kind of key that has neighbours sets the distance.
void measureKeyDistance(LUMKDBPage& page) {
  float distanceSq = kMinKeyDistanceSq;
  for (const KeyKind kind : kKindsForKeyDistance) {
    distanceSq = largestNeighbourDistanceSq(page, kind);
    if (distanceSq > kMinKeyDistanceSq) break;
  }
  page.fKeyDistance = _LUM_Sqrt(distanceSq);
}

void placeShiftMargin(LUMKDBPage& page) {
  const Rect keys = boundingBox(page);
  page.wKeysTop = keys.wTop;
  page.wKeysLeft = keys.wLeft;
  page.wShiftMargin = static_cast<uint16_t>(page.dwMedianKeyHeight / kShiftMarginsPerKeyHeight);
  page.wShiftMarginTop = static_cast<uint16_t>(std::max(0, page.wKeysTop - page.wShiftMargin));
}

}  // namespace

void analyseLayout(LUMKDBPage& page) {
  measureKeySize(page, &Rect::width, page.dwMinKeyWidth, page.dwMedianKeyWidth);
  measureKeySize(page, &Rect::height, page.dwMinKeyHeight, page.dwMedianKeyHeight);
  measureTapBox(page);
  measureMinOverlap(page);
  placeCores(page);
  if (page.bSmartTouch == SmartTouchSetting::NotGiven) page.fProtectedFraction = defaultProtectedFraction(page);
  placeProtectedRects(page);
  placeNeighbourhoods(page);
  measureKeyDistance(page);
  placeShiftMargin(page);
}

}  // namespace zo
