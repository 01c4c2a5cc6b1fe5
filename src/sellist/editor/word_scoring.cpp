/*
 * Judges a word by a weighted sum of its probability in the language database and, when the
 * learned model is in use, its probability there. Both depend on the shared context, so that must
 * be set or pushed along before a word is scored. Text with white space is scored part by part,
 * each part joining the context before the next is judged, and the result tells the caller that
 * the context has moved. The functions that change the context for callers also refresh the
 * database's view of it, without which its scores would belong to the old words.
 */
#include "sellist/editor/word_scoring.h"

#include <algorithm>

#include "base/symbols.h"
#include "ldb/language_model.h"
#include "learning/context_buffer.h"
#include "learning/model/model.h"
#include "sellist/editor/availability.h"

namespace zo {
namespace {

// On the scale where 2^32 is certainty, this is a very small chance but not zero, so its logarithm
// stays finite.
constexpr float kUnknownWordProbability = 1.0f;

bool hasWhiteSpace(SymbView text) { return std::any_of(text.begin(), text.end(), _LUM_IsWhiteSymb); }

template <typename Visit>
void forEachWord(SymbView text, Visit visit) {
  for (auto start = text.begin(); start != text.end();) {
    const auto end = std::find_if(start, text.end(), _LUM_IsWhiteSymb);
    // Leading white space gives an empty run here, which is not a word.
    if (start != end) visit(SymbView{start, end});
    start = std::find_if_not(end, text.end(), _LUM_IsWhiteSymb);
  }
}

void _LUMAWSmartEditPushContextWord(LUMAWContextBuffer& context, SymbView word, uint16_t completionLength) {
  // The newest word stands at the front; the oldest drops off the end.
  std::shift_right(context.asWords.begin(), context.asWords.end(), 1);
  context.asWords.front().setText(word);
  context.asWords.front().wCompLen = completionLength;
}

LmScore ldbScore(LUMAWEngineInfo& engine, uint32_t wordId) {
  // None of these ids names a database word. Zero must be kept out in particular, since the lookup
  // below takes the id less one and would wrap.
  const bool listed = wordId != 0 && wordId != UINT32_MAX && wordId != LUMAW_LM_CLASS_UNK;
  if (!listed || engine.pShared->languages.hasSecondary()) return {kUnknownWordProbability, 0};
  LmScore score = _LUMAWLdbLMGetWordProbability(engine, editorLanguage(engine), wordId - 1);
  // The floor applies only when no n-gram matched; a matched probability is passed on as it is.
  if (score.order == 0) score.probability = std::max(score.probability, kUnknownWordProbability);
  return score;
}

LUMAWSmartEditProbInfo _LUMAWSmartEditMixProb(LUMAWEngineInfo& engine, SymbView word, uint32_t wordId,
                                              uint8_t selfCount) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const LmScore listed = ldbScore(engine, wordId);
  // The model level stays 0 unless the learned model is in use and sets it below.
  LUMAWSmartEditProbInfo mixed{shared.list.fLdbMixWeight * listed.probability, {listed.order, 0}, /*multiWord=*/false};
  if (shared.modelInUse()) {
    const ModelProbability learned = _LUMAW_DLM_GetWordContextProb(engine, word, selfCount);
    mixed.probability += shared.list.fDLMMixWeight * learned.probability;
    mixed.levels.model = learned.order;
  }
  return mixed;
}

}  // namespace

LUMAWSmartEditProbInfo _LUMAWSmartEditWordProb(LUMAWEngineInfo& engine, SymbView word, uint32_t wordId,
                                               uint8_t selfCount) {
  if (!hasWhiteSpace(word)) return _LUMAWSmartEditMixProb(engine, word, wordId, selfCount);

  float product = 1.0f;
  forEachWord(word, [&](SymbView part) {
    // Each part is looked up by itself; the id passed in belongs to the whole text and serves only
    // a single word.
    const float probability = _LUMAWSmartEditMixProb(engine, part, editorWordId(engine, part), selfCount).probability;
    // Dividing by certainty keeps the running product a fraction: two parts of 2^31 give 0.5 and
    // then 0.25, returned as 2^30.
    product = product * probability / kCertainty;
    if (selfCount != kNotSelfCounted) ++selfCount;  // the next part follows this one as it did in the text
    _LUMAWSmartEditPushContextText(engine, part);
  });
  return {.probability = product * kCertainty, .levels = {}, .multiWord = true};
}

LUMStatus setEditorContext(LUMAWEngineInfo& engine, SymbView text) {
  fillContext(engine, text);
  return _LUMAWLdbLMRefreshContext(engine, editorLanguage(engine));
}

LUMStatus _LUMAWSmartEditPushContextText(LUMAWEngineInfo& engine, SymbView text, uint16_t completionLength) {
  LUMAWContextBuffer& context = engine.pShared->context;
  if (hasWhiteSpace(text)) {
    // The words are pushed in text order, so the last one ends at the front as the nearest
    // context. One refresh after the whole text is enough, as nothing is scored in between.
    forEachWord(text, [&](SymbView word) { _LUMAWSmartEditPushContextWord(context, word, 0); });
  } else {
    _LUMAWSmartEditPushContextWord(context, text, completionLength);
  }
  return _LUMAWLdbLMRefreshContext(engine, editorLanguage(engine));
}

}  // namespace zo
