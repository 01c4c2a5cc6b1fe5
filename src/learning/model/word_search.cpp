#include "learning/model/word_search.h"

namespace zo::dlm {
namespace {

Slot& slotHint(ModelState& model, uint32_t hash) { return model.awDLMHashIndex[hash % model.awDLMHashIndex.size()]; }

bool hasKey(const LUMAWDLMWordRecord& record, const WordKey& key) {
  return record.hash == key.dwHash && record.category == key.wCategory && record.language == key.wLanguage;
}

}  // namespace

bool WordPattern::matchesUnits(std::span<const Unit> units) const {
  return std::equal(units.begin(), units.end(), word_.begin(), word_.end(), [this](LUMSYMB stored, LUMSYMB wanted) {
    return stored == wanted || (!exact_ && stored == _LUM_SymToOther(wanted, language_));
  });
}

Slot _LUMAW_DLM_FindWordSlot(const LUMAWDLMInfo& block, const WordPattern& pattern, uint16_t category,
                             uint16_t language) {
  const LUMAWDLMWordRecord* found = findRecord(block, pattern, [=](const LUMAWDLMWordRecord& record) {
    return record.category == category && record.language == language;
  });
  return found ? Slot{found->slotId} : kNoWord;
}

Slot _LUMAW_DLM_FindWordSlotByHash(ModelState& model, const WordKey& key) {
  const Slot hint = slotHint(model, key.dwHash);
  if (const LUMAWDLMWordRecord* record = wordAt(*model.pDLM, hint); record && hasKey(*record, key)) return hint;

  for (const LUMAWDLMWordRecord& record : wordsOf(*model.pDLM)) {
    if (!hasKey(record, key)) continue;
    rememberSlot(model, record);
    return record.slotId;
  }
  return kNoWord;
}

void rememberSlot(ModelState& model, const LUMAWDLMWordRecord& record) { slotHint(model, record.hash) = record.slotId; }

}  // namespace zo::dlm
