// Runs a fuzzer's seeds and every file in the folders or files that are named, without libFuzzer.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzzer.h"

namespace {

void replayFile(const std::filesystem::path& path) {
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  std::ifstream file{path, std::ios::binary};
  zo::fuzz::run(zo::fuzz::Input{std::istreambuf_iterator<char>{file}, {}});
}

}  // namespace

int main(int argc, char** argv) {
  const auto seeds = zo::fuzz::seeds();
  zo::fuzz::require(!seeds.empty(), "a fuzzer has seeds");
  for (const auto& seed : seeds) zo::fuzz::run(seed);

  for (const std::filesystem::path path : std::span{argv + 1, argv + argc}) {
    if (is_regular_file(path)) replayFile(path);
    if (!is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator{path}) replayFile(entry.path());
  }
}
