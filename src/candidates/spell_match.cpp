/*
 * Tests one word against a span of keys, using the band matcher for plain searches and the table
 * matcher for the other kinds. Both look at keys and letters through the same probe, and their yes
 * or no becomes the status.
 */
#include "candidates/spell_match.h"

#include "base/symbols.h"
#include "candidates/band_matcher.h"
#include "candidates/table_matcher.h"

namespace zo {
namespace {

// Sees the keys through the input's match table.
class MatchTableProbe {
 public:
  static constexpr bool kFilterObeysSpellMode = true;
  static constexpr bool kWeighsDeletionFirst = false;
  static constexpr bool kRepeatsFollowEditPass = true;

  MatchTableProbe(const LUMWordSymbInfo& input, size_t start, SymbView word)
      : input_(input), start_(start), word_(word) {}

  SymbView word() const { return word_; }
  // Matchers count keys from the start of the span, the match table from the start of the input:
  // with start 3, key 1 is position 4.
  SymbMatch match(int key, int letter) const { return _LUM_SymbMatchesChar(input_, start_ + key, word_[letter]); }
  bool isFree(int letter) const { return isFreeChar(word_[letter]); }
  MatchMode kind(int key) const { return input_.match.aeMatchMode[start_ + key]; }

 private:
  // Held by reference, so the input must outlive the probe.
  const LUMWordSymbInfo& input_;
  size_t start_;
  SymbView word_;
};

bool _LUMAWSpellMatchWordDefault(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t start, size_t count) {
  return BandMatcher{shared, MatchTableProbe{*shared.pWordSymbInfo, start, word.word()}, count}.match(word);
}

bool _LUMAWSpellMatchWordAlt(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t start, size_t count) {
  const MatchTableProbe probe{*shared.pWordSymbInfo, start, word.word()};
  return TableMatcher<MatchTableProbe, Alignment::WholeWord>{shared, probe, count}.matchWord(word, start);
}

}  // namespace

LUMStatus _LUMAWSpellMatchWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count) {
  // Checked before a probe exists, because the probe adds start to a key without checking bounds.
  if (start + count > kMaxWordLength) return LUMSTATUS_ERROR;
  LUMAWSharedInfo& shared = *engine.pShared;
  // The kind is read from the list state, not from the set-up's argument, so the two must agree: a
  // plain set-up neither describes the keys nor starts column 0.
  const bool fits = shared.list.bSearchKind == kSearchKindPlain
                        ? _LUMAWSpellMatchWordDefault(shared, word, start, count)
                        : _LUMAWSpellMatchWordAlt(shared, word, start, count);
  return fits ? LUMSTATUS_NONE : LUMSTATUS_WORD_REJECTED;
}

}  // namespace zo
