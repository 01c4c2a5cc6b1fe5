#include "learning/model/counts.h"

#include "base/saturate.h"
#include "learning/model/successors.h"

namespace zo::dlm {
namespace {

void halve(U16& count) { count = static_cast<uint16_t>(std::max(count / 2, 1)); }

}  // namespace

void _LUMAW_DLM_HalveCounts(LUMAWDLMInfo& block) {
  for (LUMAWDLMWordRecord& record : wordsOf(block)) {
    if (!isHostCategory(record.category)) halve(record.count);
  }
  for (LUMAWDLMNGramTable& table : block.nGramTables) {
    for (const NGramEntry& entry : entriesOf(table)) {
      for (LUMAWDLMSuccessor& successor : Successors{table, entry}) {
        const LUMAWDLMWordRecord* record = wordAt(block, successor.slotId);
        if (record && !isHostCategory(record->category)) halve(successor.count);
      }
    }
  }
}

bool _LUMAW_DLM_AdjustCount(LUMAWDLMInfo& block, U16& count, int change) {
  if (count + change > UINT16_MAX) _LUMAW_DLM_HalveCounts(block);
  const int sum = count + change;
  count = saturate<uint16_t>(std::max(sum, 1));
  return change < 0 && sum == 0;
}

bool raiseWordCount(LUMAWDLMInfo& block, LUMAWDLMWordRecord& record, uint16_t count, CountMode mode) {
  const bool adds = mode == CountMode::Additive && !isHostCategory(record.category);
  if (adds) {
    _LUMAW_DLM_AdjustCount(block, record.count, count);
  } else if (count > record.count) {
    record.count = count;
  }
  return adds;
}

}  // namespace zo::dlm
