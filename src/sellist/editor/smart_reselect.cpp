// Reselecting a word inside a text, where what follows it is known too. Each entry's fWordProb becomes the logarithm of
// its probability after the left context, and its fRankScore that of the whole reading.
#include "base/fixed_list.h"
#include "base/math.h"
#include "learning/context_buffer.h"
#include "lum/smart_editor.h"
#include "sellist/editor/availability.h"
#include "sellist/editor/tokenizer.h"
#include "sellist/editor/word_scoring.h"
#include "sellist/rules/editing.h"
#include "sellist/rules/input_scores.h"

namespace zo {
namespace {

constexpr size_t kMaxRightPieces = 6;

// The text is a view into the caller's text and lives no longer than that. The id is looked up
// once here and used again for each entry of the list.
struct RightPiece {
  SymbView text;
  uint32_t wordId;
};
using RightContext = FixedList<RightPiece, kMaxRightPieces>;

// The context must be the left one already. The first entry is taken to be the word that stands in the text.
LUMStatus scoreAfterLeftContext(LUMAWEngineInfo& engine, SymbView left) {
  LUMAWSelLstInfo& list = activeList(*engine.pShared);
  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& entry = list.at(position);
    // Entry 0 is taken as the word that was learned here, so its own occurrence must be
    // discounted; the others never stood in this place.
    const uint8_t selfCount = position == 0 ? kSelfCountedInContext : kNotSelfCounted;
    const LUMAWSmartEditProbInfo info = _LUMAWSmartEditWordProb(engine, entry.word(), entry.dwWordId, selfCount);
    entry.fWordProb = _LUM_Log(info.probability);
    // Adding logarithms multiplies the two factors, and scoreRightContext later adds one more term
    // for each right piece.
    entry.fRankScore = entry.fWordProb + _LUM_Log(entry.fInputScore);
    // A single word leaves the context as it was. An entry of several words has pushed them into
    // it, so the left context is set again before the next entry is judged.
    if (!info.multiWord) continue;
    if (const LUMStatus status = setEditorContext(engine, left)) return status;
  }
  return LUMSTATUS_NONE;
}

RightContext cutRightContext(LUMAWEngineInfo& engine, SymbView right) {
  RightContext pieces{};
  LUMAWSmartEditTokenizer tokenizer = tokenizerFor(right);
  while (!pieces.full()) {
    const auto piece = _LUMAWSmartEditTokenize(engine, tokenizer);
    // An overlong piece ends the context instead of being skipped, since the pieces behind it
    // would otherwise be scored as if they followed directly on those before it.
    if (!piece || piece->size() > kMaxWordLength) break;
    pieces.push({*piece, editorWordId(engine, *piece)});
  }
  return pieces;
}

// Behind another word than the written one, a piece was learned only with the n-grams that start behind that word.
LUMStatus scoreRightContext(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& entry, bool written,
                            const RightContext& right) {
  // The entry itself must join the context first, because the right pieces are judged as what
  // follows it.
  if (const LUMStatus status = _LUMAWSmartEditPushContextText(engine, entry.word(), entry.wCompletionLen)) {
    return status;
  }
  for (size_t i = 0; i < right.size(); ++i) {
    // Behind a replaced word, the pieces of "is very late" get 1, 2 and 3: "is" was learned here
    // alone, "very" also after "is", and "late" also after "is very". Behind the written word,
    // each piece gets kSelfCountedInContext.
    const uint8_t selfCount = written ? kSelfCountedInContext : static_cast<uint8_t>(i + 1);
    entry.fRankScore +=
        _LUM_Log(_LUMAWSmartEditWordProb(engine, right[i].text, right[i].wordId, selfCount).probability);
    // Nothing is judged behind the last piece, so pushing it would only cost a refresh.
    if (i + 1 == right.size()) break;
    if (const LUMStatus status = _LUMAWSmartEditPushContextText(engine, right[i].text)) return status;
  }
  return LUMSTATUS_NONE;
}

LUMStatus scoreBetween(LUMAWEngineInfo& engine, SymbView left, SymbView right) {
  // This pass must come first: it sets fRankScore afresh, and the right context only adds to it.
  // It also leaves the left context in place for entry 0.
  if (const LUMStatus status = scoreAfterLeftContext(engine, left)) return status;
  const RightContext pieces = cutRightContext(engine, right);
  LUMAWSelLstInfo& list = activeList(*engine.pShared);
  for (size_t position = 0; position < list.dwCount; ++position) {
    // The entry before has pushed itself and the right pieces, so the left context is put back.
    // Filling is enough here, as the push that opens scoreRightContext refreshes the language
    // model's view.
    if (position > 0) fillContext(engine, left);
    if (const LUMStatus status = scoreRightContext(engine, list.at(position), position == 0, pieces)) return status;
  }
  return LUMSTATUS_NONE;
}

// Equals keep their order.
void _LUMAWSmartReselectSortByContext(LUMAWSharedInfo& shared, size_t defaultIndex) {
  // An insertion sort of what stands behind the default; the entries up to and including the
  // default keep their places. With the default at 0 and scores -3, -9, -4, the last entry moves
  // to place 1 and gives -3, -4, -9.
  const LUMAWSelLstInfo& list = activeList(shared);
  for (size_t position = defaultIndex + 1; position < list.dwCount; ++position) {
    size_t place = position;
    while (place > defaultIndex + 1 && list.at(place - 1).fRankScore < list.at(position).fRankScore) --place;
    _LUMAWSelLstMoveEntryUp(shared, position, place);
  }
}

// Looks through the whole list, including the entries that the sort left alone, so the best may
// stand before or behind the default. It must run after the sort, or the index would name an old
// place. Equals go to the lower index, and an empty list gives 0.
uint8_t _LUMAWSmartReselectBestIndex(const LUMAWSelLstInfo& list) {
  size_t best = 0;
  for (size_t position = 1; position < list.dwCount; ++position) {
    if (list.at(position).fRankScore > list.at(best).fRankScore) best = position;
  }
  return static_cast<uint8_t>(best);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWSmartReselect(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, const LUMSYMB* text, uint32_t textLength,
                             uint32_t wordStart, uint16_t wordLength, uint8_t* totalWords, uint8_t* defaultIndex,
                             uint8_t* bestIndex, uint8_t* wasDefault, uint8_t* fromHistory) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!keyboard || !text || !totalWords || !defaultIndex || !bestIndex) return LUMSTATUS_BAD_POINTER;
  // The length is compared with what remains after wordStart. The first test keeps that
  // subtraction from wrapping, while a sum of start and length could exceed 32 bits.
  if (wordStart > textLength || wordLength > textLength - wordStart) return LUMSTATUS_OUT_OF_RANGE;
  if (wordLength > kMaxWordLength) return LUMSTATUS_ERROR;

  const SymbView left{text, wordStart};
  const SymbView right = SymbView{text, textLength}.substr(wordStart + wordLength);
  if (const LUMStatus status = setEditorContext(*engine, left)) return status;
  _LUMAWSelLstSetMixWeights(*engine, /*noInput=*/false);
  if (const LUMStatus status = LUMAWReselectWord(engine, keyboard, text + wordStart, wordLength, totalWords,
                                                 defaultIndex, wasDefault, fromHistory)) {
    return status;
  }
  *bestIndex = *defaultIndex;
  // By now the plain reselection is complete and bestIndex equals the default, so a caller still
  // gets a usable result where the editor cannot work.
  if (_LUMAWSmartEditUnavailable(*engine)) return LUMSTATUS_NONE;

  LUMAWSharedInfo& shared = *engine->pShared;
  if (const LUMStatus status = scoreBetween(*engine, left, right)) return status;
  _LUMAWSmartReselectSortByContext(shared, *defaultIndex);
  *bestIndex = _LUMAWSmartReselectBestIndex(activeList(shared));
  shared.changes.bContextChanged = shared.changes.bInputChanged = false;  // scoring moved the context, not the user
  return LUMSTATUS_NONE;
}
