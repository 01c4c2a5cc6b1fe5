// Keys and taps take the same two paths, ambiguous and multitap. Each path is handed a `build(mode)` that places the
// input on whichever page is current.
#include "keyboard/input.h"

#include "base/symbols.h"
#include "core/editing.h"
#include "core/input_queries.h"
#include "core/shift.h"
#include "keyboard/coordinates.h"
#include "keyboard/input_modes.h"
#include "keyboard/key_lookup.h"
#include "keyboard/multitap.h"
#include "keyboard/page_cache.h"
#include "keyboard/position_builder.h"
#include "keyboard/selection.h"

namespace zo {
namespace {

void beginInput(LUMKDBInfo& kdb, bool fromKey, uint8_t listIndex) {
  kdb.bInputFromKey = fromKey;
  kdb.bCurrListIndex = listIndex;
  kdb.bShiftAtInput = (kdb.pWordSymbInfo->dwStateBits & kStateShift) != 0;
}

// The position built on one keyboard uses shift up, but it holds for the other keyboard too.
void reapplyShift(LUMKDBInfo& kdb) {
  if (kdb.bShiftAtInput) kdb.pWordSymbInfo->dwStateBits |= kStateShift;
}

LUMStatus finishInput(LUMKDBInfo& kdb, bool functionKey) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  if (!functionKey && !isMultitapOpen(kdb)) releaseShift(kdb);
  if (_LUM_IsSettingsDiagSequence(wordSymb)) {
    const LUMStatus status =
        LUMKDB_GetKdbVersion(&kdb, wordSymb.sKdbVersion.data(), kVersionBufferLength, &wordSymb.wKdbVersionLen);
    if (status) return status;
  }
  if (!functionKey) wordSymb.reselection.bRestoredUntilInput = false;
  return LUMSTATUS_NONE;
}

// `key` is the one that was pressed or tapped, if any.
void prepareWordFor(LUMKDBInfo& kdb, const LUMKDBKey* key, bool addition) {
  const bool punctuation = key && key->mayBePunctuation();
  _LUM_ApplyShiftState(*kdb.pWordSymbInfo, kdb.bCurrListIndex, punctuation, addition);
}

// A key press is a tap on the key's centre, so its neighbours become alternatives too.
Placement _LUMKDB_KeyToPosition(LUMKDBInfo& kdb, uint16_t keyId, AddMode mode) {
  const LUMKDBKey* const key = keyWithId(*kdb.pCurrPage, keyId);
  if (key && key->isFunctionKey()) return {.functionKey = key->symbs().front()};
  prepareWordFor(kdb, key, /*addition=*/true);
  if (!key) return {LUMSTATUS_OUT_OF_RANGE};

  const Placement placement = placeTap(kdb, {key->dwCentreX, key->dwCentreY}, mode);
  if (placement.position) placement.position->wKeyId = keyId;
  return placement;
}

Placement _LUMKDB_TapToPosition(LUMKDBInfo& kdb, const LUMKDBTapInfo& tap, AddMode mode) {
  if (!tap.bTrace) {
    const LUMKDBKey* const key = keyContaining(*kdb.pCurrPage, tap.dwX, tap.dwY);
    if (key && key->isFunctionKey()) return {.functionKey = key->symbs().front()};
    prepareWordFor(kdb, key, /*addition=*/!tap.hasStroke());
  }

  const Placement placement = placeTap(kdb, tap, mode);
  if (placement.position) {
    placement.position->wHitX = static_cast<uint16_t>(tap.dwX);
    placement.position->wHitY = static_cast<uint16_t>(tap.dwY);
  }
  return placement;
}

// Gives the second keyboard its turn: it adds its alternatives to the first one's position, or tries on its own where
// the first one failed. A function key or an expanded sequence has settled the input already.
template <typename Build>
Placement buildOnSecondKeyboard(LUMKDBInfo& kdb, PageId page, const Placement& first, Build build) {
  const LUMStatus selection = _LUMKDB_SelectPage(kdb, page);
  const bool settled = first.functionKey || (first.position && first.position->eInputKind == InputKind::Expanded);
  if (settled && !selection) return first;

  reapplyShift(kdb);
  const Placement second = selection ? Placement{selection} : build(first.position ? AddMode::Merge : AddMode::New);
  if (first.position && !second.position) {
    // An input that is refused, or that is a function key after all, leaves the word as it was.
    LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
    wordSymb.bSymbCount = static_cast<uint8_t>(first.position - wordSymb.sPositions.data());
  }
  return second;
}

template <typename Build>
Placement enterAmbiguous(LUMKDBInfo& kdb, Build build) {
  closeMultitapSequence(kdb);
  const KeyboardPair keyboards = _LUMKDB_OrderKeyboards(kdb);
  Placement placement{_LUMKDB_SelectPage(kdb, keyboards.first)};
  if (!placement.status) placement = build(AddMode::New);
  if (placement.status == LUMSTATUS_INPUT_FULL) return placement;

  if (keyboards.hasSecond()) {
    placement = buildOnSecondKeyboard(kdb, keyboards.second, placement, build);
    // A tap returns to the first keyboard, which also makes the record ready again after the second failed to load.
    if (!kdb.bInputFromKey) _LUMKDB_SelectPage(kdb, keyboards.first);
  }
  if (placement.position) {
    placement.position->sFirstKeyboard = keyboards.first;
    placement.position->sSecondKeyboard = keyboards.second;
  }
  return placement;
}

// Works on the current page alone. The result names a position only when a new sequence has added one.
template <typename Build>
Placement enterMultitap(LUMKDBInfo& kdb, uint16_t keyValue, Build build) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  if (isMultitapOpen(kdb) && wordSymb.bSymbCount != 0 && keyValue == kdb.wMultitapKey) {
    if (kdb.bMultitapCount == 1) {
      closeMultitapSequence(kdb);
    } else {
      _LUMKDB_MultitapStep(kdb, /*newSequence=*/false, keyValue);
    }
    return {};
  }

  const Placement placement = build(AddMode::New);
  if (!placement.position) return placement;
  LUMSymbInfo& last = wordSymb.positions().back();
  _LUMKDB_MultitapStep(kdb, /*newSequence=*/true, keyValue);
  return {.position = &last};
}

Placement enterKey(LUMKDBInfo& kdb, uint16_t keyId) {
  const auto build = [&](AddMode mode) { return _LUMKDB_KeyToPosition(kdb, keyId, mode); };
  if (inAmbiguousMode(kdb)) return enterAmbiguous(kdb, build);
  if (!inMultitapMode(kdb)) return {LUMSTATUS_KDB_NO_INPUT_MODE};

  if (isMultitapOpen(kdb) && keyId != kdb.wMultitapKey) {
    releaseShift(kdb);  // it belonged to the sequence that this key ends
    kdb.bShiftAtInput = false;
  }
  const PageId page = _LUMKDB_OrderKeyboards(kdb).first;
  if (const LUMStatus status = _LUMKDB_SelectPage(kdb, page)) return {status};
  const Placement placement = enterMultitap(kdb, keyId, build);
  if (placement.position) placement.position->sFirstKeyboard = page;
  return placement;
}

Placement enterTap(LUMKDBInfo& kdb, const LUMKDBTapInfo& tap) {
  const auto build = [&](AddMode mode) { return _LUMKDB_TapToPosition(kdb, tap, mode); };
  if (inAmbiguousMode(kdb)) return enterAmbiguous(kdb, build);
  if (!inMultitapMode(kdb)) return {LUMSTATUS_KDB_NO_INPUT_MODE};

  if (const LUMStatus status = _LUMKDB_SelectPage(kdb, _LUMKDB_OrderKeyboards(kdb).first)) return {status};
  const LUMKDBKey* const key = keyContaining(*kdb.pCurrPage, tap.dwX, tap.dwY);
  return key ? enterMultitap(kdb, key->symbs().front(), build) : Placement{LUMSTATUS_ERROR};
}

// A finger drifts between touching down, when the host previews a key, and lifting. It gets the key it was shown.
void snapToPreviewedPoint(LUMKDBInfo& kdb, LUMKDBTapInfo& tap) {
  if (!tap.hasStroke() && kdb.dwSnapX != kNoSnapPoint && kdb.dwSnapY != kNoSnapPoint) {
    const float dx = static_cast<float>(tap.dwX) - static_cast<float>(kdb.dwSnapX);
    const float dy = static_cast<float>(tap.dwY) - static_cast<float>(kdb.dwSnapY);
    if (dx * dx + dy * dy <= kdb.fSnapDistSq) {
      tap.dwX = kdb.dwSnapX;
      tap.dwY = kdb.dwSnapY;
    }
  }
  forgetSnapPoint(kdb);
}

LUMStatus findKeyInEitherCase(LUMKDBInfo& kdb, LUMSYMB symb, PageId page, bool firstSymbolOnly, uint16_t& keyId) {
  const LUMSYMB lower = _LUM_SymToLower(symb, kdb.pWordSymbInfo->dwLocale);
  const LUMSYMB upper = _LUM_SymToUpper(symb, kdb.pWordSymbInfo->dwLocale);
  const LUMStatus status = _LUMKDB_FindKeyBySymb(kdb, lower, page, firstSymbolOnly, keyId);
  return status && upper != lower ? _LUMKDB_FindKeyBySymb(kdb, upper, page, firstSymbolOnly, keyId) : status;
}

}  // namespace

LUMStatus _LUMKDB_TapToSymbs(LUMKDBInfo& kdb, LUMKDBTapInfo tap, uint8_t listIndex, LUMSYMB& functionKey) {
  snapToPreviewedPoint(kdb, tap);
  beginInput(kdb, /*fromKey=*/false, listIndex);
  kdb.wInputX = static_cast<uint16_t>(tap.dwX);
  kdb.wInputY = static_cast<uint16_t>(tap.dwY);

  const Placement placement = enterTap(kdb, tap);
  functionKey = placement.functionKey;
  return placement.status ? placement.status : finishInput(kdb, functionKey != 0);
}

}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_ProcessKey(LUMKDBInfo* kdb, uint16_t keyId, uint32_t /*time*/, uint8_t listIndex,
                            LUMSYMB* functionKey) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!functionKey) return LUMSTATUS_BAD_POINTER;
  beginInput(*kdb, /*fromKey=*/true, listIndex);
  kdb->wInputX = keyId;

  const Placement placement = enterKey(*kdb, keyId);
  *functionKey = placement.functionKey;
  if (placement.status) return placement.status;
  if (!placement.functionKey) _LUM_NoteEditKind(*kdb->pWordSymbInfo, EditKind::Addition);
  return finishInput(*kdb, placement.functionKey != 0);
}

LUMStatus LUMKDB_ProcessKeyBySymbol(LUMKDBInfo* kdb, LUMSYMB symbol, uint32_t time, uint8_t listIndex,
                                    LUMSYMB* functionKey, uint8_t firstSymbolOnly) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!functionKey) return LUMSTATUS_BAD_POINTER;

  const KeyboardPair keyboards = selectedKeyboards(*kdb);
  uint16_t keyId = kNoKeyId;
  LUMStatus status = findKeyInEitherCase(*kdb, symbol, keyboards.first, firstSymbolOnly, keyId);
  if (status && hasSecondKeyboard(*kdb)) {
    status = findKeyInEitherCase(*kdb, symbol, keyboards.second, firstSymbolOnly, keyId);
  }
  return status ? status : LUMKDB_ProcessKey(kdb, keyId, time, listIndex, functionKey);
}

LUMStatus LUMKDB_ProcessTap(LUMKDBInfo* kdb, uint16_t x, uint16_t y, uint32_t /*time*/, uint8_t listIndex,
                            LUMSYMB* functionKey) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!functionKey) return LUMSTATUS_BAD_POINTER;

  const LUMKDBTapInfo tap{xAxis(*kdb).toPage(x), yAxis(*kdb).toPage(y)};
  if (const LUMStatus status = _LUMKDB_TapToSymbs(*kdb, tap, listIndex, *functionKey)) return status;
  if (!*functionKey) _LUM_NoteEditKind(*kdb->pWordSymbInfo, EditKind::Addition);
  return LUMSTATUS_NONE;
}
