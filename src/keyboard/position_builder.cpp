#include "keyboard/position_builder.h"

#include "base/symbols.h"
#include "core/editing.h"
#include "core/shift.h"
#include "keyboard/input_modes.h"
#include "keyboard/tap_candidates.h"

namespace zo {
namespace {

constexpr uint8_t kExpandedSymbWeight = 2;

LUMStatus addKeySymbols(const LUMKDBInfo& kdb, LUMSymbInfo& position, const LUMKDBTapCandidate& candidate) {
  const LUMKDBKey& key = *candidate.pKey;
  const bool shifted = kdb.dwShiftState != ShiftState::None && key.dwShiftedCount != 0;
  SymbView symbs = shifted ? key.shiftedSymbs() : key.symbs();

  // Where alternatives compete, a key must be exactly one of them.
  const bool maySpill = position.eInputKind == InputKind::Unambiguous || position.eSymbType == SymbType::NonLetterKey;
  if (symbs.size() > kMaxAlternativeSymbs && !maySpill) return LUMSTATUS_KDB_ALT_FULL;

  while (!symbs.empty()) {
    if (position.bAltCount == kMaxAlternatives) return LUMSTATUS_KDB_POS_FULL;
    LUMSymbAlternative& alternative = position.sAlternatives[position.bAltCount++];
    alternative.bWeight = candidate.bWeight;
    alternative.bOtherKind = candidate.bOtherKind;

    auto& ownCase = shifted ? alternative.sUpper : alternative.sLower;
    auto& otherCase = shifted ? alternative.sLower : alternative.sUpper;
    alternative.bSymbCount = static_cast<uint8_t>(symbs.copy(ownCase.data(), ownCase.size()));
    for (size_t i = 0; i < alternative.bSymbCount; ++i) {
      otherCase[i] = _LUM_SymToOther(ownCase[i], kdb.pWordSymbInfo->dwLocale);
    }
    symbs.remove_prefix(alternative.bSymbCount);
  }
  return LUMSTATUS_NONE;
}

Placement _LUMKDB_BuildPosition(const LUMKDBInfo& kdb, LUMSymbInfo& position, const LUMKDBTapInfo& tap, AddMode mode) {
  const TapCandidates candidates = _LUMKDB_TapCandidates(kdb, tap);
  if (candidates.empty()) return {LUMSTATUS_TRACE_NO_KEY};

  const LUMKDBKey& best = *candidates.front().pKey;
  if (!tap.bTrace && best.isFunctionKey()) return {.functionKey = best.symbs().front()};
  // A sequence is no alternative to a single symbol, and would have the other keyboard's symbols expanded.
  if (mode == AddMode::Merge && best.dwKind == KeyKind::Sequence) return {.position = &position};

  const bool ambiguous = best.dwRegional && !(candidates.size() == 1 && takesBestKeyOnly(kdb));
  position.eInputKind = ambiguous ? InputKind::Ambiguous : InputKind::Unambiguous;
  position.eSymbType = static_cast<SymbType>(best.dwKind);
  if (mode == AddMode::New) position.pKey = &best;

  for (const LUMKDBTapCandidate& candidate : candidates) {
    if (position.bAltCount == kMaxAlternatives) break;
    if (const LUMStatus status = addKeySymbols(kdb, position, candidate)) return {status};
  }
  return {.position = &position};
}

// Replaces the position of a sequence key by one position for each of its symbols, as far as the word has room.
// They form a group, so they are deleted together.
void expandSequence(LUMWordSymbInfo& wordSymb, const LUMSymbInfo& built) {
  const LUMSymbAlternative sequence = built.sAlternatives.front();
  const LUMKDBKey* const key = built.pKey;
  const uint16_t groupId = nextGroupId(wordSymb);

  for (const LUMSYMB symb : sequence.lower()) {
    LUMSymbInfo* const position = beginPosition(wordSymb);
    if (!position) return;
    position->eInputKind = InputKind::Expanded;
    position->eSymbType = SymbType::MultiSymbol;
    position->wGroupId = groupId;
    position->bDirect = true;
    position->pKey = key;
    position->bAltCount = 1;

    LUMSymbAlternative& alternative = position->sAlternatives.front();
    alternative.bWeight = kExpandedSymbWeight;
    alternative.bSymbCount = 1;
    alternative.sLower[0] = alternative.sUpper[0] = symb;
    appendPosition(wordSymb);
  }
}

void _LUMKDB_CommitPosition(LUMKDBInfo& kdb, LUMSymbInfo& position) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  if (position.eSymbType == SymbType::MultiSymbol) return expandSequence(wordSymb, position);

  position.eShiftState = currentShiftState(wordSymb);
  appendPosition(wordSymb);
  if (!inMultitapMode(kdb)) releaseShift(kdb);
}

}  // namespace

Placement placeTap(LUMKDBInfo& kdb, const LUMKDBTapInfo& tap, AddMode mode) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  kdb.dwShiftState = currentShiftState(wordSymb);
  LUMSymbInfo* const position =
      mode == AddMode::Merge ? &wordSymb.sPositions[--wordSymb.bSymbCount] : beginPosition(wordSymb);
  if (!position) return {LUMSTATUS_INPUT_FULL};

  const Placement placement = _LUMKDB_BuildPosition(kdb, *position, tap, mode);
  if (placement.position) _LUMKDB_CommitPosition(kdb, *position);
  return placement;
}

}  // namespace zo
