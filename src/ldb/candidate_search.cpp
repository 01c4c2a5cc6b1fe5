// Picks the search for a span of the input, and turns word indexes into candidates.
#include "ldb/candidate_search.h"

#include "base/saturate.h"
#include "base/sort.h"
#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/storage.h"
#include "language/punctuation.h"
#include "ldb/compound_search.h"
#include "ldb/input_search.h"
#include "ldb/list_builder.h"
#include "ldb/load.h"
#include "ldb/probability.h"
#include "ldb/scorers.h"

namespace zo {
namespace {

// The loop that the tap and alternative searches share: the search proposes words, and `fits`
// scores them and may write into the record. Rank and probability are filled in only for words
// that pass, just before the builder takes them.
template <typename Search, typename Scorer>
void addFittingWords(ListBuilder& builder, Search& search, PredictionMarks& marks, Scorer fits) {
  while (search.next()) {
    const WordCursor& found = search.found();
    LUMAWPrivWordInfo& word = builder.present(found);
    if (!fits(word)) continue;
    word.fWordProb = rankProbability(found.index());
    // The words at the front of the list count as frequent: with a dwFrequentCount of 1000, index
    // 999 gets the flag and index 1000 does not.
    word.bForgiveTransposition = found.index() < found.list().dwFrequentCount;
    builder.addWord(word, marks);
  }
}

void _LUMAWLdbBuildTapCandidates(LUMAWEngineInfo& engine, const CandidateRequest& request, PredictionMarks& marks) {
  if (request.length > kLdbMaxColumns) return;
  ListBuilder builder{engine, request, kSearchKindPlain};
  TapSearch search{engine, request.start, request.length};
  addFittingWords(builder, search, marks, [&](LUMAWPrivWordInfo& word) {
    return _LUMAWLdbScoreTapCandidate(*engine.pShared, word, request.length);
  });
}

void _LUMAWLdbBuildAltCandidates(LUMAWEngineInfo& engine, const CandidateRequest& request, PredictionMarks& marks) {
  LUMAWSharedInfo& shared = *engine.pShared;
  // Unlike the tap search, which always builds as plain, this one hands the current search kind to
  // the builder.
  ListBuilder builder{engine, request, shared.list.bSearchKind};
  const bool narrowing = shared.search.bSpellSearchMode != SpellMode::Off &&
                         (shared.settings.dwSpellCorrTraceSearchFilter & kFilterExact) != 0;
  FirstLetterSearch search{engine, shared.ldb.words, request.start, request.length, narrowing};
  addFittingWords(builder, search, marks, [&](LUMAWPrivWordInfo& word) {
    const AltVerdict verdict = _LUMAWLdbScoreAltCandidate(shared, word, request.length);
    // `search` is captured by reference and is the object that addFittingWords steps, so the
    // prefix is passed over before the following call of next().
    if (verdict.hopelessLetters != 0) search.passOverPrefix(verdict.hopelessLetters);
    return verdict.fits;
  });
}

bool isWorthPredicting(SymbView word, const Settings& settings) {
  if (word.size() != 1) return !word.empty() && word != u"...";
  // This comes before the setting is looked at, so "-" is refused even when punctuation may be
  // predicted, while "!" depends on bPredictPunctuation.
  if (isOneOf(word[0], kNeverStandalone)) return false;
  return isAlphaSymb(word[0]) || (settings.bPredictPunctuation && _LUM_IsPunctSymb(word[0]));
}

LUMAWPrivWordInfo indexedCandidate(const LUMAWSharedInfo& shared, SymbView text, IndexedWord word) {
  LUMAWPrivWordInfo candidate = databaseCandidate(shared, 0);
  candidate.setWord(text);
  if (shared.settings.bDownshiftAllLdbWords && shared.ldb.alphabet.bUpperCount != 0) {
    _LUM_SymbsToLower(candidate.wordSymbs(), shared.languages.dwCurrentLdbNum);
  }
  // Ids count from 1 and indexes from 0, so index 41 becomes id 42. The probability below takes
  // the index, not the id.
  candidate.dwWordId = word.index + 1;
  candidate.fWordProb = rankProbability(word.index);
  candidate.bContextOrder = candidate.bExactRank = word.order;
  return candidate;
}

}  // namespace

uint8_t _LUMAWLdbGetCandidates(LUMAWEngineInfo& engine, LdbNum ldbNum, size_t start, size_t length, uint32_t pass,
                               SpellMode spellMode, bool markPredicted) {
  if (length == 0 || start + length > kLdbMaxKeys) return 0;
  // The database must be current before anything in shared.ldb is read, since the alphabet, the
  // word list and the HC flag below all belong to it.
  if (languageId(ldbNum) == 0 || !_LUMAWLdbMakeCurrent(engine, ldbNum)) return 0;
  LUMAWSharedInfo& shared = *engine.pShared;
  // The result is the growth of this counter, so words already added by earlier calls are not
  // counted again.
  const int64_t addedBefore = activeList(shared).iAddCount;

  const CandidateRequest request{start, length, pass, spellMode};
  PredictionMarks marks{engine, ldbNum, markPredicted && shared.list.bLdbNextWordReady};
  const uint8_t kind = shared.list.bSearchKind;
  // An HC module decides the path whatever the search kind. Without one, the alternative search
  // needs a kind other than plain with the kSearchLdbAsTaps bit clear; everything else is searched
  // as taps.
  if (shared.ldb.bLdbHasHCModule) {
    _LUMAWLdbBuildHCCandidates(engine, request, marks);
  } else if (kind != kSearchKindPlain && (kind & kSearchLdbAsTaps) == 0) {
    _LUMAWLdbBuildAltCandidates(engine, request, marks);
  } else {
    _LUMAWLdbBuildTapCandidates(engine, request, marks);
  }

  // Only ever set here, so after searches in two languages one cased alphabet is enough to leave
  // it on.
  if (shared.ldb.alphabet.bLowerCount != 0 && shared.ldb.alphabet.bUpperCount != 0) shared.list.bLdbAlphabetCased = 1;
  // The list is fetched anew because the HC path switches to the second half of the storage and
  // back. 300 additions are reported as 255.
  return saturate<uint8_t>(activeList(shared).iAddCount - addedBefore);
}

void _LUMAWLdbDecodeWordsByIndex(LUMAWEngineInfo& engine, LdbNum ldbNum, std::span<IndexedWord> words,
                                 std::span<LUMAWPrivWordInfo> records) {
  // Done before any early return, so a caller that passes records never finds old contents in
  // them, even when the database cannot be loaded.
  for (LUMAWPrivWordInfo& record : records) record = freshCandidate();
  if (words.empty() || ldbNum == 0 || !_LUMAWLdbMakeCurrent(engine, ldbNum)) return;
  // This reorders the caller's own array: records[i] belongs to words[i] as sorted, not as passed
  // in.
  stableSort(words, [](const IndexedWord& a, const IndexedWord& b) { return a.index < b.index; });

  const LUMAWSharedInfo& shared = *engine.pShared;
  WordCursor cursor{engine, shared.ldb.words};
  // The first index that the cursor cannot reach ends the loop, and the records from there on stay
  // as reset above.
  for (size_t i = 0; i < words.size() && cursor.moveTo(words[i].index); ++i) {
    LUMAWPrivWordInfo candidate = indexedCandidate(shared, cursor.word(), words[i]);
    if (!records.empty()) {
      // `records` must be at least as long as `words`. Nothing is filtered on this path, so the
      // two stay in step; only words bound for the list have to pass isWorthPredicting.
      records[i] = candidate;
    } else if (isWorthPredicting(candidate.word(), shared.settings)) {
      _LUMAWSelLstAddWord(engine, candidate, engine.wordSymb().bSymbCount, 0);
    }
  }
}

}  // namespace zo
