// Asking the word sources other than the language database for the words that fit a span of keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// The groups of sources.
enum LUMAWGatherMask : uint8_t {
  LUMAW_GATHER_SUBSTITUTIONS = 0x01,  // the user's and the database's; only at the start of the input
  LUMAW_GATHER_STORES = 0x02,         // the learned stores, the host's word list, single keys and domains
  LUMAW_GATHER_SPECIAL = 0x04,        // the special candidates of a trace
  LUMAW_GATHER_NEXT_WORDS = 0x08,     // the learned model's last word: which of the others the user has deleted
};

// Runs a search of its own and returns how many words the list accepted, at most 255. `groups` is a LUMAWGatherMask.
uint8_t _LUMAWGetWordsFromSources(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass, uint8_t groups,
                                  SpellMode spellMode);

// Decides whether the next search, over `keyCount` keys, may offer stems and completions.
void setSearchWindow(LUMAWSharedInfo& shared, size_t keyCount);
// Allows both, as is needed for the words that the list makes itself.
void openSearchWindow(LUMAWSharedInfo& shared);

// A fresh record for a word that belongs to no language in particular.
LUMAWPrivWordInfo ownCandidate(const LUMAWSharedInfo& shared, SymbView word, uint8_t source, float probability);

}  // namespace zo
