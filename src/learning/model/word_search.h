// Finding word records. Every search is a walk in record order that compares hashes before any letter.
#pragma once

#include "base/hash.h"
#include "base/symbols.h"
#include "learning/model/block.h"

namespace zo::dlm {

inline uint32_t _LUMAW_DLM_HashWord(SymbView word) { return _LUM_HashSymbs(word); }
inline uint32_t _LUMAW_DLM_HashWordFolded(SymbView word) { return hashLowerCase(word, language::kNone); }

// A word to look for, with the rule for its letter case.
class WordPattern {
 public:
  static WordPattern exactly(SymbView word) { return {word, /*exact=*/true, language::kNone}; }
  // Each letter may also be its other-case form in the language.
  static WordPattern anyCase(SymbView word, uint32_t language) { return {word, /*exact=*/false, language}; }

  bool matches(const LUMAWDLMInfo& block, const LUMAWDLMWordRecord& record) const {
    return record.foldedHash == foldedHash_ && matchesUnits(unitsOf(block, record));
  }

 private:
  WordPattern(SymbView word, bool exact, uint32_t language)
      : word_{word}, foldedHash_{_LUMAW_DLM_HashWordFolded(word)}, exact_{exact}, language_{language} {}

  bool matchesUnits(std::span<const Unit> units) const;

  SymbView word_;
  uint32_t foldedHash_;
  bool exact_;
  uint32_t language_;
};

// The first record that matches the pattern and that `accept` takes, or null.
template <typename Accept>
const LUMAWDLMWordRecord* findRecord(const LUMAWDLMInfo& block, const WordPattern& pattern, Accept accept) {
  for (const LUMAWDLMWordRecord& record : wordsOf(block)) {
    if (pattern.matches(block, record) && accept(record)) return &record;
  }
  return nullptr;
}

inline WordKey keyOf(const LUMAWDLMWordRecord& record) { return {record.hash, record.category, record.language}; }

// Both give kNoWord for a word that is not there.
Slot _LUMAW_DLM_FindWordSlot(const LUMAWDLMInfo& block, const WordPattern& pattern, uint16_t category,
                             uint16_t language);
Slot _LUMAW_DLM_FindWordSlotByHash(ModelState& model, const WordKey& key);

// Lets the next search by hash go straight to this record.
void rememberSlot(ModelState& model, const LUMAWDLMWordRecord& record);

}  // namespace zo::dlm
