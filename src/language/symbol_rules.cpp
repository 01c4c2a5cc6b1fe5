/*
 * Passes a candidate's symbols through the host's callback, which rewrites them in place, and
 * records in the shared list state whether an input position holds a typed non-letter.
 */
#include "language/symbol_rules.h"

#include <span>

namespace zo {
namespace {

LUMStatus convertSymbs(const LUMAWEngineInfo& engine, std::span<LUMSYMB> symbs) {
  for (LUMSYMB& symb : symbs) {
    // There is no way back: on a failure the symbols before this one stay converted.
    if (const LUMStatus status = engine.pfConvertSymb(engine.pConvertSymbInfo, &symb)) return status;
  }
  return LUMSTATUS_NONE;
}

bool isTypedNonLetter(const LUMSymbInfo& position) {
  const SymbType type = position.eSymbType;
  return !position.isTraced() &&
         (type == SymbType::Punctuation || type == SymbType::Digit || type == SymbType::NonLetterKey);
}

}  // namespace

LUMStatus _LUMAWConvertWordSymbs(const LUMAWEngineInfo& engine, LUMAWPrivWordInfo& record) {
  if (!engine.pfConvertSymb) return LUMSTATUS_NONE;
  if (const LUMStatus status = convertSymbs(engine, record.wordSymbs())) return status;
  return convertSymbs(engine, record.substitutionSymbs());
}

void _LUMAWSetSymbKindFlag(LUMAWEngineInfo& engine, size_t position) {
  const std::span<const LUMSymbInfo> positions = engine.wordSymb().positions();
  // A position past the input clears the flag instead of leaving the value of an earlier call.
  engine.pShared->list.bLastKeyNonLetter = position < positions.size() && isTypedNonLetter(positions[position]);
}

}  // namespace zo
