// The layout of one page of an XML keyboard: filled in by the parser, completed by the layout computation, and copied
// to the host on request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/keyboard_page.h"
#include "lum/types.h"

namespace zo {

inline constexpr size_t kMaxXmlRows = 8;
inline constexpr size_t kXmlPoolSize = 2048;

enum class XmlUnit : uint32_t { NotGiven = 0, Percent = 1, Dp = 2 };
enum class XmlTruth : uint32_t { NotGiven = 0, False = 1, True = 2 };
enum class XmlRowKind : uint32_t { Positioned = 1, Flowing = 2, Spacer = 3 };

// The key type plus one, or a gap between keys.
enum class XmlKeyKind : uint32_t { Ambiguous = 1, Exact = 2, NonLetter = 3, Sequence = 4, Function = 5, Gap = 6 };

// A size as the document gives it.
struct XmlSize {
  float fValue;
  XmlUnit dwUnit;
};

// A run of symbols in the layout's pool.
struct XmlSymbList {
  uint32_t dwCount;
  LUMSYMB* pSymbs;

  SymbView view() const { return {pSymbs, dwCount}; }
};

}  // namespace zo

struct LUMKDBXmlKey {
  // In pixels.
  uint32_t dwLeft;
  uint32_t dwTop;
  uint32_t dwWidth;
  uint32_t dwPositionedTop;
  uint32_t dwPositionedLeft;
  uint32_t dwHeight;
  uint32_t dwLeftGap;
  uint32_t dwRightGap;

  uint32_t dwLine;  // of the key's element
  zo::XmlSize sTop;
  zo::XmlSize sLeft;
  zo::XmlSize sKeyWidth;
  zo::XmlSize sKeyHeight;
  zo::XmlSize sSize;  // the width of a gap
  zo::XmlSize sKeyGap;
  zo::XmlKeyKind dwKind;

  zo::XmlSymbList sNote;
  zo::XmlSymbList sText;
  zo::XmlSymbList sShiftedText;
  zo::XmlSymbList sSymbs;
  zo::XmlSymbList sShiftedSymbs;
  zo::XmlSymbList sExtra;
  zo::XmlSymbList sShiftedExtra;
  zo::XmlSymbList sMultitap;
  zo::XmlSymbList sShiftedMultitap;
};

struct LUMKDBXmlRow {
  zo::XmlRowKind dwKind;

  // In pixels.
  uint32_t dwHeight;
  uint32_t dwTopGap;
  uint32_t dwBottomGap;

  zo::XmlSize sKeyHeight;
  zo::XmlSize sSize;  // the height of a spacer
  zo::XmlSize sRowGap;
  uint32_t dwKeyCount;
  LUMKDBXmlKey* pKeys;  // consecutive records of the layout

  std::span<LUMKDBXmlKey> keys() const { return {pKeys, dwKeyCount}; }
};

struct LUMKDBXmlLayout {
  bool bPositioned;  // the page has positioned rows, not flowing ones
  bool bDiacriticsExpanded;
  uint8_t bIdLow;
  uint8_t bIdHigh;
  uint8_t bFormatMajor;
  uint8_t bFormatMinor;
  uint16_t wWidth;
  uint16_t wHeight;
  uint16_t wHighestPage;
  uint32_t dwVerticalMargin;  // in pixels
  uint32_t dwHorizontalMargin;
  zo::XmlSize sEdgeMargin;
  zo::XmlSize sSideMargin;
  zo::XmlTruth dwHostFlag;  // means nothing to the engine
  zo::XmlTruth dwTouchModel;
  float fProtectedFraction;

  uint32_t dwRowCount;
  LUMKDBXmlRow* pRows;
  uint32_t dwKeyCount;  // gaps included
  std::array<LUMKDBXmlKey, zo::kMaxPageKeys> sKeys;
  uint32_t dwRowsAdded;  // spacers included
  std::array<LUMKDBXmlRow, zo::kMaxXmlRows> sRows;
  uint32_t dwPoolUsed;
  std::array<LUMSYMB, zo::kXmlPoolSize> wPool;

  std::span<LUMKDBXmlRow> rows() const { return {pRows, dwRowCount}; }
};
