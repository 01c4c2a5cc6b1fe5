// The two halves that every word-engine setter shares: whether a setting may change now, and storing it.
#pragma once

#include <type_traits>

#include "core/engine_check.h"
#include "core/word_symb.h"
#include "lum/engine.h"

namespace zo {

// Checks the records, and refuses while a re-selected word is held: its list was built under the present settings.
inline LUMStatus guardSetting(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  return _LUM_CheckOptionChangeAllowed(&engine->wordSymb());
}

// Stores a value and marks the list as stale, unless the field holds it already. Returns whether it changed.
template <typename T>
bool storeSetting(LUMAWEngineInfo& engine, T& field, std::type_identity_t<T> value) {
  if (field == value) return false;
  field = value;
  _LUM_NoteSymbsChanged(engine.wordSymb());
  return true;
}

}  // namespace zo
