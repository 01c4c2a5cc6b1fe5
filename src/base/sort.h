// A stable sort for the engine's short lists. std::stable_sort may allocate, and std::sort leaves ties to chance.
#pragma once

#include <iterator>

namespace zo {

template <typename Range, typename Before>
constexpr void stableSort(Range&& items, Before before) {
  const auto first = std::begin(items);
  for (auto next = first; next != std::end(items); ++next) {
    const auto item = *next;
    auto place = next;
    for (; place != first && before(item, *(place - 1)); --place) *place = *(place - 1);
    *place = item;
  }
}

}  // namespace zo
