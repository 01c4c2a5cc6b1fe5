// The touch model learns from deleted and selected symbols where the user taps for each key, and re-weighs the
// candidate keys of new taps. Everything here does nothing while the model is not active.
#pragma once

#include <span>

#include "lum/word_symb.h"

namespace zo {

// A model is attached and the current page does not switch it off.
bool _LUMSmartTouchIsActive(const LUMWordSymbInfo& wordSymb);

// Learning.
void _LUMSmartTouchNoteSymbRemoved(LUMWordSymbInfo& wordSymb, const LUMSymbInfo& position);
void _LUMSmartTouchNoteLastTap(LUMWordSymbInfo& wordSymb);
// `chosen`: the user picked the word out, rather than taking the default or the typed entry.
void _LUMSmartTouchNoteSelectedWord(LUMWordSymbInfo& wordSymb, SymbView word, bool chosen);

struct NextLetter {
  LUMSYMB letter;
  double probability;
};

// Tells the model which letters the next tap is likely to mean. A letter may come more than once. `letters` is used
// as scratch space.
void _LUMSmartTouchSetNextLetterProbs(LUMWordSymbInfo& wordSymb, std::span<NextLetter> letters);

// Forgets the next letters.
void _LUMSmartTouchResetState(LUMWordSymbInfo& wordSymb);

// Scores the candidates of a tap at (x, y), in page units; the last one stands for the area outside all keys.
// An inactive model gives each its geometric weight.
void _LUMSmartTouchAdaptKeys(LUMWordSymbInfo& wordSymb, bool stroke, bool multitap, uint32_t x, uint32_t y,
                             std::span<LUMKDBTapCandidate> candidates);

}  // namespace zo
