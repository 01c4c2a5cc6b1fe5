// A phone in a scratch folder, on which the library is started as an application would start it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ldb_writer/language.h"
#include "options.h"
#include "zo/facade.h"

namespace zo::bench {

inline constexpr size_t kLanguageOffset = 57;  // in the header of an image

class Device {
 public:
  // One image for each language.
  explicit Device(const std::vector<writer::Bytes>& images);
  Device(const Device&) = delete;
  ~Device();

  // From nothing to the first list, with whatever was saved before.
  void start(const Options& options) const;

 private:
  struct Database {
    uint32_t id;
    std::filesystem::path path;
  };

  void install(const writer::Bytes& image);

  std::filesystem::path folder_;
  std::vector<Database> databases_;
};

// Drops any input and puts the cursor behind the text. The list is not built.
void moveBehind(SymbView text);

// Without the marks around a completion.
std::u16string candidateText(int32_t index);

// Throws unless the call succeeded.
void check(ZoStatus status, const std::string& action);

}  // namespace zo::bench
