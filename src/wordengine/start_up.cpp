// Binds the three records that the host supplies: the handle, the shared record and the word-symbol record.
#include <span>

#include "base/record.h"
#include "candidates/storage.h"
#include "core/word_symb.h"
#include "lum/word_engine.h"
#include "trace/entries.h"
#include "wordengine/settings.h"

namespace zo {
namespace {

// An owner hears of every change of the input.
bool becomeOwner(LUMAWSharedInfo& shared, LUMWordSymbInfo& wordSymb) {
  for (LUMWordSymbChangeFlags*& slot : std::span{wordSymb.apOwners}.first<kWordEngineOwnerSlots>()) {
    if (!slot) slot = &shared.changes;
    if (slot == &shared.changes) return true;
  }
  return false;
}

// Everything that does not start as zero.
void applyDefaults(LUMAWSharedInfo& shared, uint8_t listSize) {
  shared.settings = defaultSettings(listSize);
  shared.list.bExactInList = 1;
  shared.list.bAutoAppendInList = 1;
  shared.list.bInputTraced = 1;
  shared.list.dwExactWordIndex = kNoEntry;
  shared.stems.bResetPending = 1;
  shared.model.dwDLMEnumCursor = UINT32_MAX;
}

// Once the record has been cleared, a failure leaves it unmarked, so that every call refuses it.
LUMStatus _LUMAWSysInitCommon(LUMAWSharedInfo& shared, LUMWordSymbInfo* wordSymb, bool reset, uint8_t listSize) {
  if (!reset && shared.wInitMarker == kInitMarker) return LUMSTATUS_NONE;
  if (!wordSymb) return LUMSTATUS_BAD_POINTER;
  if (listSize < kMinListSize || listSize > kMaxListSize) return LUMSTATUS_OUT_OF_RANGE;

  clearRecord(shared);
  shared.pWordSymbInfo = wordSymb;
  if (const LUMStatus status = _LUM_WordSymbInitIfNeeded(*wordSymb)) return status;
  if (!becomeOwner(shared, *wordSymb)) return LUMSTATUS_ERROR;
  applyDefaults(shared, listSize);
  shared.wInitMarker = kInitMarker;
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWSysInit(LUMAWEngineInfo* engine, LUMAWSharedInfo* shared, LUMWordSymbInfo* wordSymb, uint8_t reset,
                       uint8_t listSize, uint32_t hostValue) {
  if (!engine || !shared) return LUMSTATUS_BAD_POINTER;
  if (const LUMStatus status = _LUMAWSysInitCommon(*shared, wordSymb, reset != 0, listSize)) return status;

  clearRecord(*engine);
  engine->dwHostValue = hostValue;
  engine->pShared = shared;
  engine->wInitMarker = kInitMarker;

  _LUMAWSelLstInitStorage(*engine, kMaxCandidates, /*split=*/false);
  _LUMAWSelLstReset(*engine);
  _RKCTraceContext_SysInit(*engine);
  return LUMSTATUS_NONE;
}

uint8_t LUMAWSys_Init_OK(LUMAWEngineInfo* engine) { return engine && engine->wInitMarker == kInitMarker; }
