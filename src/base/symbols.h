// Class, case and script of a symbol, after Unicode 6.1. The searches ask per letter, so each answer is a table read.
// Wherever a `language` is taken, a locale or a database number serves: only the low byte counts.
#pragma once

#include <span>

#include "base/language_id.h"
#include "base/unicode_tables.h"
#include "lum/symbols.h"

namespace zo {

inline constexpr uint8_t kScriptNone = 0;
inline constexpr uint8_t kScriptCommon = 1;

// Includes both of its ends.
struct SymbRange {
  LUMSYMB first;
  LUMSYMB last;
};

inline LUMSymbClass _LUM_GetSymbolClass(LUMSYMB symb) { return static_cast<LUMSymbClass>(kSymbClasses[symb]); }
inline bool _LUM_IsWhiteSymb(LUMSYMB symb) { return _LUM_GetSymbolClass(symb) == LUM_SYMB_CLASS_WHITE; }
inline bool _LUM_IsPunctSymb(LUMSYMB symb) { return _LUM_GetSymbolClass(symb) == LUM_SYMB_CLASS_PUNCT; }
inline bool _LUM_IsDigitSymb(LUMSYMB symb) { return _LUM_GetSymbolClass(symb) == LUM_SYMB_CLASS_DIGIT; }
inline bool isAlphaSymb(LUMSYMB symb) { return _LUM_GetSymbolClass(symb) == LUM_SYMB_CLASS_ALPHA; }
inline bool _LUM_IsPunctOrDigitSymb(LUMSYMB symb) { return _LUM_IsPunctSymb(symb) || _LUM_IsDigitSymb(symb); }

constexpr bool _LUM_IsLineBreakSymb(LUMSYMB symb) {
  return symb == u'\n' || symb == u'\r' || symb == u'\u0085' || symb == u'\u2028' || symb == u'\u2029';
}

// Whether the symbol can stand in a word, being neither white nor unassigned. `key` always receives 0.
inline bool _LUM_GetFullSymbolKeyAndClass(LUMSYMB symb, uint8_t* key = nullptr, LUMSymbClass* symbClass = nullptr) {
  const LUMSymbClass found = _LUM_GetSymbolClass(symb);
  if (key) *key = 0;
  if (symbClass) *symbClass = found;
  return found != LUM_SYMB_CLASS_WHITE && found != LUM_SYMB_CLASS_UNASSIGNED;
}

inline bool isInSet(const SymbSet& set, LUMSYMB symb) { return (set[symb / 8] >> (symb % 8) & 1) != 0; }
inline bool isFreeChar(LUMSYMB symb) { return isInSet(_LUM_pbFreeCharTable, symb); }
inline bool isEnclosingChar(LUMSYMB symb) { return isInSet(_LUM_pbEnclosingCharTable, symb); }
inline uint8_t scriptOf(LUMSYMB symb) { return _LUM_pbScriptCharTable[symb]; }
bool isFunctionKeySymb(LUMSYMB symb);

constexpr bool isOneOf(LUMSYMB symb, SymbView symbs) { return symbs.find(symb) != SymbView::npos; }

// Turkish and Azerbaijani pair I with a dotless, and i with a dotted letter.
constexpr bool hasTurkicCase(uint32_t language) {
  return languageId(language) == language::kTurkish || languageId(language) == language::kAzerbaijani;
}

inline LUMSYMB mapCase(LUMSYMB symb, const CaseMapping& mapping, uint32_t language) {
  const bool turkic = mapping.turkicDelta != 0 && hasTurkicCase(language);
  return static_cast<LUMSYMB>(symb + (turkic ? mapping.turkicDelta : mapping.delta));
}

inline LUMSYMB _LUM_SymToLower(LUMSYMB symb, uint32_t language) {
  return mapCase(symb, kCaseRecords[kCaseIndexes[symb]].lower, language);
}
inline LUMSYMB _LUM_SymToUpper(LUMSYMB symb, uint32_t language) {
  return mapCase(symb, kCaseRecords[kCaseIndexes[symb]].upper, language);
}
inline bool _LUM_SymIsLower(LUMSYMB symb, uint32_t language) { return _LUM_SymToUpper(symb, language) != symb; }
inline bool _LUM_SymIsUpper(LUMSYMB symb, uint32_t language) { return _LUM_SymToLower(symb, language) != symb; }

inline LUMSYMB _LUM_SymToOther(LUMSYMB symb, uint32_t language) {
  const LUMSYMB lower = _LUM_SymToLower(symb, language);
  return lower != symb ? lower : _LUM_SymToUpper(symb, language);
}

void _LUM_SymbsToLower(std::span<LUMSYMB> symbs, uint32_t language);

// Whether the two words have the same lower-case form.
bool equalIgnoringCase(SymbView a, SymbView b, uint32_t language);

// The hash of the word's lower-case form, going on from `hash`.
uint32_t hashLowerCase(SymbView word, uint32_t language, uint32_t hash = 0);

}  // namespace zo
