// Operations on a single candidate record.
#pragma once

#include <cstddef>

#include "language/traits.h"
#include "lum/engine.h"
#include "lum/shared.h"

namespace zo {

// The completion length of a word that takes one letter for each key; a corrected word has none.
inline uint16_t lettersBeyondKeys(const LUMAWPrivWordInfo& word, size_t keyCount) {
  return static_cast<uint16_t>(word.bEditCount == 0 && keyCount <= word.wWordLen ? word.wWordLen - keyCount : 0);
}

// The language slot of a word that belongs to no language in particular.
inline uint8_t anyLanguageSlot(const LUMAWSharedInfo& shared) {
  return shared.languages.hasSecondary() ? kSlotBoth : kSlotPrimary;
}

// A fresh record that holds the word and its completion length.
LUMAWPrivWordInfo _LUMAWInitListWordFromSimpleWord(const LUMSimpleWord& word);
void _LUMAWCopyListWordToSimpleWord(const LUMAWWordInfo& record, LUMSimpleWord& word);

// Puts the first `length` symbols of `prefix` in front of the word, whose end gives way if there is no room, and adds
// the prefix's errors. False when the prefix is shorter than that, or fills a whole word.
bool _LUMAWSelLstPrependPrefix(LUMAWPrivWordInfo& word, const LUMAWPrivWordInfo& prefix, size_t length);

// Counts the completion of the entry at a display position as inserted letters instead.
void _LUMAWSelLstCompletionToErrors(LUMAWEngineInfo& engine, LUMAWSelLstInfo& list, size_t position);

// Whether a dictionary word spells the keys just as they were pressed, apostrophes apart.
bool _LUMAWSelLstIsExactTypedWord(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo& word, bool anyLanguage);

// Whether every position is of InputKind::Unambiguous.
bool _LUMAWSelLstAllSymbsPlainInput(const LUMAWEngineInfo& engine);

}  // namespace zo
