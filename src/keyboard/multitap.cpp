#include "keyboard/multitap.h"

#include <algorithm>

#include "base/record.h"
#include "base/symbols.h"
#include "core/shift.h"
#include "core/word_symb.h"
#include "keyboard/input_modes.h"
#include "keyboard/page_cache.h"
#include "keyboard/requests.h"

namespace zo {
namespace {

constexpr uint8_t kMultitapWeight = 255;
constexpr uint8_t kSpilledFormsWeight = 1;

void addIfNew(std::array<LUMSYMB, kMaxMultitapSymbs>& list, uint8_t& count, LUMSYMB symb) {
  if (count < list.size() && !isOneOf(symb, SymbView{list.data(), count})) list[count++] = symb;
}

void collectSymbs(LUMKDBInfo& kdb, const LUMSymbInfo& position) {
  kdb.bCollectedCount = 0;
  for (const LUMSymbAlternative& alternative : position.alternatives()) {
    for (const LUMSYMB symb : alternative.lower()) addIfNew(kdb.wCollectedSymbs, kdb.bCollectedCount, symb);
  }
}

// A key's own multitap sequence replaces the collected symbols. With a shifted one as well, both are taken as given.
void buildList(LUMKDBInfo& kdb, ShiftState shift) {
  const LUMKDBKey& key = *kdb.pMultitapKey;
  const uint32_t locale = kdb.pWordSymbInfo->dwLocale;
  const bool shifted = shift != ShiftState::None;
  const bool casedByKey = key.dwShiftedMultitapCount != 0;
  const SymbView sequence = shifted && casedByKey ? key.shiftedMultitapSymbs() : key.multitapSymbs();
  if (!sequence.empty()) {
    kdb.bCollectedCount = static_cast<uint8_t>(sequence.copy(kdb.wCollectedSymbs.data(), kMaxMultitapSymbs));
  }

  kdb.dwMultitapShift = shift;
  kdb.bMultitapCount = 0;
  for (size_t i = 0; i < kdb.bCollectedCount; ++i) {
    LUMSYMB form = kdb.wCollectedSymbs[i];
    if (!casedByKey) form = shifted ? _LUM_SymToUpper(form, locale) : _LUM_SymToLower(form, locale);
    if (!sequence.empty()) kdb.wCollectedSymbs[i] = form;
    if (kdb.pfnConvertSymb) kdb.pfnConvertSymb(kdb.pConvertSymbInfo, &form);
    kdb.wCollectedForms[i] = form;
    addIfNew(kdb.wMultitapSymbs, kdb.bMultitapCount, form);
  }
}

void addForms(LUMSymbInfo& position, LUMSYMB lower, LUMSYMB upper) {
  if (position.alternatives().back().bSymbCount == kMaxAlternativeSymbs) {
    position.sAlternatives[position.bAltCount++].bWeight = kSpilledFormsWeight;
  }
  LUMSymbAlternative& alternative = position.alternatives().back();
  alternative.sLower[alternative.bSymbCount] = lower;
  alternative.sUpper[alternative.bSymbCount++] = upper;
}

// The position shows the symbol as it is, but matches it in either case, and everything that was converted to it.
void writeSymb(const LUMKDBInfo& kdb, LUMSymbInfo& position, LUMSYMB symb) {
  const uint32_t locale = kdb.pWordSymbInfo->dwLocale;
  const auto addBothCases = [&](LUMSYMB source) {
    addForms(position, _LUM_SymToLower(source, locale), _LUM_SymToUpper(source, locale));
  };
  addForms(position, symb, symb);
  addBothCases(symb);
  for (size_t i = 0; i < kdb.bCollectedCount; ++i) {
    if (kdb.wCollectedForms[i] == symb) addBothCases(kdb.wCollectedSymbs[i]);
  }
}

void restartPosition(const LUMKDBInfo& kdb, LUMSymbInfo& position, ShiftState shift) {
  clearRecord(position);
  position.eInputKind = InputKind::Multitap;
  position.eShiftState = shift;
  position.bDirect = true;
  position.bAdded = true;
  position.wKeyId = kdb.bInputFromKey ? kdb.wInputX : kNoKeyId;
  position.wHitX = kdb.bInputFromKey ? kNotTapped : kdb.wInputX;
  position.wHitY = kdb.bInputFromKey ? kNotTapped : kdb.wInputY;
  position.bAltCount = 1;
  position.sAlternatives.front().bWeight = kMultitapWeight;
}

}  // namespace

void _LUMKDB_MultitapStep(LUMKDBInfo& kdb, bool newSequence, uint16_t keyValue) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  LUMSymbInfo& position = wordSymb.positions().back();
  if (newSequence) {
    kdb.pMultitapKey = position.pKey;
    collectSymbs(kdb, position);
  }
  _LUM_NoteSymbChanged(wordSymb, wordSymb.bSymbCount - 1);

  const ShiftState shift = currentShiftState(wordSymb);
  if (newSequence || shift != kdb.dwMultitapShift) buildList(kdb, shift);
  const bool hasSymbs = kdb.bMultitapCount != 0;
  if (hasSymbs) {
    kdb.bMultitapIndex = static_cast<uint8_t>(newSequence ? 0 : (kdb.bMultitapIndex + 1) % kdb.bMultitapCount);
  }
  kdb.wMultitapKey = keyValue;

  // With nothing to cycle through, the position is left empty and no sequence opens.
  restartPosition(kdb, position, shift);
  if (!hasSymbs) return;
  writeSymb(kdb, position, kdb.wMultitapSymbs[kdb.bMultitapIndex]);
  kdb.dwStateBits |= kKdbMultitapOpen;
  _LUMKDB_CallRequest(kdb, keyValue);
}

}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_TimeOut(LUMKDBInfo* kdb) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  releaseShift(*kdb);
  closeMultitapSequence(*kdb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_NextDiacritic(LUMKDBInfo* kdb) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (kdb->pWordSymbInfo->bSymbCount == 0) return LUMSTATUS_NONE;
  closeMultitapSequence(*kdb);
  return LUMSTATUS_ERROR;
}

LUMStatus LUMKDB_SetConvertSymb(LUMKDBInfo* kdb, LUMConvertSymbCallback convert, void* context) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  kdb->pfnConvertSymb = convert;
  kdb->pConvertSymbInfo = context;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_GetMultiTapSequence(LUMKDBInfo* kdb, LUMSYMB* buffer, uint16_t bufferLength, uint16_t* count,
                                     uint8_t* index) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!buffer || !count || !index) return LUMSTATUS_BAD_POINTER;
  if (bufferLength < kMaxMultitapSymbs) return LUMSTATUS_BUFFER_TOO_SMALL;
  std::copy_n(kdb->wMultitapSymbs.begin(), kdb->bMultitapCount, buffer);
  *count = kdb->bMultitapCount;
  *index = kdb->bMultitapIndex;
  return LUMSTATUS_NONE;
}
