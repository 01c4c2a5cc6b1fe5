#include "learning/model/learn_span.h"

#include "base/fixed_list.h"
#include "core/sentence.h"
#include "core/word_shapes.h"
#include "learning/model/access.h"
#include "learning/model/context_words.h"
#include "learning/model/learn_word.h"
#include "learning/model/room.h"

namespace zo::dlm {
namespace {

// A word and a mark on either side of it.
constexpr size_t kMaxWordsPerToken = 3;

// The words of the span that were learned last, nearest first. They stand between the context buffer and the next word.
using SpanContext = FixedList<LUMSimpleWord, kNGramTableCount>;

void pushWord(SpanContext& span, SymbView word) {
  if (span.full()) span.pop();
  span.insert(0, {});
  span.front().setText(word);
}

void _LUMAW_DLM_UpdateNGramInContext(ModelState& model, size_t table, const ContextWords& context,
                                     const SuccessorChange& update) {
  if (const auto hash = _LUMAW_DLM_HashContext(context, table)) _LUMAW_DLM_UpdateNGram(model, table, *hash, update);
}

void _LUMAW_DLM_LearnWordNGrams(LUMAWEngineInfo& engine, const LearnedWord& word, LdbNum language, const Lesson& lesson,
                                const SpanContext& span) {
  const ContextWords context =
      _LUMAW_DLM_GetContextWords(engine, language, lesson.withContext, {span.data(), span.size()});
  if (lesson.change > 0 && _LUMAW_DLM_ScriptChanged(context, word.token.word)) return;
  for (const size_t table : {kBigramTable, kTrigramTable}) {
    _LUMAW_DLM_UpdateNGramInContext(modelOf(engine), table, context, {word.slot, lesson.change, CountMode::Additive});
  }
}

bool contextEndsSentence(const LUMAWEngineInfo& engine) {
  const LUMAWContextBuffer& context = engine.pShared->context;
  return _LUM_EndsAtSentenceBreak({context.awText.data(), context.wTextLen}, primaryLanguage(engine));
}

LUMStatus _LUMAW_DLM_LearnSpanWord(LUMAWEngineInfo& engine, SymbView token, const Lesson& lesson, SpanContext& span) {
  if (_LUM_HasNonWordSymb(token)) return LUMSTATUS_INVALID_CHARS;
  add(blockOf(engine).updateCounter, 1);
  _LUMAW_DLM_MakeRoom(modelOf(engine), kMaxWordsPerToken);

  const bool atSentenceStart = lesson.withContext && span.empty() && contextEndsSentence(engine);
  const LearnedWord word = _LUMAW_DLM_LearnWord(engine, token, lesson, atSentenceStart);
  const auto learnMark = [&](size_t stripped, size_t position) {
    if (!lesson.withContext || stripped != 1) return LearnedWord{};
    return _LUMAW_DLM_LearnWord(engine, token.substr(position, 1), lesson, atSentenceStart);
  };
  const LearnedWord opening = learnMark(word.token.leading, 0);
  const LearnedWord closing = learnMark(word.token.trailing, token.size() - 1);

  for (const LearnedWord& part : {opening, word, closing}) {
    if (part.slot == kNoWord) continue;
    _LUMAW_DLM_LearnWordNGrams(engine, part, word.language, lesson, span);
    pushWord(span, part.token.word);
  }
  return LUMSTATUS_NONE;
}

}  // namespace

void _LUMAW_DLM_LearnNGramOfOrder(LUMAWEngineInfo& engine, uint32_t order, LdbNum language,
                                  const SuccessorChange& update, std::span<const LUMSimpleWord> nearer) {
  const std::optional<size_t> table = tableOf(order);
  if (!table || update.slot == kNoWord) return;
  const ContextWords context = _LUMAW_DLM_GetContextWords(engine, language, /*markSentenceStart=*/true, nearer);
  _LUMAW_DLM_UpdateNGramInContext(modelOf(engine), *table, context, update);
}

}  // namespace zo::dlm

LUMStatus zo::_LUMAW_DLM_ScanSpan(LUMAWEngineInfo& engine, SymbView text, const Lesson& lesson) {
  if (!dlm::isAttached(engine)) return LUMSTATUS_NONE;
  if (!isWordLength(text.size()) || lesson.change < -1 || lesson.change > 1) {
    return LUMSTATUS_BAD_PARAM;
  }
  dlm::SpanContext span{};
  for (SymbView token = dlm::takeToken(text); !token.empty(); token = dlm::takeToken(text)) {
    if (const LUMStatus status = dlm::_LUMAW_DLM_LearnSpanWord(engine, token, lesson, span)) return status;
  }
  return LUMSTATUS_NONE;
}
