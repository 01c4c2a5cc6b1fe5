// The word being entered: its positions, the shift state, and what the keyboard and the searches keep beside them.
// The host owns the record and may copy it away and back, but it must be used at one address.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/input_history.h"
#include "lum/input_position.h"
#include "lum/keyboard_page.h"
#include "lum/status.h"
#include "lum/touch_model.h"
#include "lum/types.h"

struct LUMKDBInfo;

// The head of every record that derives something from the input. The input sets the flags; their owner clears them.
struct LUMWordSymbChangeFlags {
  bool bRestored;        // the input was rebuilt from a word
  bool bContextChanged;  // or the shift state
  bool bInputChanged;    // or a setting
  std::array<bool, zo::kMaxWordLength> abSymbChanged;
  std::array<bool, zo::kMaxWordLength> abSymbLocked;
};

struct LUMWordSymbTracePoint {
  float fX;  // in page units
  float fY;
  uint32_t dwTime;
};

namespace zo {

inline constexpr uint8_t kNoListIndex = 255;
inline constexpr size_t kMaxOwners = 6;
inline constexpr size_t kWordEngineOwnerSlots = 2;  // the first slots; whoever sits there is a LUMAWSharedInfo
inline constexpr size_t kMaxStoredTracePoints = 250;
inline constexpr size_t kWordKindRingSize = 5;
inline constexpr size_t kKeyCacheSize = 256;
inline constexpr size_t kMatchTableSlots = 514;

// Bits of LUMWordSymbInfo::dwStateBits.
inline constexpr uint32_t kStateNextLocking = 0x1;
inline constexpr uint32_t kStateShift = 0x2;
inline constexpr uint32_t kStateCapsLock = 0x4;

// The case that the list was given after it was built, to be carried into the positions at the next input.
enum class PostShiftMode : uint32_t { Lower = 0, Initial = 1, Upper = 2, Default = 3 };

enum class AutoCapState : uint32_t {
  None = 0,
  Offered = 1,  // the text before the cursor calls for a capital
  Applied = 2,  // and shift was then set
};

enum class EditKind : uint32_t { None = 0, Deletion = 1, Addition = 2 };

enum class WordKind : uint32_t { None = 0, Typed = 1, Traced = 2 };

// A committed word that was turned back into input.
struct Reselection {
  LUMSimpleWord sWord;   // length 0 when there is none
  bool bActive;          // the input still is that word
  bool bRebuildPending;  // the list has not been built for it yet; edits are refused
  // Both are set when a deletion replaced the input by the word's own symbols.
  bool bRestored;
  bool bRestoredUntilInput;  // key, tap and trace input clear this one
  bool bAmbiguous;           // the replayed input had ambiguous positions
  ShiftState eShiftState;    // of the replayed history entry
};

// The points of every trace of the word, one trace after another.
struct StoredTrace {
  uint32_t dwPointCount;
  uint32_t dwLatestTraceStart;
  bool bOverflow;  // the latest trace did not fit
  std::array<LUMWordSymbTracePoint, kMaxStoredTracePoints> sPoints;

  std::span<const LUMWordSymbTracePoint> points() const { return {sPoints.data(), dwPointCount}; }
};

// The key of the page copy that holds a symbol, by the symbol's low byte.
struct KeyCacheEntry {
  LUMSYMB sSymb;          // 0 when empty
  const LUMKDBKey* pKey;  // null when no key holds it
};

// An open hash table of the symbols that one position accepts.
struct PositionMatchTable {
  std::array<uint8_t, kMatchTableSlots> abFlags;  // the alternative's index, and whether the match is exact
  std::array<LUMSYMB, kMatchTableSlots> sSymbs;   // 0 when empty
};

struct MatchTable {
  // Set by the search before it has the tables built.
  uint8_t bAltLimit;      // how many alternatives of an ambiguous position enter
  bool bSingleKeySearch;  // leave out the alternatives of another key kind

  std::array<MatchMode, kMaxWordLength> aeMatchMode;
  std::array<LUMSYMB, kMaxWordLength> sLockedSymbs;  // 0 where no lock covers the position
  std::array<LUMSYMB, kMaxWordLength> sLockedOtherCase;
  uint8_t bFilledBegin;  // the tables outside this range are empty
  uint8_t bFilledEnd;
  std::array<PositionMatchTable, kMaxWordLength> sTables;
};

}  // namespace zo

struct LUMWordSymbInfo {
  uint16_t wInitMarker;
  uint32_t dwStateBits;
  uint8_t bSymbCount;
  std::array<LUMSymbInfo, zo::kMaxWordLength> sPositions;  // meaningless from the count on

  zo::ShiftState eLastShiftState;  // of the latest position or shift call
  zo::PostShiftMode ePostShiftMode;
  bool bListTraceCaseApplied;  // these two: what the trace matcher did to the latest list
  bool bListTraceDoubleLetter;
  uint32_t dwLocale;
  bool bLocaleSetByHost;
  uint8_t bCurrListIndex;  // the entry that the host showed when the latest input came, or kNoListIndex
  uint8_t bLowerCase;      // not 0: show unshifted letters in lower case; locking a list word stores its length
  zo::AutoCapState eAutoCapState;
  bool bSecondLanguageActive;

  zo::Reselection reselection;
  zo::InputHistory history;
  uint16_t wReversedStart;  // the positions that a search has reversed in place; both 0 in typed order
  uint16_t wReversedLength;

  bool bCapsGesture;
  bool bShiftGesture;
  uint32_t dwFreeSymbols;
  uint32_t dwFreeDoubleLetters;

  zo::EditKind eLastEditKind;
  uint8_t bDeletionsAfterAdditions;
  uint8_t bWordKindIndex;                                       // the slot that the next cleared word takes
  std::array<zo::WordKind, zo::kWordKindRingSize> aeWordKinds;  // of the latest cleared words

  uint16_t wKdbVersionLen;  // the keyboard's version text, for the diagnostic words
  std::array<LUMSYMB, zo::kVersionBufferLength> sKdbVersion;

  std::array<LUMWordSymbChangeFlags*, zo::kMaxOwners> apOwners;

  zo::StoredTrace trace;

  const LUMKDBInfo* pKdbInfo;  // the keyboard that made the page copy
  uint16_t wDisplayWidth;      // its size on the screen at that time
  uint16_t wDisplayHeight;
  LUMKDBPage sPage;                                            // a copy of the current page
  std::array<zo::KeyCacheEntry, zo::kKeyCacheSize> sKeyCache;  // whoever renews the copy clears this

  zo::TouchState touch;
  zo::MatchTable match;

  std::span<LUMSymbInfo> positions() { return {sPositions.data(), bSymbCount}; }
  std::span<const LUMSymbInfo> positions() const { return {sPositions.data(), bSymbCount}; }
};
static_assert(zo::kIsPlainRecord<LUMWordSymbInfo>);

// Rewrites one symbol in place.
using LUMConvertSymbCallback = LUMStatus (*)(void* context, LUMSYMB* symb);
// Writes the end of the text before the cursor, at most `capacity` units.
using LUMContextCallback = LUMStatus (*)(void* context, uint32_t capacity, LUMSYMB* text, uint16_t* length);

// Without `force`, an initialised record is left as it is. With it, one that has an owner is refused.
LUM_API LUMStatus LUMWordSymbInit(LUMWordSymbInfo* wordSymb, uint8_t force);

// Editing. `listIndex` is the entry that the host shows, or kNoListIndex; `time` is not used.
LUM_API LUMStatus LUMAddExplicitSymb(LUMWordSymbInfo* wordSymb, LUMSYMB symb, uint32_t time, zo::ShiftState shift,
                                     uint8_t listIndex);
LUM_API LUMStatus LUMAddCustomSymbolSet(LUMWordSymbInfo* wordSymb, const LUMSYMB* symbs, const uint8_t* weights,
                                        uint32_t count, uint32_t time, zo::ShiftState shift, uint8_t listIndex);
LUM_API LUMStatus LUMClearOneSymb(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMClearAllSymbs(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMDeleteSymbs(LUMWordSymbInfo* wordSymb, uint8_t start, uint8_t count);
LUM_API LUMStatus LUMLockWord(LUMWordSymbInfo* wordSymb, const LUMSimpleWord* word);
LUM_API LUMStatus LUMGetExactWord(LUMWordSymbInfo* wordSymb, LUMSimpleWord* word, LUMConvertSymbCallback convert,
                                  void* context);

// Shift state and options.
LUM_API LUMStatus LUMSetShift(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMSetCapsLock(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMSetUnShift(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMSetNextLocking(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMClearNextLocking(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMSetLocale(LUMWordSymbInfo* wordSymb, uint32_t locale);
LUM_API LUMStatus LUMGetLocale(LUMWordSymbInfo* wordSymb, uint32_t* locale);
LUM_API LUMStatus LUMSetCapsGesture(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMClearCapsGesture(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMSetShiftGesture(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMClearShiftGesture(LUMWordSymbInfo* wordSymb);
LUM_API LUMStatus LUMSetFreeSymbols(LUMWordSymbInfo* wordSymb, uint32_t count);
LUM_API LUMStatus LUMSetFreeDoubleLetters(LUMWordSymbInfo* wordSymb, uint32_t count);

// Sentences.
LUM_API uint8_t LUMIsSentenceInitPunct(LUMSYMB symb, uint32_t language);
LUM_API uint8_t LUMIsSentenceTermPunct(LUMSYMB symb, uint32_t language);
LUM_API LUMStatus LUMGetAutoCapSituation(LUMWordSymbInfo* wordSymb, uint8_t* capital, LUMContextCallback readContext,
                                         void* context);
