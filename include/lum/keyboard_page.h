// One page of a keyboard: its keys, their symbols, and the measures taken from its layout. The keyboard record caches
// a few pages, and the word-symbol record holds a copy of the current one. All coordinates are in page units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/types.h"

namespace zo {

inline constexpr size_t kMaxPageKeys = 70;
inline constexpr size_t kPagePoolSize = 2240;
inline constexpr uint16_t kNoKeyId = 0xFFFF;
inline constexpr uint16_t kMaxCoordinate = 0xFFFF;

// A rectangle that includes all four of its edges.
struct Rect {
  uint16_t wLeft;
  uint16_t wTop;
  uint16_t wRight;
  uint16_t wBottom;

  // The box of the given size around a point, cut to the range of coordinates.
  static constexpr Rect centredOn(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const auto cut = [](int64_t edge) {
      return static_cast<uint16_t>(edge < 0 ? 0 : edge > kMaxCoordinate ? kMaxCoordinate : edge);
    };
    const int64_t left = int64_t{x} - width / 2;
    const int64_t top = int64_t{y} - height / 2;
    return {cut(left), cut(top), cut(left + width - 1), cut(top + height - 1)};
  }

  constexpr uint32_t width() const { return wRight - wLeft + 1U; }
  constexpr uint32_t height() const { return wBottom - wTop + 1U; }
  constexpr uint32_t area() const { return width() * height(); }

  constexpr bool contains(uint32_t x, uint32_t y) const {
    return wLeft <= x && x <= wRight && wTop <= y && y <= wBottom;
  }
  constexpr bool sharesColumnsWith(const Rect& other) const { return wLeft <= other.wRight && other.wLeft <= wRight; }
  constexpr bool sharesRowsWith(const Rect& other) const { return wTop <= other.wBottom && other.wTop <= wBottom; }
  constexpr bool overlaps(const Rect& other) const { return sharesColumnsWith(other) && sharesRowsWith(other); }

  constexpr uint32_t overlapArea(const Rect& other) const {
    if (!overlaps(other)) return 0;
    return Rect{wLeft > other.wLeft ? wLeft : other.wLeft, wTop > other.wTop ? wTop : other.wTop,
                wRight < other.wRight ? wRight : other.wRight, wBottom < other.wBottom ? wBottom : other.wBottom}
        .area();
  }

  // How far a point lies beside, and above or below, the rectangle; 0 within its extent.
  constexpr uint32_t gapX(uint32_t x) const { return x < wLeft ? wLeft - x : x > wRight ? x - wRight : 0; }
  constexpr uint32_t gapY(uint32_t y) const { return y < wTop ? wTop - y : y > wBottom ? y - wBottom : 0; }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Names one page of one keyboard. Keyboard number 0 stands for none.
struct PageId {
  uint32_t dwKdbNum;
  uint16_t wPageNum;

  friend constexpr bool operator==(const PageId&, const PageId&) = default;
};

// What a key is, judged from its declared type and its symbols. A typed position takes this as its symbol type.
enum class KeyKind : uint32_t {
  Letter = 1,
  Punctuation = 2,
  Digit = 3,
  Sequence = 4,  // its symbols are entered one after another, as in ".com"
  Function = 5,
  NonLetter = 6,
};

// Whether the touch model serves a page.
enum class SmartTouchSetting : uint8_t { Off = 0, On = 1, NotGiven = 2 };  // NotGiven counts as on

}  // namespace zo

struct LUMKDBKey {
  uint16_t wKeyId;  // unique on the page
  zo::KeyKind dwKind;
  uint32_t dwRegional;  // 1: a tap on or near the key is ambiguous between it and its neighbours
  uint32_t dwCentreX;
  uint32_t dwCentreY;
  zo::Rect sRect;
  zo::Rect sProtectedRect;      // a tap in here is a sure hit
  zo::Rect sNeighbourhoodRect;  // reaches up to the protected rectangles of the neighbours
  zo::Rect sCoreRect;           // the centre, drawn out on keys that are larger than the typical one

  // The four lists point into the pool of the page that holds the key; an empty one is null.
  uint32_t dwSymbCount;
  const LUMSYMB* pSymbs;
  uint32_t dwShiftedCount;
  const LUMSYMB* pShiftedSymbs;
  uint32_t dwMultitapCount;
  const LUMSYMB* pMultitapSymbs;
  uint32_t dwShiftedMultitapCount;
  const LUMSYMB* pShiftedMultitapSymbs;

  zo::SymbView symbs() const { return {pSymbs, dwSymbCount}; }
  zo::SymbView shiftedSymbs() const { return {pShiftedSymbs, dwShiftedCount}; }
  zo::SymbView multitapSymbs() const { return {pMultitapSymbs, dwMultitapCount}; }
  zo::SymbView shiftedMultitapSymbs() const { return {pShiftedMultitapSymbs, dwShiftedMultitapCount}; }
  bool isFunctionKey() const { return dwKind == zo::KeyKind::Function; }
  bool mayBePunctuation() const { return dwKind == zo::KeyKind::Punctuation || dwKind == zo::KeyKind::NonLetter; }
};

struct LUMKDBPage {
  bool bValid;  // built and checked
  bool bInUse;  // the cache slot has been handed out
  uint32_t dwKdbNum;
  uint16_t wPageNum;

  // The header, as the version text shows it.
  uint8_t bTypeMajor;
  uint8_t bTypeMinor;
  uint8_t bIdLow;   // must equal the keyboard number's low byte
  uint8_t bIdHigh;  // and its second byte
  uint8_t bIdExtra;
  uint8_t bFormatMajor;
  uint8_t bFormatMinor;

  uint16_t wTotalPages;
  uint16_t wWidth;
  uint16_t wHeight;
  zo::SmartTouchSetting bSmartTouch;
  float fProtectedFraction;  // the share of a key's width and height that its protected rectangle takes

  // Measured after every load.
  uint16_t wKeysTop;
  uint16_t wKeysLeft;
  uint16_t wShiftMargin;      // height of the strip above the keys that a trace may enter without shifting
  uint16_t wShiftMarginTop;   // top of that strip
  uint32_t dwMinOverlapArea;  // a key must overlap the tap box by more than this to be considered
  uint32_t dwMinKeyWidth;
  uint32_t dwMinKeyHeight;
  uint32_t dwMedianKeyWidth;
  uint32_t dwMedianKeyHeight;
  uint32_t dwTapBoxWidth;  // the box around a tap in which keys are looked for
  uint32_t dwTapBoxHeight;
  float fKeyDistance;  // the largest distance between the centres of neighbouring keys

  uint32_t dwKeyCount;
  std::array<LUMKDBKey, zo::kMaxPageKeys> sKeys;  // in the order in which they were added
  uint32_t dwPoolUsed;
  std::array<LUMSYMB, zo::kPagePoolSize> wPool;

  zo::PageId id() const { return {dwKdbNum, wPageNum}; }
  std::span<LUMKDBKey> keys() { return {sKeys.data(), dwKeyCount}; }
  std::span<const LUMKDBKey> keys() const { return {sKeys.data(), dwKeyCount}; }
};
