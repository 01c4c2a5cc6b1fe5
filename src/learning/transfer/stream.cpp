/*
 * Turns transfer records into bytes and back, with layoutOf deciding for both directions which
 * fields a type has and under which tags. Writing measures the record first, since its length goes
 * ahead of its fields, then encodes each field and sends it out behind a head. Reading walks the
 * heads inside one record and hands each value to decode, which fills the matching optional
 * member. Text is checked against a symbol count that an earlier field announced, and
 * AnnouncedLengths carries that count from one field to the next. All bytes pass through
 * _LUMAWTUDBWrite or _LUMAWTUDBRead, which choose between callback and memory.
 */
#include "learning/transfer/stream.h"

#include <algorithm>

#include "base/encoding.h"

namespace zo {
namespace {

using Type = LUMAWTUDBRecordType;

constexpr uint32_t kMaxFieldSize = kMaxWordLength * kMaxUtf8Length;  // of those that are written
constexpr uint32_t kMaxSequenceSize = 4;
constexpr LUMStatus kMalformed = LUMSTATUS_CORRUPT_DB;

// The form decides which member pointer is set: `text` for both lengths and the text itself,
// `number` for a number, neither for a bitmap.
struct Field {
  enum Form : uint8_t {
    Unused,
    Number,
    Length,      // of a text in symbols, which must come before the text
    ByteLength,  // the same in one byte
    Text,
    Bitmap,
  };

  Form form = Unused;
  std::optional<LUMSimpleWord> TransferRecord::*text = nullptr;
  std::optional<uint16_t> TransferRecord::*number = nullptr;

  uint32_t numberSize() const { return form == ByteLength ? 1 : 2; }
};

// A field's tag is its place here, from 1.
using Layout = std::array<Field, 4>;

constexpr Field number(std::optional<uint16_t> TransferRecord::*member) { return {Field::Number, nullptr, member}; }

// The order is part of the stream format, because a field's place is its tag. An unused place
// keeps the later tags where they are: the word has tag 4 in a PlainWord but tag 3 in a UserWord.
// A type without a case gets four unused fields.
constexpr Layout layoutOf(Type type) {
  using Record = TransferRecord;
  constexpr Field kWordLength{Field::Length, &Record::word};
  constexpr Field kWord{Field::Text, &Record::word};
  constexpr Field kFrequency = number(&Record::frequency);
  constexpr Field kLanguage = number(&Record::language);
  switch (type) {
    case Type::PlainWord: return {kWordLength, kFrequency, Field{}, kWord};
    case Type::UserWord: return {kWordLength, kFrequency, kWord, Field{}};
    case Type::ReorderWord: return {Field{Field::ByteLength, &Record::word}, kFrequency, kLanguage, kWord};
    case Type::LdbList:
      return {kLanguage, number(&Record::entryCount), number(&Record::enabledCount), Field{Field::Bitmap}};
    case Type::Substitution:
      return {kWordLength, kWord, Field{Field::Length, &Record::substitution},
              Field{Field::Text, &Record::substitution}};
  }
  return {};
}

// Writing.

struct FieldValue {
  std::array<uint8_t, kMaxFieldSize> bytes;
  uint32_t size;
};

// Reads the optionals without testing them, so the record must have every field of its type. The
// size starts as that of a number; text and bitmap replace it, and callers skip unused fields.
FieldValue encode(const Field& field, const TransferRecord& record) {
  FieldValue value{{}, field.numberSize()};
  switch (field.form) {
    case Field::Unused: break;
    case Field::Number: storeBE16(value.bytes.data(), *(record.*field.number)); break;
    case Field::Length: storeBE16(value.bytes.data(), (record.*field.text)->wLen); break;
    case Field::ByteLength: value.bytes[0] = static_cast<uint8_t>((record.*field.text)->wLen); break;
    case Field::Text:
      value.size = 0;
      for (const LUMSYMB symb : (record.*field.text)->text()) {
        value.size += _LUM_Utf8EncodeChar(symb, &value.bytes[value.size]);
      }
      break;
    case Field::Bitmap:
      value.size = LdbListState::kBitmapSize;
      std::copy_n(record.bitmap->begin(), value.size, value.bytes.begin());
      break;
  }
  return value;
}

// Moves `offset` past what it wrote.
LUMStatus _LUMAWTUDBWrite(const TransferWriter& out, uint32_t& offset, const uint8_t* bytes, uint32_t count) {
  // The offset moves on even when the callback fails, so after an error it does not tell how much
  // was written.
  const uint32_t at = offset;
  offset += count;
  if (out.callback) return out.callback(bytes, static_cast<uint16_t>(count), out.handle, at);
  std::copy_n(bytes, count, static_cast<uint8_t*>(out.handle) + at);
  return LUMSTATUS_NONE;
}

LUMStatus writeHead(const TransferWriter& out, uint32_t& offset, uint8_t tag, uint32_t length) {
  uint8_t head[TransferHead::kSize]{tag};
  storeBE16(head + 1, length);
  return _LUMAWTUDBWrite(out, offset, head, sizeof head);
}

// Reading.

LUMStatus _LUMAWTUDBRead(const TransferReader& in, uint32_t offset, uint8_t* bytes, uint32_t count) {
  if (in.callback) return in.callback(bytes, static_cast<uint16_t>(count), in.handle, offset);
  std::copy_n(static_cast<const uint8_t*>(in.handle) + offset, count, bytes);
  return LUMSTATUS_NONE;
}

// The value of one field.
class FieldReader {
 public:
  FieldReader(const TransferReader& in, uint32_t offset, uint32_t size) : in_{in}, offset_{offset}, size_{size} {}

  LUMStatus readNumber(uint32_t width, uint16_t& number) const {
    if (size_ != width) return kMalformed;
    uint8_t bytes[2]{};
    // Reads into the end of the zeroed pair, so that one byte loads as a big-endian number too: a
    // width of 1 and the byte 7 give {0, 7}, which is 7.
    const LUMStatus status = _LUMAWTUDBRead(in_, offset_, bytes + sizeof bytes - width, width);
    number = loadBE16(bytes);
    return status;
  }

  // `text` must come in empty and `length` within kMaxWordLength, as decode sees to. A sequence's
  // size is unknown until it is decoded, so each step reads up to four bytes and moves on by those
  // used. "né" is 3 bytes and 2 symbols: the steps read 3 bytes, then 2, and use 1, then 2.
  LUMStatus readText(uint16_t length, LUMSimpleWord& text) const {
    for (uint32_t used = 0; used < size_;) {
      uint8_t bytes[kMaxSequenceSize]{};
      const uint32_t count = std::min(size_ - used, kMaxSequenceSize);
      if (const LUMStatus status = _LUMAWTUDBRead(in_, offset_ + used, bytes, count)) return status;
      // Symbol 0 also stands for a sequence that is cut off or too large, and no stored word holds it.
      const DecodedSymb decoded = _LUM_Utf8DecodeChar({bytes, count});
      if (decoded.symb == 0 || text.wLen == length) return kMalformed;
      text.sString[text.wLen++] = decoded.symb;
      used += decoded.length;
    }
    return text.wLen == length ? LUMSTATUS_NONE : kMalformed;
  }

  // The entries that a short bitmap leaves out are switched on.
  LUMStatus readBitmap(LdbListState::Bitmap& bitmap) const {
    if (size_ > bitmap.size()) return kMalformed;
    bitmap.fill(0xFF);
    return _LUMAWTUDBRead(in_, offset_, bitmap.data(), size_);
  }

 private:
  const TransferReader& in_;
  uint32_t offset_;
  uint32_t size_;
};

// Starts at zero for each record, so a text that comes before its length is malformed unless it is
// empty.
struct AnnouncedLengths {
  uint16_t word = 0;
  uint16_t substitution = 0;

  uint16_t& of(const Field& field) { return field.text == &TransferRecord::word ? word : substitution; }
};

LUMStatus decode(const Field& field, const FieldReader& value, AnnouncedLengths& lengths, TransferRecord& record) {
  switch (field.form) {
    case Field::Unused: break;
    case Field::Number: return value.readNumber(field.numberSize(), (record.*field.number).emplace());
    case Field::Length:
    case Field::ByteLength: {
      uint16_t& length = lengths.of(field);
      if (const LUMStatus status = value.readNumber(field.numberSize(), length)) return status;
      const std::optional<LUMSimpleWord>& text = record.*field.text;
      // The limit keeps readText within the word's symbols. A length that follows its text must
      // agree with what was read.
      return length > kMaxWordLength || (text && text->wLen != length) ? kMalformed : LUMSTATUS_NONE;
    }
    case Field::Text: return value.readText(lengths.of(field), (record.*field.text).emplace());
    case Field::Bitmap: return value.readBitmap(record.bitmap.emplace());
  }
  return LUMSTATUS_NONE;
}

}  // namespace

// Encodes every field just to measure it, and counts the record's own head. A UserWord "né" takes
// 3 + (3 + 2) + (3 + 2) + (3 + 3) = 19 bytes, and its head then announces 16.
uint32_t transferSize(const TransferRecord& record) {
  uint32_t size = TransferHead::kSize;
  for (const Field& field : layoutOf(record.type)) {
    if (field.form != Field::Unused) size += TransferHead::kSize + encode(field, record).size;
  }
  return size;
}

LUMStatus TransferWriter::write(uint32_t offset, const TransferRecord& record) const {
  const uint32_t length = transferSize(record) - TransferHead::kSize;
  if (const LUMStatus status = writeHead(*this, offset, static_cast<uint8_t>(record.type), length)) return status;
  uint8_t tag = 0;
  for (const Field& field : layoutOf(record.type)) {
    // Counts before the skip, so that unused places use up their tags too.
    ++tag;
    if (field.form == Field::Unused) continue;
    const FieldValue value = encode(field, record);
    if (const LUMStatus status = writeHead(*this, offset, tag, value.size)) return status;
    if (const LUMStatus status = _LUMAWTUDBWrite(*this, offset, value.bytes.data(), value.size)) return status;
  }
  return LUMSTATUS_NONE;
}

LUMStatus TransferReader::readHead(uint32_t offset, TransferHead& head) const {
  uint8_t bytes[TransferHead::kSize]{};
  const LUMStatus status = _LUMAWTUDBRead(*this, offset, bytes, sizeof bytes);
  head = {bytes[0], loadBE16(bytes + 1)};
  return status;
}

LUMStatus TransferReader::readFields(uint32_t offset, uint32_t length, TransferRecord& record) const {
  const Layout layout = layoutOf(record.type);
  AnnouncedLengths lengths;
  // A rest of three bytes or fewer ends the loop unread. Fields that did not come stay empty in
  // the record, and the importers judge whether they can do without them.
  for (const uint32_t end = offset + length; end - offset > TransferHead::kSize;) {
    TransferHead head{};
    if (const LUMStatus status = readHead(offset, head)) return status;
    offset += TransferHead::kSize;
    // Tag 0 would index before the layout. The length check keeps offset from passing end, where
    // the unsigned difference would wrap.
    if (head.tag == 0 || head.length > end - offset) return kMalformed;
    // A tag beyond the layout is skipped by its length rather than refused, so extra fields do not
    // spoil a record.
    if (head.tag <= layout.size()) {
      const FieldReader value{*this, offset, head.length};
      if (const LUMStatus status = decode(layout[head.tag - 1], value, lengths, record)) return status;
    }
    offset += head.length;
  }
  return LUMSTATUS_NONE;
}

}  // namespace zo
