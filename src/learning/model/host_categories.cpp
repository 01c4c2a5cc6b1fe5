// How a host lists, defines, switches and fills its categories.
#include "learning/context_buffer.h"
#include "learning/model/access.h"
#include "learning/model/categories.h"
#include "learning/model/learn_span.h"
#include "learning/model/room.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

// Up to here a name or text is cut to what the record holds; a longer one is refused.
constexpr uint16_t kMaxGivenTextLength = 255;

// The built-in category must stay the first record, as it is left out by position: index 0 for the
// host is record 1 of the block. An empty list is returned as it is, because subspan(1) of it
// would be undefined.
std::span<const LUMAWDLMCategory> hostCategoriesOf(const LUMAWDLMInfo& block) {
  const auto categories = categoriesOf(block);
  return categories.empty() ? categories : categories.subspan(1);
}

// Cuts without an error and adds no terminator: 12 units for a capacity of 8 store 8 and return 8.
// The host has to go by the returned length.
uint16_t copyText(std::span<const Unit> units, LUMSYMB* buffer, uint16_t capacity) {
  const size_t length = std::min<size_t>(units.size(), capacity);
  std::copy_n(units.begin(), length, buffer);
  return static_cast<uint16_t>(length);
}

// Nothing for a kind of word that the category does not take.
std::optional<Level> levelOfKind(const LUMAWDLMCategory& category, uint32_t kind) {
  // Tested before the filter, since plain words are the one kind that a filter category takes.
  if (kind == LUMAW_DLM_WORD_PLAIN) return kLevelListed;
  if (isFilter(category)) return std::nullopt;
  if (kind == LUMAW_DLM_WORD_TENTATIVE) return kLevelTentative;
  if (kind == LUMAW_DLM_WORD_PREDICTION) return kLevelScanned;
  return std::nullopt;
}

}  // namespace
}  // namespace zo::dlm

using namespace zo;
using namespace zo::dlm;

// Counts only what LUMAWDLMGetCategory can list: 4 records with the built-in one make 3.
LUMStatus LUMAWDLMGetCategoryCount(LUMAWEngineInfo* engine, uint16_t* count) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!count) return LUMSTATUS_BAD_POINTER;
  *count = static_cast<uint16_t>(hostCategoriesOf(blockOf(*engine)).size());
  return LUMSTATUS_NONE;
}

// The lengths returned are those copied, so a length equal to the capacity may mean that the text
// was cut. The outputs are written only after the checks have passed.
LUMStatus LUMAWDLMGetCategory(LUMAWEngineInfo* engine, uint16_t index, uint16_t* id, LUMSYMB* name,
                              uint16_t nameCapacity, uint16_t* nameLength, LUMSYMB* text, uint16_t textCapacity,
                              uint16_t* textLength) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!id || !name || !nameLength || !text || !textLength) return LUMSTATUS_BAD_POINTER;
  const auto categories = hostCategoriesOf(blockOf(*engine));
  // The index is a position in the host's list, from 0 to the count less one, and not a category
  // id.
  if (nameCapacity == 0 || textCapacity == 0 || index >= categories.size()) return LUMSTATUS_BAD_PARAM;

  const LUMAWDLMCategory& category = categories[index];
  *id = category.id;
  *nameLength = copyText(inUse(category.name, category.nameLength), name, nameCapacity);
  *textLength = copyText(inUse(category.text, category.textLength), text, textCapacity);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWDLMGetCategoryState(LUMAWEngineInfo* engine, uint16_t id, uint8_t* state) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!state) return LUMSTATUS_BAD_POINTER;
  // Looks the id up directly, without the isHostCategory test that defining or filling a category
  // makes.
  const LUMAWDLMCategory* category = _LUMAW_DLM_FindCategory(blockOf(*engine), id);
  *state = category ? category->state : 0;
  return category ? LUMSTATUS_NONE : LUMSTATUS_NO_CATEGORY;
}

LUMStatus LUMAWDLMSetCategoryState(LUMAWEngineInfo* engine, uint16_t id, uint8_t state) {
  if (const LUMStatus status = checkModel(engine)) return status;
  LUMAWDLMCategory* category = _LUMAW_DLM_FindCategory(blockOf(*engine), id);
  if (!category) return LUMSTATUS_NO_CATEGORY;
  // Stored as given, straight into the block; no category event is emitted from here.
  category->state = state;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWDLMAddCategoryInfoFull(LUMAWEngineInfo* engine, uint16_t id, float weight, uint32_t noSmoothing,
                                      float backoff, uint32_t flags, uint8_t state, const LUMSYMB* name,
                                      uint16_t nameLength, const LUMSYMB* text, uint16_t textLength) {
  if (const LUMStatus status = checkModel(engine)) return status;
  // A name of 255 units passes this check and one of 256 does not. It also keeps the lengths
  // within the single byte that the record's lengths are exported in.
  if (nameLength > kMaxGivenTextLength || textLength > kMaxGivenTextLength) return LUMSTATUS_BAD_PARAM;
  // The filter flag is the only one a host may set; another bit refuses the call, so nothing
  // unknown gets into the record.
  if ((flags & ~LUMAW_DLM_CATEGORY_FILTER) != 0) return LUMSTATUS_BAD_PARAM;
  // Keeps the host from redefining the built-in category.
  if (!isHostCategory(id)) return LUMSTATUS_NO_CATEGORY;
  // A null pointer is fine for an empty name or text, as long as its length is 0.
  if ((!name && nameLength != 0) || (!text && textLength != 0)) return LUMSTATUS_BAD_POINTER;
  return _LUMAW_DLM_SetCategoryInfo(
      modelOf(*engine), {id, {name, nameLength}, {text, textLength}, weight, noSmoothing, backoff, flags, state});
}

// The short form: no smoothing flag and a backoff of 1.0, with the checks left to the full call.
LUMStatus LUMAWDLMAddCategoryInfo(LUMAWEngineInfo* engine, uint16_t id, float weight, uint32_t flags, uint8_t state,
                                  const LUMSYMB* name, uint16_t nameLength, const LUMSYMB* text, uint16_t textLength) {
  return LUMAWDLMAddCategoryInfoFull(engine, id, weight, /*noSmoothing=*/0, /*backoff=*/1.0f, flags, state, name,
                                     nameLength, text, textLength);
}

// Adds a word and, from kLowestOrder on, counts an n-gram that ends in it. The arguments are
// checked before the context buffer or the model is touched, so a refused call leaves both as they
// were.
LUMStatus LUMAWDLMAddCategoryPrediction(LUMAWEngineInfo* engine, uint16_t category, uint16_t language, uint8_t order,
                                        const LUMSYMB* context, uint16_t contextLength, const LUMSYMB* word,
                                        uint16_t wordLength, uint16_t count, uint32_t kind) {
  if (const LUMStatus status = checkModel(engine)) return status;
  const LUMAWDLMCategory* record = _LUMAW_DLM_FindCategory(blockOf(*engine), category);
  if (!record || !isHostCategory(category)) return LUMSTATUS_NO_CATEGORY;
  // A word needs one definite language, so neither 0 nor the value for any language will do.
  if (language == 0 || language == kAnyLanguage) return LUMSTATUS_BAD_PARAM;
  if (!word) return LUMSTATUS_BAD_POINTER;
  if (wordLength == 0) return LUMSTATUS_BAD_PARAM;
  if (!context && contextLength != 0) return LUMSTATUS_BAD_POINTER;
  const bool countsNGram = order >= kLowestOrder;
  const std::optional<Level> level = levelOfKind(*record, kind);
  // An n-gram must bring its own context; without this check it would be counted after whatever
  // words the buffer still holds from earlier.
  if ((countsNGram && contextLength == 0) || !level) return LUMSTATUS_BAD_PARAM;

  // Only a context of some length replaces the one the buffer holds; for a checked engine the fill cannot fail.
  if (contextLength != 0) fillContext(*engine, {context, contextLength});
  ModelState& model = modelOf(*engine);
  // The count belongs to the n-gram if there is one. With kLowestOrder and a count of 5, the word
  // is asked to have at least 1 and the n-gram gets 5; with order 0 the word itself is asked to
  // have at least 5.
  const NewWord added{.text = {word, wordLength},
                      .category = category,
                      .language = static_cast<uint16_t>(withSubLanguage(language)),
                      .count = countsNGram ? uint16_t{1} : count,
                      .level = *level,
                      .mode = CountMode::AtLeast};
  // Room is made before the slot is taken. Done afterwards, it could clear away the word that the
  // slot stands for.
  _LUMAW_DLM_MakeRoom(model, /*additions=*/1);
  const Slot slot = _LUMAW_DLM_AddOrUpdateWord(model, added);
  // Uses the language of the stored word, with its sublanguage filled in, and not the bare one the
  // host passed.
  _LUMAW_DLM_LearnNGramOfOrder(*engine, order, added.language, {slot, count, CountMode::Additive});
  return LUMSTATUS_NONE;
}

// With order 0 and no context, the call leaves the context buffer alone and the count goes to the
// word.
LUMStatus LUMAWDLMAddCategoryWord(LUMAWEngineInfo* engine, uint16_t category, uint16_t language, const LUMSYMB* word,
                                  uint16_t wordLength, uint16_t count, uint32_t kind) {
  return LUMAWDLMAddCategoryPrediction(engine, category, language, /*order=*/0, /*context=*/nullptr, 0, word,
                                       wordLength, count, kind);
}
