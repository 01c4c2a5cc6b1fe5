// A column that rejects a word rejects every word of that run, so these searches step from run to run.
#include "ldb/column_search.h"

#include <algorithm>

#include "base/fixed_list.h"

namespace zo {

bool _LUMAWLdbSearchColumns(WordCursor& cursor, const ColumnMasks& masks) {
  // The image knows which columns have the longest runs.
  FixedList<uint8_t, kLdbMaxColumns> order{};
  for (size_t i = 0; i < cursor.columnCount(); ++i) {
    const uint8_t column = cursor.list().abVisitOrder[i];
    if (column < masks.testedColumns) order.push(column);
  }

  // The columns that have passed keep their letters up to `end`; there all must be asked again.
  uint32_t word = cursor.nextIndex();
  uint32_t end = UINT32_MAX;
  for (size_t passed = 0; passed < order.size();) {
    const size_t column = order[passed];
    const auto allowed = [&](LdbLetter letter) { return (masks.allowed[letter] >> column & 1) != 0; };
    if (!cursor.seekLetter(column, word, end, allowed)) return false;
    if (word < end) {
      end = std::min(end, cursor.runEnd(column));
      ++passed;
    } else {
      end = UINT32_MAX;
      passed = 0;
    }
  }
  return cursor.moveTo(word);
}

bool searchForLoneKey(WordCursor& cursor, std::span<const LdbKeyMatch, kLdbMaxAlphabet> key) {
  const auto allowed = [key](LdbLetter letter) { return key[letter].bWeight != 0; };
  const auto blank = [&cursor](LdbLetter letter) { return letter == cursor.blank(); };

  for (uint32_t word = cursor.nextIndex(); cursor.seekLetter(0, word, UINT32_MAX, allowed);) {
    if (key[cursor.letter(0)].bPrimary || cursor.columnCount() == 1) return cursor.moveTo(word);
    if (!cursor.seekLetter(1, word, cursor.runEnd(0), blank)) break;
    if (word < cursor.runEnd(0)) return cursor.moveTo(word);
  }
  return false;
}

bool _LUMAWLdbSearchColumnsShifted(WordCursor& cursor, const FirstLetterMasks& masks, uint32_t from) {
  if (masks.minLength > cursor.columnCount()) return false;
  const size_t lastNeeded = masks.minLength > 0 ? masks.minLength - 1 : 0;

  for (uint32_t word = from; cursor.seek(0, word);) {
    if (!masks.allowed[cursor.letter(0)]) {
      word = cursor.runEnd(0);
      continue;
    }
    if (!cursor.seek(lastNeeded, word)) break;
    if (!cursor.isBlank(lastNeeded)) return cursor.moveTo(word);
    word = cursor.runEnd(lastNeeded);
  }
  return false;
}

}  // namespace zo
