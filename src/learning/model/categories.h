// The category table: the built-in category at index 0, then the host's in the order of their creation.
#pragma once

#include "learning/model/block.h"

namespace zo::dlm {

struct CategoryInfo {
  uint16_t id;
  SymbView name;  // cut to what the record holds, as is the text
  SymbView text;
  float weight;
  uint32_t noSmoothing;
  float backoff;
  uint32_t flags;
  uint8_t state;
};

// Null when there is none with the id.
LUMAWDLMCategory* _LUMAW_DLM_FindCategory(LUMAWDLMInfo& block, uint16_t id);
inline bool _LUMAW_DLM_CategoryExists(LUMAWDLMInfo& block, uint16_t id) { return _LUMAW_DLM_FindCategory(block, id); }

inline bool isFilter(const LUMAWDLMCategory& category) { return (category.flags & LUMAW_DLM_CATEGORY_FILTER) != 0; }

// One more record, for the caller to write; null when the table is full.
LUMAWDLMCategory* appendCategory(LUMAWDLMInfo& block);

// Replaces all of a record.
void writeCategory(LUMAWDLMCategory& category, const CategoryInfo& info);

// Creates or replaces a host category, and reports it.
LUMStatus _LUMAW_DLM_SetCategoryInfo(ModelState& model, const CategoryInfo& info);

// Afterwards record 0 is the built-in category.
void _LUMAW_DLM_EnsureUserCategory(LUMAWDLMInfo& block);

}  // namespace zo::dlm
