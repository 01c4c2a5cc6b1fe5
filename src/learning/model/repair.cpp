#include "learning/model/repair.h"

#include "core/word_shapes.h"
#include "learning/model/index_set.h"
#include "learning/model/links.h"
#include "learning/model/ngrams.h"
#include "learning/model/word_search.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

// The pool units that the kept words hold.
using HeldUnits = IndexSet<kPoolCapacity>;

void freeStraySlots(LUMAWDLMInfo& block) {
  for (Slot slot = 0; slot < kWordCapacity; ++slot) {
    const LUMAWDLMWordRecord* word = wordAt(block, slot);
    if (!word || word->slotId != slot) block.slotTable[slot] = kUnused;
  }
}

// Units that are all there, that a word may hold, and that are still the ones its hash was taken of. Compaction would
// take a 0 within a word for a hole, and move the next word's units into it.
bool spellsWhatWasStored(const LUMAWDLMInfo& block, const LUMAWDLMWordRecord& word) {
  const auto units = unitsOf(block, word);
  if (units.empty() || std::find(units.begin(), units.end(), LUMSYMB{0}) != units.end()) return false;
  const LUMSimpleWord spelling = spellingOf(block, word);
  return !_LUM_HasNonWordSymb(spelling.text()) && _LUMAW_DLM_HashWord(spelling.text()) == word.hash;
}

bool isSound(const LUMAWDLMInfo& block, const LUMAWDLMWordRecord& word) {
  return wordAt(block, word.slotId) == &word && word.count != 0 && isValidLevel(word.source) &&
         isValidLanguage(word.language, word.source) && spellsWhatWasStored(block, word);
}

// A word whose units an earlier one holds already would lose them whenever that one is deleted or moved.
bool takeUnits(HeldUnits& held, const LUMAWDLMWordRecord& word) {
  const size_t end = word.poolOffset + word.length;
  for (size_t unit = word.poolOffset; unit < end; ++unit) {
    if (held.contains(unit)) return false;
  }
  for (size_t unit = word.poolOffset; unit < end; ++unit) held.insert(unit);
  return true;
}

// What the deleted words held, and whatever else no word holds, becomes free space that compaction gives back.
void clearUnheldUnits(LUMAWDLMInfo& block, const HeldUnits& held) {
  for (size_t unit = 0; unit < kPoolCapacity; ++unit) {
    if (!held.contains(unit)) block.charPool[unit] = 0;
  }
}

// Were the pool to end before a word does, the next new word would be written over it.
void extendPoolOverWords(LUMAWDLMInfo& block) {
  for (const LUMAWDLMWordRecord& word : wordsOf(block)) {
    const auto behind = static_cast<uint16_t>(kPoolCapacity - word.poolOffset - word.length);
    if (behind < block.freeChars) block.freeChars = behind;
  }
}

// A search by text compares the folded hash first, so a damaged one would hide a sound word from every search and
// deletion. The main hash vouches for the units, and the folded hash is taken from them again.
void refoldHashes(LUMAWDLMInfo& block) {
  for (LUMAWDLMWordRecord& word : wordsOf(block)) {
    word.foldedHash = _LUMAW_DLM_HashWordFolded(spellingOf(block, word).text());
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
  HeldUnits held;
  // Only a sound word claims its units, so a damaged one never costs a later word its place, nor reads beyond the pool.
  dropRecordsIf(block, [&](const LUMAWDLMWordRecord& word) { return !isSound(block, word) || !takeUnits(held, word); });
  clearUnheldUnits(block, held);
  extendPoolOverWords(block);
  refoldHashes(block);
  moveSpecialRecordsToFront(block);
  for (LUMAWDLMNGramTable& table : block.nGramTables) reclaimLinks(table);
  // This cleans the tables of the deleted words as well.
  _LUMAW_DLM_DropDuplicateSuccessors(model);
}

}  // namespace zo::dlm
