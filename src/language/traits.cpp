/*
 * Answers questions about languages by comparing one-byte ids, and limits the alternatives for
 * short Korean input. Private helpers either fetch an id (of the primary language, the one in use
 * or a candidate's) or test an id for membership in a family; the public functions mostly pair one
 * of each. Nothing is cached, so an answer holds only until the shared language selection changes.
 */
#include "language/traits.h"

#include "base/language_id.h"

namespace zo {
namespace {

using namespace language;

// The limit is inclusive: 5 typed keys get 2 alternatives, 6 get kNoAlternativeLimit.
constexpr size_t kShortKoreanInput = 5;
constexpr uint8_t kShortKoreanAlternatives = 2;

// There is no upper bound, so any id from kFirstChinese up is treated as Chinese. The next two
// tests build on this one, and a change here reaches them and their callers.
bool isChinese(uint8_t id) { return id >= kFirstChinese; }
bool isChineseOrJapanese(uint8_t id) { return isChinese(id) || id == kJapanese; }
bool isEastAsian(uint8_t id) { return isChineseOrJapanese(id) || id == kKorean; }
bool isUnspacedSouthEastAsian(uint8_t id) {
  return id == kThai || id == kLao || id == kKhmer || id == kBurmese || id == kBurmeseVariant;
}

uint8_t primary(const LUMAWSharedInfo& shared) { return languageId(shared.languages.dwPrimaryLdbNum); }
uint8_t inUse(const LUMAWSharedInfo& shared) { return languageId(shared.languages.dwActiveLdbNum); }

uint8_t languageOf(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo* word) {
  // With a candidate, the slot it was found in picks the primary or secondary language; the
  // language in use matters only when the pointer is null.
  return word ? languageId(searchLanguageOf(shared, *word)) : inUse(shared);
}

}  // namespace

bool _LUMAWIsPrimaryLang0_9_12(const LUMAWEngineInfo& engine) {
  const uint8_t id = primary(*engine.pShared);
  return id == kNone || id == kEnglish || id == kFrench;
}

uint8_t _LUMAWLang18SearchMode(const LUMAWEngineInfo& engine, size_t keyCount) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  // All three conditions must hold, so a traced Korean input has no limit however short it is.
  const bool limited = primary(shared) == kKorean && !shared.list.bInputTraced && keyCount <= kShortKoreanInput;
  return limited ? kShortKoreanAlternatives : kNoAlternativeLimit;
}

bool _LUMAWWordLangIsNot7_17_18(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo* word) {
  const uint8_t id = languageOf(*engine.pShared, word);
  return !isEastAsian(id) && id != kGerman;
}

bool _LUMAWWordLangIsNot17_18(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo* word) {
  return !isEastAsian(languageOf(*engine.pShared, word));
}

bool _LUMAWWordLangIsNot17(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo* word) {
  return !isChineseOrJapanese(languageOf(*engine.pShared, word));
}

bool _LUMAWCurLangIsNot17_18(const LUMAWEngineInfo& engine) { return !isEastAsian(inUse(*engine.pShared)); }
bool _LUMAWPrimaryLangIsNot17_18(const LUMAWEngineInfo& engine) { return !isEastAsian(primary(*engine.pShared)); }
bool _LUMAWCurLangIs17_18(const LUMAWEngineInfo& engine) { return isEastAsian(inUse(*engine.pShared)); }

bool _LUMAWPrimaryLangIsNot17(const LUMAWEngineInfo& engine) { return _LUMAWCmnPrimaryLangIsNot17(*engine.pShared); }
bool _LUMAWCmnPrimaryLangIsNot17(const LUMAWSharedInfo& shared) { return primary(shared) != kJapanese; }
bool _LUMAWPrimaryLangIsBelow224(const LUMAWEngineInfo& engine) { return !isChinese(primary(*engine.pShared)); }
bool _LUMAWCmnPrimaryLangIsBelow224(const LUMAWSharedInfo& shared) { return !isChinese(primary(shared)); }
bool _LUMAWCurLangIsNot18(const LUMAWEngineInfo& engine) { return inUse(*engine.pShared) != kKorean; }

bool isGroupALanguage(LdbNum language) {
  return isEastAsian(languageId(language)) || isUnspacedSouthEastAsian(languageId(language));
}

// inUse gives an id rather than a full LdbNum, and isGroupALanguage applies languageId to it once
// more, so this relies on languageId mapping a bare id to itself.
bool _LUMAWCmnCurLangIsGroupA(const LUMAWSharedInfo& shared) { return isGroupALanguage(inUse(shared)); }

bool _LUMAWCmnCurLangIsGroupB(const LUMAWSharedInfo& shared) {
  return isChinese(inUse(shared)) || isUnspacedSouthEastAsian(inUse(shared));
}

bool _LUMAWCmnCurLangIs12_90(const LUMAWSharedInfo& shared) {
  return inUse(shared) == kFrench || inUse(shared) == kArmenian;
}

bool _LUMAWLangIdIsLearnable(LdbNum language) {
  // Not the opposite of group A: Korean belongs to that group and can still be learned.
  return !isChineseOrJapanese(languageId(language)) && !isUnspacedSouthEastAsian(languageId(language));
}

// The tests above treat this id like Burmese; here alone the two part ways.
bool _LUMAWLdbLangIdIsSupported(LdbNum language) { return languageId(language) != kBurmeseVariant; }

bool _LUMAWLangIdIs11_37(LdbNum language) {
  return languageId(language) == kFinnish || languageId(language) == kEstonian;
}

}  // namespace zo
