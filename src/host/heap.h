// The host's heap blocks. Each is zeroed, never null for being empty, and logged when taken and when given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "host/log.h"

namespace zo::host {

// How the log speaks of a block.
struct BlockLabel {
  const char* function;
  const char* name;
  Log log = kLog;
};

void* allocateBlock(const BlockLabel& label, size_t size);  // null on failure
void freeBlock(const BlockLabel& label, void* block);       // nothing happens for null

// For the blocks that the state points to.
template <typename T>
void releaseBlock(const BlockLabel& label, T*& block) {
  freeBlock(label, std::exchange(block, nullptr));
}

// A block that is given back at the end of the scope, unless it is kept.
class HeapBlock {
 public:
  HeapBlock() = default;  // none
  HeapBlock(const BlockLabel& label, size_t size) : label_{label}, data_{allocateBlock(label, size)}, size_{size} {}
  HeapBlock(HeapBlock&& other) noexcept
      : label_{other.label_}, data_{std::exchange(other.data_, nullptr)}, size_{std::exchange(other.size_, 0)} {}
  HeapBlock& operator=(HeapBlock&& other) noexcept {
    std::swap(label_, other.label_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
  ~HeapBlock() { freeBlock(label_, data_); }

  explicit operator bool() const { return data_ != nullptr; }

  template <typename T = uint8_t>
  T* data() const {
    return static_cast<T*>(data_);
  }
  std::span<uint8_t> bytes() const { return {data(), size_}; }

  template <typename T>
  [[nodiscard]] T* keep() {
    return static_cast<T*>(std::exchange(data_, nullptr));
  }

 private:
  BlockLabel label_{nullptr, nullptr};
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace zo::host
