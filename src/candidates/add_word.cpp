/*
 * Takes a candidate from raw word to stored entry. Qualifying matches it against the keys, may
 * swap a shortcut for its substitution, and then applies the input's case. Adding settles the
 * completion length that matching left behind, then scores and stores, so a word has to qualify
 * before it is added. Separately, the weights of newly added key positions are made distinct for
 * the alignment table.
 */
#include "candidates/add_word.h"

#include <array>

#include "candidates/input_case.h"
#include "candidates/list_word.h"
#include "candidates/scoring.h"
#include "candidates/spell_match.h"
#include "candidates/store_word.h"
#include "core/match_table.h"
#include "core/word_shapes.h"

namespace zo {
namespace {

constexpr float kMinWordProb = 1e-10f;

// The user may have been typing what a shortcut stands for, not the shortcut.
void preferSubstitution(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count) {
  // A shortcut that matched without edits is kept without trying its substitution.
  if (word.wSubstitutionLen == 0 || word.wSubstitutionLen > kMaxWordLength || word.bEditCount == 0) return;
  if (_LUM_HasNonWordSymb(word.substitution())) return;
  LUMAWPrivWordInfo spelledOut = freshCandidate(word.substitution());
  spelledOut.bWordSource = word.bWordSource;
  if (_LUMAWSpellMatchWord(engine, spelledOut, start, count) != LUMSTATUS_NONE) return;
  // Only a strictly better fit replaces the shortcut: one edit beats two whatever the inexact
  // counts, and a full tie keeps the shortcut.
  if (spelledOut.bEditCount < word.bEditCount ||
      (spelledOut.bEditCount == word.bEditCount && spelledOut.bInexactCount < word.bInexactCount)) {
    word = spelledOut;
  }
}

bool _LUMAWSelLstMatchAndCase(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count) {
  if (_LUMAWSpellMatchWord(engine, word, start, count) != LUMSTATUS_NONE) return false;
  preferSubstitution(engine, word, start, count);
  // Read after the possible swap, so that it belongs to the word that won. Whatever applying the
  // case does to this field is undone below.
  const uint16_t completion = word.wCompletionLen;
  _LUMAWSelLstApplyInputCase(engine, word, start, count);
  word.wCompletionLen = completion;
  return true;
}

void settleCompletion(LUMAWPrivWordInfo& word, size_t keyCount) {
  // Must come before the other test: kNotACompletion also exceeds the word's length, and would get
  // a count of letters beyond the keys instead of 0.
  if (word.wCompletionLen > kMaxWordLength) {
    word.wCompletionLen = 0;  // it was kNotACompletion
  } else if (word.wCompletionLen == 0 || word.wCompletionLen >= word.wWordLen) {
    word.wCompletionLen = lettersBeyondKeys(word, keyCount);
  }
  word.bExactLength = word.wCompletionLen == 0;
}

// From the last alternative on, each takes the nearest free weight: above its own if there is one, else below.
void makeWeightsDistinct(std::span<LUMSymbAlternative> alternatives) {
  // Three alternatives of weight 5 end up, first to last, as 7, 6, 5. With two of 255, the last
  // keeps 255 and the other, having no room above, drops to 254.
  std::array<bool, UINT8_MAX + 1> taken{};
  for (auto alternative = alternatives.rbegin(); alternative != alternatives.rend(); ++alternative) {
    uint8_t& weight = alternative->bWeight;
    while (taken[weight] && weight < UINT8_MAX) ++weight;
    while (taken[weight]) --weight;
    taken[weight] = true;
  }
}

}  // namespace

bool _LUMAWSelLstQualifyWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count) {
  return word.wWordLen >= engine.pShared->search.wMinWordLength && _LUMAWSelLstMatchAndCase(engine, word, start, count);
}

LUMStatus _LUMAWSelLstAddWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t keyCount, uint32_t pass) {
  // Raised before the copy below, so fEntryWordProb is not left at 0 either.
  if (word.fWordProb == 0.0f) word.fWordProb = kMinWordProb;
  word.fEntryWordProb = word.fWordProb;
  settleCompletion(word, keyCount);
  scoreCandidate(*engine.pShared, word, keyCount);
  return _LUMAWSelLstStoreWord(engine, word, pass);
}

void _LUMAWSelLstQualifyAndAddWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count,
                                   uint32_t pass) {
  if (_LUMAWSelLstQualifyWord(engine, word, start, count)) _LUMAWSelLstAddWord(engine, word, count, pass);
}

void _LUMAWSelLstPrepareAltFreqs(LUMAWEngineInfo& engine) {
  const bool usesTable = engine.pShared->list.bSearchKind != kSearchKindPlain;
  for (LUMSymbInfo& position : engine.wordSymb().positions()) {
    if (!position.bAdded) continue;
    // Cleared even when the table is not in use, so a position is handled once for each time it is
    // marked.
    position.bAdded = false;
    if (usesTable && !hasOnlyExactAlternatives(position)) makeWeightsDistinct(position.alternatives());
  }
}

}  // namespace zo
