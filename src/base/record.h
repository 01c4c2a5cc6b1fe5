// Clearing a plain record in place. `record = {}` may first build the zeros on the stack, and records are large.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

namespace zo {

template <typename T>
requires std::is_trivially_copyable_v<T>
void clearRecord(T& record) { std::memset(static_cast<void*>(&record), 0, sizeof record); }

// The same for the first `count` records of an array, which may be none and then have no address.
template <typename T>
requires std::is_trivially_copyable_v<T>
void clearRecords(T* records, size_t count) {
  const std::span<std::byte> bytes = std::as_writable_bytes(std::span{records, count});
  std::fill(bytes.begin(), bytes.end(), std::byte{});
}

}  // namespace zo
