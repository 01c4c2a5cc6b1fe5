// Turns input positions into masks over the alphabet, and picks the search that serves them.
#include "ldb/input_search.h"

#include <algorithm>

#include "base/record.h"
#include "base/symbols.h"
#include "candidates/search_setup.h"
#include "core/match_table.h"
#include "ldb/word_list.h"

namespace zo {
namespace {

// Searches a word list for words that fit a span of keys. Both searches first fill `ldb.masks`,
// one row of letter weights for each key, and then turn those rows into the masks that words are
// tested against. The tap search pairs keys with letters and hands over to the spelling search
// when corrections are on and the span is long enough; the other one tests just the first letter
// and the length. As the rows are shared state, building a new search overwrites those of an
// earlier one.
constexpr size_t kMinKeysToCorrect = 3;

using KeyMatches = std::array<LdbKeyMatch, kLdbMaxAlphabet>;

// The last alternative to allow a letter gives it its weight and distance.
void allowSymbol(const LdbAlphabet& alphabet, LUMSYMB symbol, LdbKeyMatch match, KeyMatches& matches) {
  const std::optional<LdbLetter> letter = _LUMAWLdbFindSymbolIndex(alphabet, symbol);
  if (!letter) return;
  // The two flags stick while weight and distance are replaced: a letter first allowed as primary
  // stays primary when a later alternative names it again.
  match.bPrimary |= matches[*letter].bPrimary;
  match.bOtherKind |= matches[*letter].bOtherKind;
  matches[*letter] = match;
}

// A lone key means only keys of its own kind, and so does punctuation that has closed a prefix.
bool ignoresOtherKinds(const LUMAWSharedInfo& shared, size_t position) {
  const LUMWordSymbInfo& input = *shared.pWordSymbInfo;
  if (input.match.bSingleKeySearch) return true;
  if (position == 0) return false;
  // The stamp is that of the position before this one. With 0, or a stamp above the current symbol
  // count, no prefix counts as closed there.
  const uint8_t stamp = shared.stems.abPrefixStamp[position - 1];
  return stamp != 0 && stamp <= input.bSymbCount && _LUM_IsPunctOrDigitSymb(input.sPositions[position].firstLower());
}

MatchMode _LUMAWLdbBuildSymbMask(const LUMAWSharedInfo& shared, size_t position, bool locked, KeyMatches& matches) {
  const LdbAlphabet& alphabet = shared.ldb.alphabet;
  const LUMSymbInfo& key = shared.pWordSymbInfo->sPositions[position];
  if (locked) {
    const LdbKeyMatch match{1, 0, true, false};
    allowSymbol(alphabet, key.sLockedSymb, match, matches);
    allowSymbol(alphabet, _LUM_SymToOther(key.sLockedSymb, shared.languages.dwCurrentLdbNum), match, matches);
    return MatchMode::Locked;
  }

  const bool allPrimary = hasOnlyExactAlternatives(key);
  const bool skipOtherKinds = ignoresOtherKinds(shared, position);
  const size_t count = allPrimary ? key.bAltCount : std::min(key.bAltCount, shared.pWordSymbInfo->match.bAltLimit);
  for (size_t i = 0; i < count; ++i) {
    const LUMSymbAlternative& alternative = key.sAlternatives[i];
    if (alternative.bOtherKind && skipOtherKinds) continue;
    // Weight 0 means that a key does not allow the letter, so an alternative that weighs nothing
    // is raised to 1 to stay in the search.
    const LdbKeyMatch match{std::max<uint8_t>(alternative.bWeight, 1), alternative.bDistance, allPrimary || i == 0,
                            alternative.bOtherKind};
    for (const LUMSYMB symbol : alternative.lower()) allowSymbol(alphabet, symbol, match, matches);
    for (const LUMSYMB symbol : alternative.upper()) allowSymbol(alphabet, symbol, match, matches);
  }
  return isExactInput(key) ? MatchMode::Exact : MatchMode::Free;
}

void _LUMAWLdbBuildSymbMasks(LUMAWSharedInfo& shared, size_t start, size_t count) {
  LdbInputMasks& masks = shared.ldb.masks;
  // The rows to clear are those of the previous build, so its length has to be used here before it
  // is replaced.
  for (size_t i = 0; i < masks.bLength; ++i) clearRecord(masks.asMatches[i]);
  clearRecord(masks.aeKinds);
  masks.bLength = static_cast<uint8_t>(count);

  bool locked = false;  // a lock covers every position before it
  // Runs from the last key back so that a lock reaches the keys before it: with three keys and the
  // lock on the middle one, key 2 is not locked, but keys 1 and 0 are.
  for (size_t i = count; i-- > 0;) {
    locked |= shared.pWordSymbInfo->sPositions[start + i].bLockCovered;
    masks.aeKinds[i] = _LUMAWLdbBuildSymbMask(shared, start + i, locked, masks.asMatches[i]);
  }
}

// Turns the rows around: bit k of a letter's mask says that key k allows it, so a letter allowed
// by keys 0 and 2 gets 1 + 4 = 5.
PositionsByLetter positionsByLetter(const LdbState& ldb, bool primaryOnly) {
  PositionsByLetter positions{};
  for (size_t key = 0; key < ldb.masks.bLength; ++key) {
    for (size_t letter = 0; letter < ldb.alphabet.bSize; ++letter) {
      const LdbKeyMatch& match = ldb.masks.asMatches[key][letter];
      if (primaryOnly ? match.bPrimary : match.bWeight != 0) positions[letter] |= 1U << key;
    }
  }
  return positions;
}

SpellingQuery spellingQuery(const LUMAWSharedInfo& shared, const ColumnMasks& masks, std::optional<SearchIndex> index) {
  uint32_t lockedKeys = 0;
  for (size_t key = 0; key < masks.testedColumns; ++key) {
    if (shared.ldb.masks.aeKinds[key] == MatchMode::Locked) lockedKeys |= 1U << key;
  }
  return {.keyCount = masks.testedColumns,
          .maxEdits = shared.search.bMaxEdits,
          .primaryOnly = shared.search.bSpellSearchMode == SpellMode::Exact,
          .filter = _LUMAWGetSpellCorrectionSearchFilter(shared),
          .lockedKeys = lockedKeys,
          .alphabetSize = shared.ldb.alphabet.bSize,
          .allowed = masks.allowed,
          .primary = positionsByLetter(shared.ldb, true),
          .index = index};
}

}  // namespace

TapSearch::TapSearch(LUMAWEngineInfo& engine, size_t start, size_t count)
    : input_{engine.pShared->ldb.masks},
      cursor_{engine, engine.pShared->ldb.words},
      oneWordPerLetter_{engine.pShared->list.wMaxCandLength == 1} {
  LUMAWSharedInfo& shared = *engine.pShared;
  const std::optional<SearchIndex> index = SearchIndex::ofCurrentImage(engine);
  cursor_.readFrom(index);
  // The rows must be filled before the masks and the spelling query are made from them.
  _LUMAWLdbBuildSymbMasks(shared, start, count);
  masks_ = {count, positionsByLetter(shared.ldb, false)};
  if (shared.search.bSpellSearchMode != SpellMode::Off && count >= kMinKeysToCorrect) {
    spelling_.emplace(spellingQuery(shared, masks_, index), cursor_);
  }
}

bool TapSearch::next() {
  if (masks_.testedColumns > cursor_.columnCount()) return false;
  if (spelling_) return spelling_->next(cursor_);

  // Where the list cuts all words to one letter, none can improve on the word that is just that letter.
  if (oneWordPerLetter_ && cursor_.length() == 1) {
    const LdbLetter letter = cursor_.letters()[0];
    masks_.allowed[letter] &= ~1U;
    // The lone-key search reads the row and the column search reads the mask, so the letter has to
    // go from both.
    input_.asMatches[0][letter] = {};
  }
  if (masks_.testedColumns == 1) return searchForLoneKey(cursor_, input_.asMatches[0]);
  return _LUMAWLdbSearchColumns(cursor_, masks_);
}

FirstLetterSearch::FirstLetterSearch(LUMAWEngineInfo& engine, const LdbWordList& list, size_t start, size_t count,
                                     bool narrowing)
    : ldb_{engine.pShared->ldb}, cursor_{engine, list}, narrowingAhead_{narrowing} {
  // The index goes with the image's main word list, so another list is read without it.
  if (&list == &ldb_.words) cursor_.readFrom(SearchIndex::ofCurrentImage(engine));
  _LUMAWLdbBuildSymbMasks(*engine.pShared, start, count);
  masks_.minLength = engine.pShared->search.wMinWordLength;
  _LUMAWLdbAddFreeCharsToMasks(false);
}

void FirstLetterSearch::_LUMAWLdbAddFreeCharsToMasks(bool primaryOnly) {
  for (size_t letter = 0; letter < kLdbMaxAlphabet; ++letter) {
    const LdbKeyMatch& match = ldb_.masks.asMatches[0][letter];
    masks_.allowed[letter] = ldb_.alphabet.abFree[letter] || (primaryOnly ? match.bPrimary : match.bWeight != 0);
  }
}

bool FirstLetterSearch::next() {
  if (!_LUMAWLdbSearchColumnsShifted(cursor_, masks_, resumeAt_)) return false;
  resumeAt_ = cursor_.nextIndex();
  if (narrowingAhead_ && cursor_.index() > cursor_.list().dwFrequentCount) {
    narrowingAhead_ = false;
    _LUMAWLdbAddFreeCharsToMasks(true);
  }
  return true;
}

void FirstLetterSearch::passOverPrefix(size_t length) {
  // With 1000 frequent words and a prefix whose words end at 1500, the search resumes at 1001, the
  // first index that can set off the narrowing in `next`. While the narrowing is still ahead, the
  // found word's index is at most 1000, so this cannot step back.
  resumeAt_ = cursor_.prefixEnd(length);
  // The narrowing starts behind the first rare word that is found, whatever becomes of that word.
  if (narrowingAhead_) resumeAt_ = std::min(resumeAt_, cursor_.list().dwFrequentCount + 1);
}

}  // namespace zo
