// The context store remembers recent text and predicts the words that followed the present context before. It serves
// hosts that attach no learned model.
#pragma once

#include <cstddef>
#include <cstdint>

#include "learning/stores/stored_words.h"
#include "lum/engine.h"

namespace zo {

// Adds a committed word to the store, if there is one, and in any case to the context buffer. A shortcut takes its
// stored spelling.
void _LUMAWCDBNoteWord(LUMAWEngineInfo& engine, LUMAWWordInfo& word);

// The substitution of this list entry was committed: its shortcut becomes a successor of the last word, and the text
// goes on from that word.
void _LUMAWCDBNoteSubstitution(LUMAWEngineInfo& engine, const LUMAWWordInfo& word);

// Makes the remembered text end with the words of the context buffer.
void _LUMAWCDBSyncContext(LUMAWEngineInfo& engine);

// Blanks the word wherever it stands, in any letter case.
LUMStatus _LUMAWCDBDeleteWord(LUMAWEngineInfo& engine, SymbView word);

// Offers the successors of the last context word to the running search. The result is that of the last addition or
// shortcut lookup, so LUMSTATUS_NO_MATCH and LUMSTATUS_WORD_FOUND are no failures.
LUMStatus _LUMAWCDBPredict(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

inline CaseRules contextCaseRules(const LUMAWEngineInfo& engine) {
  return {engine.pShared->languages, engine.wordSymb().dwLocale};
}

}  // namespace zo
