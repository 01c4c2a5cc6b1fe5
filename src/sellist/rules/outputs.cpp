/*
 * Derives two results from the active list without changing it: sorted word indices kept in the
 * list state, and weighted next letters passed to the touch model.
 */
#include "sellist/rules/outputs.h"

#include <algorithm>

#include "base/fixed_list.h"
#include "candidates/storage.h"
#include "core/touch_model.h"

namespace zo {

void _LUMAWSelLstCollectWordIndices(LUMAWEngineInfo& engine) {
  const LUMAWSelLstInfo& list = activeList(*engine.pShared);
  ListState& state = engine.pShared->list;
  uint32_t count = 0;
  for (size_t position = 0; position < list.dwCount && count < kMaxListWordIndices; ++position) {
    // An id of 0 means no word id; id 1 is stored as index 0. Sorting comes after collecting, so a
    // full array has kept the words listed first.
    if (const uint32_t wordId = list.at(position).dwWordId) state.adwListWordIndices[count++] = wordId - 1;
  }
  state.dwListWordIndexCount = count;
  std::sort(state.adwListWordIndices.begin(), state.adwListWordIndices.begin() + count);
}

void _LUMAWSelLstSendNextLetterProbs(LUMAWEngineInfo& engine) {
  LUMWordSymbInfo& input = engine.wordSymb();
  if (engine.pShared->list.bInputTraced || !_LUMSmartTouchIsActive(input)) return;

  const LUMAWSelLstInfo& list = activeList(*engine.pShared);
  FixedList<NextLetter, kMaxCandidates> letters{};
  for (size_t position = 0; position < list.dwCount; ++position) {
    const LUMAWPrivWordInfo& entry = list.at(position);
    if (entry.bInexactCount == 0 && entry.wWordLen > input.bSymbCount) {
      // After three keys, "then" contributes its symbol at index 3, "n". Several words may
      // contribute the same letter.
      letters.push({entry.awWord[input.bSymbCount], static_cast<double>(entry.fRankScore)});
    }
  }
  _LUMSmartTouchSetNextLetterProbs(input, letters);
}

}  // namespace zo
