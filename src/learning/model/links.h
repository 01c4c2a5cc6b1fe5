// The pool of link records in which an n-gram table keeps its successors.
#pragma once

#include <optional>

#include "learning/model/block.h"

namespace zo::dlm {

void markUnused(LUMAWDLMSuccessor& successor);
void markUnused(NGramLink& link);
void markUnused(NGramEntry& entry);

// The lowest free link, empty and ending its chain.
std::optional<uint16_t> _LUMAW_DLM_AllocLink(LUMAWDLMNGramTable& table);

void _LUMAW_DLM_FreeLinkChain(LUMAWDLMNGramTable& table, std::span<const uint16_t> links);

// Makes the marks of free links, and their count, agree with the chains of the entries.
void reclaimLinks(LUMAWDLMNGramTable& table);

}  // namespace zo::dlm
