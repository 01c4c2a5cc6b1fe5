// The smart editor: it checks a text that the user has already written and points out the words whose list held a
// candidate that reads better in the context on both sides. It needs the learned model and a single language that has
// a language model and spaces between its words; otherwise its calls answer LUMSTATUS_STORE_EXCLUSIVE.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/candidate.h"
#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;
struct LUMKDBInfo;

namespace zo {

inline constexpr size_t kMaxSmartEditCands = 5;
inline constexpr size_t kSmartEditWindowSize = 30;

enum class SmartEditCandKind : uint8_t {
  Plain = 0,
  Completion = 2,
  Written = 3,  // the piece as it stands in the text, for want of a list
  Correction = 4,
};

}  // namespace zo

struct LUMAWSmartEditCand {
  zo::SmartEditCandKind bKind;
  uint16_t wLength;
  uint8_t bSource;  // a LUMAWWordSource
  LUMAWWordSrcType bSourceType;
  float fScore;  // how well it fitted the input
  uint32_t dwWordId;
  std::array<LUMSYMB, zo::kMaxWordLength> awSymbs;

  zo::SymbView text() const { return {awSymbs.data(), wLength}; }
  void setText(zo::SymbView text) { wLength = static_cast<uint16_t>(text.copy(awSymbs.data(), awSymbs.size())); }
};

// One piece of the text, a word or a punctuation mark, and what it might have been.
struct LUMAWSmartEditWord {
  uint8_t bCandCount;
  bool bError;          // the best path chose another candidate than the first
  uint32_t dwSeverity;  // higher for more evidence from the context; 0 when not flagged
  std::array<LUMAWSmartEditCand, zo::kMaxSmartEditCands> asCands;  // in list order
  std::array<uint8_t, zo::kMaxSmartEditCands> abOrder;             // their indexes by rank

  const LUMAWSmartEditCand& atRank(size_t rank) const { return asCands[abOrder[rank]]; }
};

// The pieces that are weighed together.
struct LUMAWSmartEditWindow {
  uint8_t bSmartEditWordCount;
  std::array<LUMAWSmartEditWord, zo::kSmartEditWindowSize> aSmartEditWords;

  std::span<LUMAWSmartEditWord> words() { return {aSmartEditWords.data(), bSmartEditWordCount}; }
  std::span<const LUMAWSmartEditWord> words() const { return {aSmartEditWords.data(), bSmartEditWordCount}; }
};

// How far a text has been cut. A token is a run without white space; all are positions in the text.
//
//   | leading punctuation | core | tail | trailing punctuation |
struct LUMAWSmartEditTokenizer {
  const LUMSYMB* pText;
  uint32_t dwTextLength;
  uint32_t dwEmitPos;  // the first unit not yet handed out
  uint32_t dwCoreStart;
  uint32_t dwTailStart;
  uint32_t dwTailEnd;
  uint32_t dwTokenEnd;

  zo::SymbView text() const { return {pText, dwTextLength}; }
};

namespace zo {

struct SmartEditorState {
  LUMAWSmartEditTokenizer sSmartEditTokenizer;  // its text is null before the first check
  LUMAWSmartEditWindow sWindow;
  std::array<uint32_t, kSmartEditWindowSize> adwSmartEditWordStart;  // where each piece lies in the text
  std::array<uint16_t, kSmartEditWindowSize> awSmartEditWordLength;
  uint8_t bPiecesPassed;  // of the window, up to and including the one handed out last
  bool bHasLeftContext;
  LUMAWSmartEditCand sSmartEditLeftContext;  // the top candidate of the last piece of the window before
};

}  // namespace zo

// Starts a check. The text is not copied, and must stay as it is for as long as the check runs.
LUM_API LUMStatus LUMAWSmartEditorCheckText(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, const LUMSYMB* text,
                                            uint32_t length);

// Finds the next suspicious word; LUMSTATUS_OUT_OF_RANGE when none is left. The input, the selection list and the
// context buffer serve as working space.
LUM_API LUMStatus LUMAWSmartEditorFindNextError(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, uint32_t* start,
                                                uint16_t* length, uint8_t* candidateCount, uint8_t* changed);

// The candidates of that word, best first.
LUM_API LUMStatus LUMAWSmartEditorSelListGetWord(LUMAWEngineInfo* engine, uint8_t rank, LUMAWWordInfo* word);

// LUMAWReselectWord for a word inside a text. Where the editor is available, the entries behind the default are ordered
// by how well they read between the words on both sides. `bestIndex` names the best of all, or else the default.
LUM_API LUMStatus LUMAWSmartReselect(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, const LUMSYMB* text,
                                     uint32_t textLength, uint32_t wordStart, uint16_t wordLength, uint8_t* totalWords,
                                     uint8_t* defaultIndex, uint8_t* bestIndex, uint8_t* wasDefault,
                                     uint8_t* fromHistory);

// The editor's stages, for hosts that drive a check themselves.

LUM_API LUMStatus _LUMAWSmartEditorFindNextError(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, uint32_t* start,
                                                 uint16_t* length, uint8_t* candidateCount, uint32_t* severity,
                                                 uint8_t* changed);

// Gives a piece the first entries of the selection list, or the word alone.
LUM_API void _LUMAWSmartEditPopulateSelLstFromCore(LUMAWEngineInfo* engine, LUMAWSmartEditWord* piece,
                                                   uint8_t onlyFirst);
LUM_API void _LUMAWSmartEditPopulateSelLstFromWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length,
                                                   uint8_t lookUp, LUMAWSmartEditWord* piece);
LUM_API void _LUMAWSmartEditPopulateWordInfo(const LUMAWSmartEditCand* candidate, LUMAWWordInfo* word);

// Chooses the candidates with which the window reads most likely, and flags and reorders the pieces where that is not
// the top one. A null context stands for a full stop. A window that holds more pieces, candidates or symbols than it
// has room for, or a rank that names no candidate, gives LUMSTATUS_BAD_PARAM.
LUM_API LUMStatus _LUMAWSmartEditFindBestPath(LUMAWEngineInfo* engine, const LUMAWSmartEditCand* leftContext,
                                              const LUMAWSmartEditCand* rightContext, LUMAWSmartEditWindow* window,
                                              uint8_t* changedCount);
