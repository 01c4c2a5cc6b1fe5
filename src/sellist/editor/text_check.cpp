// The running check of a text. It works a window at a time: each piece is reselected to get back the list that it was
// chosen from, the best path flags some of them, and those are handed out in text order.
#include "learning/context_buffer.h"
#include "lum/keyboard.h"
#include "lum/smart_editor.h"
#include "sellist/editor/availability.h"
#include "sellist/editor/tokenizer.h"

namespace zo {
namespace {

// A text pointer in the tokenizer marks a check as started; LUMAWSmartEditorCheckText puts it
// there.
LUMStatus checkRunning(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = checkEditor(engine)) return status;
  return engine->pShared->editor.sSmartEditTokenizer.pText ? LUMSTATUS_NONE : LUMSTATUS_NO_INIT;
}

// False when the window has no further flagged piece.
bool passToNextFlagged(SmartEditorState& editor) {
  while (editor.bPiecesPassed < editor.sWindow.bSmartEditWordCount) {
    // The count moves on before the flag is tested, so on success the flagged piece is at
    // bPiecesPassed - 1. With flags on pieces 0 and 2, the first call leaves 1 and the second 3.
    if (editor.sWindow.aSmartEditWords[editor.bPiecesPassed++].bError) return true;
  }
  return false;
}

void closeWindow(SmartEditorState& editor) {
  // An empty window has no last piece to take, and the left context from the window before stays
  // in force.
  if (editor.sWindow.bSmartEditWordCount == 0) return;
  // Rank 0 is read after the best path has reordered the piece, so the next window follows on from
  // the chosen reading and not necessarily from the written one. It is copied because the window
  // is about to be refilled.
  editor.sSmartEditLeftContext = editor.sWindow.words().back().atRank(0);
  editor.bHasLeftContext = true;
  editor.sWindow.bSmartEditWordCount = editor.bPiecesPassed = 0;
}

// A word that the user picked out of the list on purpose is not put in doubt.
LUMStatus appendPiece(LUMAWEngineInfo& engine, LUMKDBInfo& keyboard, SymbView piece) {
  SmartEditorState& editor = engine.pShared->editor;
  const SymbView text = editor.sSmartEditTokenizer.text();
  // The piece is a view into the same text, which is what makes this pointer difference its
  // offset.
  const auto start = static_cast<uint32_t>(piece.data() - text.data());
  const auto length = static_cast<uint16_t>(piece.size());
  // The context comes from the text as written, even where the best path preferred another word in
  // an earlier window.
  fillContext(engine, text.substr(0, start));

  uint8_t totalWords = 0;
  uint8_t defaultIndex = 0;
  uint8_t wasDefault = 0;
  uint8_t fromHistory = 0;
  if (const LUMStatus status = LUMAWReselectWord(&engine, &keyboard, piece.data(), length, &totalWords, &defaultIndex,
                                                 &wasDefault, &fromHistory)) {
    return status;
  }

  // The count is raised only once the reselection has succeeded. The same index serves the
  // window's words and the two arrays of starts and lengths, which must stay in step.
  const size_t index = editor.sWindow.bSmartEditWordCount++;
  LUMAWSmartEditWord& word = editor.sWindow.aSmartEditWords[index];
  if (fromHistory) {
    // With only one candidate there is no lower rank to come up from, so the piece cannot be
    // flagged. It still takes part in the paths as context for its neighbours. The same holds for
    // a word without history below.
    _LUMAWSmartEditPopulateSelLstFromCore(&engine, &word, /*onlyFirst=*/!wasDefault);
  } else {
    _LUMAWSmartEditPopulateSelLstFromWord(&engine, piece.data(), length, /*lookUp=*/true, &word);
  }
  editor.adwSmartEditWordStart[index] = start;
  editor.awSmartEditWordLength[index] = length;
  return LUMSTATUS_NONE;
}

LUMStatus fillWindow(LUMAWEngineInfo& engine, LUMKDBInfo& keyboard) {
  SmartEditorState& editor = engine.pShared->editor;
  while (editor.sWindow.bSmartEditWordCount < kSmartEditWindowSize) {
    const auto piece = _LUMAWSmartEditTokenize(engine, editor.sSmartEditTokenizer);
    if (!piece) break;
    // The skipped piece takes no place in the window, but it remains in the text from which the
    // next piece's context is filled.
    if (piece->size() > kMaxWordLength) continue;  // no word, but a link or the like
    if (const LUMStatus status = appendPiece(engine, keyboard, *piece)) return status;
  }
  LUMClearAllSymbs(keyboard.pWordSymbInfo);
  return LUMSTATUS_NONE;
}

LUMStatus checkNextWindow(LUMAWEngineInfo& engine, LUMKDBInfo& keyboard) {
  SmartEditorState& editor = engine.pShared->editor;
  // The old window has to be closed before it is refilled, as its last piece becomes the left
  // context.
  closeWindow(editor);
  if (const LUMStatus status = fillWindow(engine, keyboard)) return status;
  // Nothing was left to cut, so this status tells the caller that the text is at its end. Further
  // calls give it again, since the tokenizer stays at the end.
  if (editor.sWindow.bSmartEditWordCount == 0) return LUMSTATUS_OUT_OF_RANGE;

  const LUMAWSmartEditCand* const leftContext = editor.bHasLeftContext ? &editor.sSmartEditLeftContext : nullptr;
  uint8_t flagged = 0;
  // A null context makes the search use a full stop, on the left for the first window and on the
  // right for each one. The count of flagged pieces is not needed, as passToNextFlagged reads the
  // marks in the window itself.
  return _LUMAWSmartEditFindBestPath(&engine, leftContext, nullptr, &editor.sWindow, &flagged);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWSmartEditorCheckText(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, const LUMSYMB* text,
                                    uint32_t length) {
  if (const LUMStatus status = checkEditor(engine)) return status;
  if (!keyboard || !text) return LUMSTATUS_BAD_POINTER;
  SmartEditorState& editor = engine->pShared->editor;
  // Only the pointer and length are kept, so the text must stay in place and unchanged while
  // errors are being looked for. No piece is cut until the first search.
  editor.sSmartEditTokenizer = tokenizerFor({text, length});
  editor.sWindow.bSmartEditWordCount = editor.bPiecesPassed = 0;
  editor.bHasLeftContext = false;
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAWSmartEditorFindNextError(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, uint32_t* start,
                                         uint16_t* length, uint8_t* candidateCount, uint32_t* severity,
                                         uint8_t* changed) {
  if (const LUMStatus status = checkRunning(engine)) return status;
  if (!keyboard || !start || !length || !candidateCount || !severity || !changed) return LUMSTATUS_BAD_POINTER;

  SmartEditorState& editor = engine->pShared->editor;
  // Windows without a flagged piece are passed over. The loop ends at a flagged piece or at the
  // first status other than none, which includes the end of the text.
  while (!passToNextFlagged(editor)) {
    if (const LUMStatus status = checkNextWindow(*engine, *keyboard)) return status;
  }
  const size_t index = editor.bPiecesPassed - 1;
  // Bringing candidate 2 forward turns the order 0, 1, 2 into 2, 0, 1, so a first index other than
  // 0 means that the written reading lost its place.
  const LUMAWSmartEditWord& piece = editor.sWindow.aSmartEditWords[index];
  *start = editor.adwSmartEditWordStart[index];
  *length = editor.awSmartEditWordLength[index];
  *candidateCount = piece.bCandCount;
  *severity = piece.dwSeverity;
  *changed = piece.abOrder[0] != 0;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWSmartEditorFindNextError(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, uint32_t* start,
                                        uint16_t* length, uint8_t* candidateCount, uint8_t* changed) {
  uint32_t severity = 0;
  return _LUMAWSmartEditorFindNextError(engine, keyboard, start, length, candidateCount, &severity, changed);
}

LUMStatus LUMAWSmartEditorSelListGetWord(LUMAWEngineInfo* engine, uint8_t rank, LUMAWWordInfo* word) {
  if (const LUMStatus status = checkRunning(engine)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  const SmartEditorState& editor = engine->pShared->editor;
  // No piece has been handed out from this window, either because no search has been made or
  // because the last one ran to the end of the text.
  if (editor.bPiecesPassed == 0) return LUMSTATUS_ERROR;

  const LUMAWSmartEditWord& piece = editor.sWindow.aSmartEditWords[editor.bPiecesPassed - 1];
  // Ranks follow the order after the best path, so rank 0 is the reading it chose.
  if (rank >= piece.bCandCount) return LUMSTATUS_OUT_OF_RANGE;
  _LUMAWSmartEditPopulateWordInfo(&piece.atRank(rank), word);
  return LUMSTATUS_NONE;
}
