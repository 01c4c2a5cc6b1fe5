// Single criteria of a comparison: positive when the first value wins, negative when the second does, 0 on a tie.
#pragma once

namespace zo {

template <typename T>
constexpr int higherFirst(T a, T b) {
  return a > b ? 1 : b > a ? -1 : 0;
}

template <typename T>
constexpr int lowerFirst(T a, T b) {
  return higherFirst(b, a);
}

constexpr int trueFirst(bool a, bool b) { return higherFirst(a, b); }
constexpr int trueLast(bool a, bool b) { return lowerFirst(a, b); }

}  // namespace zo
