// Locking a word into the input, and reading back the exact word, in which locked symbols stand for their positions.
#include <algorithm>

#include "base/symbols.h"
#include "core/editing.h"
#include "core/input_queries.h"
#include "core/word_symb.h"

namespace zo {
namespace {

bool hasLockableLength(const LUMSimpleWord& word) {
  return word.wLen > 0 && word.wLen <= kMaxWordLength && word.wCompLen <= kMaxWordLength;
}

bool hasFunctionKeySymb(SymbView word) {
  return std::ranges::any_of(word, [](LUMSYMB symb) { return symb != u' ' && isFunctionKeySymb(symb); });
}

// The positions of a trace do not line up with letters, so the stem that it stood for takes their place.
void replaceTraceByStem(LUMWordSymbInfo& wordSymb, SymbView stem) {
  const bool endedInTrace = wordSymb.positions().back().isTraced();
  _LUM_RestoreWordSymbs(wordSymb, stem);
  if (endedInTrace && wordSymb.bSymbCount > 0) wordSymb.positions().back().bTracedLock = true;
}

// Deletes or adds positions until there is one for each symbol of `word`, and locks each to its symbol.
void lockPositions(LUMWordSymbInfo& wordSymb, SymbView word, ShiftState shiftOfAdded) {
  while (wordSymb.bSymbCount > word.size()) LUMClearOneSymb(&wordSymb);
  for (size_t i = 0; i < word.size(); ++i) {
    if (i >= wordSymb.bSymbCount) {
      LUMAddExplicitSymb(&wordSymb, word[i], /*time=*/0, shiftOfAdded, kNoListIndex);
      _LUM_NoteSymbLocked(wordSymb, i);
    }
    wordSymb.sPositions[i].sLockedSymb = word[i];
  }
}

// How many of the positions lie at or before a locked end.
size_t lockedLength(std::span<const LUMSymbInfo> positions) {
  size_t length = positions.size();
  while (length > 0 && positions[length - 1].eLockedEnd == LockedEnd::None) --length;
  return length;
}

SymbView typedSymbs(const LUMSymbInfo& position) {
  const LUMSymbAlternative& best = position.sAlternatives[0];
  if (position.eSymbType == SymbType::MultiSymbol) return best.lower();
  return {position.isShifted() ? best.sUpper.data() : best.sLower.data(), 1};
}

}  // namespace

LUMStatus _LUM_LockWordSymbs(LUMWordSymbInfo& wordSymb, const LUMSimpleWord& word) {
  if (!hasLockableLength(word)) return LUMSTATUS_BAD_PARAM;
  if (wordSymb.reselection.bRebuildPending) return LUMSTATUS_REBUILD_PENDING;

  const LUMSimpleWord copy = word;  // it may be the re-selected word, which the edits below drop
  const SymbView symbs = copy.text();
  if (std::ranges::any_of(symbs, _LUM_IsWhiteSymb) || hasFunctionKeySymb(symbs)) return LUMSTATUS_INVALID_CHARS;

  const bool inCapitals = wordSymb.bSymbCount > 0 && wordSymb.eLastShiftState == ShiftState::CapsLock;
  const size_t stemLength = symbs.size() - std::min<size_t>(copy.wCompLen, symbs.size());
  if (_LUM_HasTraceSymbs(wordSymb)) replaceTraceByStem(wordSymb, symbs.substr(0, stemLength));

  const size_t typedLength = wordSymb.bSymbCount;
  lockPositions(wordSymb, symbs, inCapitals ? ShiftState::CapsLock : ShiftState::None);

  // A second end, before the completion, keeps the stem locked when the completion is deleted.
  wordSymb.positions().back().eLockedEnd = LockedEnd::Word;
  if (stemLength > 0 && typedLength < symbs.size()) {
    wordSymb.sPositions[std::max(stemLength, typedLength) - 1].eLockedEnd = LockedEnd::Word;
  }

  _LUM_NoteSymbsChanged(wordSymb);
  return LUMSTATUS_NONE;
}

LUMStatus _LUM_GetExactWordRange(const LUMWordSymbInfo& wordSymb, LUMSimpleWord& word, size_t start, size_t count,
                                 LUMConvertSymbCallback convert, void* context) {
  word.wLen = 0;
  word.wCompLen = 0;
  if (count == 0) {
    if (start != 0 || wordSymb.reselection.sWord.wLen == 0) return LUMSTATUS_NO_MATCH;
    word = wordSymb.reselection.sWord;
    word.wCompLen = word.wLen;
    return LUMSTATUS_NONE;
  }

  const auto range = std::span{wordSymb.sPositions}.subspan(start, count);
  const size_t locked = lockedLength(range);
  if (std::ranges::any_of(range.subspan(locked), &LUMSymbInfo::isTraced)) return LUMSTATUS_NO_MATCH;

  for (size_t i = 0; i < count; ++i) {
    for (const LUMSYMB symb : i < locked ? SymbView{&range[i].sLockedSymb, 1} : typedSymbs(range[i])) {
      if (word.wLen < kMaxWordLength) word.sString[word.wLen++] = symb;
    }
  }

  if (convert) {
    for (size_t i = 0; i < word.wLen; ++i) convert(context, &word.sString[i]);
  }
  return LUMSTATUS_NONE;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMLockWord(LUMWordSymbInfo* wordSymb, const LUMSimpleWord* word) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  if (!hasLockableLength(*word)) return LUMSTATUS_BAD_PARAM;
  if (hasFunctionKeySymb(word->text())) return LUMSTATUS_INVALID_CHARS;
  return _LUM_LockWordSymbs(*wordSymb, *word);
}

LUMStatus LUMGetExactWord(LUMWordSymbInfo* wordSymb, LUMSimpleWord* word, LUMConvertSymbCallback convert,
                          void* context) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  return _LUM_GetExactWordRange(*wordSymb, *word, 0, wordSymb->bSymbCount, convert, context);
}
