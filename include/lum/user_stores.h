// The stores that keep a user's words in memory supplied by the host: the user and reorder dictionary (RUDB), the
// auto-substitution store (ASDB) and the context store (CDB); the transfer stream (TUDB) that carries their content
// elsewhere; and the scans of the user's own text.
#pragma once

#include <cstdint>

#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;

// Makes a change to a store's image in the engine's place, so that the host can mirror it. The pointers name the last
// byte of each range, and the ranges may overlap. The result is ignored.
using LUMAWDBWriteCallback = LUMStatus (*)(LUMAWEngineInfo* engine, uint8_t* lastTo, const uint8_t* lastFrom,
                                           uint32_t count);

// Each store is a byte image that starts with its own size.
struct LUMAWRUDBInfo;
struct LUMAWASDBInfo;
struct LUMAWCDBInfo;

// Copy `count` bytes to or from the transfer stream, at the position handle + offset.
using LUMAWTUDBWriteCallback = LUMStatus (*)(const uint8_t* bytes, uint16_t count, void* handle, uint32_t offset);
using LUMAWTUDBReadCallback = LUMStatus (*)(uint8_t* bytes, uint16_t count, const void* handle, uint32_t offset);

// Where an export goes on; all zero for a fresh one.
struct LUMAWTUDBExportState {
  uint8_t bPhase;
  uint16_t wPosition;
};

namespace zo {

inline constexpr uint16_t kMinRUDBSize = 10240;
inline constexpr uint16_t kMinASDBSize = 10240;
inline constexpr uint16_t kMinCDBSize = 1600;  // and even
inline constexpr uint32_t kMinExportCapacity = 256;

// How far the enumeration of auto-substitutions has come: the user's entries first, then the language database's.
struct SubstitutionCursor {
  uint32_t dwEntryOffset;  // of the user entry returned last, in the image; 0: none
  uint16_t wLdbEntry;      // 1 + the index of the database entry returned last; 0: none
};

struct UserStores {
  // The attached images; null for a store that is not attached.
  LUMAWRUDBInfo* pRUDBInfo;
  LUMAWASDBInfo* pASDBInfo;
  LUMAWCDBInfo* pCDBInfo;

  uint32_t dwUDBEnumOffset;  // of the user word that LUMAWUDBGetWord returned last, in the image; 0: none
  SubstitutionCursor sASDBCursor;
};

}  // namespace zo

// Attaching. A sound image of the given size keeps its content and any other is emptied; a null image of size 0
// detaches. LUMSTATUS_DB_REINIT only warns that the image took the place of another, or changed its size. The
// dictionary and the context store cannot be attached beside a learned model.
LUM_API LUMStatus LUMAWRUDBInit(LUMAWEngineInfo* engine, LUMAWRUDBInfo* image, uint16_t size,
                                LUMAWDBWriteCallback write);
LUM_API LUMStatus LUMAWASDBInit(LUMAWEngineInfo* engine, LUMAWASDBInfo* image, uint16_t size,
                                LUMAWDBWriteCallback write);
LUM_API LUMStatus LUMAWCDBInit(LUMAWEngineInfo* engine, LUMAWCDBInfo* image, uint16_t size, LUMAWDBWriteCallback write);

LUM_API LUMStatus LUMAWRUDBReset(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWUDBOnlyReset(LUMAWEngineInfo* engine);  // keeps the reorder records
LUM_API LUMStatus LUMAWASDBReset(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWCDBReset(LUMAWEngineInfo* engine);

// These two address every store that could hold the word. The result is the learned model's while that is in use, and
// otherwise the dictionary's.
LUM_API LUMStatus LUMAWUDBAddWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length);
LUM_API LUMStatus LUMAWUDBDeleteWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length);

// The dictionary's user words. One that was scanned and not chosen since is found, but neither counted nor enumerated.
LUM_API LUMStatus LUMAWUDBFindWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length);
LUM_API LUMStatus LUMAWUDBGetWordCount(LUMAWEngineInfo* engine, uint16_t* count);
// Takes the word that it returned last, or length 0 to start. If that word is gone, the first one comes with
// LUMSTATUS_DB_CHANGED. Buffers hold at least 64 symbols, here and below.
LUM_API LUMStatus LUMAWUDBGetWord(LUMAWEngineInfo* engine, LUMSYMB* word, uint16_t capacity, uint16_t* length,
                                  uint8_t forward);

// Auto-substitutions: the user's own, then those of the primary language's database. Deleting one of the latter
// switches it off. Adding and finding ignore the shortcut's letter case; deleting a user's entry does not.
LUM_API LUMStatus LUMAWASDBAddEntry(LUMAWEngineInfo* engine, const LUMSYMB* shortcut, const LUMSYMB* substitution,
                                    uint16_t shortcutLength, uint16_t substitutionLength);
LUM_API LUMStatus LUMAWASDBFindEntry(LUMAWEngineInfo* engine, const LUMSYMB* shortcut, uint16_t shortcutLength,
                                     LUMSYMB* substitution, uint16_t capacity, uint16_t* substitutionLength);
LUM_API LUMStatus LUMAWASDBDeleteEntry(LUMAWEngineInfo* engine, const LUMSYMB* shortcut, uint16_t shortcutLength);
LUM_API LUMStatus LUMAWASDBGetEntryCount(LUMAWEngineInfo* engine, uint16_t* count);
// Enumerates as LUMAWUDBGetWord does, by the shortcut.
LUM_API LUMStatus LUMAWASDBGetEntry(LUMAWEngineInfo* engine, LUMSYMB* shortcut, uint16_t shortcutCapacity,
                                    uint16_t* shortcutLength, LUMSYMB* substitution, uint16_t substitutionCapacity,
                                    uint16_t* substitutionLength, uint8_t forward);

// The transfer stream. Without a callback, `handle` is its address in memory. An export that runs out of room changes
// `state` and is continued by another call; one that is complete leaves it alone.
LUM_API LUMStatus LUMAWTUDBGetSize(LUMAWEngineInfo* engine, uint32_t* size, uint32_t* recordCount);
LUM_API LUMStatus LUMAWTUDBExport(LUMAWEngineInfo* engine, void* handle, uint32_t capacity, uint32_t* written,
                                  LUMAWTUDBWriteCallback write, LUMAWTUDBExportState* state, uint16_t* recordCount);
LUM_API LUMStatus LUMAWTUDBImport(LUMAWEngineInfo* engine, const void* handle, uint32_t size,
                                  LUMAWTUDBReadCallback read, uint16_t* accepted, uint16_t* rejected);

// Finds the next word that no source knows, and moves `position` and `remaining` past it. `checkHostList` makes the
// host's word list such a source. `ownText` says that the user wrote the text: its web addresses count as words too,
// and the learned model trusts it more.
LUM_API LUMStatus LUMAWScanBufForNextCustomWord(LUMAWEngineInfo* engine, const LUMSYMB** position, uint16_t* remaining,
                                                LUMSYMB* word, uint16_t capacity, uint16_t* length,
                                                uint8_t checkHostList, uint8_t ownText);
// Learns all such words from index `start` to index `end` inclusive, and breaks the context.
LUM_API LUMStatus LUMAWScanBufForCustomWords(LUMAWEngineInfo* engine, const LUMSYMB* text, uint16_t textLength,
                                             uint16_t start, uint16_t end, uint8_t checkHostList, uint8_t ownText);
// Finds the next misspelt word in the `count` symbols at `position`, which lies in `text`. The word stays entered, with
// its corrections in the list. The last two outs may be null; they receive the whitespace-delimited token around it.
LUM_API LUMStatus LUMAWScanBufForNextSpellCorrection(LUMAWEngineInfo* engine, const LUMSYMB* text,
                                                     const LUMSYMB* position, uint16_t count, uint8_t* listCount,
                                                     const LUMSYMB** wordStart, const LUMSYMB** tokenStart,
                                                     uint16_t* tokenLength);
