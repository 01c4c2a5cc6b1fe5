// The word engine's share of the check that a host was compiled with the engine's sizes.
#include "core/build_info.h"
#include "lum/symbols.h"
#include "lum/word_engine.h"

using namespace zo;

// Leaves the first sixteen sizes to the core, checks the five that belong to the word engine, and
// returns both findings in one mask.
uint32_t LUMAWCheckCompileParameters(uint8_t* u8Size, uint8_t* u16Size, uint8_t* u32Size, uint8_t* uintSize,
                                     uint8_t* s8Size, uint8_t* s16Size, uint8_t* s32Size, uint8_t* intSize,
                                     uint8_t* symbSize, uint8_t* boolSize, uint8_t* floatSize, uint8_t* statusSize,
                                     uint8_t* ldbNumSize, uint8_t* timeSize, uint16_t* symbInfoSize,
                                     uint32_t* wordSymbInfoSize, uint8_t* maxWordLength, uint8_t* maxSubstitutionLength,
                                     uint16_t* wordInfoSize, uint16_t* engineInfoSize, uint32_t* sharedInfoSize) {
  // Where the numbering of this check's own mismatches starts, so that they can share a mask with
  // those of the core.
  constexpr unsigned kFirstBit = 17;
  const uint32_t coreMismatches =
      LUM_CheckCompileParameters(u8Size, u16Size, u32Size, uintSize, s8Size, s16Size, s32Size, intSize, symbSize,
                                 boolSize, floatSize, statusSize, ldbNumSize, timeSize, symbInfoSize, wordSymbInfoSize);
  // A refusal by the core is passed on, and a null among the five pointers checked here ends in
  // the same refusal.
  if (coreMismatches == kSizeCheckRefused || !maxWordLength || !maxSubstitutionLength || !wordInfoSize ||
      !engineInfoSize || !sharedInfoSize) {
    return kSizeCheckRefused;
  }

  SizeCheck check{kFirstBit};
  check.expect(maxWordLength, kMaxWordLength);
  // Substitutions have the same limit as words.
  check.expect(maxSubstitutionLength, kMaxWordLength);
  check.expect(wordInfoSize, sizeof(LUMAWWordInfo));
  check.expect(engineInfoSize, sizeof(LUMAWEngineInfo));
  check.expect(sharedInfoSize, sizeof(LUMAWSharedInfo));
  // The result is 0 only when neither half reports a mismatch.
  return coreMismatches | check.mismatches();
}
