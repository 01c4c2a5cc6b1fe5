// The tools' files: UTF-8 text read line by line, and output that appears whole or not at all.
// Every failure is a std::runtime_error whose text is ready to be shown.
#pragma once

#include <fstream>
#include <span>

#include "ldb_writer/language.h"

namespace zo::writer {

class TextFile {
 public:
  explicit TextFile(std::string path);

  // Moves to the next line that is not blank; false at the end of the file.
  bool nextLine();

  // Without white space around it.
  std::string_view line() const;
  std::vector<std::string_view> fields() const;

  Word word(std::string_view utf8) const;
  double number(std::string_view text) const;

  // Reports "file:line: reason".
  [[noreturn]] void fail(const std::string& reason) const;

 private:
  std::string path_;
  std::ifstream stream_;
  std::string line_;
  size_t lineNumber_ = 0;
};

std::string_view trim(std::string_view text);

Bytes readWholeFile(const std::string& path);
void replaceFile(const std::string& path, std::span<const uint8_t> content);

}  // namespace zo::writer
