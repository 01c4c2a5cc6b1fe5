// Hands a fuzzer to libFuzzer, after writing its seeds into the corpus folder, which is the first argument.
#include <malloc.h>
#include <sanitizer/asan_interface.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "fuzz/fuzzer.h"

// The address sanitizer maps every large block afresh, and touching the new pages of an engine's records takes far
// longer than a run. So large blocks are kept, poisoned, for the next request of exactly their size.
namespace {

constexpr size_t kLargeBlock = 64 * 1024;

struct SpareBlock {
  void* memory;
  size_t size;
};
std::array<SpareBlock, 16> gSpares;
size_t gOldestSpare;

}  // namespace

void* operator new(size_t size) {
  if (size < kLargeBlock) return std::malloc(size);
  for (SpareBlock& spare : gSpares) {
    if (spare.size != size) continue;
    ASAN_UNPOISON_MEMORY_REGION(spare.memory, size);
    return std::exchange(spare, {}).memory;
  }
  return std::malloc(size);
}

void operator delete(void* memory) noexcept {
  const size_t size = malloc_usable_size(memory);
  if (size < kLargeBlock) return std::free(memory);
  ASAN_POISON_MEMORY_REGION(memory, size);
  std::free(std::exchange(gSpares[gOldestSpare++ % gSpares.size()], {memory, size}).memory);
}

void operator delete(void* memory, size_t /*size*/) noexcept { operator delete(memory); }

// The sanitizer's own form of this one would make blocks that std::free refuses.
void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept { return operator new(size); }

extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int LLVMFuzzerInitialize(const int* argc, char*** argv) {
  if (*argc < 2 || !std::filesystem::is_directory((*argv)[1])) return 0;
  int number = 0;
  for (const auto& seed : zo::fuzz::seeds()) {
    std::ofstream file{std::filesystem::path{(*argv)[1]} / ("seed-" + std::to_string(number++)), std::ios::binary};
    file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zo::fuzz::run({data, size});
  return 0;
}
