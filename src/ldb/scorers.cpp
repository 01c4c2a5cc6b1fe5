/*
 * Runs the matchers on a found word through a probe that answers each question about a key and a
 * letter from the masks and alphabet in LdbState. Plain taps go to a band matcher, the other
 * scorers to a table matcher over the whole word or a part. The masks and abWordLetters must still
 * belong to the word being scored.
 */
#include "ldb/scorers.h"

#include <array>

#include "candidates/band_matcher.h"
#include "candidates/table_matcher.h"

namespace zo {
namespace {

// Sees the keys through the masks of the running search.
class MaskProbe {
 public:
  static constexpr bool kFilterObeysSpellMode = false;
  static constexpr bool kWeighsDeletionFirst = true;
  static constexpr bool kRepeatsFollowEditPass = false;

  // Holds a reference and a bare pointer, so the state and the letters must outlive the probe.
  MaskProbe(const LdbState& ldb, SymbView word, const LdbLetter* letters) : ldb_(ldb), word_(word), letters_(letters) {}

  SymbView word() const { return word_; }
  // `letter` is a position in the word; the masks are indexed by the letter stored there.
  SymbMatch match(int key, int letter) const {
    const LdbKeyMatch& match = ldb_.masks.asMatches[key][letters_[letter]];
    return {match.bWeight, match.bDistance, match.bPrimary, match.bOtherKind};
  }
  bool isFree(int letter) const { return ldb_.alphabet.abFree[letters_[letter]]; }
  MatchMode kind(int key) const { return ldb_.masks.aeKinds[key]; }

 private:
  const LdbState& ldb_;
  SymbView word_;
  const LdbLetter* letters_;
};

MaskProbe probeFoundWord(const LdbState& ldb, const LUMAWPrivWordInfo& word) {
  return {ldb, word.word(), ldb.abWordLetters.data()};
}

}  // namespace

bool _LUMAWLdbScoreTapCandidate(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t count) {
  return BandMatcher{shared, probeFoundWord(shared.ldb, word), count}.match(word);
}

AltVerdict _LUMAWLdbScoreAltCandidate(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t count) {
  TableMatcher<MaskProbe, Alignment::WholeWord> matcher{shared, probeFoundWord(shared.ldb, word), count};
  // Must run before hopelessLetters() is read, which reports on this match.
  const bool fits = matcher.matchWord(word, shared.search.spell.dwStartPos);
  return {fits, matcher.hopelessLetters()};
}

bool _LUMAWLdbScoreHCCandidate(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, std::span<const LdbLetter> ending,
                               size_t count, bool partial) {
  using PartMatcher = TableMatcher<MaskProbe, Alignment::WordPart>;
  const LdbState& ldb = shared.ldb;
  if (ending.empty()) return PartMatcher{shared, probeFoundWord(ldb, word), count}.matchPart(word, partial);

  // The matcher still holds the columns of the stem, so only those of the ending are worked out.
  const size_t length = word.wWordLen + ending.size();
  // Both arrays below have kLdbMaxColumns places, so a longer word would overrun them.
  if (length > kLdbMaxColumns) return false;
  std::array<LdbLetter, kLdbMaxColumns> letters;
  std::array<LUMSYMB, kLdbMaxColumns> symbols;
  for (size_t i = 0; i < length; ++i) {
    // With a stem of 3 and an ending of 2, places 3 and 4 take ending[0] and ending[1].
    letters[i] = i < word.wWordLen ? ldb.abWordLetters[i] : ending[i - word.wWordLen];
    symbols[i] = ldb.alphabet.awSymbols[letters[i]];
  }
  return PartMatcher{shared, {ldb, {symbols.data(), length}, letters.data()}, count}.matchPart(word, partial);
}

}  // namespace zo
