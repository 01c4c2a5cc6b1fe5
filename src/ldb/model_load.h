// Reads the heads of an image's two language models: the class bigram (LM) and the n-gram model (ALM), which embeds a
// class bigram of its own that replaces the other.
//
//   ALM:    | header:60 | one block for each context length, longest first | LM header |
//   Block:  | value scale, offset: 2 x 5 | back-off scale, offset: 2 x 5 | table count:1 | table heads: 874 each |
#pragma once

#include "ldb/image.h"

namespace zo {

// Offsets of the fields of the ALM header.
struct AlmHeader {
  static constexpr uint32_t kMinorVersion = 5;
  static constexpr uint32_t kValueBits = 14;
  static constexpr uint32_t kBackOffBits = 15;
  static constexpr uint32_t kOrder = 16;
  static constexpr uint32_t kModelId = 17;  // 2 bytes
  static constexpr uint32_t kDecimalDigits = 22;
  static constexpr uint32_t kLowerCase = 23;
  static constexpr uint32_t kKeyWidth = 25;
  static constexpr uint32_t kFlagArrays = 26;
  static constexpr uint32_t kSize = 60;
  static constexpr std::array<uint32_t, 5> kReserved{19, 20, 21, 24, 27};  // must be 0
};

// Offsets of the fields of a table's head. All but the dense count have three bytes.
struct AlmTableHead {
  static constexpr uint32_t kContextKeys = 0;
  static constexpr uint32_t kContextCount = 3;
  static constexpr uint32_t kChildCount = 6;
  static constexpr uint32_t kDenseChildren = 9;
  static constexpr uint32_t kBucketStarts = 10;
  static constexpr uint32_t kSegmentThresholds = 778;
  static constexpr uint32_t kSegmentOffsets = 826;
  static constexpr uint32_t kSize = 874;
};

void forgetLanguageModel(LUMAWLdbLMInfo& lm);

// Part of a load. After a failure there is no language model.
LUMStatus _LUMAWLdbLoadLMModule(ByteView image, const ModuleDirectory& modules, LUMAWLdbLMInfo& lm);

}  // namespace zo
