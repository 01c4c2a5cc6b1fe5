// The limits of the candidate search in progress, and the table in which it aligns words with keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/input_position.h"
#include "lum/types.h"

namespace zo {

// A search kind is a set of bits.
inline constexpr uint8_t kSearchByTable = 0x01;         // any kind but the plain one uses the alignment table
inline constexpr uint8_t kSearchFreeRepeat = 0x02;      // one key may give a doubled letter
inline constexpr uint8_t kSearchFreeChars = 0x04;       // punctuation and the like need no key
inline constexpr uint8_t kSearchFreeCompletion = 0x08;  // a corrected word may be completed too
inline constexpr uint8_t kSearchLdbAsTaps = 0x10;       // the language database still runs its tap search

inline constexpr uint8_t kSearchKindPlain = 0;
inline constexpr uint8_t kSearchKindFreeChars = kSearchByTable | kSearchFreeChars;
inline constexpr uint8_t kSearchKindFrequencyCode = kSearchKindFreeChars | kSearchLdbAsTaps;
inline constexpr uint8_t kSearchKindTrace = 0xFF & ~kSearchLdbAsTaps;

inline constexpr uint8_t kMaxEditLimit = 3;

// How a search corrects spelling.
enum class SpellMode : uint8_t {
  Off = 0,
  Exact = 1,     // a key meets a letter only through its primary character
  Regional = 2,  // or through any alternative
};

// One key of the searched span.
struct AlignmentKey {
  MatchMode eKind;
  bool bOptional;  // a trace merely passed it, so a word may skip it
  bool bScored;    // one of the first required keys, whose weights make up the score
};

// The best way to align the first keys with the first letters.
struct AlignmentCell {
  float fKeyScore;     // the product of the weights
  float fKeyDistance;  // the sum of the distances
  uint8_t bInexact;
  uint8_t bFreeLetters;
  uint8_t bSubst;
  uint8_t bInserts;
  uint8_t bDeletes;
  uint8_t bSecondaryAlt;
  uint8_t bMatchWeight;  // of the match that led here; 0 after an edit
};

// Row r of a column stands for the first r keys, and column c for the first c letters of the word.
inline constexpr size_t kAlignmentSize = kMaxWordLength + 1;

// What decides whether a word fits at all: the fewest edits.
struct EditColumn {
  LUMSYMB wLetter;
  uint8_t bFirstLiveRow;  // the rows outside these two are over the edit limit
  uint8_t bLastLiveRow;
  std::array<uint8_t, kAlignmentSize> abEdits;
  std::array<uint8_t, kAlignmentSize> abCellMatch;
};

// What is worked out only for the words that fit.
struct ScoreColumn {
  LUMSYMB wLetter;
  uint8_t bCompletionRun;  // letters so far that lie beyond the last key
  std::array<AlignmentCell, kAlignmentSize> asCells;
};

}  // namespace zo

struct LUMAWSpellSearchInfo {
  // These three come from the search kind, and outlive the search.
  bool bFreeCompletion;
  bool bFreeCharInsert;
  bool bFreeRepeat;

  uint32_t dwCountedKeys;  // the keys that are not optional
  uint32_t dwTracedKeys;
  float fKeyNorm;  // 10 for each scored key
  uint32_t dwStartPos;
  std::array<zo::AlignmentKey, zo::kMaxWordLength> asKeys;  // all zero beyond the span

  // The columns of the previous word. The next one reuses them as far as it has the same letters.
  uint8_t bEditColumnCount;
  uint8_t bScoreColumnCount;
  std::array<zo::EditColumn, zo::kAlignmentSize> asEditColumns;
  std::array<zo::ScoreColumn, zo::kAlignmentSize> asScoreColumns;
};

namespace zo {

// The limits stay as they are when the search ends.
struct SearchState {
  SpellMode bSpellSearchMode;
  uint8_t bMaxEdits;
  uint16_t wMinWordLength;
  uint16_t wMaxWordLength;
  uint16_t wInputLength;  // the keys of the span
  LUMAWSpellSearchInfo spell;
};

}  // namespace zo
