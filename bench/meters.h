// What the process spends: time, memory, allocations and file access.
#pragma once

#include <cstddef>

namespace zo::bench {

// Of this thread's own processor time, which other work on the machine does not add to.
double cpuMilliseconds();

template <typename Action>
double millisecondsOf(Action action) {
  const double start = cpuMilliseconds();
  action();
  return cpuMilliseconds() - start;
}

// The size of libzo.so's writable segments.
size_t libraryDataBytes();

size_t heapBytes();

// These two count up from the start of the process. Asking for the second one adds to it, by a fixed amount.
size_t allocationCount();
size_t readsAndWrites();

}  // namespace zo::bench
