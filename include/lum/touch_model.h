// The touch model: where this user really taps for each key, per keyboard page and size.
// The host owns the block and stores it byte for byte, so its layout is a file format (docs/formats.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/little_endian.h"
#include "lum/status.h"
#include "lum/types.h"

struct LUMKDBKey;
struct LUMWordSymbInfo;

namespace zo {

inline constexpr size_t kTouchBlocks = 16;
inline constexpr size_t kTapsPerTouchBlock = 1000;
inline constexpr size_t kMaxNextLetters = 10;
inline constexpr uint8_t kNoNextTap = 255;
inline constexpr int32_t kNoTouchBlock = -1;

// What became of a tapped symbol.
enum class TapOutcome : uint8_t {
  Empty = 0,
  Replaced = 1,  // deleted, and another symbol entered
  Deleted = 2,   // deleted, and nothing entered yet
  Accepted = 3,  // part of a word taken as offered
  Chosen = 4,    // part of a word that the user picked out
};

}  // namespace zo

struct LUMSmartTouchTap {
  zo::TapOutcome eOutcome;
  zo::LittleEndian<uint16_t> wX;  // in page units
  zo::LittleEndian<uint16_t> wY;
  zo::LittleEndian<uint16_t> wKeyId;
};

// The taps on one page shown at one size.
struct LUMSmartTouchBlock {
  zo::LittleEndian<uint32_t> dwKdbNum;
  zo::LittleEndian<uint16_t> wPageNum;
  zo::LittleEndian<uint16_t> wDisplayWidth;
  zo::LittleEndian<uint16_t> wDisplayHeight;
  zo::LittleEndian<uint16_t> wNextTap;  // the taps form a ring
  zo::LittleEndian<uint16_t> wStamp;    // lowest in the least recently used block
  std::array<LUMSmartTouchTap, zo::kTapsPerTouchBlock> sTaps;
};

struct LUMSmartTouchInfo {
  uint8_t bFormat;
  zo::LittleEndian<uint16_t> wMarker;
  zo::LittleEndian<uint32_t> dwSize;
  zo::LittleEndian<uint16_t> wStampCounter;
  std::array<LUMSmartTouchBlock, zo::kTouchBlocks> sBlocks;
};

static_assert(sizeof(LUMSmartTouchInfo) == 112233 && alignof(LUMSmartTouchInfo) == 1);

// One key that a tap may mean. The keyboard measures it and the touch model scores it.
struct LUMKDBTapCandidate {
  uint8_t bWeight;        // finally given to the key's symbols
  const LUMKDBKey* pKey;  // null for the area outside all keys
  uint8_t bHitLevel;      // 2 the hinted key, 1 inside its protected rectangle, 0 it only overlaps the tap box
  bool bOtherKind;
  bool bFunctionKey;
  float fDistance;  // to the key's core rectangle
  uint32_t dwOverlapArea;
  float fGeometricWeight;
  // Written by the touch model.
  uint32_t dwTouchCount;
  float fTouchScore;
  float fNextLetterScore;
  float fScoreWithNextLetters;
  float fScore;  // without the next letters
};

namespace zo {

// The touch model's share of the word-symbol record.
struct TouchState {
  LUMSmartTouchInfo* pModel;  // null when none is attached
  uint8_t bNextTapPosition;   // the word length, counting the tap, for which the next letters hold; or kNoNextTap
  uint32_t dwNextLetterCount;
  std::array<LUMSYMB, kMaxNextLetters> sNextLetters;
  std::array<float, kMaxNextLetters> fNextLetterProbs;
  int32_t nLastDeletionBlock;  // or kNoTouchBlock
};

}  // namespace zo

LUM_API uint32_t LUMSmartTouchGetDataSize();
// Attaches a block, resetting it unless it holds a sound model. A null block of size 0 detaches.
LUM_API LUMStatus LUMSmartTouchInit(LUMWordSymbInfo* wordSymb, LUMSmartTouchInfo* model, uint32_t size);
LUM_API LUMStatus LUMSmartTouchReset(LUMWordSymbInfo* wordSymb);
