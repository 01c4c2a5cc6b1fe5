// The listed words that a piece of the input may stand for, behind a cache: splitting the input into two words asks
// for the same pieces on every key.
#include <algorithm>

#include "base/hash.h"
#include "base/symbols.h"
#include "language/traits.h"
#include "ldb/load.h"
#include "ldb/lookup.h"
#include "ldb/word_masks.h"

namespace zo {
namespace {

// A form may differ from the word in its first symbol, and once more for every so many symbols after that.
constexpr size_t kSymbolsPerMismatch = 3;

WordForms noForms(LUMStatus status = LUMSTATUS_NO_MATCH) {
  WordForms forms{};
  forms.status = status;
  return forms;
}

void addForm(WordForms& forms, SymbView form, uint32_t wordId) {
  forms.status = LUMSTATUS_WORD_FOUND;
  forms.forms[forms.count].setText(form);
  forms.wordIds[forms.count++] = wordId;
}

// Nothing when they come too thick.
std::optional<size_t> countMismatches(SymbView word, SymbView form, LdbNum ldbNum) {
  // The allowance grows with the position: one difference within symbols 0 to 2, two by symbols 3
  // to 5. Differences at 0 and 3 pass, while at 0 and 2 they do not. Both words must have the same
  // length, as `form` is indexed by the positions of `word`.
  size_t mismatches = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != form[i] && word[i] != _LUM_SymToOther(form[i], ldbNum)) ++mismatches;
    if (mismatches > 1 + i / kSymbolsPerMismatch) return std::nullopt;
  }
  return mismatches;
}

WordForms _LUMAWLdbFindWordForms(const LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, size_t start) {
  WordForms forms = noForms();
  if (_LUMAWCurLangIs17_18(engine)) return forms;

  const ColumnMasks masks = _LUMAWLdbBuildWordMasksTwin(engine, word, start);
  WordCursor cursor{engine, engine.pShared->ldb.words};
  while (forms.count < WordForms::kCapacity && _LUMAWLdbSearchColumns(cursor, masks)) {
    if (cursor.length() != word.size()) continue;
    const std::optional<size_t> mismatches = countMismatches(word, cursor.word(), ldbNum);
    if (!mismatches) continue;
    // Equal but for case. Only the first such form is noted, and before addForm() raises the
    // count, so that `exactPos` is the place it is about to take.
    if (*mismatches == 0 && !forms.exactFound) {
      forms.exactFound = true;
      forms.exactPos = forms.count;
    }
    // Ids count from 1: the word at index 0 gets id 1.
    addForm(forms, cursor.word(), cursor.nextIndex());
  }
  return forms;
}

uint16_t bucketOf(const LdbFormCache& cache, const LdbFormCache::Key& key) {
  return static_cast<uint16_t>(key.dwHash % cache.asBuckets.size());
}

std::optional<WordForms> recall(const LdbFormCache& cache, const LdbFormCache::Key& key) {
  const uint16_t number = bucketOf(cache, key);
  const LdbFormCache::Bucket& bucket = cache.asBuckets[number];
  // Different hashes can fall into one bucket, so the whole key is compared.
  if (bucket.sKey != key) return std::nullopt;

  // A remembered search that found nothing comes back as a hit without forms, unlike the nullopt
  // of a miss, and so is not run again.
  WordForms forms = noForms();
  forms.exactFound = bucket.bExactFound;
  forms.exactPos = bucket.bExactPos;
  for (size_t i = 0; i < bucket.bCount; ++i) {
    const LdbFormCache::Form& form = cache.asForms[(bucket.wFirstForm + i) % cache.asForms.size()];
    if (form.wBucket != number) return std::nullopt;  // the ring has come round since
    addForm(forms, {form.awSymbols.data(), key.wLength}, form.dwWordId);
  }
  return forms;
}

void remember(LdbFormCache& cache, const LdbFormCache::Key& key, const WordForms& forms) {
  const uint16_t number = bucketOf(cache, key);
  // Replaces what the bucket held. `wNextForm` has to be noted here, before the loop moves it on.
  cache.asBuckets[number] = {key, cache.wNextForm, forms.count, forms.exactPos, forms.exactFound};
  for (size_t i = 0; i < forms.count; ++i) {
    LdbFormCache::Form& form = cache.asForms[cache.wNextForm];
    form.wBucket = number;
    form.dwWordId = forms.wordIds[i];
    // No length is stored with a form: _LUMAWLdbFindWordForms() admits only forms as long as the
    // word, so the key's length serves for each of them.
    std::copy_n(forms.forms[i].sString.begin(), key.wLength, form.awSymbols.begin());
    cache.wNextForm = static_cast<uint16_t>((cache.wNextForm + 1U) % cache.asForms.size());
  }
}

}  // namespace

WordForms _LUMAWLdbFindWordFormsCached(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, size_t start) {
  if (!canLookUp(engine, ldbNum, word)) return noForms();
  LdbFormCache& cache = engine.pShared->ldb.formCache;
  // The masks depend on the alternatives at the input positions, so the same word at another
  // `start` may have other forms and needs its own entry.
  const LdbFormCache::Key key{ldbNum, _LUM_HashSymbs(word), static_cast<uint16_t>(word.size()),
                              static_cast<uint16_t>(start)};
  if (const std::optional<WordForms> known = recall(cache, key)) return *known;

  // A failure is returned but not remembered, so the next call tries again.
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, ldbNum)) return noForms(status);
  const WordForms forms = _LUMAWLdbFindWordForms(engine, ldbNum, word, start);
  remember(cache, key, forms);
  return forms;
}

}  // namespace zo
