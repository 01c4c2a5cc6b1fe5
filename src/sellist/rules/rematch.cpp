/*
 * Matches a word against a span of keys in a search of its own, or shortens it to a remembered
 * stem length, and adjusts its error and completion counts to suit.
 */
#include "sellist/rules/rematch.h"

#include "base/scoped.h"
#include "candidates/search_setup.h"
#include "candidates/spell_match.h"
#include "sellist/stem_memory.h"

namespace zo {
namespace {

constexpr uint8_t kMismatchErrors = 50;

void markAsMismatch(LUMAWPrivWordInfo& word) {
  word.fKeyMatchScore = word.fWordProb = 1.0f;
  word.dwWordId = 0;
  word.bEditCount = word.bInexactCount = word.bFreeLetterCount = kMismatchErrors;
}

}  // namespace

void _LUMAWSelLstRematchWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count,
                             SpellMode spellMode) {
  const ListState& state = engine.pShared->list;
  const ScopedValue source{word.bWordSource, LUMAW_SOURCE_NONE};
  const ScopedSearch search{engine, start, count, spellMode, state.bSearchKind};
  if (_LUMAWSpellMatchWord(engine, word, start, count) != LUMSTATUS_NONE) markAsMismatch(word);
  if (word.wCompletionLen > word.wWordLen) word.wCompletionLen = 0;
  // This comes after the mismatch marking, so where corrections are not counted even a mismatch
  // ends with no edits and shows only in its other two counts.
  if (!state.bCorrectionsInWord) word.bEditCount = 0;
}

bool _LUMAWSelLstCutToStemLength(const LUMAWSharedInfo& shared, size_t keyCount, LUMAWPrivWordInfo& cut,
                                 const LUMAWPrivWordInfo& word) {
  const size_t length = _LUMAWStemCutLength(shared, keyCount);
  if (length > word.wWordLen) return false;
  const size_t lost = word.wWordLen - length;
  cut = word;
  cut.wWordLen = static_cast<uint16_t>(length);
  // Cutting 8 symbols with a completion of 3 down to 6 loses 2 and leaves a completion of 1;
  // cutting to 4 leaves none.
  cut.wCompletionLen = static_cast<uint16_t>(cut.wCompletionLen > lost ? cut.wCompletionLen - lost : 0);
  cut.bEditCount = cut.bInexactCount = 0;
  return true;
}

}  // namespace zo
