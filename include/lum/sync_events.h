// Change events, with which a host keeps two copies of the learned model alike, and the codec between their two forms.
//
// On the wire:  | type:1 | size:1 | payload ... |   big-endian; the size counts from the type byte. Events stand back
// to back in a buffer. Decoded, an event is a LUM_SYNC_EventStruct, whose layout hosts rely on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/status.h"
#include "lum/types.h"

enum LUM_SYNC_EventType : uint32_t {
  LUM_SYNC_EVENT_BATCH = 1,
  LUM_SYNC_EVENT_CATEGORY_INFO = 20,
  LUM_SYNC_EVENT_ADD_WORD = 21,  // the count is an increment
  LUM_SYNC_EVENT_DELETE_WORD = 22,
  LUM_SYNC_EVENT_ADD_NGRAM = 23,     // the count is an increment
  LUM_SYNC_EVENT_REMOVE_NGRAM = 24,  // the count is a decrement
  LUM_SYNC_EVENT_DEMOTE_WORD = 25,
  LUM_SYNC_EVENT_SET_WORD_SOURCE = 26,
  LUM_SYNC_EVENT_SET_WORD = 27,   // the count replaces a smaller one
  LUM_SYNC_EVENT_SET_NGRAM = 28,  // the count replaces a smaller one
  LUM_SYNC_EVENT_RESET = 40,
  LUM_SYNC_EVENT_DELETE_CATEGORY = 41,
  LUM_SYNC_EVENT_DELETE_CATEGORY_WORDS = 42,  // one language's words in every host category
  LUM_SYNC_EVENT_DELETE_CATEGORY_LANGUAGE = 43,
  LUM_SYNC_EVENT_ADD_WORD_EX = 60,
  LUM_SYNC_EVENT_SCANNED_TEXT = 80,
  LUM_SYNC_EVENT_NONE = 203,  // what LUM_SYNC_GetEventType answers when it is given no event
};

// An event on the wire is its bytes.
using LUM_SYNC_Event = uint8_t;

namespace zo {

inline constexpr size_t kEventSizeOffset = 1;
inline constexpr size_t kEventHeaderSize = 2;
inline constexpr size_t kMaxEventSize = 255;
inline constexpr size_t kMaxCategoryNameLength = 32;
inline constexpr size_t kMaxCategoryTextLength = 64;

struct BatchEvent {
  uint8_t bLength;
  std::array<uint8_t, kMaxEventSize> abEvents;  // whole events in wire form
};

struct CategoryEvent {
  uint16_t wCategory;
  float fWeight;
  uint32_t dwNoSmoothing;
  float fBackoff;
  uint32_t dwFlags;
  uint8_t bState;
  uint8_t bNameLen;
  uint8_t bTextLen;
  std::array<LUMSYMB, kMaxCategoryNameLength> sName;
  std::array<LUMSYMB, kMaxCategoryTextLength> sText;
};

struct WordEvent {
  uint16_t wCategory;
  uint16_t wLanguage;
  uint16_t wCount;
  int8_t bSource;
  uint8_t bWordLen;
  std::array<LUMSYMB, kMaxWordLength> sWord;
};

struct DeleteWordEvent {
  uint8_t bWordLen;
  std::array<LUMSYMB, kMaxWordLength> sWord;
};

// Names a stored word without spelling it.
struct WordKey {
  uint32_t dwHash;
  uint16_t wCategory;
  uint16_t wLanguage;
};

struct NGramEvent {
  uint8_t bOrder;  // 2 or 3; with any other value only the word is touched
  uint32_t dwContextHash;
  WordKey word;
  uint16_t wCount;
  uint8_t bCountWord;  // the word's own count changes too
};

struct WordSourceEvent {
  WordKey word;
  int8_t bSource;
};

struct CategoryLanguageEvent {
  uint16_t wCategory;
  uint16_t wLanguage;
};

// A word with data of the host's, which the codec carries and the model ignores.
struct WordWithDataEvent {
  uint16_t wCategory;
  uint16_t wLanguage;
  uint16_t wCount;
  int8_t bSource;
  uint8_t bAttribute;
  uint8_t bWordLen;
  uint8_t bDataLen;
  std::array<LUMSYMB, 32> sWord;
  std::array<uint8_t, 160> abData;
};

}  // namespace zo

struct LUM_SYNC_EventStruct {
  LUM_SYNC_EventType eType;
  union {
    zo::BatchEvent batch;                        // BATCH
    zo::CategoryEvent category;                  // CATEGORY_INFO
    zo::WordEvent word;                          // ADD_WORD, SET_WORD
    zo::DeleteWordEvent deletedWord;             // DELETE_WORD
    zo::NGramEvent nGram;                        // ADD_NGRAM, REMOVE_NGRAM, SET_NGRAM
    zo::WordKey demotedWord;                     // DEMOTE_WORD
    zo::WordSourceEvent wordSource;              // SET_WORD_SOURCE
    uint16_t wCategory;                          // DELETE_CATEGORY
    uint16_t wLanguage;                          // DELETE_CATEGORY_WORDS
    zo::CategoryLanguageEvent categoryLanguage;  // DELETE_CATEGORY_LANGUAGE
    zo::WordWithDataEvent wordWithData;          // ADD_WORD_EX
    uint32_t dwTextHash;                         // SCANNED_TEXT
  };
};
static_assert(zo::kIsPlainRecord<LUM_SYNC_EventStruct> && sizeof(LUM_SYNC_EventStruct) == 260);
static_assert(offsetof(LUM_SYNC_EventStruct, category.sText) == 92 && offsetof(LUM_SYNC_EventStruct, word.sWord) == 12);
static_assert(offsetof(LUM_SYNC_EventStruct, nGram.bCountWord) == 22);
static_assert(offsetof(LUM_SYNC_EventStruct, wordWithData.abData) == 78);

// The two header bytes; LUM_SYNC_EVENT_NONE and 0 when they are not there.
LUM_API LUM_SYNC_EventType LUM_SYNC_GetEventType(const LUM_SYNC_Event* event, uint32_t length);
LUM_API uint32_t LUM_SYNC_GetEventSize(const LUM_SYNC_Event* event, uint32_t length);

// Reads nothing beyond `length`. After a failure the record holds the fields read so far.
LUM_API LUMStatus LUM_SYNC_ConvertEventToStruct(const LUM_SYNC_Event* event, uint32_t length,
                                                LUM_SYNC_EventStruct* record);

// The capacity must cover the largest event, 255 bytes, whatever the type.
LUM_API LUMStatus LUM_SYNC_ConvertStructToEvent(const LUM_SYNC_EventStruct* record, LUM_SYNC_Event* event,
                                                uint32_t capacity, uint32_t* size);

// Whether the event changes which words the user sees as their own, and so should travel first.
LUM_API uint8_t LUM_SYNC_IsHighPriorityEvent(const LUM_SYNC_Event* event, uint32_t length);

// Turn ADD events into SET events, or back, in place; batches are not entered. LUMSTATUS_ERROR unless the events fill
// the buffer exactly.
LUM_API LUMStatus LUM_SYNC_ConvertEventsFromAdditiveToNonAdditive(LUM_SYNC_Event* events, uint32_t length);
LUM_API LUMStatus LUM_SYNC_ConvertEventsFromNonAdditiveToAdditive(LUM_SYNC_Event* events, uint32_t length);
