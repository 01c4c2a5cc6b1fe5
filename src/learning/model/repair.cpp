#include "learning/model/repair.h"

#include "learning/model/links.h"
#include "learning/model/ngrams.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

void freeStraySlots(LUMAWDLMInfo& block) {
  for (Slot slot = 0; slot < kWordCapacity; ++slot) {
    const LUMAWDLMWordRecord* word = wordAt(block, slot);
    if (!word || word->slotId != slot) block.slotTable[slot] = kUnused;
  }
}

// Compaction would take a 0 within a word for a hole, and move the next word's units into it.
bool isSpelledOut(std::span<const Unit> units) {
  return !units.empty() && std::find(units.begin(), units.end(), LUMSYMB{0}) == units.end();
}

bool isSound(const LUMAWDLMInfo& block, const LUMAWDLMWordRecord& word) {
  return wordAt(block, word.slotId) == &word && isSpelledOut(unitsOf(block, word)) && word.count != 0 &&
         isValidLevel(word.source) && word.language != 0 &&
         (word.language != kAnyLanguage || isSpecialLevel(word.source));
}

// Were the pool to end before a word does, the next new word would be written over it.
void extendPoolOverWords(LUMAWDLMInfo& block) {
  for (const LUMAWDLMWordRecord& word : wordsOf(block)) {
    const auto behind = static_cast<uint16_t>(kPoolCapacity - word.poolOffset - word.length);
    if (behind < block.freeChars) block.freeChars = behind;
  }
}

void moveSpecialRecordsToFront(LUMAWDLMInfo& block) {
  size_t front = 0;
  for (const LUMAWDLMWordRecord& word : wordsOf(block)) {
    if (isSpecialLevel(word.source)) _LUMAW_DLM_MoveWordRecord(block, word.slotId, front++);
  }
}

}  // namespace

void _LUMAW_DLM_RepairContent(ModelState& model) {
  LUMAWDLMInfo& block = *model.pDLM;
  freeStraySlots(block);
  eraseWordsIf(block, [&block](const LUMAWDLMWordRecord& word) { return !isSound(block, word); });
  extendPoolOverWords(block);
  moveSpecialRecordsToFront(block);
  for (LUMAWDLMNGramTable& table : block.nGramTables) reclaimLinks(table);
  _LUMAW_DLM_CleanNGramTables(model);
}

}  // namespace zo::dlm
