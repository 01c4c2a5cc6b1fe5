// The learned model (DLM): the user's words, how often each was used, how far it is trusted and which words follow
// which. It lives in one block of the host's memory, which the host may store as it is or as an export stream.
//
// Unless a declaration says otherwise, a call checks the engine's records and then answers LUMSTATUS_NO_DLM without a
// block and LUMSTATUS_CORRUPT_DB for a block that has lost its marker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/status.h"
#include "lum/sync_events.h"
#include "lum/types.h"

struct LUMAWEngineInfo;
struct LUMAWDLMInfo;  // the block; opaque to the host

enum LUMAWDLMRequestType : uint32_t {
  LUMAW_DLM_REQUEST_ROOM = 0,   // the host categories are full: the callback may delete some of their words
  LUMAW_DLM_REQUEST_LEARN = 1,  // may this word be learned? The callback must not call into the model
};

struct LUMAWDLMRequest {
  LUMAWDLMRequestType eType;
  uint16_t wCategory;
  uint16_t wLanguage;
  uint16_t wWordLen;
  std::array<LUMSYMB, zo::kMaxWordLength> sWord;
  uint32_t dwAnswer;  // written by the callback; nonzero: learn the word
};

// Returns 0 when it has handled the request.
using LUMAWDLMRequestCallback = uint32_t (*)(uintptr_t userData, LUMAWDLMRequest* request);

// The bytes are valid only during the call, which must not call into the model. Its result is ignored.
using LUMAWDLMEventCallback = uint32_t (*)(uintptr_t userData, const LUM_SYNC_Event* event, uint32_t size);

// How far a word that the host adds to one of its categories is trusted.
enum LUMAWDLMWordKind : uint32_t {
  LUMAW_DLM_WORD_PLAIN = 100,
  LUMAW_DLM_WORD_TENTATIVE = 101,
  LUMAW_DLM_WORD_PREDICTION = 102,
};

// The only category flag: the category's words are a filter. Such a category takes plain words only.
inline constexpr uint32_t LUMAW_DLM_CATEGORY_FILTER = 0x1;

// The last lookup in one n-gram table. A miss holds only while the table's generation stays the same.
struct LUMAWDLMLookupCache {
  uint16_t wEntry;  // 0xFFFF: the context is absent
  uint32_t dwContextHash;
  uint32_t dwCachedGeneration;
  uint32_t dwGeneration;
};

// A word that the host was asked about, kept so that the host can have it learned later.
struct LUMAWDLMExplicitEntry {
  uint8_t bLearned;
  uint16_t wCategory;
  uint16_t wLanguage;
  uint32_t dwId;  // 1 for the first question after an attach or a reset, and so on
  LUMSimpleWord word;
};

namespace zo {

inline constexpr size_t kNGramTableCount = 2;
inline constexpr size_t kModelFaultKinds = 23;

// How many bigram entries were good enough for prediction when they were last counted.
struct UsableBigramCache {
  uint32_t dwCount;
  uint32_t dwUpdateCounter;
  uint32_t dwFirstLanguage;
  uint32_t dwSecondLanguage;
};

// What the model keeps outside its block. None of it is stored.
struct ModelState {
  LUMAWDLMInfo* pDLM;  // null while no block is attached

  // Shortcuts into the block.
  std::array<uint16_t, 4096> awDLMHashIndex;  // a word's slot, by the low bits of its hash; verified at every use
  std::array<LUMAWDLMLookupCache, kNGramTableCount> aDLMNGramCache;
  UsableBigramCache usableBigrams;
  uint16_t wDLMLowTrustTally;  // deleted-word markers in the built-in category, as last counted

  // The enumeration of LUMAWDLMGetWord.
  uint32_t dwDLMEnumCursor;       // record index of the word returned last
  uint32_t dwDLMEnumUpdateCount;  // the block's update counter when it started

  // Change events.
  LUMAWDLMEventCallback pfDLMEventCallback;
  uintptr_t dwDLMEventUserData;
  uint8_t bDLMApplyingEvents;  // changes that come from events are not reported back

  // Requests, with two rings: the words that the host declined, and the words that it was last asked about.
  LUMAWDLMRequestCallback pfDLMRequestCallback;
  uintptr_t dwDLMRequestUserData;
  std::array<uint32_t, 256> adwDLMDeclinedHashes;
  uint32_t dwDLMDeclinedNext;  // index of the newest
  std::array<LUMAWDLMExplicitEntry, 16> aDLMExplicit;
  uint32_t dwDLMExplicitNewest;
  uint32_t dwDLMExplicitLastId;
};
static_assert(kIsPlainRecord<ModelState>);

}  // namespace zo

// The block. It needs no alignment. Attaching keeps and repairs sound content and resets anything else, so zeroed
// memory becomes an empty model; a null block of size 0 detaches. The model excludes the user dictionary and the
// context store.
LUM_API uint32_t LUMAWDLMGetDataSize();
LUM_API LUMStatus LUMAWDLMInit(LUMAWEngineInfo* engine, void* block, uint32_t size);
LUM_API LUMStatus LUMAWDLMReset(LUMAWEngineInfo* engine);

// The user's own words in the selected languages.
LUM_API LUMStatus LUMAWDLMAddWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length);
LUM_API LUMStatus LUMAWDLMDeleteWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length);
LUM_API LUMStatus LUMAWDLMFindWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length);
LUM_API LUMStatus LUMAWDLMGetWordCount(LUMAWEngineInfo* engine, uint16_t* count);
// A `length` of 0 starts an enumeration, any other continues it. It starts again, with LUMSTATUS_DB_CHANGED, when the
// model has changed meanwhile. The buffer holds at least 64 units.
LUM_API LUMStatus LUMAWDLMGetWord(LUMAWEngineInfo* engine, LUMSYMB* buffer, uint16_t bufferLength, uint16_t* length,
                                  uint8_t forward);

// Learns the words of text[start..end], both included, for `language` (0: the primary one). With `skipKnown`, a range
// that was scanned before is left alone. The context buffer is empty afterwards.
LUM_API LUMStatus LUMAWDLMScanBuf(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t textLength, uint32_t start,
                                  uint32_t end, uint32_t language, uint8_t ownText, uint8_t withContext,
                                  uint8_t skipKnown);
LUM_API LUMStatus LUMAWDLMScanBufValidate(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t textLength,
                                          uint32_t start, uint32_t end, uint32_t language, uint8_t ownText,
                                          uint8_t withContext, uint8_t skipKnown, uint32_t unused);

// Relearns the n-grams around an edited word. Give `oldWord` when the text already holds the new word, or `newWord`
// when it still holds the old one; `otherLength` is the length of the one given.
LUM_API LUMStatus LUMAWNoteWordChanged(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t textLength,
                                       uint32_t position, uint16_t wordLength, const LUMSYMB* oldWord,
                                       const LUMSYMB* newWord, uint16_t otherLength);

// Requests; registering needs no block, and a null callback switches them off. A word that the host did not accept
// when asked can still be learned while it is among the last 16.
LUM_API LUMStatus LUMAWDLMRegisterForRequests(LUMAWEngineInfo* engine, LUMAWDLMRequestCallback callback,
                                              uintptr_t userData);
LUM_API LUMStatus LUMAWDLMExplicitLearningAddRecentWord(LUMAWEngineInfo* engine, uint32_t id);
LUM_API LUMStatus LUMAWDLMExplicitLearningAddLastWord(LUMAWEngineInfo* engine);

// The host's categories, which have ids from 256 on.
LUM_API LUMStatus LUMAWDLMGetCategoryCount(LUMAWEngineInfo* engine, uint16_t* count);
LUM_API LUMStatus LUMAWDLMGetCategory(LUMAWEngineInfo* engine, uint16_t index, uint16_t* id, LUMSYMB* name,
                                      uint16_t nameCapacity, uint16_t* nameLength, LUMSYMB* text, uint16_t textCapacity,
                                      uint16_t* textLength);
LUM_API LUMStatus LUMAWDLMGetCategoryState(LUMAWEngineInfo* engine, uint16_t id, uint8_t* state);
LUM_API LUMStatus LUMAWDLMSetCategoryState(LUMAWEngineInfo* engine, uint16_t id, uint8_t state);
LUM_API LUMStatus LUMAWDLMAddCategoryInfo(LUMAWEngineInfo* engine, uint16_t id, float weight, uint32_t flags,
                                          uint8_t state, const LUMSYMB* name, uint16_t nameLength, const LUMSYMB* text,
                                          uint16_t textLength);
LUM_API LUMStatus LUMAWDLMAddCategoryInfoFull(LUMAWEngineInfo* engine, uint16_t id, float weight, uint32_t noSmoothing,
                                              float backoff, uint32_t flags, uint8_t state, const LUMSYMB* name,
                                              uint16_t nameLength, const LUMSYMB* text, uint16_t textLength);
// `kind` is a LUMAWDLMWordKind.
LUM_API LUMStatus LUMAWDLMAddCategoryWord(LUMAWEngineInfo* engine, uint16_t category, uint16_t language,
                                          const LUMSYMB* word, uint16_t wordLength, uint16_t count, uint32_t kind);
LUM_API LUMStatus LUMAWDLMAddCategoryPrediction(LUMAWEngineInfo* engine, uint16_t category, uint16_t language,
                                                uint8_t order, const LUMSYMB* context, uint16_t contextLength,
                                                const LUMSYMB* word, uint16_t wordLength, uint16_t count,
                                                uint32_t kind);
LUM_API LUMStatus LUMAWDLMDeleteCategory(LUMAWEngineInfo* engine, uint16_t id);
LUM_API LUMStatus LUMAWDLMDeleteCategoryLanguage(LUMAWEngineInfo* engine, uint16_t id, uint16_t language);

// Change events; registering needs no block, and a null callback switches them off. Events that are handed in are
// applied without being reported again.
LUM_API LUMStatus LUMAWDLMRegisterForEvents(LUMAWEngineInfo* engine, LUMAWDLMEventCallback callback,
                                            uintptr_t userData);
LUM_API LUMStatus LUMAWDLMHandleEvents(LUMAWEngineInfo* engine, const LUM_SYNC_Event* events, uint32_t length);
// Sends the whole model, or one category of it, to the event callback.
LUM_API LUMStatus LUMAWDLMExportAsEvents(LUMAWEngineInfo* engine, uint8_t oneCategory, uint16_t category);

// The export stream. The size is an upper bound, and 0 without a model. An import replaces the model, and one that
// fails leaves it empty.
LUM_API uint32_t LUMAWDLMGetExportMaxDataSize(LUMAWEngineInfo* engine);
LUM_API LUMStatus LUMAWDLMExport(LUMAWEngineInfo* engine, uint8_t* buffer, uint32_t bufferSize, uint32_t* written);
LUM_API LUMStatus LUMAWDLMImport(LUMAWEngineInfo* engine, const uint8_t* stream, uint32_t size);

// The same for an unattached block of any version. A size below 2,048 is a status, or 0 for an unknown version.
LUM_API uint32_t LUMAWDLMGetExportMaxDataSizeOldVersion(const uint8_t* block, uint32_t blockSize);
LUM_API LUMStatus LUMAWDLMExportOldVersion(const uint8_t* block, uint32_t blockSize, uint8_t* buffer,
                                           uint32_t bufferSize, uint32_t* written);

// Diagnostics. The check fills zo::kModelFaultKinds counters and returns their sum, or -1 when it cannot run.
LUM_API int32_t _LUMAW_DLM_ValidateAllContent(LUMAWEngineInfo* engine, uint32_t* counters, uint8_t repair,
                                              uint8_t* repaired);
LUM_API void _LUMAW_DLM_GetMagicString(LUMAWEngineInfo* engine, LUMSYMB* buffer, uint16_t capacity, uint16_t* length);
