// Chooses the default between the first two entries. The first is usually the text as typed and the second the best
// word, so this is where the engine decides whether to correct the user.
#include <algorithm>
#include <array>

#include "base/symbols.h"
#include "core/input_queries.h"
#include "core/sentence.h"
#include "sellist/build/stages.h"
#include "sellist/rules/entry_kinds.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

constexpr size_t kKeysPerInexactKey = 4;  // one inexact key is tolerated for every so many, or part thereof
constexpr size_t kShortInputLength = 4;
constexpr size_t kMinMarksOfAddress = 2;

constexpr uint32_t kFirst = 0;
constexpr uint32_t kSecond = 1;

struct Choice {
  const Build& build;
  const ExactSpelling& exact;
  const LUMAWPrivWordInfo& first;
  const LUMAWPrivWordInfo& second;

  bool ambiguous() const { return build.state.bInputAmbiguous; }
  bool cautious() const { return build.shared.settings.dwSelectionListMode != SelectionListMode::High; }
  bool secondIsTooInexact() const { return second.bInexactCount > (build.length - 1) / kKeysPerInexactKey + 1; }
  bool secondIsCapitalized() const { return _LUM_SymIsUpper(second.wOrigFirstSymb, build.wordSymb.dwLocale); }
};

LUMSymbClass classOfKey(const LUMSymbInfo& key) {
  switch (key.eSymbType) {
    case SymbType::Letter: return LUM_SYMB_CLASS_ALPHA;
    case SymbType::Punctuation: return LUM_SYMB_CLASS_PUNCT;
    case SymbType::Digit: return LUM_SYMB_CLASS_DIGIT;
    case SymbType::NonLetterKey:
      return _LUM_IsDigitSymb(key.firstLower()) ? LUM_SYMB_CLASS_DIGIT : LUM_SYMB_CLASS_PUNCT;
    default: return _LUM_GetSymbolClass(key.firstLower());
  }
}

// An address, a number or the like: text that no dictionary should touch.
bool _LUMAWSelLstInputHasSymbols(const LUMWordSymbInfo& wordSymb) {
  size_t punctCount = 0;
  for (const LUMSymbInfo& key : wordSymb.positions()) {
    if (key.firstLower() == u'@' || classOfKey(key) == LUM_SYMB_CLASS_DIGIT) return true;
    if (classOfKey(key) == LUM_SYMB_CLASS_PUNCT) ++punctCount;
  }
  return punctCount >= kMinMarksOfAddress;
}

bool followsSentenceEnd(const Build& build) {
  LUMSimpleWord before = build.shared.context.asWords.front();
  if (before.wLen < kMaxWordLength) before.sString[before.wLen++] = u' ';
  return _LUM_IsAutoCapContext(build.wordSymb, before.text());
}

// A capital in mid-sentence announces a name, which only a near miss or another name may replace.
bool _LUMAWSelLstSecondIgnoresCaps(const Choice& choice) {
  const Build& build = choice.build;
  if (build.length < 2 || !build.key(0).isShifted() || !build.state.bLdbAlphabetCased) return false;
  if (followsSentenceEnd(build)) return false;
  if (choice.second.bEditCount != 0) return true;
  return !choice.secondIsCapitalized() && (choice.second.wWordLen != build.length || choice.secondIsTooInexact());
}

bool _LUMAWSelLstSecondTooDistant(const Choice& choice) {
  const LUMAWPrivWordInfo& second = choice.second;
  const size_t length = choice.build.length;
  if (!choice.cautious()) return false;
  if (length > kShortInputLength && second.bInexactCount > length / 2) return true;
  return !second.bForgiveTransposition &&
         (second.bEditCount - second.bTransposeCount > 1 || choice.secondIsTooInexact());
}

// Whether the word has a digit for every key up to the last one that is not an explicit symbol.
bool _LUMAWSelLstWordDigitsToKeys(const Build& build, SymbView word) {
  size_t keys = build.length;
  while (keys > 0 && build.key(keys - 1).eInputKind == InputKind::Explicit) --keys;
  return keys > 0 && keys <= word.size() && std::ranges::all_of(word.substr(0, keys), _LUM_IsDigitSymb);
}

// Reasons for the second entry, whatever else holds.

bool firstWasDeletedByUser(const Choice& choice) { return choice.first.bInexactDrop2 && !choice.second.bInexactDrop2; }

bool secondIsKnownWordPair(const Choice& choice) {
  return choice.second.bNoPrefix && choice.second.bContextOrder != 0 && !choice.first.bNoPrefix;
}

// The context asks for it so strongly that it beats typed text which is no word. It overrules every reason for the
// first entry, so it is asked before them rather than after them.
bool secondIsPredicted(const Choice& choice) {
  const LUMAWPrivWordInfo& second = choice.second;
  if (!choice.exact.typed || isPrimarySource(choice.first.bWordSource)) return false;
  if (!isPrimarySource(second.bWordSource) || !isStronglyPredicted(second)) return false;
  if (second.hasCorrectionMark() || second.bInexactDrop) return false;
  return !_LUMAWSelLstSecondIgnoresCaps(choice) || choice.secondIsCapitalized();
}

// Reasons for the first entry.

bool oneKeyWouldBecomeSymbols(const Choice& choice) {
  return choice.build.length == 1 && _LUMAWSelLstIsNonLetterWord(choice.second.word());
}

bool inputIsDeliberate(const Choice& choice) {
  const Build& build = choice.build;
  return _LUM_AllSymbsDigits(build.wordSymb) || build.exactEntryLocked || build.lastKeyIsMultitap();
}

bool secondIsNoWord(const Choice& choice) {
  const LUMAWPrivWordInfo* typed = choice.exact.typed;
  return typed && isExcludedSource(choice.second.bWordSource) &&
         !_LUMAWSelLstWordDigitsToKeys(choice.build, typed->word());
}

bool optionsKeepFirst(const Choice& choice) {
  const ListState& state = choice.build.state;
  return !choice.build.exactWanted || state.bExactInListAsCandidate || state.bExactInListDefault;
}

bool typedIsOnlyExactWord(const Choice& choice) {
  const LUMAWPrivWordInfo* typed = choice.exact.typed;
  return typed && !choice.exact.best && isPrimarySource(typed->bWordSource) && !typed->bInexactDrop2 &&
         !typed->bCorrectionMark && !typed->bCorrectionMark3;
}

bool typedHasSourceAndSecondIsMade(const Choice& choice) {
  const LUMAWPrivWordInfo* typed = choice.exact.typed;
  return typed && typed->source() != LUMAW_SOURCE_NONE && !isPrimarySource(choice.second.bWordSource);
}

bool typedIsBestExactWord(const Choice& choice) {
  return choice.exact.typedRanksFirst && !(choice.build.length == 1 && _LUM_IsDigitSymb(choice.exact.typed->awWord[0]));
}

bool userEditsCommittedWord(const Choice& choice) {
  const Reselection& reselection = choice.build.wordSymb.reselection;
  return reselection.bRestored && (choice.ambiguous() || reselection.bAmbiguous);
}

bool inputIsNoPlainWord(const Choice& choice) {
  if (!choice.ambiguous() || choice.second.bSecondaryAltCount != 0) return false;
  return _LUMAWSelLstInputHasSymbols(choice.build.wordSymb) || (choice.cautious() && !choice.second.bExactLength);
}

bool capitalsLookIntended(const Choice& choice) {
  const bool allCapitals = choice.build.length > 1 && choice.build.state.bExplicitShifted;
  return choice.ambiguous() && (allCapitals || _LUMAWSelLstSecondIgnoresCaps(choice));
}

// The user has corrected the word more than once, or has given up tracing in order to spell it.
bool userSpellsWithCare(const Choice& choice) {
  const LUMWordSymbInfo& wordSymb = choice.build.wordSymb;
  const bool stoppedTracing = !choice.second.isBestExact() && _LUM_LastTwoWordsTraced(wordSymb);
  return choice.ambiguous() && (wordSymb.bDeletionsAfterAdditions > 1 || stoppedTracing);
}

bool secondIsFarOff(const Choice& choice) { return choice.ambiguous() && _LUMAWSelLstSecondTooDistant(choice); }

bool secondMistakesKeyKind(const Choice& choice) {
  return choice.build.state.bLastKeyNonLetter && choice.first.bSecondaryAltCount == 0 &&
         choice.second.bSecondaryAltCount != 0;
}

struct Rule {
  bool (*applies)(const Choice&);
  uint32_t defaultIndex;
};

// The first rule that applies decides. When none does, the second entry is the default.
constexpr auto kRules = std::to_array<Rule>({
    {firstWasDeletedByUser, kSecond},
    {secondIsKnownWordPair, kSecond},
    {secondIsPredicted, kSecond},
    {oneKeyWouldBecomeSymbols, kFirst},
    {inputIsDeliberate, kFirst},
    {secondIsNoWord, kFirst},
    {optionsKeepFirst, kFirst},
    {typedIsOnlyExactWord, kFirst},
    {typedHasSourceAndSecondIsMade, kFirst},
    {typedIsBestExactWord, kFirst},
    {userEditsCommittedWord, kFirst},
    {inputIsNoPlainWord, kFirst},
    {capitalsLookIntended, kFirst},
    {userSpellsWithCare, kFirst},
    {secondIsFarOff, kFirst},
    {secondMistakesKeyKind, kFirst},
});

}  // namespace

uint32_t chooseDefault(const Build& build, const ExactSpelling& exact) {
  if (build.length == 0 || build.list.dwCount < 2) return kFirst;
  const Choice choice{build, exact, build.list.at(0), build.list.at(1)};
  const auto rule = std::ranges::find_if(kRules, [&](const Rule& each) { return each.applies(choice); });
  return rule == kRules.end() ? kSecond : rule->defaultIndex;
}

}  // namespace zo
