// Appending positions that come from no key: explicit symbols and weighted sets of the caller's own.
#include <algorithm>

#include "base/symbols.h"
#include "core/editing.h"
#include "core/shift.h"
#include "core/word_shapes.h"
#include "core/word_symb.h"

namespace zo {
namespace {

constexpr uint8_t kExplicitWeight = 3;
// Weights are bytes of at most 255, so a search below 256 sees them all.
constexpr unsigned kAboveEveryWeight = 256;

SymbType symbTypeOf(LUMSYMB symb) {
  switch (_LUM_GetSymbolClass(symb)) {
    case LUM_SYMB_CLASS_DIGIT: return SymbType::Digit;
    case LUM_SYMB_CLASS_UNASSIGNED: return SymbType::Unassigned;
    case LUM_SYMB_CLASS_PUNCT: return SymbType::Punctuation;
    default: return SymbType::Letter;
  }
}

// Both cases go in at the same index, so 'a' and 'A' leave the same pair behind and the case that
// was given survives only in the position's shift state. The caller must have made sure that the
// alternative has room.
void addInBothCases(LUMSymbAlternative& alternative, LUMSYMB symb, uint32_t locale) {
  const bool upper = _LUM_SymIsUpper(symb, locale);
  alternative.sLower[alternative.bSymbCount] = upper ? _LUM_SymToLower(symb, locale) : symb;
  alternative.sUpper[alternative.bSymbCount] = upper ? symb : _LUM_SymToUpper(symb, locale);
  ++alternative.bSymbCount;
}

// Null if the automatic lock has filled the word.
LUMSymbInfo* prepareAddition(LUMWordSymbInfo& wordSymb, ShiftState shift, uint8_t listIndex, bool punctuation) {
  _LUM_NoteEditKind(wordSymb, EditKind::Addition);
  _LUM_ApplyShiftState(wordSymb, listIndex, punctuation, /*addition=*/true);
  // This comes after the shift step because that step can itself add symbols; the free slot has to
  // be taken from the count as it stands afterwards.
  LUMSymbInfo* position = beginPosition(wordSymb);
  if (position) position->eShiftState = shift;
  return position;
}

// 0 when there is none.
uint8_t highestWeightBelow(std::span<const uint8_t> weights, unsigned limit) {
  // The limit is exclusive, so feeding each result back in visits every distinct weight once: 5,
  // 9, 5 gives 9, then 5, then 0, which ends the caller's loop.
  uint8_t highest = 0;
  for (const uint8_t weight : weights) {
    if (weight < limit) highest = std::max(highest, weight);
  }
  return highest;
}

// The alternative that takes the next symbol of this weight; null when the position is full.
LUMSymbAlternative* alternativeFor(LUMSymbInfo& position, uint8_t weight) {
  // Looking at the last alternative is enough because symbols arrive by falling weight, which
  // keeps equal weights together. When that alternative is full, a further one with the same
  // weight is opened.
  if (position.bAltCount > 0) {
    LUMSymbAlternative& last = position.alternatives().back();
    if (last.bWeight == weight && last.bSymbCount < kMaxAlternativeSymbs) return &last;
  }
  if (position.bAltCount == kMaxAlternatives) return nullptr;
  LUMSymbAlternative& fresh = position.sAlternatives[position.bAltCount++];
  fresh.bWeight = weight;
  return &fresh;
}

// Groups the symbols by falling weight, and drops those that do not fit.
void fillFromSet(LUMSymbInfo& position, SymbView symbs, std::span<const uint8_t> weights, uint32_t locale) {
  // Symbols a, b, c with weights 5, 9, 5 become one alternative holding b at 9 and a second
  // holding a and c at 5, in the order given. The position must be freshly begun, and at least one
  // weight must not be 0, or there would be no first alternative to read below.
  bool allPunctuation = true;
  for (uint8_t weight = highestWeightBelow(weights, kAboveEveryWeight); weight != 0;
       weight = highestWeightBelow(weights, weight)) {
    for (size_t i = 0; i < symbs.size(); ++i) {
      if (weights[i] != weight) continue;
      LUMSymbAlternative* alternative = alternativeFor(position, weight);
      // This leaves only the inner loop, but lower weights find no place either: the last
      // alternative has a different weight and no new one can be opened.
      if (!alternative) break;
      addInBothCases(*alternative, symbs[i], locale);
      allPunctuation = allPunctuation && _LUM_IsPunctSymb(symbs[i]);
    }
  }
  // Weights fall from first to last, so equal ends mean that all are equal, even if one weight was
  // spread over several alternatives.
  const bool oneWeight = position.alternatives().front().bWeight == position.alternatives().back().bWeight;
  position.eInputKind = oneWeight ? InputKind::Unambiguous : InputKind::Ambiguous;
  position.eSymbType = allPunctuation ? SymbType::Punctuation : SymbType::Letter;
}

// Takes the shift state from the symbol itself, so that a capital is still known as one after both
// cases have been stored.
LUMStatus addInOwnCase(LUMWordSymbInfo& wordSymb, LUMSYMB symb) {
  const ShiftState shift = _LUM_SymIsUpper(symb, wordSymb.dwLocale) ? ShiftState::Shift : ShiftState::None;
  return LUMAddExplicitSymb(&wordSymb, symb, /*time=*/0, shift, kNoListIndex);
}

}  // namespace

// Resets the slot just past the last counted position, so nothing of an earlier symbol there
// remains. The count is not raised: the position does not belong to the word until appendPosition
// is called.
LUMSymbInfo* beginPosition(LUMWordSymbInfo& wordSymb) {
  if (wordSymb.bSymbCount >= kMaxWordLength) return nullptr;
  LUMSymbInfo& position = wordSymb.sPositions[wordSymb.bSymbCount];
  position = {};
  position.bAdded = true;
  position.wHitX = kNotTapped;
  position.wHitY = kNotTapped;
  position.wKeyId = kNoKeyId;
  return &position;
}

// Call this once the position is filled in, and only after beginPosition has returned one, since
// the limit is not checked again here. The change is noted under the new position's index, which
// is the count before it is raised.
void appendPosition(LUMWordSymbInfo& wordSymb) {
  _LUM_NoteSymbChanged(wordSymb, wordSymb.bSymbCount);
  wordSymb.eLastShiftState = wordSymb.sPositions[wordSymb.bSymbCount].eShiftState;
  ++wordSymb.bSymbCount;
}

void _LUM_AddExplicitSymbs(LUMWordSymbInfo& wordSymb, SymbView symbs) {
  // The status is not looked at: a symbol that is refused is left out and the rest are still
  // added, unlike in _LUM_RestoreWordSymbs.
  for (const LUMSYMB symb : symbs) addInOwnCase(wordSymb, symb);
  _LUM_NoteSymbsRestored(wordSymb);
}

void _LUM_RestoreWordSymbs(LUMWordSymbInfo& wordSymb, SymbView word) {
  // The re-selected word is kept while it may still be what `word` views.
  _LUM_ClearAllSymbsCore(wordSymb, /*dropReselectedWord=*/word.empty());
  if (word.empty()) return;

  for (const LUMSYMB symb : word) {
    // One refused symbol gives up the whole word, so that no shortened form of it is left as
    // input.
    if (addInOwnCase(wordSymb, symb) != LUMSTATUS_NONE) {
      LUMClearAllSymbs(&wordSymb);
      return;
    }
  }
  _LUM_NoteSymbsRestored(wordSymb);
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAddExplicitSymb(LUMWordSymbInfo* wordSymb, LUMSYMB symb, uint32_t /*time*/, ShiftState shift,
                             uint8_t listIndex) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  // The limit is tested here, before anything is noted in the record, and again in beginPosition,
  // because the shift step in between can use up the last place.
  if (wordSymb->bSymbCount >= kMaxWordLength) return LUMSTATUS_INPUT_FULL;
  if (_LUM_IsWhiteSymb(symb) || isFunctionKeySymb(symb)) return LUMSTATUS_INVALID_CHARS;

  LUMSymbInfo* position = prepareAddition(*wordSymb, shift, listIndex, _LUM_IsPunctSymb(symb));
  if (!position) return LUMSTATUS_INPUT_FULL;

  // A fresh position has no alternatives yet, so this call opens the first one and cannot return
  // null.
  addInBothCases(*alternativeFor(*position, kExplicitWeight), symb, wordSymb->dwLocale);
  position->eSymbType = symbTypeOf(symb);
  position->eInputKind = InputKind::Explicit;
  position->bDirect = true;
  // Replaces the kNoKeyId set by beginPosition, which a position made from a custom set keeps.
  position->wKeyId = 0;
  appendPosition(*wordSymb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAddCustomSymbolSet(LUMWordSymbInfo* wordSymb, const LUMSYMB* symbs, const uint8_t* weights, uint32_t count,
                                uint32_t /*time*/, ShiftState shift, uint8_t listIndex) {
  // Unlike the other calls, this one answers an uninitialised record as it does a null one.
  if (_LUM_CheckWordSymbInfo(wordSymb) || !symbs || !weights) return LUMSTATUS_BAD_POINTER;
  if (count == 0) return LUMSTATUS_OUT_OF_RANGE;
  if (wordSymb->bSymbCount >= kMaxWordLength) return LUMSTATUS_INPUT_FULL;
  if (_LUM_HasNonWordSymb({symbs, count})) return LUMSTATUS_INVALID_CHARS;
  // Weight 0 is what ends the loop in fillFromSet, so a symbol carrying it would never be stored.
  if (std::count(weights, weights + count, 0) > 0) return LUMSTATUS_BAD_PARAM;

  // The set is announced as no punctuation whatever it holds; fillFromSet settles the position's
  // own type later, from the symbols that found room.
  LUMSymbInfo* position = prepareAddition(*wordSymb, shift, listIndex, /*punctuation=*/false);
  if (!position) return LUMSTATUS_INPUT_FULL;

  fillFromSet(*position, {symbs, count}, {weights, count}, wordSymb->dwLocale);
  appendPosition(*wordSymb);
  return LUMSTATUS_NONE;
}
