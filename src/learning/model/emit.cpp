// The events of single changes, and the whole model as a series of events.
#include "learning/model/emit.h"

#include "base/saturate.h"
#include "learning/model/access.h"
#include "learning/model/ngrams.h"
#include "learning/model/successors.h"
#include "learning/model/word_search.h"

namespace zo::dlm {
namespace {

// Turns the event into bytes in a buffer on the stack and hands them to the callback before
// returning. The pointer is therefore good only during the call, and a host that wants the bytes
// later has to copy them. An event that does not convert is dropped without a word to the caller.
void emit(const ModelState& model, const LUM_SYNC_EventStruct& event) {
  if (!model.pfDLMEventCallback || model.bDLMApplyingEvents) return;
  std::array<LUM_SYNC_Event, kMaxEventSize> bytes;
  uint32_t size = 0;
  if (LUM_SYNC_ConvertStructToEvent(&event, bytes.data(), kMaxEventSize, &size) != LUMSTATUS_NONE) return;
  model.pfDLMEventCallback(model.dwDLMEventUserData, bytes.data(), size);
}

// Names the counted word by its key, not by its slot, which has a meaning only inside this block.
// The last field says whether the count is the word's own: kOwnCount has order 0 and sets it,
// while the context of a table entry leaves it false.
NGramEvent nGramEvent(CountedContext context, const LUMAWDLMWordRecord& word, uint16_t count) {
  return {context.order, context.hash, keyOf(word), count, context.order == kOwnCount.order};
}

// Words, entries and successors go out oldest first: each one that is applied moves ahead of those before it, and so
// the receiver ends up with the same order.
class EventExport {
 public:
  // Follows the block pointer at once and keeps references, so a block must be attached, and both
  // model and block must outlive this object. LUMAWDLMExportAsEvents sees to the first with
  // checkModel.
  EventExport(const ModelState& model, std::optional<uint16_t> onlyCategory)
      : model_{model}, block_{*model.pDLM}, onlyCategory_{onlyCategory} {}

  // A word event names its category by id, and an n-gram event names its word by key. Hence
  // categories go out before words, and words before n-grams.
  void run() const {
    for (const LUMAWDLMCategory& category : categoriesOf(block_)) {
      if (wants(category.id)) _LUMAW_DLM_EmitCategoryInfo(model_, category);
    }
    // The test comes before the decrement, so 3 words give the indices 2, 1 and 0, and an empty
    // list ends the loop without the unsigned index wrapping round.
    for (size_t index = wordsOf(block_).size(); index-- > 0;) {
      if (wants(block_.words[index].category)) _LUMAW_DLM_EmitAddWord(model_, block_.words[index], CountMode::AtLeast);
    }
    sendNGrams(kBigramTable);
    sendNGrams(kTrigramTable);
    // A text hash carries no category. The hashes go out with a full export or one of the built-in
    // category, but not with that of a host's category.
    if (onlyCategory_ && isHostCategory(*onlyCategory_)) return;
    for (const uint32_t hash : scannedHashesOf(block_)) _LUMAW_DLM_EmitScannedText(model_, hash);
  }

 private:
  bool wants(uint16_t category) const { return !onlyCategory_ || category == *onlyCategory_; }

  // Goes through one table from its last entry to its first, and through the successors of an
  // entry in the same direction.
  void sendNGrams(size_t tableIndex) const {
    const LUMAWDLMNGramTable& table = block_.nGramTables[tableIndex];
    for (size_t entry = entriesOf(table).size(); entry-- > 0;) {
      // The context is known only as a hash here, so the event carries the order and the hash but
      // no context words.
      const CountedContext context{orderOf(tableIndex), table.entries[entry].contextHash};
      const Successors successors{table, table.entries[entry]};
      for (size_t index = successors.size(); index-- > 0;) {
        // A successor may point to a slot whose word no longer exists; there is then no key to
        // send, and it is skipped. The category that counts is that of the successor, as a context
        // has none.
        const LUMAWDLMWordRecord* word = wordAt(block_, successors[index].slotId);
        if (!word || !wants(word->category)) continue;
        _LUMAW_DLM_EmitNGram(model_, context, *word, successors[index].count, CountMode::AtLeast);
      }
    }
  }

  const ModelState& model_;
  const LUMAWDLMInfo& block_;
  std::optional<uint16_t> onlyCategory_;
};

}  // namespace

void _LUMAW_DLM_EmitCategoryInfo(const ModelState& model, const LUMAWDLMCategory& category) {
  CategoryEvent info{.wCategory = category.id,
                     .fWeight = category.weight,
                     .dwNoSmoothing = category.noSmoothing,
                     .fBackoff = category.backoff,
                     .dwFlags = category.flags,
                     .bState = category.state,
                     .bNameLen = category.nameLength,
                     .bTextLen = category.textLength};
  // The arrays are copied whole, including units past the text; bNameLen and bTextLen tell the
  // receiver how many of them count.
  std::copy(category.name.begin(), category.name.end(), info.sName.begin());
  std::copy(category.text.begin(), category.text.end(), info.sText.begin());
  emit(model, {.eType = LUM_SYNC_EVENT_CATEGORY_INFO, .category = info});
}

// The mode picks the event: Additive sends the count as an increase, the other mode as a value to
// be set, which is what the export uses.
void _LUMAW_DLM_EmitAddWord(const ModelState& model, const LUMAWDLMWordRecord& word, CountMode mode) {
  const LUMSimpleWord spelling = spellingOf(*model.pDLM, word);
  emit(model, {.eType = mode == CountMode::Additive ? LUM_SYNC_EVENT_ADD_WORD : LUM_SYNC_EVENT_SET_WORD,
               .word = {word.category, word.language, word.count, word.source, word.length, spelling.sString}});
}

// Takes the spelling, not a record, so it does not need the word to be in the model still. The
// copy stops at the size of the event's array, and bWordLen is the number of units copied, not the
// length of the word.
void _LUMAW_DLM_EmitDeleteWord(const ModelState& model, SymbView word) {
  DeleteWordEvent deleted{};
  deleted.bWordLen = static_cast<uint8_t>(word.copy(deleted.sWord.data(), deleted.sWord.size()));
  emit(model, {.eType = LUM_SYNC_EVENT_DELETE_WORD, .deletedWord = deleted});
}

void _LUMAW_DLM_EmitDemoteWord(const ModelState& model, const LUMAWDLMWordRecord& word) {
  emit(model, {.eType = LUM_SYNC_EVENT_DEMOTE_WORD, .demotedWord = keyOf(word)});
}

// Sends the level that the record holds now, so a caller has to store the new one before calling.
void _LUMAW_DLM_EmitWordSource(const ModelState& model, const LUMAWDLMWordRecord& word) {
  emit(model, {.eType = LUM_SYNC_EVENT_SET_WORD_SOURCE, .wordSource = {keyOf(word), word.source}});
}

void _LUMAW_DLM_EmitScannedText(const ModelState& model, uint32_t textHash) {
  emit(model, {.eType = LUM_SYNC_EVENT_SCANNED_TEXT, .dwTextHash = textHash});
}

void _LUMAW_DLM_EmitNGram(const ModelState& model, CountedContext context, const LUMAWDLMWordRecord& word,
                          uint16_t count, CountMode mode) {
  emit(model, {.eType = mode == CountMode::Additive ? LUM_SYNC_EVENT_ADD_NGRAM : LUM_SYNC_EVENT_SET_NGRAM,
               .nGram = nGramEvent(context, word, count)});
}

// The number is the amount taken away, as a positive value, and not the count that remains.
void _LUMAW_DLM_EmitRemoveNGram(const ModelState& model, CountedContext context, const LUMAWDLMWordRecord& word,
                                uint16_t decrease) {
  emit(model, {.eType = LUM_SYNC_EVENT_REMOVE_NGRAM, .nGram = nGramEvent(context, word, decrease)});
}

// A change of 3 goes out as an n-gram event with 3, and a change of -2 as a removal with 2. The
// mode matters for increases only. Amounts are limited to 16 bits, so that 70000 becomes 65535 and
// does not wrap to 4464.
void emitCountChange(const ModelState& model, CountedContext context, const LUMAWDLMWordRecord& word, int change,
                     CountMode mode) {
  if (change > 0) _LUMAW_DLM_EmitNGram(model, context, word, saturate<uint16_t>(change), mode);
  if (change < 0) _LUMAW_DLM_EmitRemoveNGram(model, context, word, saturate<uint16_t>(-change));
}

}  // namespace zo::dlm

using namespace zo;
using namespace zo::dlm;

// Needs an initialised engine but runs no check of the model. A null callback switches the events
// off, as emit tests for it, and userData goes back to the host unchanged with each event.
LUMStatus LUMAWDLMRegisterForEvents(LUMAWEngineInfo* engine, LUMAWDLMEventCallback callback, uintptr_t userData) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  modelOf(*engine).pfDLMEventCallback = callback;
  modelOf(*engine).dwDLMEventUserData = userData;
  return LUMSTATUS_NONE;
}

// The category is ignored when oneCategory is 0. It is not looked up either: an id that nothing in
// the model uses still gives LUMSTATUS_NONE, with no category, word or n-gram sent.
LUMStatus LUMAWDLMExportAsEvents(LUMAWEngineInfo* engine, uint8_t oneCategory, uint16_t category) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!modelOf(*engine).pfDLMEventCallback) return LUMSTATUS_ERROR;
  EventExport{modelOf(*engine), oneCategory ? std::optional{category} : std::nullopt}.run();
  return LUMSTATUS_NONE;
}
