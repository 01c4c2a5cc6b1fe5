// The host's calls to replace the languages' punctuation with its own, and to read what is in force.
#include "base/symbols.h"
#include "core/engine_check.h"
#include "language/punctuation.h"
#include "lum/settings.h"

using namespace zo;

// The symbols are copied into the settings, so the host's array need not outlive the call. A
// refused call leaves the earlier set in force.
LUMStatus LUMAWSetCustomTermPuncts(LUMAWEngineInfo* engine, const LUMSYMB* symbols, uint8_t count) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!symbols) return LUMSTATUS_BAD_POINTER;
  // An empty set is refused because a stored count of 0 means that no custom set is in force.
  if (count == 0 || count > kMaxTermPuncts) return LUMSTATUS_BAD_SIZE;
  const SymbView puncts{symbols, count};
  if (isOneOf(u'\0', puncts)) return LUMSTATUS_BAD_PARAM;

  Settings& settings = engine->pShared->settings;
  puncts.copy(settings.awCustomTermPuncts.data(), count);
  settings.bCustomTermPunctCount = count;
  return LUMSTATUS_NONE;
}

// Only the count is cleared. The old symbols stay in awCustomTermPuncts, where a count of 0 marks
// them as not in use.
LUMStatus LUMAWSetDefaultTermPuncts(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  engine->pShared->settings.bCustomTermPunctCount = 0;
  return LUMSTATUS_NONE;
}

// The buffer must have room for kMaxTermPuncts symbols, however few are in force; *count then
// tells how many were written.
LUMStatus LUMAWGetTermPuncts(LUMAWEngineInfo* engine, uint32_t language, LUMSYMB* symbols, uint8_t capacity,
                             uint8_t* count, uint8_t* isDefault) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!symbols || !count || !isDefault) return LUMSTATUS_BAD_POINTER;
  if (capacity < kMaxTermPuncts) return LUMSTATUS_BUFFER_TOO_SMALL;
  *count = static_cast<uint8_t>(_LUMAWGetLangTermPuncts(*engine, language).copy(symbols, capacity));
  *isDefault = engine->pShared->settings.bCustomTermPunctCount == 0;
  return LUMSTATUS_NONE;
}

// Here 0 cannot be a choice, since a stored 0 is how LUMAWSetDefaultEmbeddedPunct marks that there
// is no custom symbol.
LUMStatus LUMAWSetCustomEmbeddedPunct(LUMAWEngineInfo* engine, LUMSYMB symbol) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (symbol == 0) return LUMSTATUS_BAD_POINTER;
  engine->pShared->settings.wCustomEmbeddedPunct = symbol;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWSetDefaultEmbeddedPunct(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  engine->pShared->settings.wCustomEmbeddedPunct = 0;
  return LUMSTATUS_NONE;
}

// *isDefault depends on the custom setting alone, and so is the same for every language asked
// about.
LUMStatus LUMAWGetEmbeddedPunct(LUMAWEngineInfo* engine, uint32_t language, LUMSYMB* symbol, uint8_t* isDefault) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!symbol || !isDefault) return LUMSTATUS_BAD_POINTER;
  *symbol = _LUMAWGetLangEmbeddedPunct(*engine, language);
  *isDefault = engine->pShared->settings.wCustomEmbeddedPunct == 0;
  return LUMSTATUS_NONE;
}
