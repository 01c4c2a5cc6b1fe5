// The touch model's storage: a block of taps for each keyboard page and size, the least recently used one recycled.
//
//   model:  | format:1 | marker:2 | size:4 | stamp counter:2 | 16 blocks |               little-endian
//   block:  | keyboard:4 | page:2 | width:2 | height:2 | next tap:2 | stamp:2 | 1000 taps |
//   tap:    | outcome:1 | x:2 | y:2 | key id:2 |
//
// The format, the marker and each block's next tap are checked when the model is attached. Every other field is
// harmless at any value.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// The block of the current page and size, now the most recently used; null while the model is not active.
LUMSmartTouchBlock* _LUMSmartTouchGetBlock(LUMWordSymbInfo& wordSymb);

LUMSmartTouchTap& latestTap(LUMSmartTouchBlock& block);

// Takes the place of the latest tap if that is a deletion that nothing has followed.
void _LUMSmartTouchAddTap(LUMSmartTouchBlock& block, uint16_t x, uint16_t y, uint16_t keyId, TapOutcome outcome);

}  // namespace zo
