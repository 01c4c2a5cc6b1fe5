// Which keyboards are selected, and in which order input tries them.
#pragma once

#include "lum/keyboard.h"

namespace zo {

struct KeyboardPair {
  PageId first;
  PageId second;  // all 0 when there is none

  bool hasSecond() const { return second.dwKdbNum != 0; }
  friend bool operator==(const KeyboardPair&, const KeyboardPair&) = default;
};

// The numbers as they are stored, whether or not the second one counts.
inline KeyboardPair selectedKeyboards(const LUMKDBInfo& kdb) {
  return {{kdb.dwFirstKdbNum, kdb.wFirstPageNum}, {kdb.dwSecondKdbNum, kdb.wSecondPageNum}};
}

// The low byte of a keyboard number is its language. The language-less fallback keyboard may be selected as the
// second one, but takes no part in input.
inline bool hasSecondKeyboard(const LUMKDBInfo& kdb) {
  constexpr uint8_t kFallbackLanguage = 0xFF;
  const uint8_t language = languageId(kdb.dwSecondKdbNum);
  return language != 0 && language != kFallbackLanguage;
}

// The keyboard of the word's language comes first.
KeyboardPair _LUMKDB_OrderKeyboards(const LUMKDBInfo& kdb);

}  // namespace zo
