#include "learning/model/bounds.h"

#include "learning/model/index_set.h"
#include "learning/model/successors.h"

namespace zo::dlm {

bool isWithinBounds(const LUMAWDLMNGramTable& table) {
  if (table.entryCount > kEntryCapacity || table.linksUsed > kLinkCapacity) return false;
  IndexSet<kLinkCapacity> reached;
  for (const NGramEntry& entry : entriesOf(table)) {
    const Successors successors{table, entry};
    if (entry.successorCount > kMaxSuccessors || !successors.complete()) return false;
    for (const uint16_t link : successors.links()) {
      if (!reached.insert(link)) return false;
    }
    for (const LUMAWDLMSuccessor& successor : successors) {
      if (successor.slotId >= kWordCapacity) return false;
    }
  }
  return true;
}

bool isWithinBounds(const LUMAWDLMCategory& category) {
  return category.nameLength <= category.name.size() && category.textLength <= category.text.size();
}

}  // namespace zo::dlm
