// Clearing a plain record in place. `record = {}` may first build the zeros on the stack, and records are large.
#pragma once

#include <cstring>
#include <type_traits>

namespace zo {

template <typename T>
requires std::is_trivially_copyable_v<T>
void clearRecord(T& record) { std::memset(static_cast<void*>(&record), 0, sizeof record); }

}  // namespace zo
