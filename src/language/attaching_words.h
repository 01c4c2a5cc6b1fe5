// The words that are written without a space on one side, such as "'s" and "l'". Only their hashes are kept.
#pragma once

#include <cstdint>

#include "lum/types.h"

namespace zo {

enum class Attachment : uint8_t {
  ToPrevious,
  ToNumber,  // to the word before, if that is a number
  ToNext,
};

// `foldedHash` is _LUMAWHashFoldedWord of the word.
bool isAttachingWord(LdbNum language, Attachment attachment, uint32_t foldedHash);

}  // namespace zo
