// The host reports a committed word: it is learned after the text before it, and then becomes context itself.
#include "base/symbols.h"
#include "core/engine_check.h"
#include "core/input_history.h"
#include "language/traits.h"
#include "learning/context_buffer.h"
#include "learning/stores/context_store.h"
#include "lum/selection_list.h"
#include "sellist/learn_word.h"
#include "sellist/rules/editing.h"

namespace zo {
namespace {

void _LUMAWNoteAcceptedSubstitution(LUMAWEngineInfo& engine, SymbView word) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  if (shared.changes.bContextChanged) return;
  const LUMAWSelLstInfo& list = activeList(shared);
  const auto shortcut = findEntry(list, [&](const LUMAWPrivWordInfo& entry) {
    return equalIgnoringCase(entry.substitution(), word, searchLanguageOf(shared, entry));
  });
  if (shortcut) _LUMAWCDBNoteSubstitution(engine, list.at(*shortcut));
}

LUMStatus learnCommittedWord(LUMAWEngineInfo& engine, SymbView word) {
  if (word.size() > kMaxWordLength) return LUMSTATUS_OUT_OF_RANGE;
  const LUMInputHistoryEntry* const typed = _LUM_FindWordInInputHistory(engine.wordSymb(), word);
  _LUMAWNoteAcceptedSubstitution(engine, word);
  return _LUMAWLearnWord(engine, word,
                         typed ? WordUse{.mode = LearningMode::Typed, .traced = typed->bTraceRescored}
                               : WordUse{.mode = LearningMode::Committed});
}

// Empty when the text has none.
SymbView lastWordOf(SymbView text) {
  while (!text.empty() && !_LUM_GetFullSymbolKeyAndClass(text.back())) text.remove_suffix(1);
  size_t start = text.size();
  while (start > 0 && _LUM_GetFullSymbolKeyAndClass(text[start - 1])) --start;
  return text.substr(start);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWNoteWordDone(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t length, uint32_t cursor) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!text) return LUMSTATUS_BAD_POINTER;
  if (length == 0 || cursor > length) return LUMSTATUS_OUT_OF_RANGE;
  if (cursor == 0) return LUMSTATUS_NONE;

  // The white space right behind the word is part of what was committed.
  const bool moreFollows = cursor < length && !_LUM_IsWhiteSymb(text[cursor - 1]);
  if (moreFollows && !_LUM_IsWhiteSymb(text[cursor])) return LUMSTATUS_BAD_PARAM;
  const SymbView committed{text, cursor + (moreFollows ? 1U : 0U)};
  const SymbView word = lastWordOf(committed);

  // A word on its own follows the context that the engine already has.
  if (word.size() == length) return learnCommittedWord(*engine, word);

  LUMStatus status = LUMSTATUS_NONE;
  if (!word.empty()) {
    fillContext(*engine, committed.substr(0, word.data() - text));
    status = learnCommittedWord(*engine, word);
  }
  fillContext(*engine, committed);
  return status;
}
