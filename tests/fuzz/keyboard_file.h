// What holds for a keyboard file of either format.
#pragma once

#include <algorithm>

#include "fuzz/fuzzer.h"
#include "support/keyboard_files.h"

namespace zo::fuzz {

// Builds an input from a prefix and a file's text, and checks what a load left in its host: the
// error line has to agree with the status, and a page that loaded has its keys pressed and a
// stroke traced from corner to corner.
inline Input withPrefix(Input prefix, const std::string& file) {
  prefix.insert(prefix.end(), file.begin(), file.end());
  return prefix;
}

inline void checkLoad(KeyboardFileHost& host, const Bytes& file, LUMStatus status) {
  // An upper bound, as \r\n counts twice: "a\r\nb" has two breaks, so an error line up to 3
  // passes.
  const auto breaks =
      std::count_if(file.begin(), file.end(), [](uint8_t byte) { return byte == '\r' || byte == '\n'; });
  require(host.errorLine <= static_cast<uint32_t>(breaks) + 1, "the error line is one of the file");
  require(status != LUMSTATUS_KDB_SYNTAX || host.errorLine != 0, "a syntax error has a line");
  if (status) return;

  require(host.errorLine == 0, "a page that loads has no error line");
  const LUMKDBPage& page = host.keyboard.page();
  for (const LUMKDBKey& key : page.keys()) {
    require(key.sRect.wRight < page.wWidth && key.sRect.wBottom < page.wHeight, "keys lie on the page");
    host.keyboard.press(key.wKeyId);
  }
  LUMClearAllSymbs(host.word.get());
  host.keyboard.trace({{0, 0}, {page.wWidth - 1u, page.wHeight - 1u}});
}

}  // namespace zo::fuzz
