// Builds the table of endings from the list that their search has filled.
#include "ldb/ending_table.h"

#include <algorithm>

#include "ldb/frequency_codes.h"
#include "ldb/word_list.h"

using namespace zo;

// One pass copies the found endings into compact arrays and sets a bit for each of their links. As
// they come in rising order of required keys, one index per key count is enough for withKeys to
// cut out a range.
LUMAWLdbHCLinkTables::LUMAWLdbHCLinkTables(const LUMAWEngineInfo& engine, const LUMAWSelLstInfo& found) {
  size_t mostPositions = 0;
  for (size_t i = 0; i < found.dwCount; ++i) {
    // Endings with 1, 1 and 3 required keys leave 0, 2, 2 and finally 3 in firstWithMoreKeys_, so
    // withKeys(2, 3) gives entry 2 alone.
    const LUMAWPrivWordInfo& ending = found.at(i);
    while (mostKeys_ < ending.bTypedKeyCount) firstWithMoreKeys_[mostKeys_++] = static_cast<uint16_t>(endings_.size());
    // Positions reached before keep their value. A first ending with 2 required keys that reaches
    // 4 positions makes stretch(3) 1 and stretch(4) 2.
    for (mostPositions = std::max(mostPositions, mostKeys_); mostPositions < ending.bHCListMark; ++mostPositions) {
      stretch_[mostPositions] = static_cast<uint8_t>(mostPositions + 1 - mostKeys_);
    }

    if (endings_.full() || pool_.size() + ending.wWordLen > pool_.capacity()) break;
    enter(engine, ending);
  }
  firstWithMoreKeys_[mostKeys_] = static_cast<uint16_t>(endings_.size());
}

void LUMAWLdbHCLinkTables::enter(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo& ending) {
  const LdbState& ldb = engine.pShared->ldb;
  const size_t firstLetter = pool_.size();
  for (size_t i = ending.wWordLen; i-- > 0;) {
    // The ending may have been lower-cased into a symbol that the alphabet lacks.
    const std::optional<LdbLetter> letter = _LUMAWLdbFindSymbolIndex(ldb.alphabet, ending.awWord[i]);
    // Drops the letters pushed so far, so a rejected ending leaves neither an entry nor links.
    if (!letter) return pool_.truncate(firstLetter);
    pool_.push(*letter);
  }
  endings_.push({static_cast<uint16_t>(ending.dwWordId), static_cast<uint16_t>(firstLetter), ending.wWordLen});

  LUMAWLdbHCCursor codes{engine, ldb.codes.sEndings, ending.dwWordId};
  while (const std::optional<FrequencyCode> code = codes._LUMAWLdbHCNextValue()) {
    // The bitmap has 8192 bits, so a value of 8195 sets the same bit as 3.
    links_[code->value / 8 % links_.size()] |= static_cast<uint8_t>(1U << code->value % 8);
  }
}

std::span<const LUMAWLdbHCLinkTables::Ending> LUMAWLdbHCLinkTables::withKeys(size_t fewest, size_t most) const {
  return {endings_.data() + firstWithMoreKeys_[fewest - 1], endings_.data() + firstWithMoreKeys_[most]};
}
