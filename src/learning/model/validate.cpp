// The check of a whole block, the two repairs of faults that distort scores, and the model's health as one line of
// text. Whatever the block holds, it is read only inside its tables.
#include "learning/model/validate.h"

#include <numeric>

#include "base/encoding.h"
#include "core/word_shapes.h"
#include "learning/model/access.h"
#include "learning/model/index_set.h"
#include "learning/model/ngrams.h"
#include "learning/model/successors.h"

namespace zo::dlm {
namespace {

// Edits and halving let a successor's count pass its word's. Beyond these it is no longer plausible.
constexpr uint32_t kMaxCountRatio = 10;
constexpr uint64_t kMaxTotalExcess = 1000;

// The longest that each part of the text can be.
constexpr size_t kVerdictLength = 26;
constexpr size_t kTotalLength = 14;
constexpr size_t kTableTotalLength = 15;

class BlockCheck {
 public:
  explicit BlockCheck(const LUMAWDLMInfo& block) : block_{block} {
    for (const uint16_t index : block.slotTable) note(kFaultSlot, index != kUnused && index >= wordsOf(block).size());
    for (const LUMAWDLMWordRecord& word : wordsOf(block)) checkWord(word);
    for (const LUMAWDLMNGramTable& table : block.nGramTables) checkTable(table);
  }

  const FaultCounters& counters() const { return counters_; }
  uint32_t total() const { return std::accumulate(counters_.begin(), counters_.end(), uint32_t{0}); }
  bool areCountsDistorted() const { return excess_ > kMaxTotalExcess || counters_[kFaultSuccessorCount] != 0; }

 private:
  void note(Fault fault, bool occurs) { counters_[fault] += occurs; }

  void checkWord(const LUMAWDLMWordRecord& word) {
    note(kFaultPoolRange, word.poolOffset >= kPoolCapacity);
    note(kFaultPoolRange, word.poolOffset + word.length > kPoolCapacity);
    note(kFaultWordCount, word.count == 0);
    note(kFaultWordLength, !isWordLength(word.length));
    note(kFaultSlot, wordAt(block_, word.slotId) != &word);
    note(kFaultLevel, !isValidLevel(word.source));
    note(kFaultNonWordSymb, hasNonWordSymb(word));

    const bool ofHost = isHostCategory(word.category);
    if (word.language == 0) {
      note(ofHost ? kFaultHostNoLanguage : kFaultNoLanguage, true);
    } else if (word.language == kAnyLanguage) {
      note(ofHost ? kFaultHostAnyLanguage : kFaultAnyLanguage, !isSpecialLevel(word.source));
    } else {
      note(ofHost ? kFaultHostUnknownLanguage : kFaultUnknownLanguage, !isKnownLanguage(word.language));
    }
  }

  // Among as many of its units as lie in the pool.
  bool hasNonWordSymb(const LUMAWDLMWordRecord& word) const {
    const auto pool = inUse(block_.charPool, word.poolOffset + word.length);
    const auto units = pool.subspan(std::min<size_t>(word.poolOffset, pool.size()));
    return std::ranges::any_of(units, [](LUMSYMB unit) { return _LUM_HasNonWordSymb({&unit, 1}); });
  }

  void checkTable(const LUMAWDLMNGramTable& table) {
    note(kFaultEntryCount, table.entryCount > kEntryCapacity);
    note(kFaultLinkCount, table.linksUsed > kLinkCapacity);
    IndexSet<kLinkCapacity> reached;
    for (const NGramEntry& entry : entriesOf(table)) {
      if (entry.isInline()) {
        note(kFaultInlineSlot, !wordAt(block_, entry.firstLink));
        continue;
      }
      const Successors successors{table, entry};
      note(successors.links().empty() ? kFaultFirstLink : kFaultNextLink, !successors.complete());
      for (const uint16_t link : successors.links()) note(kFaultSharedLink, !reached.insert(link));
      checkSuccessors(successors);
    }
  }

  void checkSuccessors(const Successors<const LUMAWDLMNGramTable>& successors) {
    IndexSet<kWordCapacity> seen;
    for (const LUMAWDLMSuccessor& successor : successors) {
      const LUMAWDLMWordRecord* word = wordAt(block_, successor.slotId);
      note(kFaultChainedSlot, !word);
      if (!word) continue;
      const bool ofHost = isHostCategory(word->category);
      note(ofHost ? kFaultHostRepeatedSuccessor : kFaultRepeatedSuccessor, !seen.insert(successor.slotId));
      note(ofHost ? kFaultHostSuccessorCount : kFaultSuccessorCount, successor.count > kMaxCountRatio * word->count);
      excess_ += std::max(successor.count - word->count, 0);
    }
  }

  const LUMAWDLMInfo& block_;
  FaultCounters counters_{};
  uint64_t excess_ = 0;  // of the successors' counts over their words'
};

// Starts the user's counts afresh: every n-gram was seen once, and a word once more than the chained bigrams list it.
void _LUMAW_DLM_ResetBuiltInCounts(LUMAWDLMInfo& block) {
  for (LUMAWDLMWordRecord& word : wordsOf(block)) {
    if (!isHostCategory(word.category)) word.count = 1;
  }
  for (LUMAWDLMNGramTable& table : block.nGramTables) {
    const bool holdsBigrams = &table == &block.nGramTables[kBigramTable];
    for (const NGramEntry& entry : entriesOf(table)) {
      if (entry.isInline()) continue;
      for (LUMAWDLMSuccessor& successor : Successors{table, entry}) {
        LUMAWDLMWordRecord* word = wordAt(block, successor.slotId);
        if (!word || isHostCategory(word->category)) continue;
        successor.count = 1;
        if (holdsBigrams && word->count < UINT16_MAX) add(word->count, 1);
      }
    }
  }
}

// True when there was something to repair.
bool repairScores(ModelState& model, const BlockCheck& check) {
  const bool hasRepeats = check.counters()[kFaultRepeatedSuccessor] != 0;
  if (check.areCountsDistorted()) _LUMAW_DLM_ResetBuiltInCounts(*model.pDLM);
  if (hasRepeats) _LUMAW_DLM_DropDuplicateSuccessors(model);
  return check.areCountsDistorted() || hasRepeats;
}

// A digit, or the order of magnitude: hundred, thousand, more.
LUMSYMB magnitudeOf(uint32_t count) {
  if (count < 10) return static_cast<LUMSYMB>(u'0' + count);
  if (count <= 100) return u'H';
  return count <= 1000 ? u'T' : u'M';
}

// A part is written only if it would fit at its longest, with a unit to spare.
class HealthText {
 public:
  explicit HealthText(std::span<LUMSYMB> buffer) : buffer_{buffer} {}

  size_t length() const { return length_; }

  void addTitle(SymbView title) {
    if (hasRoomFor(title.size())) append(title);
  }

  void addVerdict(const LUMAWDLMInfo& block) {
    if (!hasRoomFor(kVerdictLength)) return;
    const BlockCheck check{block};
    append(check.total() == 0 ? u"V+" : u"V-");
    if (check.total() != 0) {
      for (const uint32_t count : check.counters()) buffer_[length_++] = magnitudeOf(count);
    }
    append(u" ");
  }

  void addTotal(SymbView label, uint32_t total, size_t longest) {
    if (!hasRoomFor(longest)) return;
    const auto digits = _LUM_U32ToDecimal(total);
    append(label);
    append({digits.data(), digits.size()});
    append(u" ");
  }

 private:
  bool hasRoomFor(size_t units) const { return length_ + units < buffer_.size(); }
  void append(SymbView text) { length_ += text.copy(&buffer_[length_], text.size()); }

  std::span<LUMSYMB> buffer_;
  size_t length_ = 0;
};

bool hasModelInUse(const LUMAWEngineInfo* engine) {
  return _LUMAWSysCheckInit(engine) == LUMSTATUS_NONE && engine->pShared->modelInUse();
}

}  // namespace
}  // namespace zo::dlm

using namespace zo;
using namespace zo::dlm;

int32_t _LUMAW_DLM_ValidateAllContent(LUMAWEngineInfo* engine, uint32_t* counters, uint8_t repair, uint8_t* repaired) {
  if (repaired) *repaired = false;
  if (counters) std::fill_n(counters, kModelFaultKinds, 0);
  if (!hasModelInUse(engine) || !counters || (repair && !repaired)) return -1;

  const BlockCheck check{blockOf(*engine)};
  std::copy(check.counters().begin(), check.counters().end(), counters);
  if (repair) *repaired = repairScores(modelOf(*engine), check);
  return static_cast<int32_t>(check.total());
}

void _LUMAW_DLM_GetMagicString(LUMAWEngineInfo* engine, LUMSYMB* buffer, uint16_t capacity, uint16_t* length) {
  if (!length) return;
  *length = 0;
  if (!buffer || !hasModelInUse(engine)) return;

  const LUMAWDLMInfo& block = blockOf(*engine);
  HealthText text{{buffer, capacity}};
  text.addTitle(u"DLM ");
  text.addVerdict(block);
  text.addTotal(u"UC.", block.updateCounter, kTotalLength);
  text.addTotal(u"WC.", block.wordCount, kTotalLength);
  text.addTotal(u"PC2.", block.nGramTables[kBigramTable].entryCount, kTableTotalLength);
  text.addTotal(u"PC3.", block.nGramTables[kTrigramTable].entryCount, kTableTotalLength);
  *length = static_cast<uint16_t>(text.length());
}
