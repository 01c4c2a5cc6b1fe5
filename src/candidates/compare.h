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

// What a comparison reads besides the two words. Nothing changes it while a list is sorted or an entry is placed in the
// rank tree, so those read it once for all their comparisons.
struct CompareSetting {
  CompareUse use;
  bool lastKeyNonLetter;
  bool onlyNonLetterKey;  // the input is one non-letter key
  bool predicting;        // there is no input
  uint8_t otherLangSlot;
  BuildMode mode;
  BuildMode baseMode;
};

CompareSetting compareSettingFor(const LUMAWSharedInfo& shared, CompareUse use);
int compareWords(const CompareSetting& setting, const LUMAWPrivWordInfo& a, const LUMAWPrivWordInfo& b);

// The same as _LUMAWSelLstCompareWords for CompareUse::Storing, with the comparison built in.
int compareForStoring(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& a, const LUMAWPrivWordInfo& b);

int _LUMAWSelLstCompareWords(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& a, const LUMAWPrivWordInfo& b,
                             CompareUse use);

// Compares the records in two slots of the active list.
using SlotCompare = int (*)(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b);

// The order of the final sort; of two equal words the one stored first leads.
int _LUMAWSelLstCompareByIndex(const LUMAWSharedInfo& shared, uint32_t a, uint32_t b);

// Sorts the display positions `first` to `last`, both included, best first.
void _LUMAWSelLstQuickSort(LUMAWSharedInfo& shared, int32_t first, int32_t last, SlotCompare compare);

// The same sort in the order of _LUMAWSelLstCompareByIndex, with the comparison built in.
void sortByRank(LUMAWSharedInfo& shared, int32_t first, int32_t last);

}  // namespace zo
