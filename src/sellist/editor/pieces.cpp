// Giving a piece of the text its candidates, and handing one of them to the host.
#include "base/symbols.h"
#include "candidates/storage.h"
#include "lum/smart_editor.h"
#include "sellist/editor/availability.h"
#include "sellist/rules/input_scores.h"

namespace zo {
namespace {

// The new candidate takes the next free rank. Its own array index goes into abOrder at the old
// count, before the count is raised, so rank and index agree until a later step reorders the
// piece. The caller must leave room for one more candidate.
LUMAWSmartEditCand& appendCandidate(LUMAWSmartEditWord& piece, SmartEditCandKind kind, SymbView text, float score) {
  piece.abOrder[piece.bCandCount] = piece.bCandCount;
  LUMAWSmartEditCand& candidate = piece.asCands[piece.bCandCount++];
  candidate.bKind = kind;
  candidate.setText(text);
  candidate.fScore = score;
  return candidate;
}

// The completion length is tested first, so an entry that is both a completion and a correction
// counts as a completion. The path search relies on this kind, since it weighs an unchosen
// completion by 1 instead of by its input score.
SmartEditCandKind kindOf(const LUMAWWordInfo& entry) {
  if (entry.wCompletionLen != 0) return SmartEditCandKind::Completion;
  return entry.bIsSpellCorrection ? SmartEditCandKind::Correction : SmartEditCandKind::Plain;
}

// A substitution replaces the text only; the word id is still that of the entry it came from.
void appendEntry(const LUMAWSharedInfo& shared, LUMAWSmartEditWord& piece, const LUMAWPrivWordInfo& entry) {
  const SymbView text = entry.wSubstitutionLen != 0 ? entry.substitution() : entry.word();
  LUMAWSmartEditCand& candidate = appendCandidate(piece, kindOf(entry), text, inputScoreInUse(shared, entry));
  candidate.bSource = entry.source();
  candidate.bSourceType = entry.bWordSrcType;
  candidate.dwWordId = entry.dwWordId;
}

bool isSingleMark(SymbView text) { return text.size() == 1 && _LUM_IsPunctSymb(text.front()); }

}  // namespace
}  // namespace zo

using namespace zo;

void _LUMAWSmartEditPopulateSelLstFromCore(LUMAWEngineInfo* engine, LUMAWSmartEditWord* piece, uint8_t onlyFirst) {
  if (_LUMAWSysCheckInit(engine) || !piece) return;
  const LUMAWSharedInfo& shared = *engine->pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  // A default that is not the first entry stands behind the text as typed, and changes places with it.
  const auto defaultIndex = static_cast<uint8_t>(shared.list.dwDefaultIndex);
  // Only the first two places are exchanged, whatever the default index is: a list A, B, C is read
  // as B, A, C. The count is tested because the exchange reads entry 1.
  const bool swapped = defaultIndex != 0 && defaultIndex != kNoDefaultChosen && list.dwCount > 1;

  *piece = {};
  for (size_t i = 0; i < list.dwCount && i < kMaxSmartEditCands; ++i) {
    appendEntry(shared, *piece, list.at(swapped && i < 2 ? 1 - i : i));
    // Tested after the append, so a first candidate is sure to exist. A piece that starts with a
    // lone mark such as "," keeps no alternatives.
    if (onlyFirst || isSingleMark(piece->asCands.front().text())) break;
  }
}

void _LUMAWSmartEditPopulateSelLstFromWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length,
                                           uint8_t lookUp, LUMAWSmartEditWord* piece) {
  if (_LUMAWSysCheckInit(engine) || !word || !piece) return;
  *piece = {};
  // The score of 1 is neutral, because the path search multiplies it into the word's probability.
  LUMAWSmartEditCand& candidate = appendCandidate(*piece, SmartEditCandKind::Written, {word, length}, 1.0f);
  if (lookUp) candidate.dwWordId = editorWordId(*engine, {word, length});
}

void _LUMAWSmartEditPopulateWordInfo(const LUMAWSmartEditCand* candidate, LUMAWWordInfo* word) {
  if (!candidate || !word) return;
  *word = {};
  word->setWord(candidate->text());
  word->bExactLength = word->bIsLearnable = true;
  word->bIsSpellCorrection = candidate->bKind == SmartEditCandKind::Correction;
}
