#include "learning/model/links.h"

#include "learning/model/index_set.h"
#include "learning/model/successors.h"

namespace zo::dlm {
namespace {

// Whole records, since a reset or a repair writes them by the ten thousand.
constexpr auto kUnusedField = std::bit_cast<U16>(kUnused);
constexpr LUMAWDLMSuccessor kUnusedSuccessor{.slotId = kUnusedField};
constexpr NGramLink kUnusedLink = [] {
  NGramLink link{.nextLink = kUnusedField};
  link.successors.fill(kUnusedSuccessor);
  return link;
}();

}  // namespace

void markUnused(LUMAWDLMSuccessor& successor) { successor = kUnusedSuccessor; }

void markUnused(NGramLink& link) { link = kUnusedLink; }

void markUnused(NGramEntry& entry) { entry = {.firstLink = kUnusedField}; }

std::optional<uint16_t> _LUMAW_DLM_AllocLink(LUMAWDLMNGramTable& table) {
  if (table.linksUsed >= kLinkCapacity) return std::nullopt;
  for (uint16_t index = 0; NGramLink & link : table.links) {
    if (link.nextLink == kUnused) {
      markUnused(link);
      link.nextLink = kEndOfChain;
      add(table.linksUsed, 1);
      return index;
    }
    ++index;
  }
  return std::nullopt;
}

void _LUMAW_DLM_FreeLinkChain(LUMAWDLMNGramTable& table, std::span<const uint16_t> links) {
  for (const uint16_t link : links) {
    markUnused(table.links[link]);
    if (table.linksUsed > 0) add(table.linksUsed, -1);
  }
}

void reclaimLinks(LUMAWDLMNGramTable& table) {
  IndexSet<kLinkCapacity> reached;
  table.linksUsed = 0;
  for (const NGramEntry& entry : entriesOf(table)) {
    const Successors successors{table, entry};
    for (const uint16_t link : successors.links()) add(table.linksUsed, reached.insert(link));
    if (!successors.links().empty()) table.links[successors.links().back()].nextLink = kEndOfChain;
  }
  for (size_t link = 0; link < kLinkCapacity; ++link) {
    if (!reached.contains(link)) markUnused(table.links[link]);
  }
}

}  // namespace zo::dlm
