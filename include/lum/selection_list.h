// The selection list: the ranked candidates for the current input. The host builds it after every input event, reads
// its entries and reports which one the user chose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/candidate.h"
#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;
struct LUMKDBInfo;

// Where the text exactly as typed goes in the list.
enum LUMAWExactInList : uint32_t {
  LUMAW_EXACT_IN_LIST_OFF = 0,        // only for multitap or locked input
  LUMAW_EXACT_IN_LIST_FIRST = 1,      // pinned to the front
  LUMAW_EXACT_IN_LIST_CANDIDATE = 2,  // ranked like any other candidate
  LUMAW_EXACT_IN_LIST_DEFAULT = 3,    // pinned to the front and made the default
};

// Given to LUMAWSelLstPostShift in place of a zo::PostShiftMode: the next mode that changes the list.
inline constexpr uint32_t LUMAW_POST_SHIFT_NEXT = 4;

namespace zo {

inline constexpr uint32_t kNoEntry = 0xFFFFFFFF;
// What dwDefaultIndex holds after a build that chose no default: "none" as the host's 8-bit indexes spell it.
inline constexpr uint32_t kNoDefaultChosen = 255;

inline constexpr size_t kMaxGdbWordLength = 32;
inline constexpr size_t kMaxListWordIndices = 32;

inline constexpr size_t kStemPoolSize = 512;
inline constexpr size_t kRecentStemCount = 6;

}  // namespace zo

// An entry of the host's special-word table. Tracing the word reports its code in place of a list.
struct LUMAWGDBWord {
  uint8_t bWordLen;
  uint8_t bReserved;
  uint16_t wCode;  // never 0
  std::array<LUMSYMB, zo::kMaxGdbWordLength> awWord;
};
static_assert(sizeof(LUMAWGDBWord) == 68);

// A word that the input spelled up to a boundary, such as a punctuation key.
struct LUMAWStemRecentEntry {
  uint8_t bValid;
  uint16_t wLength;
  uint16_t wCompletionLen;
  uint16_t wKeyCount;  // keys that the word stands for
  std::array<LUMSYMB, zo::kMaxWordLength> awWord;
};

// How one key changed the ring of recent words. The growths are signed: a completion shrinks with every key.
struct LUMAWStemUndoEntry {
  uint8_t bOpened;  // the key moved the ring to a new slot
  int8_t bLengthGrowth;
  int8_t bCompletionGrowth;
  int8_t bKeyGrowth;
};

// What the builds of the shorter inputs settled on. Entry k - 1 of each per-key array belongs to an input of k keys.
struct LUMAWStemMemory {
  template <typename T>
  using PerKey = std::array<T, zo::kMaxWordLength>;

  uint8_t bRecentIndex;           // the current slot of asRecent
  uint8_t bResetPending;          // the next build starts afresh; 1 after initialisation
  PerKey<uint8_t> abPrefixStamp;  // the input length when a prefix was marked for these keys; 0 for no mark
  PerKey<uint8_t> abPrefixLen;
  PerKey<uint16_t> awPoolOffset;  // where the stem lies in awPool; 0xFFFF for none
  PerKey<uint8_t> abStemLen;
  PerKey<uint8_t> abStemCompLen;
  std::array<LUMSYMB, zo::kMaxWordLength> awPrefixText;  // of the prefix marked last
  std::array<LUMSYMB, zo::kStemPoolSize> awPool;         // stems that start alike share their symbols
  std::array<LUMAWStemRecentEntry, zo::kRecentStemCount> asRecent;
  PerKey<LUMAWStemUndoEntry> asUndo;
};

namespace zo {

// The state of the list build: what it publishes for the searches, the add path and the rules, and what it remembers
// from one build to the next.
struct ListState {
  // Options.
  uint8_t bExactInList;  // 1 after initialisation; with the next two it encodes a LUMAWExactInList
  uint8_t bExactInListAsCandidate;
  uint8_t bExactInListDefault;
  uint8_t bAutoAppendInList;  // 1 after initialisation
  uint16_t wGdbCount;
  const LUMAWGDBWord* pGdbTable;  // in the host's memory

  // Display positions, kept in step when entries move. A value that is not below the count names no entry.
  uint32_t dwDefaultIndex;
  uint32_t dwExactWordIndex;

  // Progress through the current word.
  uint32_t dwBuiltPrimaryLdbNum;  // the languages of the last build
  uint32_t dwBuiltSecondaryLdbNum;
  uint8_t bListBuiltLength;  // input positions that the list was last built for
  uint8_t bListInputShrank;  // the latest build covered fewer positions than the one before
  uint8_t bExactWordHasFunctionKey;
  uint8_t bCorrectionsInWord;     // corrections may occur in the current word
  uint8_t bExpandSubstInWord;     // auto-substitutions have been expanded in the current word
  uint8_t bReselectedWordInList;  // the reselected word was found in the list and moved to the front

  // Facts of the current build.
  uint8_t bCtxPredictionAvailable;
  uint8_t bLdbNextWordReady;  // the language database can predict the next word
  uint8_t bDlmNextWordReady;  // and so can the learned model
  uint8_t bActiveLdbHasHC;
  uint8_t bInputAmbiguous;
  uint8_t bInputUnambiguous;
  uint8_t bInputTraced;  // 1 after initialisation
  uint8_t bExplicitShifted;
  uint8_t bSpellMode3Completion;  // words that need edits stay out of the list
  uint8_t bPreferredLangSlot;     // the language slot searched first: kSlotPrimary or kSlotSecondary
  uint8_t bOtherLangSlot;
  uint8_t bSearchKind;          // how the searches match words against keys; 0 outside a build
  uint16_t wLockedLength;       // input positions up to and including the last locked one
  float fDLMMixWeight;          // weight of the learned model's probabilities
  float fLdbMixWeight;          // its complement, for the language database's
  LUMAWPrivWordInfo sStemWord;  // the word that the input before the last key is taken to spell

  // The window of the current search.
  uint8_t bAllowStems;
  uint16_t wMaxCandLength;  // longer words are cut to stems

  // Findings of the current build.
  uint8_t bListIndexValid;             // the display order is up to date; 0 while the searches fill the rank tree
  uint8_t bLastKeyNonLetter;           // the last key searched is a typed punctuation, digit or non-letter key
  uint8_t bLdbAlphabetCased;           // a searched language has both lower-case and upper-case letters
  uint8_t bCorrectedCompletionStored;  // a completion that needed edits entered the list
  float fBestPlainWordProb;            // of the dictionary words that needed no context, completion or correction

  // Results of the trace engine's rescoring.
  uint8_t bListTraceScored;  // fTraceScore stands in for fInputScore
  uint8_t bTraceCaseApplied;
  uint8_t bTraceDoubleLetter;
  uint32_t dwTraceRewrittenWords;  // entries whose letters it changed
  uint32_t dwTraceCompletionsCut;  // entries whose completion it turned into errors

  // Word indexes of the listed dictionary words, ascending. The next build's searches favour them.
  uint32_t dwListWordIndexCount;
  std::array<uint32_t, kMaxListWordIndices> adwListWordIndices;

  bool predictsNextWord() const { return bLdbNextWordReady || bDlmNextWordReady; }
};

}  // namespace zo

// Options. `mode` is a LUMAWExactInList.
LUM_API LUMStatus LUMAWSetExactInList(LUMAWEngineInfo* engine, uint32_t mode);
LUM_API LUMStatus LUMAWGetExactInList(LUMAWEngineInfo* engine, uint32_t* mode);
LUM_API LUMStatus LUMAWSetAutoAppendInList(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWClearAutoAppendInList(LUMAWEngineInfo* engine);

// Builds the list for the current input. `gdbCode` is not 0 when a trace hit a special word; the list is then empty.
// An empty list without such a code gives LUMSTATUS_NO_MATCH.
LUM_API LUMStatus LUMAWSelLstBuild(LUMAWEngineInfo* engine, uint8_t* totalWords, uint8_t* defaultIndex,
                                   uint16_t* gdbCode);

// The readers answer LUMSTATUS_REBUILD_PENDING once the input has changed. `word` points into the list.
LUM_API LUMStatus LUMAWSelLstGetWord(LUMAWEngineInfo* engine, LUMAWWordInfo** word, uint8_t index);
// The word to show in the text while it is being typed, and whether the default candidate is another entry.
LUM_API LUMStatus LUMAWSelLstGetInlineWord(LUMAWEngineInfo* engine, LUMSimpleWord* word, uint8_t* notDefault);

// The user chose an entry, or committed the word that ends at `cursor`.
LUM_API LUMStatus LUMAWSelLstSelWord(LUMAWEngineInfo* engine, uint8_t index, uint8_t selectionType);
LUM_API LUMStatus LUMAWNoteWordDone(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t length, uint32_t cursor);

// Turns a committed word back into input and restores the list it was chosen from. The last two outs may be null.
LUM_API LUMStatus LUMAWReselectWord(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, const LUMSYMB* word, uint16_t length,
                                    uint8_t* totalWords, uint8_t* defaultIndex, uint8_t* wasDefault,
                                    uint8_t* fromHistory);

// Recases the whole list. `defaultIndex` goes in and follows its word.
LUM_API LUMStatus LUMAWSelLstPostShift(LUMAWEngineInfo* engine, uint32_t mode, uint8_t* totalWords,
                                       uint8_t* defaultIndex);
LUM_API LUMStatus LUMAWGetPostShiftMode(LUMAWEngineInfo* engine, uint32_t* mode);

// The special-word table must outlive its registration.
LUM_API LUMStatus LUMAWGDBInit(LUMAWEngineInfo* engine, const LUMAWGDBWord* table, uint16_t count);
LUM_API LUMStatus LUMAWGDBReset(LUMAWEngineInfo* engine);
