// The options for the entries that the list makes from the typed text itself.
#include "core/setting_change.h"
#include "lum/selection_list.h"

namespace zo {
namespace {

LUMStatus setAutoAppend(LUMAWEngineInfo* engine, bool on) {
  if (const LUMStatus status = guardSetting(engine)) return status;
  storeSetting(*engine, engine->pShared->list.bAutoAppendInList, on);
  return LUMSTATUS_NONE;
}

LUMAWExactInList exactInListMode(const ListState& state) {
  if (!state.bExactInList) return LUMAW_EXACT_IN_LIST_OFF;
  if (state.bExactInListAsCandidate) return LUMAW_EXACT_IN_LIST_CANDIDATE;
  return state.bExactInListDefault ? LUMAW_EXACT_IN_LIST_DEFAULT : LUMAW_EXACT_IN_LIST_FIRST;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWSetExactInList(LUMAWEngineInfo* engine, uint32_t mode) {
  if (const LUMStatus status = guardSetting(engine)) return status;
  if (mode > LUMAW_EXACT_IN_LIST_DEFAULT) return LUMSTATUS_BAD_PARAM;

  ListState& state = engine->pShared->list;
  storeSetting(*engine, state.bExactInList, mode != LUMAW_EXACT_IN_LIST_OFF);
  // Multitap and locked input still list the typed text, in the way that was chosen last.
  if (mode == LUMAW_EXACT_IN_LIST_OFF) return LUMSTATUS_NONE;
  storeSetting(*engine, state.bExactInListAsCandidate, mode == LUMAW_EXACT_IN_LIST_CANDIDATE);
  storeSetting(*engine, state.bExactInListDefault, mode == LUMAW_EXACT_IN_LIST_DEFAULT);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWGetExactInList(LUMAWEngineInfo* engine, uint32_t* mode) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!mode) return LUMSTATUS_BAD_POINTER;
  *mode = exactInListMode(engine->pShared->list);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWSetAutoAppendInList(LUMAWEngineInfo* engine) { return setAutoAppend(engine, true); }
LUMStatus LUMAWClearAutoAppendInList(LUMAWEngineInfo* engine) { return setAutoAppend(engine, false); }
