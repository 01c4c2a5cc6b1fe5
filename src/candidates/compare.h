// The order of the candidates. A comparison is positive when its first word ranks before the second, negative when
// after, and 0 when nothing tells them apart.
#pragma once

#include <cstdint>

#include "lum/shared.h"

namespace zo {

enum class CompareUse : uint8_t {
  OrderCheck,  // the build and its rules ask whether two entries should change places
  FinalSort,
  Storing,  // the rank tree, eviction and merging
};

int _LUMAWSelLstCompareWords(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& a, const LUMAWPrivWordInfo& b,
                             CompareUse use);

// Compares the records in two slots of the active list.
using SlotCompare = int (*)(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b);

// The order of the final sort; of two equal words the one stored first leads.
int _LUMAWSelLstCompareByIndex(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b);

// Sorts the display positions `first` to `last`, both included, best first.
void _LUMAWSelLstQuickSort(LUMAWSharedInfo& shared, int32_t first, int32_t last, SlotCompare compare);

}  // namespace zo
