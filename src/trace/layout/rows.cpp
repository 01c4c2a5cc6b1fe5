#include "trace/layout/rows.h"

#include <algorithm>

namespace zo {
namespace {

constexpr size_t kMaxRowTops = 16;

// A value and how often it was seen. Lists of them ascend by value.
struct Tally {
  int value;
  int weight;
};

using RowTops = FixedList<Tally, kMaxRowTops>;

// Counts one more for the first entry in [low, high); without one, `fresh` enters in its place.
template <size_t Capacity>
void tally(FixedList<Tally, Capacity>& list, int low, int high, Tally fresh) {
  Tally* entry = std::find_if(list.begin(), list.end(), [low](const Tally& known) { return known.value >= low; });
  if (entry != list.end() && entry->value < high) {
    ++entry->weight;
  } else {
    list.insert(entry - list.begin(), fresh);
  }
}

// Keys that follow one another at about the same height count once.
RowTops findRowTops(const LUMKDBPage& page, int tolerance) {
  RowTops tops{};
  int low = -1;
  int high = -1;
  for (const LUMKDBKey& key : page.keys()) {
    if (tops.full()) break;
    const int top = key.sRect.wTop;
    if (low <= top && top <= high) continue;
    low = top - tolerance;
    high = top + tolerance;
    tally(tops, low, high, {top, 1});
  }
  return tops;
}

// The smaller one wins a tie.
int commonestDistance(const RowTops& tops) {
  FixedList<Tally, kMaxRowTops*(kMaxRowTops - 1) / 2> distances{};
  for (const Tally* upper = tops.begin(); upper != tops.end(); ++upper) {
    for (const Tally* lower = upper + 1; lower != tops.end(); ++lower) {
      const int distance = lower->value - upper->value;
      tally(distances, distance, distance + 1, {distance, upper->weight * lower->weight});
    }
  }
  const auto lighter = [](const Tally& a, const Tally& b) { return a.weight < b.weight; };
  return std::max_element(distances.begin(), distances.end(), lighter)->value;
}

}  // namespace

bool _RKCKeyLayout_DetectRows(RKCKeyLayout& layout, int kbdHeight) {
  const int tolerance = saturate<uint16_t>(layout.keyPage->dwMedianKeyHeight) / 2;
  if (tolerance == 0) return false;
  const RowTops tops = findRowTops(*layout.keyPage, tolerance);
  if (tops.size() < 2) return false;

  layout.rowPitch = commonestDistance(tops);
  layout.rowCount = (kbdHeight + layout.rowPitch / 2) / layout.rowPitch;
  return kMinKeyRows <= layout.rowCount && layout.rowCount <= kMaxKeyRows;
}

}  // namespace zo
