// Every search for the words that fit a span of keys runs between a set-up and an end. The set-up decides how many
// edits and which lengths are allowed, and prepares the matchers. Searches do not nest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"
#include "lum/input_position.h"
#include "lum/shared.h"

namespace zo {

// A key that a word must account for: a typed one, or an anchor of a trace. The trace merely passed the others, and a
// word may leave them out.
inline bool isRequired(const LUMSymbInfo& position) { return !position.isTraced() || position.bAnchor == kFullAnchor; }

void _LUMAWSearchSetup(LUMAWEngineInfo& engine, size_t start, size_t count, SpellMode spellMode, uint8_t searchKind);
void _LUMAWSearchEnd(LUMAWEngineInfo& engine);

// A search that lasts as long as this object.
class ScopedSearch {
 public:
  ScopedSearch(LUMAWEngineInfo& engine, size_t start, size_t count, SpellMode spellMode, uint8_t searchKind)
      : engine_(engine) {
    _LUMAWSearchSetup(engine, start, count, spellMode, searchKind);
  }
  ~ScopedSearch() { _LUMAWSearchEnd(engine_); }
  ScopedSearch(const ScopedSearch&) = delete;
  ScopedSearch& operator=(const ScopedSearch&) = delete;

 private:
  LUMAWEngineInfo& engine_;
};

// The kFilter bits that restrict the first letter of a corrected word.
inline uint32_t _LUMAWGetSpellCorrectionSearchFilter(const LUMAWSharedInfo& shared) {
  const uint32_t filter = shared.settings.dwSpellCorrSearchFilter;
  if (!shared.settings.bNiceLatency || filter == (kFilterFirstKey | kFilterExact)) return filter;
  return kFilterFirstTwoKeys | kFilterExact;
}

}  // namespace zo
