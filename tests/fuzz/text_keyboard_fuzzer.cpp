// Any text as a keyboard file; a page that loads is typed on.
//
//   | page:1 | text ... |
#include "fuzz/keyboard_file.h"

namespace zo::fuzz {

std::vector<Input> seeds() {
  const std::string example = exampleTextKeyboard();
  return {
      withPrefix({0}, example),
      withPrefix({1}, example),
      withPrefix({0},
                 "[keyboard properties] layout id = 1 database kind = 2 database revision = 15\r\n"
                 "format minor version = 1 sequence fn_0fe0"),
  };
}

void run(std::span<const uint8_t> input) {
  Dealer dealer{input};
  const uint8_t pageNum = dealer.u8();
  const Bytes file{dealer.rest().begin(), dealer.rest().end()};
  KeyboardFileHost host;
  checkLoad(host, file, host.loadText(file, pageNum));
}

}  // namespace zo::fuzz
