// Tests on language ids, by which other code switches behaviour for particular languages. "Primary" is the first
// selected language, "Cur" the language in use for the current build, and "Word" the language that a candidate came
// from (the language in use when there is no candidate). A number in a name is an id of base/language_id.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

inline constexpr uint8_t kNoAlternativeLimit = 255;

// Every slot but the secondary one stands for the primary language.
inline LdbNum languageOfSlot(const LUMAWSharedInfo& shared, uint8_t slot) {
  return slot == kSlotSecondary ? shared.languages.dwSecondaryLdbNum : shared.languages.dwPrimaryLdbNum;
}

// The language whose search found the word.
inline LdbNum searchLanguageOf(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& word) {
  return languageOfSlot(shared, word.bSearchLanguage);
}

// The language that is searched first.
inline LdbNum preferredLanguage(const LUMAWSharedInfo& shared) {
  return languageOfSlot(shared, shared.pWordSymbInfo->bSecondLanguageActive ? kSlotSecondary : kSlotPrimary);
}

// The one searched after it; 0 when only one language is selected.
inline LdbNum otherLanguage(const LUMAWSharedInfo& shared) {
  return languageOfSlot(shared, shared.pWordSymbInfo->bSecondLanguageActive ? kSlotPrimary : kSlotSecondary);
}

// No language, English or French.
bool _LUMAWIsPrimaryLang0_9_12(const LUMAWEngineInfo& engine);

// How many alternatives of each position a search over `keyCount` keys may use: short typed Korean input gets few.
uint8_t _LUMAWLang18SearchMode(const LUMAWEngineInfo& engine, size_t keyCount);

// These exclude the Chinese ids (224 and up) and the ids in their names: 7 German, 17 Japanese, 18 Korean.
bool _LUMAWWordLangIsNot7_17_18(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo* word);
bool _LUMAWWordLangIsNot17_18(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo* word);
bool _LUMAWWordLangIsNot17(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo* word);
bool _LUMAWCurLangIsNot17_18(const LUMAWEngineInfo& engine);
bool _LUMAWPrimaryLangIsNot17_18(const LUMAWEngineInfo& engine);

// Chinese, Japanese or Korean.
bool _LUMAWCurLangIs17_18(const LUMAWEngineInfo& engine);

// These exclude only what they name.
bool _LUMAWPrimaryLangIsNot17(const LUMAWEngineInfo& engine);
bool _LUMAWCmnPrimaryLangIsNot17(const LUMAWSharedInfo& shared);
bool _LUMAWPrimaryLangIsBelow224(const LUMAWEngineInfo& engine);
bool _LUMAWCmnPrimaryLangIsBelow224(const LUMAWSharedInfo& shared);
bool _LUMAWCurLangIsNot18(const LUMAWEngineInfo& engine);

// Group B is Chinese and the South-East Asian scripts without spaces between words; group A adds Japanese and Korean.
bool isGroupALanguage(LdbNum language);
bool _LUMAWCmnCurLangIsGroupA(const LUMAWSharedInfo& shared);
bool _LUMAWCmnCurLangIsGroupB(const LUMAWSharedInfo& shared);

// French or Armenian.
bool _LUMAWCmnCurLangIs12_90(const LUMAWSharedInfo& shared);

// Words can only be learned where spaces delimit them.
bool _LUMAWLangIdIsLearnable(LdbNum language);
bool _LUMAWLdbLangIdIsSupported(LdbNum language);
// Finnish or Estonian, which are rich in double letters.
bool _LUMAWLangIdIs11_37(LdbNum language);

}  // namespace zo
