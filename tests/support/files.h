// Files for tests: the project's own, and scratch folders that clean up after themselves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zo::test {

using Bytes = std::vector<uint8_t>;

// The full path of a file that is named from the project's root.
std::string sourcePath(const std::string& relativePath);

// The English database, which the release build makes for all the others.
std::string englishPath();

// A missing file reads as empty.
Bytes readFile(const std::string& path);
void writeFile(const std::string& path, std::span<const uint8_t> bytes);

Bytes bytesOf(std::string_view text);

// Bytes from pairs of hexadecimal digits; spaces may group them: "15 12 0000 FFFF".
Bytes fromHex(std::string_view digits);

class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace zo::test
