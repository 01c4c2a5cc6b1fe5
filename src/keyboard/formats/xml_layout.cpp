/*
 * Turns the sizes given for rows and keys into pixels, writing the results into the same layout
 * record. computeLayout checks the structure, sets every extent, and then either reads off stated
 * places or makes rows and keys flow. In the flowing case each step shares out the room that the
 * steps before it left, so their order decides the result. The Flow templates let the same code
 * work on keys across a row and on rows down the page.
 */
#include "keyboard/formats/xml_layout.h"

#include <algorithm>

#include "base/saturate.h"

namespace zo::kdbfile {
namespace {

using Key = LUMKDBXmlKey;
using Row = LUMKDBXmlRow;

// How a size becomes pixels. Extents are rounded down, so that percentages which add up to 100 fit.
struct Conversion {
  // Added to a percentage before the fraction is cut off: 10% of 126 is 12.6, which becomes 12 as
  // an extent (12.7) and 13 as a place (13.1). The 0.1 also rescues whole results that floating
  // point leaves just below their value.
  double rounding;
  uint32_t whenNotGiven;
};

constexpr Conversion kExtent{0.1f, 10};
constexpr Conversion kFillerExtent{0.1f, 0};
constexpr Conversion kPlace{0.5, 10};
constexpr Conversion kSpacing{0.5, 2};
constexpr int kStretchRounds = 2;

// A Dp value is taken as pixels, whatever `whole` is. Only percentages use the rounding.
uint32_t pixels(XmlSize size, uint32_t whole, Conversion conversion) {
  switch (size.dwUnit) {
    case XmlUnit::Percent: return saturate<uint32_t>(double{size.fValue} / 100.0 * whole + conversion.rounding);
    case XmlUnit::Dp: return saturate<uint32_t>(size.fValue);
    case XmlUnit::NotGiven: break;
  }
  return conversion.whenNotGiven;
}

// Percentages and sizes not given may still be adjusted to use up spare room; a size in Dp is kept
// exactly.
bool isFixed(XmlSize size) { return size.dwUnit == XmlUnit::Dp; }

// Keys flow across a row as rows flow down the page. These are an item's fields in its direction.
template <typename Item>
struct Flow;

template <>
struct Flow<Key> {
  static constexpr auto kBefore = &Key::dwLeftGap;
  static constexpr auto kExtent = &Key::dwWidth;
  static constexpr auto kAfter = &Key::dwRightGap;
  static constexpr auto kGivenGap = &Key::sKeyGap;
  static constexpr auto kGivenExtent = &Key::sKeyWidth;
  static bool isFiller(const Key& key) { return key.dwKind == XmlKeyKind::Gap; }
};

template <>
struct Flow<Row> {
  static constexpr auto kBefore = &Row::dwTopGap;
  static constexpr auto kExtent = &Row::dwHeight;
  static constexpr auto kAfter = &Row::dwBottomGap;
  static constexpr auto kGivenGap = &Row::sRowGap;
  // A flowing row has no height of its own: the key height given for it is its extent, and
  // placeFlowingKeys hands it on to its keys.
  static constexpr auto kGivenExtent = &Row::sKeyHeight;
  static bool isFiller(const Row& row) { return row.dwKind == XmlRowKind::Spacer; }
};

template <typename Item>
bool isFiller(const Item& item) {
  return Flow<Item>::isFiller(item);
}

template <typename Item>
bool isFlexible(const Item& item) {
  // Such a filler starts at 0 pixels through kFillerExtent and later takes a share of what is left
  // over.
  return isFiller(item) && item.sSize.dwUnit == XmlUnit::NotGiven;
}

template <typename Item>
bool mayGrow(const Item& item) {
  return !isFiller(item) && !isFixed(item.*Flow<Item>::kGivenExtent);
}

template <typename Item>
uint64_t roomTakenBy(const Item& item) {
  return uint64_t{item.*Flow<Item>::kBefore} + item.*Flow<Item>::kExtent + item.*Flow<Item>::kAfter;
}

// Gives 0 when the items already fill or exceed the whole, so the growing steps leave an overfull
// row or page as it is.
template <typename Item>
uint32_t spareRoom(std::span<Item> items, uint32_t whole) {
  uint64_t taken = 0;
  for (const Item& item : items) taken += roomTakenBy(item);
  return taken < whole ? static_cast<uint32_t>(whole - taken) : 0;
}

template <typename Item>
void setExtents(std::span<Item> items, uint32_t whole) {
  for (Item& item : items) {
    item.*Flow<Item>::kExtent = isFiller(item) ? pixels(item.sSize, whole, kFillerExtent)
                                               : pixels(item.*Flow<Item>::kGivenExtent, whole, kExtent);
  }
}

// Neighbours share the larger of their two gaps. A filler takes the place of the gap, or of the margin.
template <typename Item>
void setGaps(std::span<Item> items, uint32_t whole, uint32_t margin) {
  // A spacer row has no keys, and front() and back() must not be called on an empty span.
  if (items.empty()) return;
  if (!isFiller(items.front())) items.front().*Flow<Item>::kBefore = margin;
  if (!isFiller(items.back())) items.back().*Flow<Item>::kAfter = margin;

  const auto gapOf = [&](const Item& item) { return pixels(item.*Flow<Item>::kGivenGap, whole, kSpacing); };
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    // Next to a filler both sides keep a gap of 0, so the filler's own extent is the whole
    // distance.
    if (isFiller(items[i]) || isFiller(items[i + 1])) continue;
    // The halves add up to the full gap even when it is odd: gaps of 5 and 3 give 5, split into 2
    // after the first item and 3 before the second.
    const uint32_t gap = std::max(gapOf(items[i]), gapOf(items[i + 1]));
    items[i].*Flow<Item>::kAfter = gap / 2;
    items[i + 1].*Flow<Item>::kBefore = gap - gap / 2;
  }
}

// Dividing what remains by the number still waiting loses no pixel to rounding: 10 over three
// fillers gives 3, 3 and 4. The division is never by 0, because the count and the loop use the
// same test.
template <typename Item>
void growFlexibleFillers(std::span<Item> items, uint32_t whole) {
  uint32_t spare = spareRoom(items, whole);
  auto waiting = static_cast<uint32_t>(std::ranges::count_if(items, isFlexible<Item>));
  for (Item& item : items) {
    if (!isFlexible(item)) continue;
    const uint32_t share = spare / waiting--;
    item.*Flow<Item>::kExtent += share;
    spare -= share;
  }
}

// Keeps the order of the others and returns how many there are. The entries behind them are
// leftovers, so the caller has to lower its count.
template <typename Item>
uint32_t removeFillers(std::span<Item> items) {
  return static_cast<uint32_t>(std::remove_if(items.begin(), items.end(), isFiller<Item>) - items.begin());
}

// The keys of all rows grow at the rate of the row that falls shortest, so that keys of one width stay alike.
void stretchKeys(std::span<Row> rows, uint32_t width) {
  uint32_t shortfall = 0;
  for (const Row& row : rows) {
    const std::span<Key> keys = row.keys();
    // Rows with a flexible gap do not set the rate, since that gap can fill them, but their keys
    // still grow at it below.
    if (!isFiller(row) && std::ranges::none_of(keys, isFlexible<Key>)) {
      shortfall = std::max(shortfall, spareRoom(keys, width));
    }
  }

  for (const Row& row : rows) {
    uint32_t budget = std::min(shortfall, spareRoom(row.keys(), width));
    for (int round = 0; round < kStretchRounds; ++round) {
      for (Key& key : row.keys()) {
        if (budget == 0 || !mayGrow(key)) continue;
        // With a shortfall of 10 in a width of 100, a key of 40 grows by 4. Each key gets at least
        // 1 pixel while the budget lasts, and the second round hands out what the first left over.
        // A budget above 0 implies that the width is not 0 and that the row's keys fit in it, so
        // neither the division nor the product can go wrong.
        const uint32_t growth = std::clamp(shortfall * key.dwWidth / width, uint32_t{1}, budget);
        key.dwWidth += growth;
        budget -= growth;
      }
    }
  }
}

// Makes up for rounding with a few single pixels. A layout that is much too low stays so.
void fillHeight(std::span<Row> rows, uint32_t height) {
  // Each pass gives a row or a gap at most 1 pixel. Three rows and two gaps that may all grow can
  // thus take up 3 + 2 + 3 + 3 = 11 pixels. Nothing happens if a flexible spacer has already used
  // the spare room.
  uint32_t spare = spareRoom(rows, height);
  const auto grow = [&](uint32_t& extent) {
    if (spare == 0) return;
    ++extent;
    --spare;
  };
  const auto growRows = [&] {
    for (Row& row : rows) {
      if (mayGrow(row)) grow(row.dwHeight);
    }
  };

  growRows();
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    Row& upper = rows[i];
    Row& lower = rows[i + 1];
    if (isFiller(upper) || isFiller(lower)) continue;
    // One gap grows by one pixel, on the side whose row did not fix it in Dp. If both did, it
    // stays.
    if (!isFixed(upper.sRowGap)) {
      grow(upper.dwBottomGap);
    } else if (!isFixed(lower.sRowGap)) {
      grow(lower.dwTopGap);
    }
  }
  growRows();
  growRows();
}

// With a left gap of 2, a width of 30 and a right gap of 2, the next key starts from 34, and its
// own left gap of 3 puts it at 37. The sums run in 64 bits and saturate, so an oversized layout
// cannot wrap round to a place that looks valid.
void placeFlowingKeys(std::span<Row> rows) {
  uint64_t y = 0;
  for (const Row& row : rows) {
    uint64_t x = 0;
    for (Key& key : row.keys()) {
      key.dwLeft = saturate<uint32_t>(x + key.dwLeftGap);
      key.dwTop = saturate<uint32_t>(y + row.dwTopGap);
      key.dwHeight = row.dwHeight;
      x += roomTakenBy(key);
    }
    y += roomTakenBy(row);
  }
}

void layOutFlowingRows(LUMKDBXmlLayout& layout) {
  const std::span<Row> rows = layout.rows();
  layout.dwVerticalMargin = pixels(layout.sEdgeMargin, layout.wHeight, kSpacing);
  layout.dwHorizontalMargin = pixels(layout.sSideMargin, layout.wWidth, kSpacing);
  setGaps(rows, layout.wHeight, layout.dwVerticalMargin);
  for (const Row& row : rows) setGaps(row.keys(), layout.wWidth, layout.dwHorizontalMargin);

  // Keys grow before the flexible gaps do, because those would take all the spare room and leave
  // none for the keys.
  stretchKeys(rows, layout.wWidth);
  for (const Row& row : rows) growFlexibleFillers(row.keys(), layout.wWidth);
  growFlexibleFillers(rows, layout.wHeight);
  fillHeight(rows, layout.wHeight);
  placeFlowingKeys(rows);

  // Fillers may go only now, since placing the keys had to count their room. The row count drops
  // first, so the loop below visits just the rows that remain.
  layout.dwRowCount = removeFillers(rows);
  for (Row& row : layout.rows()) row.dwKeyCount = removeFillers(row.keys());
}

// The widths are already set by computeLayout. Keys may overlap or leave holes, as nothing is
// shared out here.
void layOutPositionedRows(LUMKDBXmlLayout& layout) {
  for (const Row& row : layout.rows()) {
    for (Key& key : row.keys()) {
      key.dwLeft = key.dwPositionedLeft = pixels(key.sLeft, layout.wWidth, kPlace);
      key.dwTop = key.dwPositionedTop = pixels(key.sTop, layout.wHeight, kPlace);
      key.dwHeight = pixels(key.sKeyHeight, layout.wHeight, kExtent);
    }
  }
}

// Spacers count as not positioned, so they cannot be mixed with positioned rows. Gaps are still in
// the key count here, so a row of gaps alone is not empty.
LUMStatus checkStructure(std::span<const Row> rows) {
  if (rows.empty()) return LUMSTATUS_KDB_NO_ROWS;
  size_t positioned = 0;
  for (const Row& row : rows) {
    if (!isFiller(row) && row.dwKeyCount == 0) return LUMSTATUS_KDB_EMPTY_ROW;
    positioned += row.dwKind == XmlRowKind::Positioned;
  }
  return positioned == 0 || positioned == rows.size() ? LUMSTATUS_NONE : LUMSTATUS_KDB_BAD_STRUCTURE;
}

}  // namespace

LUMStatus computeLayout(LUMKDBXmlLayout& layout) {
  if (const LUMStatus status = checkStructure(layout.rows())) return status;
  setExtents(layout.rows(), layout.wHeight);
  for (const Row& row : layout.rows()) setExtents(row.keys(), layout.wWidth);

  // The check above has ensured that there is a first row and that its kind speaks for all of
  // them.
  layout.bPositioned = layout.rows().front().dwKind == XmlRowKind::Positioned;
  if (layout.bPositioned) {
    layOutPositionedRows(layout);
  } else {
    layOutFlowingRows(layout);
  }
  return LUMSTATUS_NONE;
}

}  // namespace zo::kdbfile
