/*
 * Turns a word into the run of keys its letters visit, keeping the letters beside it, and gives up
 * at the first letter the layout cannot place.
 */
#include "trace/word_path.h"

#include "base/symbols.h"
#include "lum/candidate.h"
#include "trace/layout/key_layout.h"

namespace zo {

bool _RKCTraceContext_WordToKeyPath(const RKCKeyLayout& layout, const LUMAWPrivWordInfo& word, RKCWordPath& path,
                                    FreeChars freeChars) {
  if (word.wWordLen >= path.letters.size()) return false;
  path.word = &word;
  for (const LUMSYMB letter : word.word()) {
    if (freeChars == FreeChars::Drop && path.letterCount > 0 && isFreeChar(letter)) continue;
    path.letters[path.letterCount++] = letter;

    const uint8_t key = _RKCKeyLayout_CharToKey(layout, letter);
    if (key >= layout.keyCount) return false;
    // Where h, e, l and o have separate keys, "hello" gives four keys, with a repeat of 1 on the
    // third.
    if (path.keyCount > 0 && path.keys[path.keyCount - 1] == key) {
      ++path.repeats[path.keyCount - 1];
    } else {
      path.keys[path.keyCount++] = key;
    }
  }
  return true;
}

}  // namespace zo
