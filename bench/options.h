// What the command line asks for.
#pragma once

#include <cstdint>
#include <string>

namespace zo::bench {

struct Options {
  std::string dataFolder;
  std::string database = ZO_ENGLISH;
  size_t limit = SIZE_MAX;  // of the words in a row
  bool cautious = false;    // keeps the list mode that the library starts with
  bool showMisses = false;
};

}  // namespace zo::bench
