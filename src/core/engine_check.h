// The check with which every exported word-engine function starts.
#pragma once

#include "lum/engine.h"

namespace zo {

// The handle, its shared record and the word-symbol record must each be there and initialised.
inline LUMStatus _LUMAWSysCheckInit(const LUMAWEngineInfo* engine) {
  if (!engine) return LUMSTATUS_BAD_POINTER;
  if (engine->wInitMarker != kInitMarker) return LUMSTATUS_NO_INIT;
  const LUMAWSharedInfo* shared = engine->pShared;
  if (!shared) return LUMSTATUS_BAD_POINTER;
  if (shared->wInitMarker != kInitMarker) return LUMSTATUS_NO_INIT;
  if (!shared->pWordSymbInfo) return LUMSTATUS_BAD_POINTER;
  return shared->pWordSymbInfo->wInitMarker == kInitMarker ? LUMSTATUS_NONE : LUMSTATUS_NO_INIT;
}

}  // namespace zo
