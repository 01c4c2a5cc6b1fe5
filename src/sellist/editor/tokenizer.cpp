/*
 * Hands out a text piece by piece, working on one run of symbols between white space at a time.
 * Such a token is divided into leading marks, a core and trailing marks, and the core into at most
 * two halves. The boundaries are worked out once and kept in the tokenizer, and each call then
 * moves dwEmitPos on by one piece. When it reaches dwTokenEnd, the next call begins a new token; a
 * fresh tokenizer has both at 0 and so starts that way.
 */
#include "sellist/editor/tokenizer.h"

#include "base/symbols.h"
#include "sellist/editor/availability.h"

namespace zo {
namespace {

// The length of the core's head, which is all of it when it stays whole. The last inner mark goes with the shorter
// side, and the database must know the two together.
size_t _LUMAWSmartEditSplitEmbeddedPunct(LUMAWEngineInfo& engine, SymbView core) {
  // The search starts at the last symbol but one, as the core was trimmed and cannot end in a
  // mark. Place 0 stands for no mark found.
  size_t mark = core.size() < 2 ? 0 : core.size() - 2;
  while (mark > 0 && !_LUM_IsPunctSymb(core[mark])) --mark;
  if (mark == 0 || findInEditorLanguage(engine, core).found()) return core.size();

  // In "l'eau" the mark is at 1 and the tail has 3 symbols, so the head is "l'" with length 2. In
  // "don't" the mark is at 3 and the tail has 1, so the head is "don" and "'t" is looked up.
  const bool tailIsShorter = core.size() - mark - 1 < mark;
  const size_t headLength = tailIsShorter ? mark : mark + 1;
  const SymbView withMark = tailIsShorter ? core.substr(headLength) : core.substr(0, headLength);
  return findInEditorLanguage(engine, withMark).found() ? headLength : core.size();
}

// False at the end of the text.
bool beginToken(LUMAWEngineInfo& engine, LUMAWSmartEditTokenizer& tokenizer) {
  const SymbView text = tokenizer.text();
  uint32_t start = tokenizer.dwTokenEnd;
  while (start < text.size() && _LUM_IsWhiteSymb(text[start])) ++start;
  uint32_t end = start;
  while (end < text.size() && !_LUM_IsWhiteSymb(text[end])) ++end;

  uint32_t coreStart = start;
  while (coreStart < end && _LUM_IsPunctSymb(text[coreStart])) ++coreStart;
  uint32_t coreEnd = end;
  while (coreEnd > coreStart && _LUM_IsPunctSymb(text[coreEnd - 1])) --coreEnd;
  const size_t headLength = _LUMAWSmartEditSplitEmbeddedPunct(engine, text.substr(coreStart, coreEnd - coreStart));

  tokenizer.dwEmitPos = start;
  tokenizer.dwCoreStart = coreStart;
  tokenizer.dwTailStart = coreStart + static_cast<uint32_t>(headLength);
  tokenizer.dwTailEnd = coreEnd;
  tokenizer.dwTokenEnd = end;
  return start < end;
}

uint32_t endOfPiece(const LUMAWSmartEditTokenizer& tokenizer) {
  const uint32_t start = tokenizer.dwEmitPos;
  // Marks outside the core go one at a time: "(l'eau)", if split, ends its pieces at 1, 3, 6 and
  // 7. In an unsplit core dwTailStart equals dwTailEnd, so the head is the whole of it.
  if (start < tokenizer.dwCoreStart || start >= tokenizer.dwTailEnd) return start + 1;
  return start < tokenizer.dwTailStart ? tokenizer.dwTailStart : tokenizer.dwTailEnd;
}

}  // namespace

std::optional<SymbView> _LUMAWSmartEditTokenize(LUMAWEngineInfo& engine, LUMAWSmartEditTokenizer& tokenizer) {
  if (tokenizer.dwEmitPos == tokenizer.dwTokenEnd && !beginToken(engine, tokenizer)) return std::nullopt;
  const uint32_t start = tokenizer.dwEmitPos;
  tokenizer.dwEmitPos = endOfPiece(tokenizer);
  return tokenizer.text().substr(start, tokenizer.dwEmitPos - start);
}

}  // namespace zo
