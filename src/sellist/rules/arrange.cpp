#include "sellist/rules/arrange.h"

#include "base/symbols.h"
#include "candidates/list_word.h"
#include "core/diacritics.h"
#include "core/input_queries.h"
#include "language/traits.h"
#include "sellist/rules/editing.h"
#include "sellist/rules/entry_kinds.h"

namespace zo {
namespace {

using Entry = LUMAWPrivWordInfo;

constexpr size_t kMixedCasePositions = 2;  // the leading entries that should be no stray acronym
// Where the rules below bring an entry; they look for it from the position after that on.
constexpr size_t kOneKeyCompletionPosition = 1;
constexpr size_t kCompletionPosition = 2;
constexpr size_t kOtherLanguagePosition = 3;
constexpr size_t kPositionsPerCorrection = 5;  // one correction is shown for every so many entries
constexpr size_t kMaxShortInput = 3;           // up to here, any word as long as the input counts as another spelling
constexpr uint32_t kLastCommonWordId = 99;     // the most frequent words do not readily yield to a completion

const Entry& defaultEntry(const LUMAWSharedInfo& shared) { return activeList(shared).at(shared.list.dwDefaultIndex); }

// The text as typed keeps its place at the front.
void replaceDefault(LUMAWSharedInfo& shared, size_t position) {
  const size_t defaultIndex = shared.list.dwDefaultIndex;
  makeDefault(shared, position, defaultIndex == 0 && defaultEntry(shared).isTypedEntry() ? 1 : defaultIndex);
}

Entry lowerCaseCopy(const LUMAWSharedInfo& shared, Entry entry) {
  const LdbNum language = searchLanguageOf(shared, entry);
  _LUM_SymbsToLower(entry.wordSymbs(), language);
  _LUM_SymbsToLower(entry.substitutionSymbs(), language);
  return entry;
}

// Spelling variants.

SymbView accentFamily(LUMSYMB symb) {
  const SymbView lower = _LUM_GetLowerDiacriticSet(symb);
  return lower.empty() ? _LUM_GetUpperDiacriticSet(symb) : lower;
}

// Whether two words differ only in what the input does not show: case, accents, free characters and, in a trace,
// doubled letters.
bool haveSameLetters(SymbView a, SymbView b, LdbNum language, bool traced) {
  const auto sameLetter = [&](LUMSYMB x, LUMSYMB y) {
    return _LUM_SymToLower(x, language) == _LUM_SymToLower(y, language);
  };
  const auto skipUnseen = [&](SymbView& word) {
    while (!word.empty() && (isFreeChar(word[0]) || (traced && word.size() > 1 && sameLetter(word[0], word[1])))) {
      word.remove_prefix(1);
    }
  };
  for (size_t matched = 0; matched < kMaxWordLength; ++matched) {
    skipUnseen(a);
    skipUnseen(b);
    if (a.empty() || b.empty()) return a.empty() && b.empty() && matched != 0;
    const SymbView family = accentFamily(a[0]);
    if (!sameLetter(a[0], b[0]) && (family.empty() || family != accentFamily(b[0]))) return false;
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  return false;
}

bool _LUMAWSelLstIsSpellingVariant(const LUMAWSharedInfo& shared, const Entry& word, const Entry& variant) {
  const size_t keyCount = shared.pWordSymbInfo->bSymbCount;
  const bool traced = shared.list.bInputTraced;
  if (!_LUMAWSelLstModeIs3Or4(shared) || (keyCount < 2 && !traced) || word.fWordProb > variant.fWordProb) return false;
  if (keyCount >= 2 && keyCount <= kMaxShortInput && variant.wWordLen == keyCount) return true;
  return haveSameLetters(word.word(), variant.word(), shared.languages.dwActiveLdbNum, traced);
}

// The form of the default.

// With a language model at hand, the context has decided between "Bill" and "bill" already.
void preferLowerCaseDefault(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const Entry& chosen = defaultEntry(shared);
  if (shared.list.wLockedLength != 0 || !chosen.bUnshiftedInitialCap || shared.list.predictsNextWord()) return;
  if (!_LUMAWWordLangIsNot7_17_18(engine, &chosen)) return;

  const LUMAWSelLstInfo& list = activeList(shared);
  const Entry lower = lowerCaseCopy(shared, chosen);
  const auto twin = findOtherEntry(list, chosen, [&](const Entry& entry) { return entry.word() == lower.word(); });
  if (twin && isCleanDictionaryWord(list.at(*twin))) makeDefault(shared, *twin, shared.list.dwDefaultIndex);
}

// A word that the language database lacks gives way to that database's spelling of it.
void preferDictionarySpelling(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const Entry& chosen = defaultEntry(shared);
  const uint8_t base = baseSource(chosen.bWordSource);
  const bool mayYield =
      base == LUMAW_SOURCE_NONE || base == LUMAW_SOURCE_DLM || base == LUMAW_SOURCE_LDB || isUserListWord(chosen, base);
  if (!mayYield || chosen.dwWordId != 0 || chosen.bNoPrefix || chosen.bInexactCount == 0) return;
  if (_LUM_LastTwoWordsTraced(engine.wordSymb()) || !_LUMAWCurLangIsNot17_18(engine)) return;

  const LUMAWSelLstInfo& list = activeList(shared);
  const auto rival =
      findOtherEntry(list, chosen, [&](const Entry& entry) { return entry.dwWordId != 0 || base == LUMAW_SOURCE_LDB; });
  if (rival && _LUMAWSelLstIsSpellingVariant(shared, chosen, list.at(*rival))) replaceDefault(shared, *rival);
}

// An acronym that the keys do not even spell is rarely what was meant.
void _LUMAWSelLstPromoteOverMixedCase(LUMAWEngineInfo& engine, size_t position) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  if (position >= list.dwCount || engine.wordSymb().bListTraceDoubleLetter || shared.list.wLockedLength != 0) return;
  const Entry& acronym = list.at(position);
  const bool hasErrors = acronym.bEditCount != 0 || acronym.bInexactCount != 0 || acronym.bFreeLetterCount != 0;
  if (!acronym.bUnshiftedCapitals || isStronglyPredicted(acronym) || acronym.isTypedEntry() || !hasErrors) return;
  if (!_LUMAWWordLangIsNot17_18(engine, &acronym)) return;
  pullUp(shared, position, [](const Entry& entry) {
    return isCleanDictionaryWord(entry) && !entry.bUnshiftedCapitals && !entry.bUnshiftedInitialCap;
  });
}

void offerDefaultInLowerCase(LUMAWSharedInfo& shared) {
  const LUMWordSymbInfo& input = *shared.pWordSymbInfo;
  const Entry& chosen = defaultEntry(shared);
  if (!shared.settings.bDownshiftDefault || shared.list.wLockedLength != 0 || input.sPositions[0].isShifted()) return;
  if (!_LUM_SymIsUpper(chosen.awWord[0], input.dwLocale) || chosen.source() == LUMAW_SOURCE_DIAGNOSTIC) return;

  Entry lower = lowerCaseCopy(shared, chosen);
  const size_t behindDefault = shared.list.dwDefaultIndex + 1;
  const auto twin = findEntry(activeList(shared), [&](const Entry& entry) { return entry.word() == lower.word(); });
  if (!twin) {
    if (lower.bPriorityClass == LUMAW_CLASS_DICTIONARY) lower.bPriorityClass = LUMAW_CLASS_ORDINARY;
    _LUMAWSelLstInsertWord(shared, behindDefault, lower);
  } else if (*twin > behindDefault) {
    _LUMAWSelLstMoveEntryUp(shared, *twin, behindDefault);
  }
}

// Variety near the top.

bool isCompletionWorthShowing(const Entry& entry, const Entry& displaced) {
  return isCleanDictionaryWord(entry) && (baseSource(entry.bWordSource) == LUMAW_SOURCE_LDB || entry.dwWordId != 0) &&
         entry.wCompletionLen != 0 && !entry.bUnshiftedCapitals &&
         (entry.bForgiveTransposition || displaced.dwWordId > kLastCommonWordId) &&
         (entry.bInexactCount <= displaced.bInexactCount || isStronglyPredicted(entry)) &&
         _LUMAWSelLstLanguagesCompatible(displaced, entry);
}

// Brings a completion to `position`, unless one stands there.
void _LUMAWSelLstPromoteCompletion(LUMAWEngineInfo& engine, size_t position) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  const LUMSymbInfo& lastKey = engine.wordSymb().positions().back();
  if (!shared.list.predictsNextWord() || shared.settings.dwSelectionListMode == SelectionListMode::Low) return;
  if (lastKey.isTraced() || lastKey.eSymbType == SymbType::NonLetterKey || shared.list.wLockedLength != 0) return;
  if (position >= list.dwCount || _LUM_AllSymbsUnambiguous(engine.wordSymb())) return;

  const Entry& displaced = list.at(position);
  if (displaced.wCompletionLen != 0 || displaced.isBestExact() || !_LUMAWWordLangIsNot17(engine, &displaced)) return;
  pullUp(shared, position, [&](const Entry& entry) { return isCompletionWorthShowing(entry, displaced); });
}

// Brings a word of the language that is not in use to `position`, unless one stands there or higher.
void _LUMAWSelLstShowOtherLanguage(LUMAWEngineInfo& engine, size_t position) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  if (!shared.languages.hasSecondary() || !_LUMAWSelLstModeIs3Or4(shared) || position >= list.dwCount) return;
  const auto inOtherLanguage = [&](const Entry& entry) { return entry.bLanguage == shared.list.bOtherLangSlot; };
  const auto spellsKeys = [&](const Entry& entry) {
    return inOtherLanguage(entry) && _LUMAWSelLstIsExactTypedWord(engine, entry, /*anyLanguage=*/true);
  };
  if (findEntry(list, 0, position + 1, inOtherLanguage)) return;
  if (!pullUp(shared, position, spellsKeys)) pullUp(shared, position, inOtherLanguage);
}

void _LUMAWSelLstSpaceCorrections(LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  if (list.dwCount <= kPositionsPerCorrection) return;
  const auto isSpacer = [](const Entry& entry) {
    return !_LUMAWSelLstIsCorrectionEntry(entry) && !isSpecialSource(entry.bWordSource);
  };
  size_t corrections = 0;
  for (size_t position = 0; position < list.dwCount; ++position) {
    if (!_LUMAWSelLstIsCorrectionEntry(list.at(position))) continue;
    if (corrections <= position / kPositionsPerCorrection) {
      ++corrections;
    } else if (!pullUp(shared, position, isSpacer)) {
      return;
    }
  }
}

// A word that was learned in another language is offered, but not entered unasked.
void _LUMAWSelLstReplaceMarkedDefault(LUMAWSharedInfo& shared) {
  if (shared.list.wLockedLength != 0 || !hasDefault(shared) || !defaultEntry(shared).bCorrectionMark) return;
  const LUMAWSelLstInfo& list = activeList(shared);
  const auto trusted = [](const Entry& entry) { return !isDoubtful(entry); };
  if (const auto found = findEntry(list, shared.list.dwDefaultIndex + 1, list.dwCount, trusted)) {
    replaceDefault(shared, *found);
  } else if (!list.at(0).bCorrectionMark) {
    shared.list.dwDefaultIndex = 0;
  }
}

}  // namespace

void _LUMAWSelLstArrange(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const size_t keyCount = engine.wordSymb().bSymbCount;
  if (keyCount == 0 || !hasDefault(shared)) return;

  preferLowerCaseDefault(engine);
  preferDictionarySpelling(engine);
  for (size_t position = 0; position < kMixedCasePositions; ++position) {
    _LUMAWSelLstPromoteOverMixedCase(engine, position);
  }
  offerDefaultInLowerCase(shared);

  if (keyCount == 1) _LUMAWSelLstPromoteCompletion(engine, kOneKeyCompletionPosition);
  _LUMAWSelLstPromoteCompletion(engine, kCompletionPosition);
  _LUMAWSelLstShowOtherLanguage(engine, kOtherLanguagePosition);
  _LUMAWSelLstSpaceCorrections(shared);
  _LUMAWSelLstReplaceMarkedDefault(shared);
}

}  // namespace zo
