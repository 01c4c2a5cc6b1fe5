// One position of the word being entered: the weighted alternatives that a key, tap or trace may stand for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/keyboard_page.h"
#include "lum/types.h"

namespace zo {

inline constexpr size_t kMaxAlternatives = 16;
inline constexpr size_t kMaxAlternativeSymbs = 16;
inline constexpr uint8_t kFullAnchor = 255;     // the bAnchor of a trace point that surely means its key
inline constexpr uint16_t kNotTapped = 0xFFFF;  // a hit coordinate of a position that no tap produced

enum class ShiftState : uint32_t { None = 0, Shift = 1, CapsLock = 2 };

enum class InputKind : uint32_t {
  Unambiguous = 0,
  Ambiguous = 1,
  Multitap = 3,
  Explicit = 5,
  Expanded = 6,  // one symbol of a multi-symbol key value
};

// A position made by a key takes the key's kind, which has the same values.
enum class SymbType : uint8_t {
  None = 0,
  Letter = 1,
  Punctuation = 2,
  Digit = 3,
  MultiSymbol = 4,
  FunctionKey = 5,
  NonLetterKey = 6,
  Unassigned = 7,
};

// How far a search may depart from a position.
enum class MatchMode : uint8_t {
  Free = 0,
  Exact = 1,   // may be neither dropped nor replaced
  Locked = 2,  // must be met by the symbol that a locked word put there
};

enum class LockedEnd : uint8_t {
  None = 0,
  Word = 1,
  ExactWord = 2,  // the locked word was the list's entry for the exact input
};

}  // namespace zo

// Symbols that share one weight, each in both cases. A multi-symbol key value holds its symbols in order.
struct LUMSymbAlternative {
  std::array<LUMSYMB, zo::kMaxAlternativeSymbs> sLower;
  std::array<LUMSYMB, zo::kMaxAlternativeSymbs> sUpper;
  uint8_t bWeight;    // higher is likelier
  uint8_t bDistance;  // of a trace point from the key, 0 to 255
  uint8_t bSymbCount;
  bool bOtherKind;  // its key is of another kind than the tap's best key

  zo::SymbView lower() const { return {sLower.data(), bSymbCount}; }
  zo::SymbView upper() const { return {sUpper.data(), bSymbCount}; }
};

struct LUMSymbInfo {
  std::array<LUMSymbAlternative, zo::kMaxAlternatives> sAlternatives;  // in falling weight
  LUMSYMB sLockedSymb;                                                 // what a locked word put here; 0 for none
  zo::InputKind eInputKind;
  zo::ShiftState eShiftState;
  uint16_t wGroupId;  // shared by the positions of one trace or multi-symbol value; 0 for none
  bool bDirect;       // an explicit, multitap or expanded symbol
  uint8_t bAltCount;
  zo::SymbType eSymbType;
  zo::LockedEnd eLockedEnd;   // set on the last position of a locked word
  bool bLowerCased;           // the selection list lowered this letter
  bool bLoweredByCaseMode;    // PostShiftMode::Lower did
  bool bAdded;                // set on arrival; the list clears it once it has prepared the weights
  bool bLockCovered;          // at or before a locked end
  bool bPrecedingLength;      // the list remembers a stem for the input before this position
  uint8_t bAnchor;            // weight of the trace point, 255 for an anchor; 0 when typed
  uint8_t bTraceId;           // 0 when typed
  bool bTracedLock;           // the end of a locked stem that replaced traced input
  uint16_t wFirstTracePoint;  // this and the length: on a trace's first position only
  float fTraceLength;
  const LUMKDBKey* pKey;  // the key that produced the position, if any
  uint16_t wHitX;         // in page units, or kNotTapped
  uint16_t wHitY;
  uint16_t wKeyId;  // of a key pressed by id, else kNoKeyId; 0 for an explicit symbol
  zo::PageId sFirstKeyboard;
  zo::PageId sSecondKeyboard;

  std::span<LUMSymbAlternative> alternatives() { return {sAlternatives.data(), bAltCount}; }
  std::span<const LUMSymbAlternative> alternatives() const { return {sAlternatives.data(), bAltCount}; }
  LUMSYMB firstLower() const { return sAlternatives[0].sLower[0]; }
  LUMSYMB firstUpper() const { return sAlternatives[0].sUpper[0]; }
  bool isShifted() const { return eShiftState != zo::ShiftState::None; }
  bool isTraced() const { return bTraceId != 0; }
  bool isTapped() const { return wHitX != zo::kNotTapped && wHitY != zo::kNotTapped; }
};
