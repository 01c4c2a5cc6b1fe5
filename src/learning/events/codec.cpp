// Change events between their wire form and their record. Each type's fields are listed once, and that list is run
// through either a Decoder or an Encoder.
#include <algorithm>

#include "learning/events/fields.h"
#include "learning/model/levels.h"
#include "lum/sync_events.h"

namespace zo {
namespace {

constexpr size_t kMaxPayloadSize = kMaxEventSize - kEventHeaderSize;

// The sizes of events on the wire, with the header but without their texts and data.
constexpr size_t kCategoryInfoSize = 25;
// The header's 2 bytes, three 2-byte fields, and one byte each for source and word length. A word
// of 3 symbols adds 6 bytes, which makes an event of 16.
constexpr size_t kWordSize = 10;
constexpr size_t kDeleteWordSize = 3;
constexpr size_t kWordWithDataSize = 12;
// The header's 2 bytes, 1 for the order, 4 for the context hash, 8 for the word key, 2 for the
// count and 1 for the last flag.
constexpr size_t kNGramSize = 18;
constexpr size_t kDemoteWordSize = 10;
constexpr size_t kOneIdSize = 4;  // a category or a language
constexpr size_t kTwoIdsSize = 6;

// What both directions share: the first failure is the result, and nothing is moved after it.
template <typename Direction>
class Transfer {
 public:
  LUMStatus status() const { return status_; }

  // Keeps the first failure: once a status is set, later calls leave it as it is.
  void require(bool holds, LUMStatus otherwise) {
    if (!holds && status_ == LUMSTATUS_NONE) status_ = otherwise;
  }

  // The fold runs from left to right, which is the order on the wire, and looks at the status
  // before each value. The cast reaches the direction's own field() without a virtual call.
  void fields(auto&... values) {
    ((status_ == LUMSTATUS_NONE ? static_cast<Direction*>(this)->field(values) : void()), ...);
  }

  void items(auto& array, size_t count) {
    // Tested before the loop, so a count larger than the array moves no item at all.
    require(count <= array.size(), LUMSTATUS_OUT_OF_RANGE);
    for (size_t i = 0; i < count && status_ == LUMSTATUS_NONE; ++i) fields(array[i]);
  }

 private:
  LUMStatus status_ = LUMSTATUS_NONE;
};

// Reads fields from the bytes behind the header. `size_` is the size that the event states in its
// header, which is separate from the number of bytes the caller passed: expectSize() tests the
// former, and the reader's overrun the latter.
class Decoder : public Transfer<Decoder> {
 public:
  explicit Decoder(ByteView event) : payload_{event.from(kEventHeaderSize)}, size_{event.u8(kEventSizeOffset)} {}

  template <typename T>
  void field(T& value) {
    // The value is stored before the overrun is noticed, so after a failure the record may be
    // partly filled and only the status tells.
    value = payload_.read<T>();
    require(!payload_.overrun(), LUMSTATUS_ERROR);
  }

  void expectSize(size_t size, LUMStatus otherwise = LUMSTATUS_ERROR) { require(size_ == size, otherwise); }

  void payloadLength(uint8_t& length) {
    // Must come before the subtraction, which would wrap for a size below the header's.
    require(size_ >= kEventHeaderSize, LUMSTATUS_ERROR);
    if (status() == LUMSTATUS_NONE) length = static_cast<uint8_t>(size_ - kEventHeaderSize);
  }

 private:
  FieldReader payload_;
  size_t size_;
};

// Writes the same fields in the same order. Values are taken by copy, so a const record will do.
class Encoder : public Transfer<Encoder> {
 public:
  explicit Encoder(std::span<uint8_t> payload) : payload_{payload} {}

  size_t payloadSize() const { return payload_.position(); }

  void field(auto value) { payload_.write(value); }
  // Nothing to compare with: the size of an encoded event is worked out at the end, from what was
  // written. The method exists so that the shared field lists compile for both directions.
  void expectSize(size_t /*size*/, LUMStatus /*otherwise*/ = LUMSTATUS_ERROR) {}
  // Where the decoder derives the length from the event's size, here the record supplies it and
  // only the limit is tested.
  void payloadLength(uint8_t length) { require(length <= kMaxPayloadSize, LUMSTATUS_OUT_OF_RANGE); }

 private:
  FieldWriter payload_;
};

// Where a size is tested among the fields decides which status a doubly wrong event gets.

void transferCategory(auto& io, auto& event) {
  io.fields(event.wCategory, event.fWeight, event.dwNoSmoothing, event.fBackoff, event.dwFlags, event.bState);
  // Each length has to be moved before its text, because a decoder learns from it how many symbols
  // follow.
  io.fields(event.bNameLen);
  io.items(event.sName, event.bNameLen);
  io.fields(event.bTextLen);
  io.items(event.sText, event.bTextLen);
  // Comes last because the expected size depends on both lengths, and the second stands behind the
  // first text.
  io.expectSize(kCategoryInfoSize + sizeof(LUMSYMB) * (event.bNameLen + event.bTextLen), LUMSTATUS_OUT_OF_RANGE);
}

void transferFinalWord(auto& io, auto& event, size_t fixedSize) {
  io.fields(event.bWordLen);
  // The word is moved only once the stated size agrees with its length: for a deleted word of 4
  // symbols, 3 + 8 = 11 bytes.
  io.expectSize(fixedSize + sizeof(LUMSYMB) * event.bWordLen);
  io.items(event.sWord, event.bWordLen);
}

void transferWordKey(auto& io, auto& key) { io.fields(key.dwHash, key.wCategory, key.wLanguage); }

void transferNGram(auto& io, auto& event) {
  // The size is fixed, so it can be tested before any field is moved.
  io.expectSize(kNGramSize);
  io.fields(event.bOrder, event.dwContextHash);
  transferWordKey(io, event.word);
  io.fields(event.wCount, event.bCountWord);
}

void transferWordWithData(auto& io, auto& event) {
  io.fields(event.wCategory, event.wLanguage, event.wCount, event.bSource, event.bAttribute);
  io.fields(event.bWordLen, event.bDataLen);
  // items() would refuse this length too, but only after the word had been moved.
  io.require(event.bDataLen <= event.abData.size(), LUMSTATUS_OUT_OF_RANGE);
  io.items(event.sWord, event.bWordLen);
  io.items(event.abData, event.bDataLen);
  // A word of 4 symbols with 3 bytes of data takes 12 + 8 + 3 = 23 bytes.
  io.expectSize(kWordWithDataSize + sizeof(LUMSYMB) * event.bWordLen + event.bDataLen, LUMSTATUS_OUT_OF_RANGE);
}

// The type must be set in the record before this is called, as it selects the fields. A new type
// needs a case here, which then serves decoding and encoding alike.
void transferPayload(auto& io, auto& event) {
  switch (event.eType) {
    case LUM_SYNC_EVENT_BATCH:
      // A batch has no length field of its own: its length is the rest of the event. The events
      // inside are moved as plain bytes and not decoded.
      io.payloadLength(event.batch.bLength);
      return io.items(event.batch.abEvents, event.batch.bLength);
    case LUM_SYNC_EVENT_CATEGORY_INFO: return transferCategory(io, event.category);
    case LUM_SYNC_EVENT_ADD_WORD:
    case LUM_SYNC_EVENT_SET_WORD:
      io.fields(event.word.wCategory, event.word.wLanguage, event.word.wCount, event.word.bSource);
      return transferFinalWord(io, event.word, kWordSize);
    case LUM_SYNC_EVENT_DELETE_WORD: return transferFinalWord(io, event.deletedWord, kDeleteWordSize);
    case LUM_SYNC_EVENT_ADD_NGRAM:
    case LUM_SYNC_EVENT_REMOVE_NGRAM:
    case LUM_SYNC_EVENT_SET_NGRAM: return transferNGram(io, event.nGram);
    case LUM_SYNC_EVENT_DEMOTE_WORD: io.expectSize(kDemoteWordSize); return transferWordKey(io, event.demotedWord);
    case LUM_SYNC_EVENT_SET_WORD_SOURCE:
      transferWordKey(io, event.wordSource.word);
      return io.fields(event.wordSource.bSource);
    case LUM_SYNC_EVENT_RESET: return io.expectSize(kEventHeaderSize);
    case LUM_SYNC_EVENT_DELETE_CATEGORY: io.expectSize(kOneIdSize); return io.fields(event.wCategory);
    case LUM_SYNC_EVENT_DELETE_CATEGORY_WORDS: io.expectSize(kOneIdSize); return io.fields(event.wLanguage);
    case LUM_SYNC_EVENT_DELETE_CATEGORY_LANGUAGE:
      io.expectSize(kTwoIdsSize);
      return io.fields(event.categoryLanguage.wCategory, event.categoryLanguage.wLanguage);
    case LUM_SYNC_EVENT_ADD_WORD_EX: return transferWordWithData(io, event.wordWithData);
    case LUM_SYNC_EVENT_SCANNED_TEXT: return io.fields(event.dwTextHash);
    // A type without a case fails in both directions.
    default: return io.require(false, LUMSTATUS_ERROR);
  }
}

// With this many bytes present, both the type and the size can be read.
bool hasHeader(const LUM_SYNC_Event* event, uint32_t length) { return event && length >= kEventHeaderSize; }

bool addsOwnWord(const auto& event) {
  return event.wCategory == dlm::kBuiltInCategory && !dlm::isDatabaseLevel(event.bSource);
}

// An event type in its two styles.
struct Renaming {
  LUM_SYNC_EventType additive;
  LUM_SYNC_EventType absolute;
};
// Types outside this table, such as LUM_SYNC_EVENT_ADD_WORD_EX, pass through a conversion
// unchanged.
constexpr std::array<Renaming, 2> kRenamings{
    {{LUM_SYNC_EVENT_ADD_WORD, LUM_SYNC_EVENT_SET_WORD}, {LUM_SYNC_EVENT_ADD_NGRAM, LUM_SYNC_EVENT_SET_NGRAM}}};

LUMStatus renameEvents(LUM_SYNC_Event* events, uint32_t length, LUM_SYNC_EventType Renaming::*from,
                       LUM_SYNC_EventType Renaming::*to) {
  if (!events && length != 0) return LUMSTATUS_BAD_PARAM;
  // Steps from event to event by their stated sizes and renames in place. An error therefore
  // leaves the events before it renamed.
  for (std::span<uint8_t> rest{events, length}; !rest.empty();) {
    const size_t size = ByteView{rest}.u8(kEventSizeOffset);
    // A size of zero would keep the loop at the same event for ever.
    if (size == 0) return LUMSTATUS_ERROR;
    for (const Renaming& renaming : kRenamings) {
      if (rest[0] == renaming.*from) rest[0] = static_cast<uint8_t>(renaming.*to);
    }
    if (size > rest.size()) return LUMSTATUS_ERROR;
    rest = rest.subspan(size);
  }
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUM_SYNC_EventType LUM_SYNC_GetEventType(const LUM_SYNC_Event* event, uint32_t length) {
  return hasHeader(event, length) ? static_cast<LUM_SYNC_EventType>(event[0]) : LUM_SYNC_EVENT_NONE;
}

uint32_t LUM_SYNC_GetEventSize(const LUM_SYNC_Event* event, uint32_t length) {
  // This is the size the event states, which may be more than `length`.
  return hasHeader(event, length) ? event[kEventSizeOffset] : 0;
}

LUMStatus LUM_SYNC_ConvertEventToStruct(const LUM_SYNC_Event* event, uint32_t length, LUM_SYNC_EventStruct* record) {
  if (!hasHeader(event, length) || !record) return LUMSTATUS_BAD_PARAM;
  // Set first, since transferPayload() chooses the fields by it.
  record->eType = LUM_SYNC_GetEventType(event, length);
  Decoder decoder{ByteView{event, length}};
  transferPayload(decoder, *record);
  return decoder.status();
}

LUMStatus LUM_SYNC_ConvertStructToEvent(const LUM_SYNC_EventStruct* record, LUM_SYNC_Event* event, uint32_t capacity,
                                        uint32_t* size) {
  // Room for the largest event is demanded however small this one turns out to be.
  if (!record || !event || !size || capacity < kMaxEventSize) return LUMSTATUS_BAD_PARAM;
  // Encoded aside, so that a refused record leaves the caller's buffer alone.
  std::array<uint8_t, kMaxPayloadSize> payload;
  Encoder encoder{payload};
  transferPayload(encoder, *record);
  if (const LUMStatus status = encoder.status()) return status;

  *size = static_cast<uint32_t>(kEventHeaderSize + encoder.payloadSize());
  event[0] = static_cast<uint8_t>(record->eType);
  // The stated size includes the header, just as the decoder expects it.
  event[kEventSizeOffset] = static_cast<uint8_t>(*size);
  std::copy_n(payload.begin(), encoder.payloadSize(), event + kEventHeaderSize);
  return LUMSTATUS_NONE;
}

uint8_t LUM_SYNC_IsHighPriorityEvent(const LUM_SYNC_Event* event, uint32_t length) {
  // Decided by the type alone, so a deletion counts even if its payload would not decode. The
  // other types need their fields and are not urgent when decoding fails.
  if (LUM_SYNC_GetEventType(event, length) == LUM_SYNC_EVENT_DELETE_WORD) return true;
  LUM_SYNC_EventStruct record{};
  if (LUM_SYNC_ConvertEventToStruct(event, length, &record) != LUMSTATUS_NONE) return false;
  switch (record.eType) {
    case LUM_SYNC_EVENT_ADD_WORD: return addsOwnWord(record.word);
    case LUM_SYNC_EVENT_ADD_WORD_EX: return addsOwnWord(record.wordWithData);
    case LUM_SYNC_EVENT_SET_WORD_SOURCE: return record.wordSource.word.wCategory == dlm::kBuiltInCategory;
    default: return false;
  }
}

LUMStatus LUM_SYNC_ConvertEventsFromAdditiveToNonAdditive(LUM_SYNC_Event* events, uint32_t length) {
  return renameEvents(events, length, &Renaming::additive, &Renaming::absolute);
}

LUMStatus LUM_SYNC_ConvertEventsFromNonAdditiveToAdditive(LUM_SYNC_Event* events, uint32_t length) {
  return renameEvents(events, length, &Renaming::absolute, &Renaming::additive);
}
