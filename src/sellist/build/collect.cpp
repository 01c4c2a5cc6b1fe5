// Fills the list: the typed text first, then what the searches find for all keys and for those behind a boundary.
#include "base/fixed_list.h"
#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/list_word.h"
#include "candidates/search_setup.h"
#include "candidates/store_word.h"
#include "candidates/trees.h"
#include "core/input_queries.h"
#include "language/punctuation.h"
#include "language/traits.h"
#include "ldb/candidate_search.h"
#include "ldb/language_model.h"
#include "sellist/build/stages.h"
#include "sellist/diagnostic_words.h"
#include "sellist/gather.h"
#include "sellist/rules/cleanup.h"
#include "sellist/rules/rematch.h"
#include "sellist/rules/split_words.h"
#include "sellist/stem_memory.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

constexpr size_t kMaxFallbackPredictions = 16;

void addDiagnosticWords(Build& build) {
  if (_LUM_IsSettingsDiagSequence(build.wordSymb)) _LUMAWSelLstAddSettingsInfo(build.engine);
  if (_LUM_IsMagicStringDiagSequence(build.wordSymb)) _LUMAWSelLstAddMagicString(build.engine);
}

void addTypedText(Build& build) {
  ListState& state = build.state;
  state.dwExactWordIndex = kNoEntry;
  if (build.length == 0 || (!build.exactWanted && build.stemFound)) return;
  const auto typed = exactTypedWord(build.engine);
  if (!typed) return;

  const bool pinned = !state.bExactInListAsCandidate || build.exactEntryLocked;
  LUMAWPrivWordInfo word = _LUMAWInitListWordFromSimpleWord(*typed);
  word.bWordSource = pinned ? kTypedEntryFlag : uint8_t{LUMAW_SOURCE_EXACT};
  word.fWordProb = word.fKeyMatchScore = word.fRawKeyMatchScore = 1.0f;
  word.bExactLength = true;
  word.bSearchLanguage = anyLanguageSlot(build.shared);
  if (build.exactWanted) {
    if (pinned) state.dwExactWordIndex = 0;
    openSearchWindow(build.shared);
    _LUMAWSelLstStoreWord(build.engine, word, kPassPlain);
  }
  if (!build.stemFound) {
    if (word.wWordLen > 0) --word.wWordLen;
    state.sStemWord = word;
    _LUMAWStemStoreWord(build.shared.stems, word, build.length, build.builtLength);
  }
}

// No source need know a word that the user has once committed.
void addReselectedWord(Build& build) {
  const LUMSimpleWord& reselected = build.wordSymb.reselection.sWord;
  if (build.length == 0 || build.stemStart != 0 || reselected.wLen != build.length) return;
  LUMAWPrivWordInfo word = _LUMAWInitListWordFromSimpleWord(reselected);
  word.bWordSource = LUMAW_SOURCE_LOCKED_WORD;
  word.bSearchLanguage = anyLanguageSlot(build.shared);
  setSearchWindow(build.shared, build.length);
  addIfFits(build, word, 0, build.length, build.spellMode, kPassPlain);
}

void preparePrefix(Build& build) {
  const LUMAWPrivWordInfo& stem = build.state.sStemWord;
  LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  _LUMAWStemNoteLength(build.shared, stem);
  if (build.stemStart == 0) {
    prefix.bSearchLanguage = build.length < 2 ? anyLanguageSlot(build.shared) : stem.bSearchLanguage;
    return;
  }
  _LUMAWStemGetPrefix(build.shared, prefix);
  _LUMAWSelLstRematchWord(build.engine, prefix, 0, build.stemStart, build.spellMode);
}

void searchDatabases(Build& build, size_t start, size_t count) {
  const Settings& settings = build.shared.settings;
  const LdbNum other = otherLanguage(build.shared);

  _LUMAWLdbGetCandidates(build.engine, preferredLanguage(build.shared), start, count, kPassPlain, build.spellMode,
                         /*markPredicted=*/true);
  if (build.length == 1 && settings.bNiceLatency) return;
  const bool correctOther = build.state.bInputTraced || settings.bSpellCorrectOtherLanguage;
  _LUMAWLdbGetCandidates(build.engine, other, start, count, kPassPlain, correctOther ? build.spellMode : SpellMode::Off,
                         /*markPredicted=*/true);
}

// When the context suggests too little, the most frequent words of the language fill in.
void addFallbackPredictions(Build& build) {
  const Settings& settings = build.shared.settings;
  if (settings.bNoFallbackPredictions || !build.state.bLdbNextWordReady) return;
  if (build.list.dwCount >= settings.bMaxPredictions) return;
  FixedList<IndexedWord, kMaxFallbackPredictions> words{};
  for (uint32_t index = 0; index < settings.bFallbackPredictions; ++index) words.push({index, 0});
  _LUMAWLdbDecodeWordsByIndex(build.engine, build.shared.languages.dwActiveLdbNum, words);
}

void searchAllSources(Build& build) {
  LUMAWEngineInfo& engine = build.engine;
  const Settings& settings = build.shared.settings;
  const size_t start = build.stemStart;
  const size_t count = build.length - start;
  const bool predicting = build.length == 0 && settings.bContextBasedPrediction && settings.bNextWordPrediction;

  setSearchWindow(build.shared, count);
  if (predicting) _LUMAWLdbGetNextWordPredictions(engine, build.shared.languages.dwActiveLdbNum);
  _LUMAWGetWordsFromSources(engine, start, count, kPassPlain, LUMAW_GATHER_STORES | LUMAW_GATHER_SPECIAL,
                            build.spellMode);
  searchDatabases(build, start, count);
  if (_LUMAWGetWordsFromSources(engine, start, count, kPassPlain, LUMAW_GATHER_SUBSTITUTIONS, build.spellMode) > 0) {
    _LUMAWSelLstClassSubstitutedWords(engine);
  }
  if (predicting) addFallbackPredictions(build);
}

Ending endingOf(const Build& build, Segment segment) {
  if (build.stemStart + segment.length != build.length) return Ending::None;
  if (segment.boundary == Boundary::NonLetterKey) return Ending::AnyTermPunct;
  const LUMSymbInfo& last = build.lastKey();
  const bool punctuation = isFixedNonLetter(last) && _LUM_IsPunctSymb(last.firstLower());
  return segment.boundary == Boundary::PunctuationKey || punctuation ? Ending::TypedPunct : Ending::None;
}

// The symbol that joins two words at a boundary key; none when the key may be several things.
std::optional<LUMSYMB> joiningSymb(const Build& build, size_t index) {
  const LUMSymbInfo& key = build.key(index);
  const bool nonLetterKey = key.eSymbType == SymbType::NonLetterKey;
  const bool onePunct =
      key.eSymbType == SymbType::Punctuation && key.bAltCount == 1 && key.sAlternatives[0].bSymbCount == 1;
  if (!nonLetterKey && !onePunct && !isFixedNonLetter(key)) return std::nullopt;
  if (index < build.state.wLockedLength) return key.sLockedSymb;
  return nonLetterKey ? _LUMAWGetLangEmbeddedPunct(build.engine, build.shared.languages.dwActiveLdbNum)
                      : typedSymb(key);
}

bool trySplit(Build& build, Segment segment, SplitMode mode, LUMSYMB joiner = 0) {
  if (!_LUMAWSelLstSearchAfterStem(build.engine, build.stemStart, segment, build.state.sStemWord, mode, joiner,
                                   build.spellMode)) {
    return false;
  }
  keepPrefixIfNothingFound(build, build.stemStart + segment.length - (mode == SplitMode::StartsRest ? 1 : 0));
  build.wordsFound = build.list.iAddCount != 0;
  return true;
}

// The boundary key may end the first word ("l'eau"), start the second ("site.com") or just join the two.
void searchBehindBoundary(Build& build, Segment segment) {
  if (segment.boundary == Boundary::Lock) {
    trySplit(build, segment, SplitMode::EndsLock);
    return;
  }
  const size_t boundaryEnd = build.stemStart + segment.length;
  if (segment.length > 1 && boundaryEnd < build.length) {
    if (trySplit(build, segment, SplitMode::EndsPrefix)) return;
    const bool foundBefore = build.wordsFound;
    if (trySplit(build, segment, SplitMode::StartsRest) && foundBefore) return;
  }
  if (const auto joiner = joiningSymb(build, boundaryEnd - 1)) trySplit(build, segment, SplitMode::Joins, *joiner);
}

void splitAtLastBoundary(Build& build) {
  if (build.length == 0) return;
  const Segment segment = _LUMAWGetTrailingSegment(build.wordSymb, build.stemStart);
  build.ending = endingOf(build, segment);
  if (segment.boundary == Boundary::None || build.ending != Ending::None) return;
  if (build.state.bInputTraced && build.wordSymb.reselection.sWord.wLen != 0) return;
  searchBehindBoundary(build, segment);
}

// These look at the input as a whole, whatever prefix it has.
void searchWholeInput(Build& build) {
  setSearchWindow(build.shared, build.length);
  build.list.sPrefixWord = freshCandidate();
  _LUMAWGetWordsFromSources(build.engine, 0, build.length, kPassPlain, LUMAW_GATHER_NEXT_WORDS, build.spellMode);
  _LUMAWSelLstAddSegmentedWord(build.engine, build.spellMode, build.stemStart);
}

}  // namespace

void addIfFits(Build& build, LUMAWPrivWordInfo& word, size_t start, size_t count, SpellMode spellMode, uint32_t pass) {
  const ScopedSearch search{build.engine, start, count, spellMode, build.state.bSearchKind};
  _LUMAWSelLstQualifyAndAddWord(build.engine, word, start, count, pass);
}

void keepPrefixIfNothingFound(Build& build, size_t keyCount) {
  const LUMAWPrivWordInfo& prefix = build.list.sPrefixWord;
  if (!build.wordsFound && prefix.wWordLen != 0 && keyCount != 0) _LUMAWStemSetPrefix(build.shared, keyCount, prefix);
}

void collectCandidates(Build& build) {
  _LUMAWSelLstPrepareAltFreqs(build.engine);
  addDiagnosticWords(build);
  addTypedText(build);

  const int32_t addsBefore = build.list.iAddCount;
  addReselectedWord(build);
  preparePrefix(build);
  searchAllSources(build);
  build.wordsFound = build.list.iAddCount != addsBefore;

  splitAtLastBoundary(build);
  extendStem(build);
  searchWholeInput(build);

  build.state.bListIndexValid = true;
  _LUMAWSelLstTreeToIndexArray(build.shared);
}

}  // namespace zo
