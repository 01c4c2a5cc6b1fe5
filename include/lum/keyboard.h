// The keyboard module: it turns key presses, taps and traces into positions of the word-symbol record. It reads no
// files; when it needs a page that it has not cached, the host's load callback builds it through the LUMKDB_Load_*
// calls. Taps, traces and the rectangles handed to the host are in screen units, pages in their own page units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/keyboard_page.h"
#include "lum/keyboard_xml.h"
#include "lum/status.h"
#include "lum/types.h"
#include "lum/word_symb.h"

struct LUMKDBInfo;

namespace zo {

inline constexpr size_t kCachedPages = 4;
inline constexpr size_t kMaxMultitapSymbs = 32;
inline constexpr size_t kKeySymbTableSize = 1021;
inline constexpr size_t kMaxFilteredTracePoints = 250;

// What a point has in place of a key id, beside kNoKeyId (no key near it).
inline constexpr uint16_t kKeyIdOffPage = 0xFFFE;
inline constexpr uint16_t kKeyIdShiftZone = 0xFFFD;  // above the shift-gesture margin

// The bits of LUMKDBInfo::dwStateBits.
inline constexpr uint32_t kKdbAmbiguousMode = 0x1;
inline constexpr uint32_t kKdbMultitapMode = 0x2;
inline constexpr uint32_t kKdbMultitapOpen = 0x4;  // another press of the same key cycles the last position
inline constexpr uint32_t kKdbDiscreteMode = 0x8;  // a tap means its best key only

// How a key is declared to LUMKDB_Load_AddKey.
enum class KeyType : uint32_t {
  Ambiguous = 0,  // letters; a tap near the key may mean it
  Exact = 1,
  NonLetter = 2,  // punctuation or digits
  Sequence = 3,   // its symbols are entered one after another
  Function = 4,   // one function-key symbol, which is handed to the host
};

// How far the page being built has come; this fixes the order of the builder calls.
enum class PageLoadState : uint32_t { Reset = 0, HasProperties = 1, HasKeys = 2 };

enum class KdbRequestType : uint32_t { MultitapKey = 1, PageLoaded = 2, GeometryChanged = 3 };

}  // namespace zo

// A notice to the host.
struct LUMKDBRequest {
  struct Multitap {
    uint32_t dwStartTimer;  // always 1
    uint32_t dwTimerId;     // the key value of the sequence, plus 1
  };

  zo::KdbRequestType dwType;
  union {
    Multitap sMultitap;  // MultitapKey
    zo::PageId sPage;    // PageLoaded
  };
};

// Builds the page with the LUMKDB_Load_* calls. A status other than 0 is passed on to the caller that needed the page.
using LUMKDBLoadCallback = LUMStatus (*)(LUMKDBInfo* kdb, uint32_t kdbNum, uint16_t pageNum);

// The word-symbol record is given with multitap notices only. The result is ignored.
using LUMKDBRequestCallback = LUMStatus (*)(LUMKDBInfo* kdb, LUMWordSymbInfo* wordSymb, LUMKDBRequest* request);

// A key as the host sees it, in screen units.
struct LUMKDBKeyPosition {
  zo::KeyKind dwKind;
  uint32_t dwRegional;
  uint16_t wKeyId;
  LUMSYMB wFirstSymb;
  uint32_t dwSymbCount;
  const LUMSYMB* pSymbs;  // points into the current page
  uint32_t dwCentreX;
  uint32_t dwCentreY;
  zo::Rect sRect;
};

// One sample of a trace as the host delivers it, in screen units.
struct LUMTracePoint_s {
  uint32_t x;
  uint32_t y;
};

// A point of a filtered trace, with the working fields of the passes that make a key path of it.
struct LUMKDBTracePoint {
  float fX;  // in page units
  float fY;
  uint32_t dwTime;         // 0 when the host gave no times
  float fTurnAngle;        // in degrees, signed; 0 at both ends
  float fSegmentLength;    // to the next point; scratch of single passes
  uint16_t wKeyId;         // or kNoKeyId, kKeyIdOffPage, kKeyIdShiftZone
  uint32_t dwOrder;        // sort key that puts an inserted point behind its origin
  uint32_t dwWeight;       // 1000 or more on anchors: the ends and the corners
  uint32_t dwKeyDistance;  // to the core of its key, in thousandths of the key unit
  float fCornerScore;
  uint8_t bCornerGroup;  // 0 for none
  bool bDeleted;         // leaves at the next compaction
  uint8_t bSubPosition;  // not 0: only widens the preceding position
};

namespace zo {

// The points of the trace that was filtered last.
struct KdbTraceBuffer {
  uint32_t dwCount;
  std::array<LUMKDBTracePoint, kMaxFilteredTracePoints> sPoints;

  std::span<LUMKDBTracePoint> points() { return {sPoints.data(), dwCount}; }
};

}  // namespace zo

struct LUMKDBInfo {
  uint32_t dwStateBits;  // zo::kKdb*

  // The selected keyboards, one per active language. The second is 0 when there is none.
  uint32_t dwFirstKdbNum;
  uint16_t wFirstPageNum;
  uint32_t dwSecondKdbNum;
  uint16_t wSecondPageNum;

  // The current page.
  uint32_t dwKdbNum;
  uint16_t wPageNum;
  uint16_t wTotalPages;  // 0 while a page is being built
  uint16_t wKeyCount;
  uint16_t wPageWidth;
  uint16_t wPageHeight;
  bool bPageLoaded;

  uint16_t wInitMarker;
  uint16_t wReadyMarker;  // set while the current page is loaded and copied into the word-symbol record

  void* pPublicExtension;  // the host's own
  LUMKDBLoadCallback pfnLoad;
  LUMKDBRequestCallback pfnRequest;       // may be null
  LUMConvertSymbCallback pfnConvertSymb;  // rewrites multitap symbols; may be null
  void* pConvertSymbInfo;
  LUMWordSymbInfo* pWordSymbInfo;

  // The page cache.
  LUMKDBPage* pCurrPage;  // during a load, the slot being built
  LUMKDBPage* pLastSlot;  // slots are handed out in turn
  std::array<LUMKDBPage, zo::kCachedPages> sPages;
  uint32_t dwLocale;  // the locale for which the cached pages were built

  // The page being built.
  bool bInLoad;
  zo::PageLoadState dwLoadState;
  std::array<LUMSYMB, zo::kKeySymbTableSize> wSymbHashTable;  // the symbols of the key added last

  // Where the keyboard is on the screen.
  uint16_t wOffsetX;
  uint16_t wOffsetY;
  uint16_t wDisplayWidth;  // 0: the page's own size
  uint16_t wDisplayHeight;

  // The input being processed.
  bool bInputFromKey;  // not from a tap
  bool bShiftAtInput;
  uint8_t bCurrListIndex;
  uint16_t wInputX;  // the key id, or the tap in page units
  uint16_t wInputY;
  zo::ShiftState dwShiftState;

  // The point last given to LUMKDB_GetKeyPositionByTap. A tap near it is moved onto it, so that the user gets the key
  // that the host previewed.
  uint32_t dwSnapX;
  uint32_t dwSnapY;
  float fSnapDistSq;

  // The multitap sequence.
  const LUMKDBKey* pMultitapKey;
  uint16_t wMultitapKey;           // the key's id for key input, its first symbol for taps
  zo::ShiftState dwMultitapShift;  // the shift state for which the list was built
  uint8_t bMultitapIndex;
  uint8_t bMultitapCount;
  uint8_t bCollectedCount;
  std::array<LUMSYMB, zo::kMaxMultitapSymbs> wMultitapSymbs;   // the list: distinct symbols in cycle order
  std::array<LUMSYMB, zo::kMaxMultitapSymbs> wCollectedSymbs;  // what the list was made from
  std::array<LUMSYMB, zo::kMaxMultitapSymbs> wCollectedForms;  // those symbols, cased and converted

  // Trace input. An XML load empties the buffer; the generation tells a trace in progress that this happened.
  uint32_t dwTraceGeneration;
  zo::KdbTraceBuffer sTrace;

  LUMKDBXmlLayout sXml;  // the work area of an XML load
};
static_assert(zo::kIsPlainRecord<LUMKDBInfo>);

// Start-up and the choice of keyboards. A second keyboard must have the same layout as the first.

LUM_API LUMStatus LUMKDB_Init(LUMKDBInfo* kdb, LUMWordSymbInfo* wordSymb, uint32_t firstKdbNum, uint16_t firstPageNum,
                              uint32_t secondKdbNum, uint16_t secondPageNum, LUMKDBLoadCallback load,
                              LUMKDBRequestCallback request, void* publicExtension);
LUM_API LUMStatus LUMKDB_SetKdbNum(LUMKDBInfo* kdb, uint32_t firstKdbNum, uint16_t firstPageNum, uint32_t secondKdbNum,
                                   uint16_t secondPageNum);
LUM_API LUMStatus LUMKDB_SetPageNum(LUMKDBInfo* kdb, uint16_t firstPageNum, uint16_t secondPageNum);

// The second pointer may be null while there is no second keyboard.
LUM_API LUMStatus LUMKDB_GetKdbNum(LUMKDBInfo* kdb, uint32_t* firstKdbNum, uint32_t* secondKdbNum);
LUM_API LUMStatus LUMKDB_GetPageNum(LUMKDBInfo* kdb, uint16_t* firstPageNum, uint16_t* secondPageNum);

// Loads every page of a keyboard through `load`, without selecting the keyboard.
LUM_API LUMStatus LUMKDB_Validate(LUMKDBInfo* kdb, uint32_t kdbNum, LUMKDBLoadCallback load);

// The buffer must hold kVersionBufferLength symbols. The text is not terminated.
LUM_API LUMStatus LUMKDB_GetKdbVersion(LUMKDBInfo* kdb, LUMSYMB* buffer, uint16_t bufferLength, uint16_t* textLength);

// Input. `listIndex` is the selection-list entry that the host shows (255 for none). `functionKey` receives 0, or the
// symbol of a function key, in which case nothing was added. The time is not used.

LUM_API LUMStatus LUMKDB_ProcessKey(LUMKDBInfo* kdb, uint16_t keyId, uint32_t time, uint8_t listIndex,
                                    LUMSYMB* functionKey);
LUM_API LUMStatus LUMKDB_ProcessKeyBySymbol(LUMKDBInfo* kdb, LUMSYMB symbol, uint32_t time, uint8_t listIndex,
                                            LUMSYMB* functionKey, uint8_t firstSymbolOnly);
LUM_API LUMStatus LUMKDB_ProcessTap(LUMKDBInfo* kdb, uint16_t x, uint16_t y, uint32_t time, uint8_t listIndex,
                                    LUMSYMB* functionKey);

// `times` may be null. `gesture` receives the function key that a tap-like trace hit, else 0.
LUM_API LUMStatus LUMKDB_ProcessTrace(LUMKDBInfo* kdb, const LUMTracePoint_s* points, uint32_t count,
                                      const uint32_t* times, uint8_t listIndex, LUMSYMB* gesture);

// Whether the word in progress should be accepted before this trace begins. Returns 1 when `accept` holds an answer.
LUM_API uint32_t LUMKDB_ShouldAutoAcceptBeforeTrace(LUMKDBInfo* kdb, const LUMTracePoint_s* points, uint32_t count,
                                                    uint8_t* accept);

// Input modes and multitap.

LUM_API LUMStatus LUMKDB_SetAmbigMode(LUMKDBInfo* kdb, uint16_t firstPageNum, uint16_t secondPageNum);
LUM_API LUMStatus LUMKDB_SetMultiTapMode(LUMKDBInfo* kdb, uint16_t firstPageNum, uint16_t secondPageNum);
LUM_API LUMStatus LUMKDB_SetRegionalMode(LUMKDBInfo* kdb);
LUM_API LUMStatus LUMKDB_SetDiscreteMode(LUMKDBInfo* kdb);
LUM_API LUMStatus LUMKDB_SetConvertSymb(LUMKDBInfo* kdb, LUMConvertSymbCallback convert, void* context);

// Ends the multitap sequence; the host owns the timer.
LUM_API LUMStatus LUMKDB_TimeOut(LUMKDBInfo* kdb);

// The buffer must hold kMaxMultitapSymbs symbols.
LUM_API LUMStatus LUMKDB_GetMultiTapSequence(LUMKDBInfo* kdb, LUMSYMB* buffer, uint16_t bufferLength, uint16_t* count,
                                             uint8_t* index);

// With input held, ends the multitap sequence and answers LUMSTATUS_ERROR: no further diacritic is on offer.
LUM_API LUMStatus LUMKDB_NextDiacritic(LUMKDBInfo* kdb);

// Geometry, in screen units.

LUM_API LUMStatus LUMKDB_SetKeyboardSize(LUMKDBInfo* kdb, uint16_t width, uint16_t height);  // 0, 0: the page's own
LUM_API LUMStatus LUMKDB_GetKeyboardSize(LUMKDBInfo* kdb, uint16_t* width, uint16_t* height);
LUM_API LUMStatus LUMKDB_GetKeyboardDefaultSize(LUMKDBInfo* kdb, uint16_t* width, uint16_t* height);
LUM_API LUMStatus LUMKDB_SetKeyboardOffset(LUMKDBInfo* kdb, uint16_t x, uint16_t y);
LUM_API LUMStatus LUMKDB_GetTopOfShiftGestureMargin(LUMKDBInfo* kdb, uint32_t* top);
LUM_API LUMStatus LUMKDB_SetTopOfShiftGestureMargin(LUMKDBInfo* kdb, uint16_t top);
LUM_API LUMStatus LUMKDB_GetKeyPositions(LUMKDBInfo* kdb, LUMKDBKeyPosition* positions, uint32_t capacity,
                                         int32_t* count);

// The key that a tap at this point would give. The next tap, if it lands nearby, is taken as this point.
LUM_API LUMStatus LUMKDB_GetKeyPositionByTap(LUMKDBInfo* kdb, uint16_t x, uint16_t y, LUMKDBKeyPosition* position);

// Building a page, inside the load callback: the properties first, then the keys, each followed by its attachments.
// A refused key leaves the page as it was.

LUM_API LUMStatus LUMKDB_Load_Reset(LUMKDBInfo* kdb);
LUM_API LUMStatus LUMKDB_Load_SetProperties(LUMKDBInfo* kdb, uint8_t formatMajor, uint8_t formatMinor, uint8_t idLow,
                                            uint8_t idHigh, uint16_t width, uint16_t height, uint16_t pageCount);
LUM_API LUMStatus LUMKDB_Load_SetSmartTouch(LUMKDBInfo* kdb, uint8_t enable, float protectedFraction);

// The id kNoKeyId stands for the key's index on the page.
LUM_API LUMStatus LUMKDB_Load_AddKey(LUMKDBInfo* kdb, uint16_t keyId, zo::KeyType type, uint16_t left, uint16_t top,
                                     uint16_t right, uint16_t bottom, uint32_t symbCount, const LUMSYMB* symbs);
LUM_API LUMStatus LUMKDB_Load_AttachShiftedChars(LUMKDBInfo* kdb, uint32_t count, const LUMSYMB* symbs);
LUM_API LUMStatus LUMKDB_Load_AttachMultitapInfo(LUMKDBInfo* kdb, uint32_t count, const LUMSYMB* symbs,
                                                 uint32_t shiftedCount, const LUMSYMB* shiftedSymbs);

// Building a page from a keyboard file. The pointers behind `size` may be null.

LUM_API LUMStatus LUMKDB_Load_TextKDB(LUMKDBInfo* kdb, uint16_t pageNum, const uint8_t* text, uint32_t size,
                                      uint32_t* errorLine);

// A width and height of 0 stand for those of the document.
LUM_API LUMStatus LUMKDB_Load_XmlKDB(LUMKDBInfo* kdb, uint16_t width, uint16_t height, uint32_t pageNum,
                                     const uint8_t* text, uint32_t size, LUMKDBXmlLayout* layoutCopy,
                                     uint32_t* unknownAttributeCount, uint32_t* errorLine);
