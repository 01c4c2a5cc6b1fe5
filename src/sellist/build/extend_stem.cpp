// The candidates that no source knows: the stem, followed by punctuation or by whatever else was typed after it.
// Each puts the stem into the list's prefix record and adds only the rest.
#include <algorithm>

#include "base/symbols.h"
#include "candidates/list_word.h"
#include "language/punctuation.h"
#include "ldb/load.h"
#include "ldb/substitutions.h"
#include "sellist/build/stages.h"
#include "sellist/gather.h"
#include "sellist/rules/rematch.h"
#include "sellist/stem_memory.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

constexpr uint32_t kProbabilityStep = 1000;  // between candidates that must keep their order
constexpr size_t kMaxAutoAppends = 16;
constexpr size_t kSlotsKeptFromAutoAppend = 3;

void addForLastKey(Build& build, LUMAWPrivWordInfo word, uint32_t pass) {
  openSearchWindow(build.shared);
  addIfFits(build, word, build.length - 1, 1, build.spellMode, pass);
}

LUMAWPrivWordInfo oneSymbWord(const Build& build, LUMSYMB symb, uint8_t source, float probability) {
  LUMAWPrivWordInfo word = ownCandidate(build.shared, {&symb, 1}, source, probability);
  word.fKeyMatchScore = 1.0f;
  return word;
}

bool cutStemIntoPrefix(Build& build) {
  return _LUMAWSelLstCutToStemLength(build.shared, build.length, build.list.sPrefixWord, build.state.sStemWord);
}

bool secondLanguageInUse(const Languages& languages) {
  return languages.hasSecondary() && languages.dwActiveLdbNum == languages.dwSecondaryLdbNum;
}

void prefixStemBeforePunct(Build& build) {
  LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  prefix = build.state.sStemWord;
  prefix.wWordLen = std::min(prefix.wWordLen, static_cast<uint16_t>(_LUMAWStemCutLength(build.shared, build.length)));
  prefix.wCompletionLen = 0;
  _LUMAWSelLstRematchWord(build.engine, prefix, 0, build.length - 1, build.spellMode);
  keepPrefixIfNothingFound(build, build.length - 1);
}

// `probability` falls with every mark.
void addMarks(Build& build, SymbView marks, float& probability) {
  for (const LUMSYMB mark : marks) {
    probability -= static_cast<float>(kProbabilityStep);
    LUMAWPrivWordInfo word = oneSymbWord(build, mark, LUMAW_SOURCE_TERM_PUNCT, probability);
    if (build.shared.languages.hasSecondary()) word.bSearchLanguage = build.list.sPrefixWord.bSearchLanguage;
    addForLastKey(build, word, kPassBehindStem);
  }
}

void addTerminalPunct(Build& build) {
  if (build.ending == Ending::None || !build.stemFound || build.allLocked()) return;
  if (build.length - build.stemStart > 1) prefixStemBeforePunct(build);

  float probability = kCertainty;
  if (build.ending == Ending::TypedPunct) {
    const LUMSYMB mark = build.lastKey().firstLower();
    return addMarks(build, {&mark, 1}, probability);
  }

  // A whole word of one language takes that language's marks; anything else those of both.
  const Languages& languages = build.shared.languages;
  const LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  const uint8_t slot = prefix.bExactLength ? prefix.bSearchLanguage : kSlotBoth;
  const bool oneLanguage = slot == kSlotPrimary || slot == kSlotSecondary;
  const bool secondFirst = oneLanguage ? slot == kSlotSecondary : secondLanguageInUse(languages);
  const auto marksOf = [&](bool second) {
    return _LUMAWGetLangTermPuncts(build.engine, second ? languages.dwSecondaryLdbNum : languages.dwPrimaryLdbNum);
  };
  addMarks(build, marksOf(secondFirst), probability);
  if (!oneLanguage && languages.hasSecondary()) addMarks(build, marksOf(!secondFirst), probability);
}

// Makes the prefix the text of the first `keyCount` keys; false when that is not known.
bool prefixTextOfKeys(Build& build, size_t keyCount) {
  LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  if (keyCount == 0) {
    prefix = freshCandidate();
    return true;
  }
  if (keyCount == build.state.wLockedLength) {
    const auto typed = exactTypedWord(build.engine);
    if (!typed || typed->wLen < keyCount) return false;
    prefix = freshCandidate(typed->text().substr(0, keyCount));
    return true;
  }
  if (!_LUMAWStemFetch(build.shared, prefix, keyCount + 1)) return false;
  prefix.wWordLen -= std::min(prefix.wCompletionLen, prefix.wWordLen);
  prefix.wCompletionLen = 0;
  return true;
}

// Makes the prefix the word before the run of fixed symbols that ends the input, and all of the run but its last.
bool prefixWordAndFixedRun(Build& build) {
  const size_t last = build.length - 1;
  size_t runStart = last;
  while (runStart > build.state.wLockedLength && isFixedNonLetter(build.key(runStart - 1))) --runStart;
  if (!prefixTextOfKeys(build, runStart)) return false;

  LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  for (size_t i = runStart; i < last && prefix.wWordLen < kMaxWordLength; ++i) {
    prefix.awWord[prefix.wWordLen++] = typedSymb(build.key(i));
  }
  return true;
}

void addSymbAfterWord(Build& build) {
  if (build.length < 2 || build.allLocked() || !isFixedNonLetter(build.lastKey())) return;
  const LUMSYMB symb = typedSymb(build.lastKey());
  const uint8_t source = _LUM_IsPunctSymb(symb) ? LUMAW_SOURCE_PUNCT_AFTER_WORD : LUMAW_SOURCE_SYMB_AFTER_WORD;
  const LUMAWPrivWordInfo word = ownCandidate(build.shared, {&symb, 1}, source, 1.0f);
  if (build.state.bInputUnambiguous && cutStemIntoPrefix(build)) addForLastKey(build, word, kPassPlain);
  if (prefixWordAndFixedRun(build)) addForLastKey(build, word, kPassPlain);
}

// A name's capital does not carry over to a word that merely starts like it.
void lowerUnshiftedInitial(Build& build) {
  const LUMSymbInfo& first = build.key(0);
  if (build.state.wLockedLength != 0 || first.isShifted() || first.eSymbType != SymbType::Letter) return;
  LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  prefix.awWord[0] = _LUM_SymToLower(prefix.awWord[0], searchLanguageOf(build.shared, prefix));
}

bool isInAnAlphabet(Build& build, LUMSYMB symb) {
  const Languages& languages = build.shared.languages;
  return _LUMAWLdbIsCharInAlphabet(build.engine, languages.dwPrimaryLdbNum, symb) ||
         (languages.hasSecondary() && _LUMAWLdbIsCharInAlphabet(build.engine, languages.dwSecondaryLdbNum, symb));
}

// Letters come in the order of their codes, and digits after them all.
float autoAppendProbability(LUMSYMB symb) {
  return static_cast<float>(_LUM_IsDigitSymb(symb) ? uint32_t{symb} : UINT32_MAX - kProbabilityStep * symb);
}

// Lets a new word be spelled letter by letter on keys that hold several. Unambiguous input is neither traced nor
// multitap, and all alternatives of its keys are equally meant.
void addAutoAppends(Build& build) {
  if (build.length < 2 || !build.state.bAutoAppendInList || !build.state.bInputUnambiguous) return;
  if (build.allLocked() || !cutStemIntoPrefix(build)) return;
  lowerUnshiftedInitial(build);

  const LUMSymbInfo& key = build.lastKey();
  size_t tried = 0;
  for (const LUMSymbAlternative& alternative : key.alternatives()) {
    for (const LUMSYMB form : alternative.lower()) {
      if (tried == kMaxAutoAppends || tried + kSlotsKeptFromAutoAppend >= build.list.dwCapacity) return;
      if (!isInAnAlphabet(build, form)) continue;
      const LUMSYMB symb = key.isShifted() ? _LUM_SymToUpper(form, build.shared.languages.dwCurrentLdbNum) : form;
      addForLastKey(build, oneSymbWord(build, symb, LUMAW_SOURCE_AUTO_APPEND, autoAppendProbability(form)),
                    kPassBehindStem);
      ++tried;
    }
  }
}

// A letter or digit, and after it only punctuation and digits.
bool isShortTypedWord(std::span<const LUMSymbInfo> keys) {
  const SymbType first = keys.front().eSymbType;
  if (first != SymbType::Letter && first != SymbType::Digit && first != SymbType::Unassigned) return false;
  return std::ranges::all_of(keys.subspan(1), [](const LUMSymbInfo& key) {
    return key.eSymbType == SymbType::Punctuation || key.eSymbType == SymbType::Digit;
  });
}

LUMAWPrivWordInfo autoSpacedWord(Build& build, std::span<const LUMSymbInfo> keys) {
  const Languages& languages = build.shared.languages;
  LUMAWPrivWordInfo word = ownCandidate(build.shared, {}, LUMAW_SOURCE_AUTO_SPACE, kCertainty);
  word.bSearchLanguage = secondLanguageInUse(languages) ? kSlotSecondary : kSlotPrimary;
  for (const LUMSymbInfo& key : keys) word.awWord[word.wWordLen++] = typedSymb(key);

  // Such as the English "I".
  LdbSubstitution entry{};
  const LUMStatus status =
      _LUMAWLdbASFindShortcut(build.engine, languages.dwActiveLdbNum, word.word().substr(0, 1), entry);
  if (status == LUMSTATUS_NONE && entry.text.wLen == 1) word.awWord[0] = entry.text.sString[0];
  return word;
}

// A key typed after a traced word may be a word of its own.
void addAutoSpacedWord(Build& build) {
  const ListState& state = build.state;
  if (!build.shared.settings.bAutoSpace || state.sStemWord.wWordLen == 0 || state.bListInputShrank) return;
  if (build.wordSymb.reselection.sWord.wLen != 0) return;

  size_t traced = build.length;
  while (traced > 0 && !build.key(traced - 1).isTraced() && !build.key(traced - 1).bTracedLock) --traced;
  const auto typedKeys = build.wordSymb.positions().subspan(traced);
  if (traced == 0 || typedKeys.empty() || !isShortTypedWord(typedKeys)) return;

  LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  if (!_LUMAWStemFetch(build.shared, prefix, traced + 1)) return;
  if (prefix.wWordLen + 1 + typedKeys.size() > kMaxWordLength) return;
  prefix.awWord[prefix.wWordLen++] = u' ';

  LUMAWPrivWordInfo word = autoSpacedWord(build, typedKeys);
  openSearchWindow(build.shared);
  addIfFits(build, word, traced, typedKeys.size(), SpellMode::Off, kPassPlain);
}

}  // namespace

void extendStem(Build& build) {
  addTerminalPunct(build);
  addSymbAfterWord(build);
  addAutoAppends(build);
  addAutoSpacedWord(build);
}

}  // namespace zo
