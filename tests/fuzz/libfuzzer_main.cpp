// Hands a fuzzer to libFuzzer, after writing its seeds into the corpus folder, which is the first argument.
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzzer.h"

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
