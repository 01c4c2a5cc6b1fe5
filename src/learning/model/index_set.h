// Which of a table's indexes have been met. (std::bitset would bring strings and exceptions along.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zo::dlm {

template <size_t Capacity>
class IndexSet {
 public:
  bool contains(size_t index) const { return (bits_[index / 8] >> (index % 8) & 1) != 0; }

  // False when the index was there already.
  bool insert(size_t index) {
    const bool isNew = !contains(index);
    bits_[index / 8] |= static_cast<uint8_t>(1U << (index % 8));
    return isNew;
  }

 private:
  std::array<uint8_t, (Capacity + 7) / 8> bits_{};
};

}  // namespace zo::dlm
