/*
 * Reads the counters of the C library, the loader and the kernel, and keeps one of its own for
 * allocations. The values are totals or current levels, so a caller takes one before and one after
 * the work and subtracts.
 */
#include "meters.h"

#include <link.h>
#include <malloc.h>

#include <ctime>
#include <fstream>
#include <string>

namespace {

// Static storage is zero before any code runs, so allocations made ahead of main are counted too.
size_t gAllocations;

}  // namespace

// Defined here, these take the place of the C library's for the whole process.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-inconsistent-declaration-parameter-name)
extern "C" {
// The C library's own entry points; calling malloc from its replacement would never return.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);

void* malloc(size_t size) noexcept {
  // operator new comes through here as well, but growth by realloc is not counted.
  ++gAllocations;
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
  ++gAllocations;
  return __libc_calloc(count, size);
}
}
// NOLINTEND(bugprone-reserved-identifier,readability-inconsistent-declaration-parameter-name)

namespace zo::bench {

double cpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // 2 s and 500,000,000 ns make 2000 + 500 = 2500 ms.
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

size_t libraryDataBytes() {
  const auto addSegments = [](dl_phdr_info* object, size_t /*size*/, void* sum) {
    // Returning 0 makes the loader go on to the next object; any other value would stop the walk.
    if (!std::string_view{object->dlpi_name}.ends_with("/libzo.so")) return 0;
    for (size_t i = 0; i < object->dlpi_phnum; ++i) {
      const auto& segment = object->dlpi_phdr[i];
      // The size in memory includes zero-initialised data, which takes no room in the file.
      if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W)) *static_cast<size_t*>(sum) += segment.p_memsz;
    }
    return 0;
  };
  size_t bytes = 0;
  dl_iterate_phdr(addSegments, &bytes);
  return bytes;
}

size_t heapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  // Blocks in use plus those mapped on their own; freed blocks that the allocator keeps are left
  // out.
  return heap.uordblks + heap.hblkhd;
}

size_t allocationCount() { return gAllocations; }

size_t readsAndWrites() {
  std::ifstream counters{"/proc/self/io"};
  std::string name;
  size_t calls = 0;
  for (size_t value = 0; counters >> name >> value;) {
    // The kernel's counts of read and write calls, not of bytes. If the file cannot be opened, the
    // result is 0.
    if (name == "syscr:" || name == "syscw:") calls += value;
  }
  return calls;
}

}  // namespace zo::bench
