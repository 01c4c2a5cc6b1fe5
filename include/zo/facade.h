// The engine as an application sees it. There is one engine per process (zo/state.h), so no call takes a handle. Start
// with Zo_Init, and call from one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/keyboard.h"
#include "lum/types.h"

// One of the values below or, where a declaration says so, a LUMStatus. Those are small, so the two never meet.
using ZoStatus = int32_t;

inline constexpr ZoStatus ZO_OK = 0;
inline constexpr ZoStatus ZO_FAILED = -1;            // where a result is a count, or says no more than "failed"
inline constexpr ZoStatus ZO_ERR_GENERAL = 0x10000;  // a request refused: wrong usage, or a word known already
inline constexpr ZoStatus ZO_ERR_WORD_TOO_LONG = 0x10001;
inline constexpr ZoStatus ZO_ERR_ARRAY_PIN = 0x10002;  // a Java array is missing or cannot be pinned
inline constexpr ZoStatus ZO_ERR_FILE_OPEN = 0x10003;
inline constexpr ZoStatus ZO_ERR_FILE_IO = 0x10004;
inline constexpr ZoStatus ZO_ERR_FILE_STAT = 0x10005;  // for another reason than a missing file
inline constexpr ZoStatus ZO_ERR_JNI = 0x10007;        // a Java string, class or field is missing, or a trace is empty
inline constexpr ZoStatus ZO_ERR_ENGINE = 0x10008;     // an engine call failed
inline constexpr ZoStatus ZO_ERR_NO_MEMORY = 0x10009;
inline constexpr ZoStatus ZO_ERR_SME_NO_MORE = 0x1000A;  // the smart editor has no further suspicious word
// Another process's engine owns the data folder, so this one saves nothing for as long as it runs.
inline constexpr ZoStatus ZO_ERR_FOLDER_IN_USE = 0x1000B;
inline constexpr ZoStatus ZO_ERR_PD_REFUSED = 0x20001;   // next-word prediction needs context-based prediction
inline constexpr ZoStatus ZO_ERR_LDB_FLAG = 0x10000000;  // marks a LUMStatus of the database's substitution list

enum ZoShiftMode : int32_t { ZO_UNSHIFTED = 1, ZO_SHIFT = 2, ZO_CAPS_LOCK = 3 };

enum ZoInputMode : int32_t { ZO_INPUT_DISCRETE = 0, ZO_INPUT_REGIONAL = 1 };

enum ZoSubstitutionLists : int32_t {
  ZO_SUBSTITUTIONS_LDB = 0x01,
  ZO_SUBSTITUTIONS_USER = 0x10,
  ZO_SUBSTITUTIONS_BOTH = 0x11,
};

// What the text field is for. It decides on the word list and on which other word sources are in use.
enum VEL_MDBType : int32_t {
  VEL_MDBTYPE_VOID = 0,    // no words at all
  VEL_MDBTYPE_NORMAL = 1,  // every source
  VEL_MDBTYPE_URL = 2,     // this and the rest: their own list only
  VEL_MDBTYPE_EMAIL = 3,
  VEL_MDBTYPE_CONTACT_NAME = 4,
  VEL_MDBTYPE_TOP_WEBSITE = 5,
};

inline constexpr uint32_t VEL_LIDNone = 0;  // no language
inline constexpr uint32_t VEL_KIDNone = 0;  // no keyboard

namespace zo {

inline constexpr size_t kSlotCount = 2;                          // of languages, and of keyboards
inline constexpr size_t kMaxCandidateText = kMaxWordLength + 2;  // a word and the marks around its completion
inline constexpr int32_t kCurrentShift = -1;

}  // namespace zo

// Builds the engine with the user's saved data and the fallback keyboard, without a language and with every word
// source switched off. ZO_OK or ZO_FAILED.
LUM_API ZoStatus Zo_Init();

// Languages. Each array has zo::kSlotCount elements and names a region of an open file. The descriptor of every slot
// with a language is closed, whatever the result. A failure leaves no language selected.
LUM_API ZoStatus Zo_SetLanguage(const uint32_t* ids, const int* descriptors, const int32_t* offsets,
                                const int32_t* lengths);
LUM_API void Zo_ReleaseBuffer();

// Keyboards. The second one is taken only while a second language is selected.
LUM_API ZoStatus Zo_SetKdb(uint32_t first, uint32_t second, uint8_t smartTouch, float protectedFraction);
LUM_API void Zo_SetKdbPage(int32_t page);
LUM_API ZoStatus Zo_getKdbInfo(uint32_t* firstId, uint16_t* firstPage, uint32_t* secondId, uint16_t* secondPage);
LUM_API ZoStatus Zo_restoreKdbInfo(uint32_t firstId, uint16_t firstPage, uint32_t secondId, uint16_t secondPage);
LUM_API void Zo_SetInputMode(int32_t mode);
LUM_API LUMStatus Zo_SetMultiTapMode();
LUM_API LUMStatus Zo_SetAmbigiousMode();
LUM_API LUMStatus Zo_SetMultiTapWordDone();

// Word lists. `type` is a VEL_MDBType; any other value counts as VEL_MDBTYPE_VOID.
LUM_API void Zo_SetMDB(int32_t type);
LUM_API ZoStatus Zo_EnableMDB(int32_t enable);
LUM_API uint8_t Zo_IsMDBEnabled();

// Input. Each call rebuilds the candidate list, except the ...Only forms and Zo_ContextFill. An empty list counts as
// ZO_ERR_ENGINE, although the input was taken.
LUM_API ZoStatus Zo_ProcessKey(int32_t key);
LUM_API ZoStatus Zo_ProcessKeyOnly(int32_t key);
LUM_API ZoStatus Zo_ProcessKeyBySymbol(LUMSYMB symbol, uint8_t firstSymbolOnly);
LUM_API ZoStatus Zo_ProcessKeyBySymbolOnly(LUMSYMB symbol, uint8_t firstSymbolOnly);
LUM_API ZoStatus Zo_ProcessTap(int32_t x, int32_t y);
LUM_API ZoStatus Zo_ProcessTapOnly(int32_t x, int32_t y);
LUM_API ZoStatus Zo_ProcessTrace(const LUMTracePoint_s* points, uint32_t count);
LUM_API void Zo_AddSymbol(int32_t symbol);
LUM_API LUMStatus Zo_AddSymbolOnly(int32_t symbol, int32_t shift);  // a zo::ShiftState, or zo::kCurrentShift
LUM_API void Zo_ClearOneChar();
LUM_API LUMStatus Zo_ClearOneCharOnly();
LUM_API void Zo_ClearAll();
LUM_API void Zo_SetShiftMode(int32_t mode);
LUM_API int32_t Zo_GetShiftMode();
LUM_API ZoStatus Zo_ContextBreak();
LUM_API ZoStatus Zo_ContextFill(const LUMSYMB* text, int32_t length);
LUM_API ZoStatus Zo_ReselectWord(const LUMSYMB* word, int32_t length);
LUM_API ZoStatus Zo_BuildCandList();

// A tap on trial: ZO_OK or ZO_FAILED. Done takes it back, with every setting made since, but leaves its candidate count
// and default index. Changing the languages, the keyboards or the word list takes it back too.
LUM_API ZoStatus Zo_PreRegCorrect(int32_t x, int32_t y);
LUM_API void Zo_PreRegCorrectDone();

// Candidates. `out` has room for zo::kMaxCandidateText units, and the result is how many were written.
LUM_API int32_t Zo_GetCandWordCount();
LUM_API int32_t Zo_GetActiveWordIndex();
// A completion is marked: hel<lo>. -1 for an index beyond the list, -2 when the engine has no such entry.
LUM_API int32_t Zo_GetWordByIndexNew(int32_t index, LUMSYMB* out);
LUM_API int32_t Zo_GetSubstituteWordNew(int32_t index, LUMSYMB* out);
LUM_API void Zo_ResetSubstituteWord(int32_t index);
LUM_API uint8_t Zo_IsSCWord(int32_t index);
LUM_API int32_t Zo_GetWordSrcType(int32_t index);
LUM_API int32_t Zo_GetExactWord(LUMSYMB* out);  // or ZO_FAILED

// What the user did with them. An edit is a range of a text: Changed replaces it, Unlearn removes it, and Learn says
// that it has just been inserted.
LUM_API LUMStatus Zo_LockWord(int32_t index);
LUM_API ZoStatus Zo_NoteCandAccept(int32_t index);
LUM_API ZoStatus Zo_NoteWordCommit(const LUMSYMB* word, int32_t length);
LUM_API ZoStatus Zo_NoteWordChanged(const LUMSYMB* text, int32_t textLength, int32_t start, int32_t length,
                                    const LUMSYMB* newWord, int32_t newLength);
LUM_API ZoStatus Zo_UnlearnWord(const LUMSYMB* text, int32_t textLength, int32_t start, int32_t length);
LUM_API ZoStatus Zo_LearnWord(const LUMSYMB* text, int32_t textLength, int32_t start, int32_t length);

// The user's words. Adding, deleting and a scan that finds words save the learned model; typing does not. Adding and
// deleting may give a LUMStatus, and a word that is known already gives ZO_ERR_GENERAL.
LUM_API ZoStatus Zo_DLMAddWord(const LUMSYMB* word, int32_t length);
LUM_API ZoStatus Zo_DLMDelWord(const LUMSYMB* word, int32_t length);
LUM_API int32_t Zo_DLMGetWordCount();  // or ZO_FAILED
// Joins the words with "|" and gives the length, or ZO_FAILED. It needs 65 units of room for each word.
LUM_API int32_t Zo_DLMGetWordAll(LUMSYMB* buffer, int32_t capacity);
LUM_API uint8_t Zo_isKnownWord(const LUMSYMB* word, int32_t byteCount);
// The number of words taken, or, when they could not be saved, the status of the save: never below ZO_ERR_GENERAL,
// which is more words than a text of 65,535 units holds.
LUM_API int32_t Zo_ScanArticleForCustomWord(const LUMSYMB* text, uint16_t length);
LUM_API ZoStatus Zo_ASDBAddWord(const LUMSYMB* shortcut, int32_t shortcutLength, const LUMSYMB* expansion,
                                int32_t expansionLength);  // may give a LUMStatus

// The learned model's files. A failure leaves the model as it was, and the file as it was, or with its new content when
// only the sync of its folder failed after the new file took its name: that is a failure still, since a power cut may
// take the name back.
LUM_API ZoStatus Zo_DLMExport();
LUM_API ZoStatus Zo_DLMReload();
LUM_API ZoStatus Zo_DLMFlush();

// The user dictionary of earlier versions, while it is attached for its migration. The first two may give a LUMStatus.
// An import with no dictionary attached is refused with ZO_ERR_GENERAL, and writes nothing. An import that refused a
// record gives ZO_ERR_ENGINE, and leaves "udb" as it was. A file that could not be written keeps its content before,
// or has its new one when only its folder's sync failed after it took its name, and the call gives ZO_ERR_FILE_IO.
LUM_API ZoStatus Zo_ExportUDB();
LUM_API ZoStatus Zo_ImportUDB();
LUM_API ZoStatus Zo_UDBGetWordAll(LUMSYMB* buffer, int32_t capacity, int32_t* written);

// The smart editor. The text must outlive the check.
LUM_API LUMStatus Zo_SMEinit(const LUMSYMB* text, uint32_t length);
LUM_API ZoStatus Zo_SMEfindNextError(uint32_t* start, uint16_t* length, uint8_t* candidateCount,
                                     uint8_t* changed);  // may give a LUMStatus
LUM_API ZoStatus Zo_SMEgetCandidate(uint8_t index, LUMSYMB* out, int32_t capacity, int32_t* length);

// The touch model. Saving and resetting do nothing while the keyboard does not use it.
LUM_API ZoStatus Zo_STMFlush();
LUM_API LUMStatus Zo_STMReset();
LUM_API LUMSYMB Zo_STMGetKeyTopSymbol(uint16_t x, uint16_t y);  // 0 for none

// Options. Refusals are logged.
LUM_API void Zo_SetExactInList(int32_t mode);
LUM_API void Zo_SetSelLstMode(int32_t mode);
LUM_API void Zo_SetSelLstModeVEL(int32_t mode);
LUM_API LUMStatus Zo_SetSpellCorrectionMode(int32_t mode);
LUM_API void Zo_SetWordCompletePoint(int32_t length);
LUM_API ZoStatus Zo_EnableWordComplete(int32_t mode);
LUM_API ZoStatus Zo_EnableWordStem(int32_t mode);
LUM_API ZoStatus Zo_EnableAutoDownshift(int32_t mode);
LUM_API ZoStatus Zo_EnableAutoAppend(int32_t enable);
LUM_API ZoStatus Zo_SetNextWordPD(int32_t enable);
LUM_API uint8_t Zo_IsNextWordPDEnabled();
LUM_API ZoStatus Zo_SetContextBasedPD(int32_t enable);
LUM_API ZoStatus Zo_EnableAutoSubstitute(int32_t enable, int32_t lists);  // a LUMStatus, perhaps with ZO_ERR_LDB_FLAG
