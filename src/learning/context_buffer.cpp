/*
 * Holds what precedes the cursor in two forms within the shared context: separate words, nearest
 * first, and the end of the running text. Filling rebuilds both from the host's text, while
 * pushing a committed word shifts the words by one place and appends to the text. Both paths
 * finish by noting the change in the engine's word input. The context hash is taken from the words
 * alone.
 */
#include "learning/context_buffer.h"

#include <algorithm>

#include "base/hash.h"
#include "base/symbols.h"
#include "core/engine_check.h"
#include "core/word_symb.h"
#include "learning/stores/context_store.h"

namespace zo {
namespace {

SymbView lastSymbs(SymbView text, size_t count) { return text.substr(text.size() - std::min(text.size(), count)); }

// The context ends at a line break, at a gap of two spaces and at a run that is too long to be a word.
void fillWords(LUMAWContextBuffer& context, SymbView text) {
  size_t count = 0;
  size_t end = text.size();
  while (end > 0 && count < kContextWordCount) {
    size_t start = end;
    while (start > 0 && end - start <= kMaxWordLength && !_LUM_IsWhiteSymb(text[start - 1])) --start;
    if (end - start > kMaxWordLength) break;
    // Text that ends in a space gives an empty run first, which takes no slot: for "go " the
    // nearest word is still "go".
    if (start < end) context.asWords[count++].setText(text.substr(start, end - start));
    // With "a", two spaces and "b", only "b" is kept, as the symbol two places before it is white.
    // A `start` below 2 leaves no room for an earlier word.
    if (start < 2 || _LUM_IsLineBreakSymb(text[start - 1]) || _LUM_IsWhiteSymb(text[start - 2])) break;
    end = start - 1;
  }
  for (; count < kContextWordCount; ++count) context.asWords[count].wLen = 0;
}

// `text` may lie in the buffer itself.
void appendText(LUMAWContextBuffer& context, SymbView text) {
  std::char_traits<LUMSYMB>::move(&context.awText[context.wTextLen], text.data(), text.size());
  context.wTextLen = static_cast<uint16_t>(context.wTextLen + text.size());
}

void keepEndOfText(LUMAWContextBuffer& context, SymbView text, size_t count) {
  // Only the length is reset: the symbols stay where they are until appendText() moves them, which
  // may be within the same buffer.
  context.wTextLen = 0;
  appendText(context, lastSymbs(text, count));
}

}  // namespace

void fillContext(LUMAWEngineInfo& engine, SymbView beforeCursor) {
  fillWords(engine.pShared->context, beforeCursor);
  keepEndOfText(engine.pShared->context, beforeCursor, kMaxContextTextLength);
  _LUMAWCDBSyncContext(engine);
  _LUM_NoteShiftOrContextChanged(engine.wordSymb());
}

void _LUMAWContextPushWord(LUMAWEngineInfo& engine, SymbView word) {
  LUMAWContextBuffer& context = engine.pShared->context;
  LUMSimpleWord nearest = context.asWords.front();
  nearest.setText(word);
  std::shift_right(context.asWords.begin(), context.asWords.end(), 1);
  context.asWords.front() = nearest;

  // Leaves room for a space and the word: a word of 5 symbols keeps at most kMaxContextTextLength
  // - 6 of the old text, so the two appends cannot pass the limit.
  keepEndOfText(context, {context.awText.data(), context.wTextLen}, kMaxContextTextLength - 1 - nearest.wLen);
  if (context.wTextLen > 0 && !_LUM_IsWhiteSymb(context.awText[context.wTextLen - 1])) appendText(context, u" ");
  appendText(context, nearest.text());
  // A full buffer gets no closing zero, so its end is known only from `wTextLen`.
  if (context.wTextLen < kMaxContextTextLength) context.awText[context.wTextLen] = 0;

  _LUM_NoteShiftOrContextChanged(engine.wordSymb());
}

uint32_t _LUMAWHashContextWords(const LUMAWEngineInfo& engine, size_t count) {
  if (count > kContextWordCount) return 0;
  uint32_t hash = 0;
  for (const LUMSimpleWord& word : std::span{engine.pShared->context.asWords}.first(count)) {
    hash = hashNextWord(hash, word.text());
  }
  return hash;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWFillContextBuffer(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t length) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  // A null text of length 0 is accepted and empties the context.
  if (!text && length != 0) return LUMSTATUS_BAD_POINTER;
  fillContext(*engine, {text, length});
  return LUMSTATUS_NONE;
}
