// Adding, moving and deleting word records, with their units in the pool and their slots.
// Nothing here makes room; a caller that adds words runs _LUMAW_DLM_MakeRoom first.
#pragma once

#include "learning/model/block.h"
#include "learning/model/ngrams.h"

namespace zo::dlm {

struct NewWord {
  SymbView text;
  uint16_t category;
  uint16_t language;
  uint16_t count;  // 0 counts as 1
  Level level;
  CountMode mode;
};

// Gives kNoWord when the word is empty or too long, or finds no room.
Slot _LUMAW_DLM_InsertWord(ModelState& model, const NewWord& word, bool atSentenceStart = false);

// Raises the level and the count of a word that is there, else inserts it. A deleted-word marker and the word it
// stands for replace each other. When the host categories are full, the host is asked for room.
Slot _LUMAW_DLM_AddOrUpdateWord(ModelState& model, const NewWord& word);

void _LUMAW_DLM_MoveWordRecord(LUMAWDLMInfo& block, Slot slot, size_t target);

// Puts a word that was just used in front of the others of its kind, where eviction reaches it last.
void _LUMAW_DLM_ReorderWord(ModelState& model, Slot slot);

// These four leave the n-gram tables to the caller, who must clean them before a freed slot is used again.

void _LUMAW_DLM_DeleteWordBySlot(LUMAWDLMInfo& block, Slot slot);

// Trusts a tentative word one step less. True when that deleted it.
bool _LUMAW_DLM_DemoteWord(ModelState& model, Slot slot);

// Deletes the records from `count` on.
void truncateWords(LUMAWDLMInfo& block, size_t count);

// Deletes the records that `doomed` picks, asking it once for each, in order. True when there was one.
template <typename Predicate>
bool eraseWordsIf(LUMAWDLMInfo& block, Predicate doomed);

// The same, but their units stay as they are, for a caller who knows which of them other words hold.
template <typename Predicate>
bool dropRecordsIf(LUMAWDLMInfo& block, Predicate doomed);

// The same, and the n-gram tables are cleaned.
template <typename Predicate>
bool deleteWordsIf(ModelState& model, Predicate doomed) {
  if (!eraseWordsIf(*model.pDLM, doomed)) return false;
  _LUMAW_DLM_CleanNGramTables(model);
  return true;
}

namespace detail {

void clearUnits(LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record);
void freeSlot(LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record);
void placeRecord(LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record, size_t index);
void setWordCount(LUMAWDLMInfo& block, size_t count);

enum class Units : bool { Kept, Cleared };

template <typename Predicate>
bool removeRecordsIf(LUMAWDLMInfo& block, Predicate doomed, Units units) {
  const auto words = wordsOf(block);
  size_t kept = 0;
  for (size_t index = 0; index < words.size(); ++index) {
    if (doomed(words[index])) {
      if (units == Units::Cleared) clearUnits(block, words[index]);
      freeSlot(block, words[index]);
    } else {
      if (kept != index) placeRecord(block, words[index], kept);
      ++kept;
    }
  }
  setWordCount(block, kept);
  return kept != words.size();
}

}  // namespace detail

template <typename Predicate>
bool eraseWordsIf(LUMAWDLMInfo& block, Predicate doomed) {
  return detail::removeRecordsIf(block, doomed, detail::Units::Cleared);
}

template <typename Predicate>
bool dropRecordsIf(LUMAWDLMInfo& block, Predicate doomed) {
  return detail::removeRecordsIf(block, doomed, detail::Units::Kept);
}

}  // namespace zo::dlm
