// Builds the masks of the variants, and holds each word from the sieve against those of its length.
#include "ldb/spelling_search.h"

#include <algorithm>

namespace zo {
namespace {

constexpr uint8_t kUnedited = 0x80;
static_assert(2 * kMaxEditLimit + 1 < 8);

// The keys whose letters a word of one variant may have at `position`.
uint32_t keysInReach(const SpellingQuery& query, int variant, int position) {
  const int keyCount = static_cast<int>(query.keyCount);
  const int edits = static_cast<int>(query.maxEdits);
  const int length = std::min(keyCount - edits + variant, int{kLdbMaxColumns});
  const bool odd = variant % 2 == 1;

  int first = position - (variant + 1) / 2;
  int last = first + edits + (odd ? 1 : 0);
  // Odd variants look one key further than the edits can shift a letter, but not at the end of the word or the input.
  if (odd && variant < 2 * edits - 1 && position == length - 1) ++first;
  if (odd && variant > 1 && last == keyCount - 1) --last;

  if (variant == 0 && position == 0) {
    if (query.filter & kFilterFirstKey) last = 0;
    if (query.filter & kFilterFirstTwoKeys) last = std::min(last, 1);
  }

  uint32_t keys = 0;
  for (int key = std::max(first, 0); key <= std::min(last, keyCount - 1); ++key) keys |= 1U << key;
  const uint32_t own = 1U << position;
  return (query.lockedKeys & own) != 0 ? keys & own : keys;
}

bool usesPrimaryOnly(const SpellingQuery& query, size_t variant, size_t position) {
  const bool filtered = variant == 0 && position == 0 && (query.filter & (kFilterFirstKey | kFilterFirstTwoKeys)) != 0;
  return filtered ? (query.filter & kFilterExact) != 0 : query.primaryOnly;
}

}  // namespace

SpellingSearch::SpellingSearch(const SpellingQuery& query, const WordCursor& cursor)
    : sieve_{cursor, query.allowed, query.keyCount, query.maxEdits, query.index},
      keyCount_{query.keyCount},
      maxEdits_{query.maxEdits},
      minLength_{query.keyCount - query.maxEdits},
      filter_{query.filter} {
  for (size_t column = 0; column < kLdbMaxColumns; ++column) {
    matching_[column].fill(kUnedited);
    if (column >= keyCount_) continue;
    for (size_t letter = 0; letter < query.alphabetSize; ++letter) {
      if ((query.allowed[letter] >> column & 1) == 0) matching_[column][letter] = 0;
    }
  }

  for (size_t variant = 0; variant <= 2 * maxEdits_; ++variant) _LUMAWLdbBuildSpellCorrMasks(query, variant);
}

void SpellingSearch::_LUMAWLdbBuildSpellCorrMasks(const SpellingQuery& query, size_t variant) {
  const auto bit = static_cast<Variants>(1U << variant);
  for (size_t column = 0; column < std::min(minLength_ + variant, kLdbMaxColumns); ++column) {
    const uint32_t keys = keysInReach(query, static_cast<int>(variant), static_cast<int>(column));
    const PositionsByLetter& usable = usesPrimaryOnly(query, variant, column) ? query.primary : query.allowed;
    uint32_t narrowedKeys = 0;
    for (size_t letter = 0; letter < query.alphabetSize; ++letter) {
      if ((usable[letter] & keys) != 0) matching_[column][letter] |= bit;
      narrowedKeys |= usable[letter] ^ query.allowed[letter];
    }
    if ((narrowedKeys & keys) != 0) masksNarrowed_ = true;
  }
}

bool SpellingSearch::fits(std::span<const LdbLetter> word) const {
  if (word.size() < minLength_) return false;
  const auto missesOf = [&](Variants variant) {
    size_t misses = 0;
    for (size_t column = 0; column < word.size(); ++column) misses += (matching_[column][word[column]] & variant) == 0;
    return misses;
  };
  const size_t variant = word.size() - minLength_;
  if (variant > 2 * maxEdits_) return true;  // the sieve passes so long a word only as a completion

  const bool passesFilter = filter_ == kFilterNone || (matching_[0][word[0]] & 1) != 0;
  if (passesFilter && missesOf(static_cast<Variants>(1U << variant)) <= std::min(variant, maxEdits_)) return true;

  // Narrowing the masks must not lose a word that the keys spell as they are.
  if (!masksNarrowed_ || missesOf(kUnedited) != 0) return false;
  return passesFilter || ((filter_ & kFilterExact) != 0 && word.size() >= keyCount_);
}

bool SpellingSearch::next(WordCursor& cursor) {
  while (sieve_.next(cursor)) {
    if (fits(cursor.letters())) return true;
  }
  return false;
}

}  // namespace zo
