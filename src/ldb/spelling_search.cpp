// Walks the word list like a tree of prefixes. Neighbouring words share their first letters, and with them the tally of
// misses; once a prefix has exhausted every variant, all words that share it are passed over undecoded.
#include "ldb/spelling_search.h"

#include <algorithm>

namespace zo {
namespace {

constexpr uint8_t kUnedited = 0x80;
constexpr uint32_t kEveryByte = 0x01010101;
static_assert(2 * kMaxEditLimit + 1 < 8 && kMaxEditLimit < sizeof(uint32_t));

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

SpellingSearch::SpellingSearch(const SpellingQuery& query)
    : keysOf_{query.allowed},
      keyCount_{query.keyCount},
      minLength_{query.keyCount - query.maxEdits},
      maxLength_{query.keyCount + query.maxEdits},
      filter_{query.filter} {
  reaching_.fill(kUnedited);
  for (size_t column = 0; column < kLdbMaxColumns; ++column) {
    matching_[column].fill(kUnedited);
    if (column >= keyCount_) continue;
    for (size_t letter = 0; letter < query.alphabetSize; ++letter) {
      if ((query.allowed[letter] >> column & 1) == 0) matching_[column][letter] = 0;
    }
  }

  Tally start = kUnedited;
  for (size_t variant = 0; variant <= 2 * query.maxEdits; ++variant) {
    _LUMAWLdbBuildSpellCorrMasks(query, variant);
    for (size_t misses = 0; misses <= std::min(variant, query.maxEdits); ++misses)
      start |= 1U << (8 * misses + variant);
  }
  prefixes_[0] = {start, EditBand::start(query.maxEdits), UINT32_MAX};
}

void SpellingSearch::_LUMAWLdbBuildSpellCorrMasks(const SpellingQuery& query, size_t variant) {
  const auto bit = static_cast<Variants>(1U << variant);
  for (size_t column = 0; column < std::min(minLength_ + variant, kLdbMaxColumns); ++column) {
    reaching_[column] |= bit * kEveryByte;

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

inline bool SpellingSearch::passesFirstLetterFilter(LdbLetter letter) const {
  return filter_ == kFilterNone || (matching_[0][letter] & 1) != 0;
}

inline void SpellingSearch::addLetter(Prefix& prefix, size_t column, LdbLetter letter) const {
  const Tally matched = prefix.tally & (matching_[column][letter] * kEveryByte);
  const Tally missed = prefix.tally >> 8;
  prefix.tally = (matched | missed) & reaching_[column];

  prefix.band.addLetter(column, keysOf_[letter]);
  if (!prefix.band.isAlive() || (column == 0 && !passesFirstLetterFilter(letter))) prefix.tally &= kUnedited;
}

inline bool SpellingSearch::fits(const Prefix& word, size_t length, LdbLetter first) const {
  if (length < minLength_) return false;
  const bool unedited = (word.tally & kUnedited) != 0;
  if (length > maxLength_) return unedited;
  if ((word.tally >> (length - minLength_) & 1) != 0) return word.band.aligns(length, keyCount_);

  // Narrowing the masks must not lose a word that the keys spell as they are.
  if (!unedited || !masksNarrowed_) return false;
  return passesFirstLetterFilter(first) || ((filter_ & kFilterExact) != 0 && length >= keyCount_);
}

// Once the edits are used up, few letters can follow, and the runs of all others need no closer look.
inline bool SpellingSearch::seekViableLetter(WordCursor& cursor, size_t column, uint32_t& word) const {
  const Prefix& prefix = prefixes_[column];
  if (prefix.band.hasSpareEdit() || (prefix.tally & kUnedited) != 0) return cursor.seek(column, word);
  const uint32_t awaited = prefix.band.awaitedKeys(column);
  const LdbLetter blank = cursor.blank();
  return cursor.seekLetter(column, word, prefix.end,
                           [&](LdbLetter letter) { return (keysOf_[letter] & awaited) != 0 || letter == blank; });
}

bool SpellingSearch::next(WordCursor& cursor) {
  uint32_t word = cursor.nextIndex();
  size_t depth = depth_;
  for (;;) {
    while (prefixes_[depth].end <= word) --depth;
    Prefix prefix = prefixes_[depth];

    if (depth < cursor.columnCount()) {
      if (!seekViableLetter(cursor, depth, word)) return false;
      if (word == prefix.end) continue;
      prefix.end = std::min(prefix.end, cursor.runEnd(depth));
      if (!cursor.isBlank(depth)) {
        addLetter(prefix, depth, cursor.letter(depth));
        if (prefix.tally != 0) {
          prefixes_[++depth] = prefix;
        } else {
          word = prefix.end;
        }
        continue;
      }
    }

    if (fits(prefix, depth, cursor.letter(0))) {
      depth_ = depth;
      return cursor.moveTo(word);
    }
    word = prefix.end;
  }
}

}  // namespace zo
