// A column that rejects a word rejects every word of that run, so these searches step from run to run.
#include "ldb/column_search.h"

#include "base/fixed_list.h"

namespace zo {

bool _LUMAWLdbSearchColumns(WordCursor& cursor, const ColumnMasks& masks) {
  // The image knows which columns have the longest runs.
  FixedList<uint8_t, kLdbMaxColumns> order{};
  for (size_t i = 0; i < cursor.columnCount(); ++i) {
    const uint8_t column = cursor.list().abVisitOrder[i];
    if (column < masks.testedColumns) order.push(column);
  }

  uint32_t word = cursor.nextIndex();
  for (size_t passed = 0; passed < order.size();) {
    const size_t column = order[passed];
    if (!cursor.seek(column, word)) return false;
    if ((masks.allowed[cursor.letter(column)] >> column & 1) != 0) {
      ++passed;
    } else {
      word = cursor.runEnd(column);
      passed = 0;
    }
  }
  return cursor.moveTo(word);
}

bool _LUMAWLdbSearchColumnsShifted(WordCursor& cursor, const FirstLetterMasks& masks) {
  if (masks.minLength > cursor.columnCount()) return false;
  const size_t lastNeeded = masks.minLength > 0 ? masks.minLength - 1 : 0;

  for (uint32_t word = cursor.nextIndex(); cursor.seek(0, word);) {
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
