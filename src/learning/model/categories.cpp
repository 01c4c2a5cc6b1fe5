#include "learning/model/categories.h"

#include "learning/model/access.h"
#include "learning/model/emit.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

constexpr CategoryInfo kBuiltInInfo{.id = kBuiltInCategory,
                                    .name = u"User",
                                    .text = u"User",
                                    .weight = 1.0f,
                                    .noSmoothing = 0,
                                    .backoff = 1.0f,
                                    .flags = 0,
                                    .state = 1};

uint8_t storeText(std::span<Unit> units, SymbView text) {
  const size_t length = std::min(units.size(), text.size());
  std::copy_n(text.begin(), length, units.begin());
  return static_cast<uint8_t>(length);
}

void _LUMAW_DLM_RemoveCategoryRecord(LUMAWDLMInfo& block, uint16_t id) {
  LUMAWDLMCategory* category = _LUMAW_DLM_FindCategory(block, id);
  if (!category) return;
  std::copy(category + 1, block.categories.data() + categoriesOf(block).size(), category);
  add(block.categoryCount, -1);
}

LUMStatus checkHostCategory(const LUMAWEngineInfo* engine, uint16_t id) {
  if (const LUMStatus status = checkModel(engine)) return status;
  return isHostCategory(id) ? LUMSTATUS_NONE : LUMSTATUS_NO_CATEGORY;
}

}  // namespace

LUMAWDLMCategory* _LUMAW_DLM_FindCategory(LUMAWDLMInfo& block, uint16_t id) {
  for (LUMAWDLMCategory& category : categoriesOf(block)) {
    if (category.id == id) return &category;
  }
  return nullptr;
}

LUMAWDLMCategory* appendCategory(LUMAWDLMInfo& block) {
  if (block.categoryCount >= kCategoryCapacity) return nullptr;
  add(block.categoryCount, 1);
  return &categoriesOf(block).back();
}

void writeCategory(LUMAWDLMCategory& category, const CategoryInfo& info) {
  category = {};
  category.id = info.id;
  category.nameLength = storeText(category.name, info.name);
  category.textLength = storeText(category.text, info.text);
  category.weight = info.weight;
  category.noSmoothing = info.noSmoothing;
  category.backoff = info.backoff;
  category.flags = info.flags;
  category.state = info.state;
}

LUMStatus _LUMAW_DLM_SetCategoryInfo(ModelState& model, const CategoryInfo& info) {
  if (!isHostCategory(info.id)) return LUMSTATUS_NO_CATEGORY;
  if (!(info.weight > 0)) return LUMSTATUS_BAD_PARAM;  // NaN too
  LUMAWDLMInfo& block = *model.pDLM;
  LUMAWDLMCategory* category = _LUMAW_DLM_FindCategory(block, info.id);
  if (!category) category = appendCategory(block);
  if (!category) return LUMSTATUS_DLM_CATEGORIES_FULL;

  add(block.updateCounter, 1);
  writeCategory(*category, info);
  _LUMAW_DLM_EmitCategoryInfo(model, *category);
  return LUMSTATUS_NONE;
}

void _LUMAW_DLM_EnsureUserCategory(LUMAWDLMInfo& block) {
  LUMAWDLMCategory& first = block.categories[0];
  if (LUMAWDLMCategory* builtIn = _LUMAW_DLM_FindCategory(block, kBuiltInCategory)) {
    if (builtIn != &first) std::swap(first, *builtIn);
    return;
  }
  // A full table loses the category that stood first.
  if (LUMAWDLMCategory* last = appendCategory(block)) *last = first;
  writeCategory(first, kBuiltInInfo);
}

}  // namespace zo::dlm

using namespace zo::dlm;

LUMStatus LUMAWDLMDeleteCategory(LUMAWEngineInfo* engine, uint16_t id) {
  if (const LUMStatus status = checkHostCategory(engine, id)) return status;
  deleteWordsIf(modelOf(*engine), [=](const LUMAWDLMWordRecord& word) { return word.category == id; });
  _LUMAW_DLM_RemoveCategoryRecord(blockOf(*engine), id);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWDLMDeleteCategoryLanguage(LUMAWEngineInfo* engine, uint16_t id, uint16_t language) {
  if (const LUMStatus status = checkHostCategory(engine, id)) return status;
  deleteWordsIf(modelOf(*engine), [=](const LUMAWDLMWordRecord& word) {
    return word.category == id && word.language == zo::withSubLanguage(language);
  });
  return LUMSTATUS_NONE;
}
