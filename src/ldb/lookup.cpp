// Looks up words and compounds with the column search, behind a ring of recent answers.
#include "ldb/lookup.h"

#include <algorithm>

#include "base/hash.h"
#include "base/symbols.h"
#include "language/traits.h"
#include "ldb/frequency_codes.h"
#include "ldb/load.h"
#include "ldb/word_masks.h"

namespace zo {
namespace {

// Answers whether a word is in a language's database by a column search over its word table, and
// keeps recent answers in a ring keyed by language and word hash. A question passes canLookUp,
// then the ring, then makes its language current, and goes to the plain search or, where the
// database has frequency codes, to the compound search. Either search builds masks from the word,
// walks the matching forms and prefers one in the word's own case. Requests that adopt the
// database's spelling skip the ring and write into the caller's symbols while the search runs.
constexpr LdbLookup notFound(LUMStatus status = LUMSTATUS_NO_MATCH) {
  return {status, LUMAW_LM_CLASS_UNK, false, false};
}

// One lookup. `adopted` is empty, or it is `word` itself and takes the spelling of every form that the search meets.
struct Question {
  LUMAWEngineInfo& engine;
  SymbView word;
  std::span<LUMSYMB> adopted;

  const LdbState& ldb() const { return engine.pShared->ldb; }

  // Whether the word starts with exactly this form.
  bool meet(SymbView form) const {
    // The comparison must precede the copy: when a spelling is adopted, word and adopted are the
    // same symbols, and afterwards any form would look exact. An empty adopted makes the copy zero
    // symbols long. For a stem, just its own symbols are replaced and the rest of the word stays.
    const bool exact = word.starts_with(form);
    std::copy_n(form.begin(), std::min(form.size(), adopted.size()), adopted.begin());
    return exact;
  }

  // In the East Asian languages another case is another word.
  bool acceptsOtherCase() const { return !_LUMAWCurLangIs17_18(engine); }

  bool hasCapital(SymbView text) const {
    const uint32_t locale = engine.wordSymb().dwLocale;
    return std::any_of(text.begin(), text.end(), [locale](LUMSYMB symbol) { return _LUM_SymIsUpper(symbol, locale); });
  }
};

LdbLookup findListed(const Question& question) {
  if (question.word.size() > question.ldb().words.bColumnCount) return notFound(LUMSTATUS_ERROR);
  const ColumnMasks masks = _LUMAWLdbBuildWordMasks(question.engine, question.word, Extent::WholeWord);

  LdbLookup answer = notFound();
  for (WordCursor cursor{question.engine, question.ldb().words}; _LUMAWLdbSearchColumns(cursor, masks);) {
    // Checked before meet, so a form of another length never overwrites the caller's spelling.
    if (cursor.length() != question.word.size()) continue;
    const bool exact = question.meet(cursor.word());
    // Carried from form to form: for "The", meeting "the" sets bLower, and a later exact "The"
    // keeps it. Without an exact form, the last accepted one supplies the id.
    if (!question.hasCapital(cursor.word())) answer.bLower = true;
    if (exact || question.acceptsOtherCase()) answer = {LUMSTATUS_WORD_FOUND, cursor.nextIndex(), exact, answer.bLower};
    if (exact) break;
  }
  return answer;
}

// The word id of the listed ending of each length that the word ends with; 0 where there is none.
using EndingIds = std::array<uint32_t, kLdbMaxColumns + 1>;

EndingIds findEndings(const Question& question) {
  EndingIds ids{};
  if (question.word.size() < 2) return ids;

  // Endings are stored backwards, and leave at least the first symbol to the stem.
  std::array<LUMSYMB, kLdbMaxColumns> symbols;
  // For "walking", backwards holds "gnikla"; a stored "gni" matches and its id goes to ids[3]. The
  // copy fits because canLookUp has capped the word at kLdbMaxColumns.
  std::reverse_copy(question.word.begin(), question.word.end(), symbols.begin());
  const SymbView backwards{symbols.data(), question.word.size() - 1};

  const ColumnMasks masks = _LUMAWLdbBuildWordMasks(question.engine, backwards, Extent::AnyPrefix);
  for (WordCursor cursor{question.engine, question.ldb().endings}; _LUMAWLdbSearchColumns(cursor, masks);) {
    if (backwards.starts_with(cursor.word())) ids[cursor.length()] = cursor.nextIndex();
  }
  returnFromEndings(question.engine.pShared->ldb);
  return ids;
}

LdbLookup findCompound(const Question& question, bool withEndings) {
  LUMAWEngineInfo& engine = question.engine;
  if (question.word.size() > question.ldb().words.bColumnCount) return notFound();
  const EndingIds endings = withEndings ? findEndings(question) : EndingIds{};
  const ColumnMasks masks =
      _LUMAWLdbBuildWordMasks(engine, question.word, withEndings ? Extent::AnyPrefix : Extent::WholeWord);

  LdbLookup answer = notFound();
  for (WordCursor stem{engine, question.ldb().words}; _LUMAWLdbSearchColumns(stem, masks);) {
    const uint32_t stemId = stem.nextIndex();
    const size_t rest = question.word.size() - stem.length();
    const bool exact = question.meet(stem.word());
    // For "walking" and the stem "walk", rest is 3 and endings[3] is the id found for "ing". With
    // a rest of 0 the stem is the whole word and its own attribute decides.
    const uint8_t attribute = rest == 0 ? _LUMAWLdbGetHCAttribute(engine, stemId)
                                        : _LUMAWLdbGetBestHCAttribute(engine, stemId, endings[rest]);
    if (attribute == kNoAttribute) continue;
    if (exact) return {LUMSTATUS_WORD_FOUND, stemId, true, !question.hasCapital(question.word)};
    // Kept while the search goes on, since a later stem may match in the word's own case.
    if (question.acceptsOtherCase()) answer = {LUMSTATUS_WORD_FOUND, stemId, false, false};
  }
  return answer;
}

// The language of the question is current.
LdbLookup _LUMAWLdbFindWordExact(const Question& question, LookupMode mode) {
  if (!question.ldb().bLdbHasHCModule || mode == LookupMode::Listed) return findListed(question);
  return findCompound(question, mode == LookupMode::Compounds);
}

const LdbLookup* recall(const LdbLookupCache& cache, LdbLookupCache::Key key) {
  // A key is stored only after it was missed, so it is there once at most.
  for (size_t i = 0; i < LdbLookupCache::kSize; ++i) {
    if (cache.asKeys[i].dwHash == key.dwHash && cache.asKeys[i].dwLdbNum == key.dwLdbNum) return &cache.asAnswers[i];
  }
  return nullptr;
}

void remember(LdbLookupCache& cache, LdbLookupCache::Key key, const LdbLookup& answer) {
  cache.dwNewest = (cache.dwNewest + 1) % uint32_t{LdbLookupCache::kSize};
  cache.asKeys[cache.dwNewest] = key;
  cache.asAnswers[cache.dwNewest] = answer;
}

}  // namespace

bool canLookUp(const LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word) {
  return languageId(ldbNum) != 0 && engine.pShared->settings.bLdbEnabled && !word.empty() &&
         word.size() <= kLdbMaxColumns;
}

LdbLookup _LUMAWLdbFindWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LookupMode mode, SymbView word) {
  if (!canLookUp(engine, ldbNum, word)) return notFound();
  LdbLookupCache& cache = engine.pShared->ldb.lookupCache;
  const LdbLookupCache::Key key{ldbNum, _LUM_HashSymbs(word)};
  // A remembered answer returns before the language is made current, so a caller must not rely on
  // this call to load it.
  if (const LdbLookup* known = recall(cache, key)) return *known;

  // A failed load returns without being remembered, so the next question tries again; a plain miss
  // is remembered.
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, ldbNum)) return notFound(status);
  const LdbLookup answer = _LUMAWLdbFindWordExact({engine, word, {}}, mode);
  remember(cache, key, answer);
  return answer;
}

LdbLookup _LUMAWLdbAdoptSpelling(LUMAWEngineInfo& engine, LdbNum ldbNum, LookupMode mode, std::span<LUMSYMB> word) {
  const SymbView text{word.data(), word.size()};
  if (!canLookUp(engine, ldbNum, text)) return notFound();
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, ldbNum)) return notFound(status);
  return _LUMAWLdbFindWordExact({engine, text, word}, mode);
}

LdbLookup _LUMAWLdbFindListWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LookupMode mode, LUMAWPrivWordInfo& word,
                                bool adopt) {
  const LdbLookup answer = adopt ? _LUMAWLdbAdoptSpelling(engine, ldbNum, mode, word.wordSymbs())
                                 : _LUMAWLdbFindWord(engine, ldbNum, mode, word.word());
  // A miss stores LUMAW_LM_CLASS_UNK, so no id from an earlier lookup stays behind.
  word.dwWordId = answer.dwWordId;
  return answer;
}

}  // namespace zo
