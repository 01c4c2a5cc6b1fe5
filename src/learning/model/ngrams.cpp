#include "learning/model/ngrams.h"

#include "base/saturate.h"
#include "learning/model/emit.h"
#include "learning/model/index_set.h"
#include "learning/model/links.h"
#include "learning/model/successors.h"

namespace zo::dlm {
namespace {

// The user's words and those of host categories each get half of an entry, so that neither crowds the other out.
constexpr size_t kMaxSuccessorsPerClass = 60;
// However many chained entries there are, new entries keep this many places at the end.
constexpr size_t kPlacesForInlineEntries = 1000;
constexpr uint16_t kAbsentEntry = 0xFFFF;

using SuccessorList = Successors<LUMAWDLMNGramTable>;

// One table with what goes with it.
struct NGrams {
  NGrams(ModelState& model, size_t index)
      : block{*model.pDLM}, table{block.nGramTables[index]}, cache{model.aDLMNGramCache[index]} {}

  LUMAWDLMInfo& block;
  LUMAWDLMNGramTable& table;
  LUMAWDLMLookupCache& cache;
};

void cacheLookup(LUMAWDLMLookupCache& cache, uint32_t contextHash, size_t index) {
  cache.wEntry = static_cast<uint16_t>(index);
  cache.dwContextHash = contextHash;
  cache.dwCachedGeneration = cache.dwGeneration;
}

// The entries from `count` on have already given up their links.
void setEntryCount(const NGrams& nGrams, size_t count) {
  for (NGramEntry& entry : entriesOf(nGrams.table).subspan(count)) markUnused(entry);
  nGrams.table.entryCount = static_cast<uint16_t>(count);
  ++nGrams.cache.dwGeneration;
}

void _LUMAW_DLM_DeleteNGramEntry(const NGrams& nGrams, size_t index) {
  const auto entries = entriesOf(nGrams.table);
  _LUMAW_DLM_FreeLinkChain(nGrams.table, SuccessorList{nGrams.table, entries[index]}.links());
  std::copy(entries.begin() + index + 1, entries.end(), entries.begin() + index);
  setEntryCount(nGrams, entries.size() - 1);
}

// Drops the successors whose words are gone. True when none is left: the entry then has no links, and must go.
bool _LUMAW_DLM_CleanNGramEntry(const NGrams& nGrams, NGramEntry& entry) {
  if (entry.isInline()) return !wordAt(nGrams.block, entry.firstLink);

  const SuccessorList successors{nGrams.table, entry};
  size_t kept = 0;
  for (const LUMAWDLMSuccessor& successor : successors) {
    if (wordAt(nGrams.block, successor.slotId)) successors[kept++] = successor;
  }
  if (kept == entry.successorCount) return false;

  for (size_t index = kept; index < successors.size(); ++index) markUnused(successors[index]);
  const size_t keptLinks = linksFor(kept);
  _LUMAW_DLM_FreeLinkChain(nGrams.table, successors.links().subspan(keptLinks));
  if (kept > 0) nGrams.table.links[successors.links()[keptLinks - 1]].nextLink = kEndOfChain;
  entry.successorCount = static_cast<uint8_t>(kept);
  return kept == 0;
}

void _LUMAW_DLM_MoveSuccessorToFront(const SuccessorList& successors, size_t index) {
  const LUMAWDLMSuccessor moved = successors[index];
  for (; index > 0; --index) successors[index] = successors[index - 1];
  successors[0] = moved;
}

bool moveInlineSuccessorToLink(LUMAWDLMNGramTable& table, NGramEntry& entry) {
  const std::optional<uint16_t> link = _LUMAW_DLM_AllocLink(table);
  if (!link) return false;
  table.links[*link].successors[0] = SuccessorList{table, entry}[0];
  entry.firstLink = *link;
  entry.successorCount = 1;
  return true;
}

// The index at which a chained entry takes a new successor: a new one at its end, or else that of the stalest.
std::optional<size_t> placeForSuccessor(const NGrams& nGrams, NGramEntry& entry, bool ofHostCategory) {
  const SuccessorList successors{nGrams.table, entry};
  size_t classSize = 0;
  size_t lastOfClass = 0;
  for (size_t index = 0; index < successors.size(); ++index) {
    const LUMAWDLMWordRecord* record = wordAt(nGrams.block, successors[index].slotId);
    if (!record || isHostCategory(record->category) != ofHostCategory) continue;
    ++classSize;
    lastOfClass = index;
  }
  if (classSize >= kMaxSuccessorsPerClass) return lastOfClass;
  if (successors.size() >= kMaxSuccessors) return successors.size() - 1;

  if (successors.size() % kSuccessorsPerLink == 0) {
    const std::optional<uint16_t> link = _LUMAW_DLM_AllocLink(nGrams.table);
    if (!link) return std::nullopt;
    nGrams.table.links[successors.links().back()].nextLink = *link;
  }
  return entry.successorCount++;
}

void addSuccessor(const NGrams& nGrams, NGramEntry& entry, const SuccessorChange& update, bool ofHostCategory) {
  const std::optional<size_t> place = placeForSuccessor(nGrams, entry, ofHostCategory);
  if (!place) return;
  const SuccessorList successors{nGrams.table, entry};
  successors[*place].slotId = update.slot;
  successors[*place].count = saturate<uint16_t>(std::max(update.change, 1));
  _LUMAW_DLM_MoveSuccessorToFront(successors, *place);
}

// True when the entry lost its last successor, and must go.
bool _LUMAW_DLM_UpdateSuccessor(const NGrams& nGrams, NGramEntry& entry, const SuccessorChange& update) {
  if (entry.isInline()) {
    const bool asksForNoMore = update.change == 0 || (update.change == 1 && update.mode == CountMode::AtLeast);
    if (entry.firstLink == update.slot && asksForNoMore) return false;
    if (!moveInlineSuccessorToLink(nGrams.table, entry)) return false;
  }

  const SuccessorList successors{nGrams.table, entry};
  if (!successors.complete()) return false;
  const bool ofHostCategory = isHostCategory(wordAt(nGrams.block, update.slot)->category);
  size_t index = 0;
  while (index < successors.size() && successors[index].slotId != update.slot) ++index;
  if (index == successors.size()) {
    if (update.change >= 0) addSuccessor(nGrams, entry, update, ofHostCategory);
    return false;
  }

  LUMAWDLMSuccessor& successor = successors[index];
  if (update.change == 0 || update.mode == CountMode::AtLeast || ofHostCategory) {
    if (update.change > successor.count) successor.count = saturate<uint16_t>(update.change);
    return false;
  }
  if (_LUMAW_DLM_AdjustCount(nGrams.block, successor.count, update.change)) {
    markUnused(successor);
    return _LUMAW_DLM_CleanNGramEntry(nGrams, entry);
  }
  _LUMAW_DLM_MoveSuccessorToFront(successors, index);
  return false;
}

// Puts an entry in front of the others of its kind, where trimming reaches it last.
void promoteEntry(const NGrams& nGrams, size_t index) {
  if (index == 0) return;
  const auto entries = entriesOf(nGrams.table);
  const NGramEntry moved = entries[index];
  size_t target = 0;
  if (moved.isInline()) {
    while (target < kEntryCapacity - kPlacesForInlineEntries && !entries[target].isInline()) ++target;
  }
  std::copy_backward(entries.begin() + target, entries.begin() + index, entries.begin() + index + 1);
  entries[target] = moved;
  ++nGrams.cache.dwGeneration;
  cacheLookup(nGrams.cache, moved.contextHash, target);
}

void addEntry(const NGrams& nGrams, uint32_t contextHash, const SuccessorChange& update) {
  const size_t index = nGrams.table.entryCount;
  if (index >= kEntryCapacity) return;
  add(nGrams.table.entryCount, 1);
  NGramEntry& entry = nGrams.table.entries[index];
  entry.contextHash = contextHash;
  entry.firstLink = update.slot;
  entry.successorCount = 0;
  if (update.change > 1) _LUMAW_DLM_UpdateSuccessor(nGrams, entry, {update.slot, update.change, CountMode::AtLeast});
  ++nGrams.cache.dwGeneration;
  promoteEntry(nGrams, index);
}

}  // namespace

std::optional<size_t> _LUMAW_DLM_FindNGramEntry(ModelState& model, size_t table, uint32_t contextHash) {
  const NGrams nGrams{model, table};
  LUMAWDLMLookupCache& cache = nGrams.cache;
  const bool answersThis = cache.dwCachedGeneration == cache.dwGeneration && cache.dwContextHash == contextHash;
  if (answersThis && cache.wEntry == kAbsentEntry) return std::nullopt;

  const auto entries = entriesOf(nGrams.table);
  size_t index = cache.wEntry;
  if (index >= entries.size() || entries[index].contextHash != contextHash) {
    const auto hasContext = [=](const NGramEntry& entry) { return entry.contextHash == contextHash; };
    index = std::find_if(entries.begin(), entries.end(), hasContext) - entries.begin();
  }
  const bool found = index < entries.size();
  cacheLookup(cache, contextHash, found ? index : kAbsentEntry);
  return found ? std::optional{index} : std::nullopt;
}

void _LUMAW_DLM_UpdateNGram(ModelState& model, size_t table, uint32_t contextHash, const SuccessorChange& update) {
  const NGrams nGrams{model, table};
  const LUMAWDLMWordRecord* word = wordAt(nGrams.block, update.slot);
  if (!word) return;
  emitCountChange(model, {orderOf(table), contextHash}, *word, update.change, update.mode);

  const std::optional<size_t> index = _LUMAW_DLM_FindNGramEntry(model, table, contextHash);
  if (!index) {
    if (update.change >= 0) addEntry(nGrams, contextHash, update);
    return;
  }
  NGramEntry& entry = nGrams.table.entries[*index];
  if (_LUMAW_DLM_UpdateSuccessor(nGrams, entry, update)) {
    _LUMAW_DLM_DeleteNGramEntry(nGrams, *index);
  } else if (update.change != 0 && entry.successorCount < 2) {
    promoteEntry(nGrams, *index);
  }
}

void _LUMAW_DLM_CleanNGramTables(ModelState& model) {
  for (size_t table = 0; table < kNGramTableCount; ++table) {
    const NGrams nGrams{model, table};
    size_t kept = 0;
    for (NGramEntry& entry : entriesOf(nGrams.table)) {
      if (!_LUMAW_DLM_CleanNGramEntry(nGrams, entry)) nGrams.table.entries[kept++] = entry;
    }
    setEntryCount(nGrams, kept);
  }
}

void _LUMAW_DLM_DropDuplicateSuccessors(ModelState& model) {
  for (LUMAWDLMNGramTable& table : model.pDLM->nGramTables) {
    for (const NGramEntry& entry : entriesOf(table)) {
      IndexSet<kWordCapacity> seen;
      for (LUMAWDLMSuccessor& successor : Successors{table, entry}) {
        if (successor.slotId < kWordCapacity && !seen.insert(successor.slotId)) successor.slotId = kUnused;
      }
    }
  }
  _LUMAW_DLM_CleanNGramTables(model);
}

void _LUMAW_DLM_DropLastNGramEntries(ModelState& model, size_t table, size_t count) {
  const NGrams nGrams{model, table};
  for (; count > 0 && nGrams.table.entryCount > 0; --count) {
    _LUMAW_DLM_DeleteNGramEntry(nGrams, entriesOf(nGrams.table).size() - 1);
  }
}

void _LUMAW_DLM_FreeLinkRecords(ModelState& model, size_t table, size_t count) {
  const NGrams nGrams{model, table};
  size_t freed = 0;
  // The first entry is the one used last, and stays.
  for (size_t index = entriesOf(nGrams.table).size(); index-- > 1 && freed < count;) {
    const NGramEntry& entry = nGrams.table.entries[index];
    if (entry.isInline()) continue;
    freed += linksFor(entry.successorCount);
    _LUMAW_DLM_DeleteNGramEntry(nGrams, index);
  }
}

void resetLookupCaches(ModelState& model) {
  model.aDLMNGramCache.fill({.wEntry = kAbsentEntry, .dwContextHash = 0, .dwCachedGeneration = 0, .dwGeneration = 1});
}

}  // namespace zo::dlm
