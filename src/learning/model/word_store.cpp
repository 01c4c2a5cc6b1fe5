#include "learning/model/word_store.h"

#include "base/symbols.h"
#include "core/word_shapes.h"
#include "learning/model/emit.h"
#include "learning/model/requests.h"
#include "learning/model/word_search.h"

namespace zo::dlm {
namespace {

// However many special records there are, the words in daily use keep this many places at the end.
constexpr size_t kPlacesForOrdinaryWords = 700;
constexpr size_t kMaxHostCategoryWords = 3500;
constexpr Level kLowestDemotedLevel = -10;
// At a sentence's start, a capitalised word up to this level has nothing that vouches for its capital.
constexpr Level kHighestUnvouchedLevel = 1;

bool hasInitialCapOnly(SymbView word, uint32_t language) {
  const auto isUpper = [language](LUMSYMB unit) { return _LUM_SymIsUpper(unit, language); };
  return isUpper(word.front()) && std::none_of(word.begin() + 1, word.end(), isUpper);
}

Slot lowestFreeSlot(const LUMAWDLMInfo& block) {
  const auto free = std::find(block.slotTable.begin(), block.slotTable.end(), kUnused);
  return free == block.slotTable.end() ? kNoWord : static_cast<Slot>(free - block.slotTable.begin());
}

LUMAWDLMWordRecord& appendRecord(LUMAWDLMInfo& block, const NewWord& word, Slot slot) {
  LUMAWDLMWordRecord& record = block.words[block.wordCount];
  record.hash = _LUMAW_DLM_HashWord(word.text);
  record.foldedHash = _LUMAW_DLM_HashWordFolded(word.text);
  record.poolOffset = static_cast<uint16_t>(kPoolCapacity - block.freeChars);
  record.count = std::max<uint16_t>(word.count, 1);
  record.slotId = slot;
  record.category = word.category;
  record.language = word.language;
  record.length = static_cast<uint8_t>(word.text.size());
  record.source = word.level;
  record.initialCap = hasInitialCapOnly(word.text, word.language);

  std::copy(word.text.begin(), word.text.end(), unitsOf(block, record).begin());
  add(block.freeChars, -record.length);
  block.slotTable[slot] = block.wordCount;
  add(block.wordCount, 1);
  return record;
}

// The record to update. Records that the word replaces are deleted on the way to it.
LUMAWDLMWordRecord* findOrDisplace(ModelState& model, const NewWord& word) {
  LUMAWDLMInfo& block = *model.pDLM;
  const uint32_t foldedHash = _LUMAW_DLM_HashWordFolded(word.text);
  for (size_t index = 0; index < wordsOf(block).size();) {
    LUMAWDLMWordRecord& record = block.words[index];
    if (record.foldedHash == foldedHash && record.category == word.category) {
      const LUMSimpleWord stored = spellingOf(block, record);
      const bool opposed = (word.level == kLevelDeleted) != (record.source == kLevelDeleted);
      if (!opposed && record.language == word.language && stored.text() == word.text) return &record;
      if (opposed && equalIgnoringCase(stored.text(), word.text, word.language)) {
        _LUMAW_DLM_DeleteWordBySlot(block, record.slotId);
        _LUMAW_DLM_CleanNGramTables(model);
        continue;
      }
    }
    ++index;
  }
  return nullptr;
}

Slot updateWord(ModelState& model, LUMAWDLMWordRecord& record, const NewWord& word) {
  const Slot slot = record.slotId;
  const Level oldLevel = record.source;
  record.source = std::max(oldLevel, word.level);
  raiseWordCount(*model.pDLM, record, word.count, word.mode);
  if (isSpecialLevel(oldLevel) || isSpecialLevel(record.source)) _LUMAW_DLM_ReorderWord(model, slot);
  add(model.pDLM->updateCounter, 1);
  return slot;
}

bool areHostCategoriesFull(const LUMAWDLMInfo& block) {
  size_t count = 0;
  for (const LUMAWDLMWordRecord& record : wordsOf(block)) count += isHostCategory(record.category);
  return count >= kMaxHostCategoryWords;
}

// Brings the tally and the flag of deleted-word markers up to date, and returns the number of special records.
size_t recountSpecialRecords(ModelState& model) {
  LUMAWDLMInfo& block = *model.pDLM;
  size_t special = 0;
  block.hasDeletedWords = false;
  model.wDLMLowTrustTally = 0;
  for (const LUMAWDLMWordRecord& record : wordsOf(block)) {
    if (!isSpecialLevel(record.source)) continue;
    ++special;
    if (record.source != kLevelDeleted) continue;
    block.hasDeletedWords = true;
    if (!isHostCategory(record.category)) ++model.wDLMLowTrustTally;
  }
  return special;
}

}  // namespace

void detail::clearUnits(LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record) {
  for (Unit& unit : unitsOf(block, record)) unit = 0;
}

// The record may be damaged, and then its slot may be another word's.
void detail::freeSlot(LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record) {
  if (wordAt(block, record.slotId) == &record) block.slotTable[record.slotId] = kUnused;
}

void detail::placeRecord(LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record, size_t index) {
  block.words[index] = record;
  if (record.slotId < kWordCapacity) block.slotTable[record.slotId] = static_cast<uint16_t>(index);
}

void detail::setWordCount(LUMAWDLMInfo& block, size_t count) {
  for (LUMAWDLMWordRecord& record : wordsOf(block).subspan(count)) {
    record.poolOffset = kUnused;
    record.slotId = kUnused;
  }
  block.wordCount = static_cast<uint16_t>(count);
}

Slot _LUMAW_DLM_InsertWord(ModelState& model, const NewWord& word, bool atSentenceStart) {
  LUMAWDLMInfo& block = *model.pDLM;
  if (!isWordLength(word.text.size())) return kNoWord;
  add(block.updateCounter, 1);
  const Slot slot = lowestFreeSlot(block);
  if (slot == kNoWord || block.wordCount >= kWordCapacity || block.freeChars < word.text.size()) return kNoWord;

  LUMAWDLMWordRecord& record = appendRecord(block, word, slot);
  rememberSlot(model, record);
  if (word.level > kLevelDeleted) {
    if (atSentenceStart && record.initialCap && word.level <= kHighestUnvouchedLevel &&
        !isHostCategory(word.category)) {
      record.source = kLevelSentenceStart;
    }
    _LUMAW_DLM_EmitAddWord(model, record, word.mode);
  }
  _LUMAW_DLM_ReorderWord(model, slot);
  return slot;
}

Slot _LUMAW_DLM_AddOrUpdateWord(ModelState& model, const NewWord& word) {
  if (_LUM_HasNonWordSymb(word.text)) return kNoWord;
  if (word.level == kLevelDeleted) model.pDLM->hasDeletedWords = true;

  // Once the host has made room, the word is looked for again, since the host may have added it, and otherwise goes in
  // even if the host's categories are still full.
  for (bool asked = false;; asked = true) {
    if (LUMAWDLMWordRecord* record = findOrDisplace(model, word)) return updateWord(model, *record, word);
    if (asked || !isHostCategory(word.category) || !areHostCategoriesFull(*model.pDLM)) {
      return _LUMAW_DLM_InsertWord(model, word);
    }
    if (!requestRoom(model, word.category, word.language)) return kNoWord;
  }
}

void _LUMAW_DLM_MoveWordRecord(LUMAWDLMInfo& block, Slot slot, size_t target) {
  const LUMAWDLMWordRecord* record = wordAt(block, slot);
  if (!record || target >= wordsOf(block).size()) return;
  const LUMAWDLMWordRecord moved = *record;
  size_t index = block.slotTable[slot];
  for (; index > target; --index) detail::placeRecord(block, block.words[index - 1], index);
  for (; index < target; ++index) detail::placeRecord(block, block.words[index + 1], index);
  detail::placeRecord(block, moved, target);
}

void _LUMAW_DLM_ReorderWord(ModelState& model, Slot slot) {
  LUMAWDLMInfo& block = *model.pDLM;
  const LUMAWDLMWordRecord* record = wordAt(block, slot);
  if (!record) return;
  if (record->source == kLevelDeleted) {
    block.hasDeletedWords = true;
    ++model.wDLMLowTrustTally;
  }
  const size_t ahead = isSpecialLevel(record->source) ? 0 : recountSpecialRecords(model);
  _LUMAW_DLM_MoveWordRecord(block, slot, std::min(ahead, kWordCapacity - kPlacesForOrdinaryWords));
}

void _LUMAW_DLM_DeleteWordBySlot(LUMAWDLMInfo& block, Slot slot) {
  const LUMAWDLMWordRecord* record = wordAt(block, slot);
  if (!record || record->slotId != slot) return;
  const size_t last = wordsOf(block).size() - 1;
  _LUMAW_DLM_MoveWordRecord(block, slot, last);
  truncateWords(block, last);
}

bool _LUMAW_DLM_DemoteWord(ModelState& model, Slot slot) {
  LUMAWDLMWordRecord* record = wordAt(*model.pDLM, slot);
  if (!record || !isTentativeLevel(record->source)) return false;
  _LUMAW_DLM_EmitDemoteWord(model, *record);
  if (--record->source >= kLowestDemotedLevel) return false;
  _LUMAW_DLM_DeleteWordBySlot(*model.pDLM, slot);
  return true;
}

void truncateWords(LUMAWDLMInfo& block, size_t count) {
  for (size_t index = count; index < wordsOf(block).size(); ++index) {
    detail::clearUnits(block, block.words[index]);
    detail::freeSlot(block, block.words[index]);
  }
  detail::setWordCount(block, count);
}

}  // namespace zo::dlm
