/*
 * Reads and writes whole files for tests, builds byte strings from text or hexadecimal digits, and
 * makes temporary folders. Project paths start at ZO_SOURCE_DIR, which the build must define.
 */
#include "support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zo::test {

std::string sourcePath(const std::string& relativePath) { return ZO_SOURCE_DIR "/" + relativePath; }

std::string englishPath() { return sourcePath("build/release/en.ldb"); }

// In large pieces: a model is over a megabyte, and a byte at a time is slow under the sanitizers.
Bytes readFile(const std::string& path) {
  constexpr size_t kPiece = size_t{1} << 16;
  std::ifstream file{path, std::ios::binary};
  Bytes bytes;
  // A file that did not open skips the loop. A short read sets the fail state and ends it: 70000
  // bytes arrive as 65536, then 4464, and gcount trims the second piece.
  while (file) {
    const size_t size = bytes.size();
    bytes.resize(size + kPiece);
    file.read(reinterpret_cast<char*>(bytes.data() + size), static_cast<std::streamsize>(kPiece));
    bytes.resize(size + static_cast<size_t>(file.gcount()));
  }
  return bytes;
}

void writeFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream file{path, std::ios::binary};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Bytes fromHex(std::string_view digits) {
  Bytes bytes;
  // The digits of a pair must touch: after "15" at 0 the search resumes at 2 and finds "12" at 3.
  for (size_t i = digits.find_first_not_of(' '); i < digits.size(); i = digits.find_first_not_of(' ', i + 2)) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string{digits.substr(i, 2)}, nullptr, 16)));
  }
  return bytes;
}

ScratchFolder::ScratchFolder() : path_{std::filesystem::temp_directory_path() / "zo-test-XXXXXX"} {
  // mkdtemp overwrites the X's inside path_ with the name it made.
  if (!mkdtemp(path_.data())) std::abort();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zo::test
