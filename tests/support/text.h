// Words and texts, as tests write them and as the engine's calls take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lum/types.h"

namespace zo::test {

using Words = std::vector<std::u16string>;

// Keeps the low byte of each symbol, so that a failure prints as text.
inline std::string narrow(SymbView text) { return {text.begin(), text.end()}; }

template <typename Length = uint16_t>
Length lengthOf(const auto& text) {
  return static_cast<Length>(text.size());
}

}  // namespace zo::test
