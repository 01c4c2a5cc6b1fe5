// A list with its storage inline. It is a plain record: `FixedList<T, N> list{}` and zeroed memory are both empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zo {

template <typename T, size_t Capacity>
class FixedList {
 public:
  using value_type = T;

  static constexpr size_t capacity() { return Capacity; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool full() const { return size_ == Capacity; }

  constexpr T* data() { return items_.data(); }
  constexpr T* begin() { return data(); }
  constexpr T* end() { return data() + size_; }
  constexpr T& operator[](size_t index) { return items_[index]; }
  constexpr T& front() { return items_[0]; }
  constexpr T& back() { return items_[size_ - 1]; }

  constexpr const T* data() const { return items_.data(); }
  constexpr const T* begin() const { return data(); }
  constexpr const T* end() const { return data() + size_; }
  constexpr const T& operator[](size_t index) const { return items_[index]; }
  constexpr const T& front() const { return items_[0]; }
  constexpr const T& back() const { return items_[size_ - 1]; }

  // push() and insert() leave a full list as it is and return false.
  constexpr bool push(const T& item) {
    if (full()) return false;
    items_[size_++] = item;
    return true;
  }

  constexpr bool insert(size_t index, T item) {
    if (full()) return false;
    for (size_t i = size_++; i > index; --i) items_[i] = items_[i - 1];
    items_[index] = item;
    return true;
  }

  constexpr void erase(size_t index) {
    for (--size_; index < size_; ++index) items_[index] = items_[index + 1];
  }

  constexpr void truncate(size_t count) {
    if (count < size_) size_ = static_cast<uint32_t>(count);
  }
  constexpr void pop() { --size_; }
  constexpr void clear() { size_ = 0; }

 private:
  std::array<T, Capacity> items_;
  uint32_t size_;
};

}  // namespace zo
