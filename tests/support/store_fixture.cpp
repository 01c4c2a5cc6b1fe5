/*
 * Lends the engine byte images for its user stores and reads back what they hold. Attaching hands
 * over a buffer that its Store owns; the engine's writes then arrive at a callback that changes
 * image and mirror alike, so a byte altered any other way leaves the two different. The listing
 * and export methods ask the engine and need their store attached first, while the checksums walk
 * the raw bytes themselves.
 */
#include "support/store_fixture.h"

#include <numeric>

#include "learning/stores/dictionary_image.h"

namespace zo::test {
namespace {

template <typename Image>
Image* imageOfSize(TestStores::Store& store, uint16_t size) {
  if (store.image.size() != size) store.image = Bytes(size);
  store.mirror = store.image;
  return reinterpret_cast<Image*>(store.image.data());
}

// The range excludes `to`. A stride of 4 takes just the first 16 bits of each four-byte step.
uint32_t sumOfFields(const Bytes& image, size_t from, size_t to, size_t stride = 2) {
  uint32_t sum = 0;
  for (size_t offset = from; offset < to; offset += stride) sum += loadLE16(&image[offset]);
  return sum;
}

// `size` is the step to the next record and `summed` the number of leading bytes that count; they
// differ where the rest of a record is passed over.
struct Extent {
  size_t size;
  size_t summed;
};

// `extentOf` is given the first four bytes of a record.
template <typename ExtentOf>
uint32_t sumOfRing(const Bytes& image, size_t headerSize, ExtentOf extentOf) {
  const size_t length = image.size() - headerSize;
  const size_t start = loadLE16(&image[20]);
  // Offsets count from the ring's start and wrap: with a length of 100 and a start of 90, offset
  // 15 reads ring byte 5.
  const auto byte = [&](size_t at) -> size_t { return image[headerSize + (start + at) % length]; };
  size_t sum = 0;
  for (size_t at = 0; at < length;) {
    const Extent extent = extentOf(byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
    for (size_t i = 0; i < extent.summed; ++i) sum += byte(at + i);
    // A record's bytes can give a size of 0, and the minimum step of 1 keeps the walk from
    // standing still.
    at += std::max<size_t>(extent.size, 1);
  }
  return static_cast<uint32_t>(sum);
}

}  // namespace

// Both pointers name the last byte and the copy runs downwards, so a block can move up into an
// overlapping place without reading bytes it has already overwritten. The offset within the image
// also serves for the mirror, whose at() throws when it is out of range.
template <TestStores::Store TestStores::*store>
LUMStatus TestStores::write(LUMAWEngineInfo* handle, uint8_t* lastTo, const uint8_t* lastFrom, uint32_t count) {
  Store& target = static_cast<TestStores*>(static_cast<Handle*>(handle)->host)->*store;
  for (uint32_t back = 0; back < count; ++back) {
    target.mirror.at(lastTo - back - target.image.data()) = *(lastTo - back) = *(lastFrom - back);
  }
  return LUMSTATUS_NONE;
}

LUMStatus TestStores::attachDictionary(uint16_t size) {
  // This call comes first because imageOfSize may replace the buffer that an earlier attach handed
  // out.
  LUMAWRUDBInit(&engine, nullptr, 0, nullptr);
  return LUMAWRUDBInit(&engine, imageOfSize<LUMAWRUDBInfo>(dictionary, size), size, write<&TestStores::dictionary>);
}

LUMStatus TestStores::attachSubstitutions(uint16_t size) {
  LUMAWASDBInit(&engine, nullptr, 0, nullptr);
  return LUMAWASDBInit(&engine, imageOfSize<LUMAWASDBInfo>(substitutions, size), size,
                       write<&TestStores::substitutions>);
}

LUMStatus TestStores::attachContext(uint16_t size) {
  LUMAWCDBInit(&engine, nullptr, 0, nullptr);
  return LUMAWCDBInit(&engine, imageOfSize<LUMAWCDBInfo>(context, size), size, write<&TestStores::context>);
}

TestStores::DictionaryWords TestStores::records() {
  const auto image = DictionaryImage::attached(engine);
  DictionaryWords found;
  for (const RingRecord& record : image->all()) {
    if (record.free) continue;
    found.push_back({std::u16string{image->word(record).text()}, image->frequency(record)});
    // Records of another kind keep language 0, which still takes part when two words are compared.
    if (image->_LUMAWRUDBGetRecordKind(record) == LUMAWRUDBRecordKind::Reorder) {
      found.back().language = image->language(record);
    }
  }
  return found;
}

Words TestStores::userWords(bool forward) {
  Words words;
  LUMSimpleWord word{};
  // The word lives outside the loop, so each call is handed the buffer as the last one left it, at
  // first empty. Any status but NONE ends the list.
  while (LUMAWUDBGetWord(&engine, word.sString.data(), kMaxWordLength, &word.wLen, forward) == LUMSTATUS_NONE) {
    words.emplace_back(word.text());
  }
  return words;
}

LUMStatus TestStores::addEntry(SymbView shortcut, SymbView text) {
  return LUMAWASDBAddEntry(&engine, shortcut.data(), text.data(), lengthOf(shortcut), lengthOf(text));
}

std::u16string TestStores::substitutionOf(SymbView shortcut) {
  LUMSimpleWord text{};
  // The status is dropped: the text starts out empty and stays so if the call writes nothing.
  LUMAWASDBFindEntry(&engine, shortcut.data(), lengthOf(shortcut), text.sString.data(), kMaxWordLength, &text.wLen);
  return std::u16string{text.text()};
}

TestStores::Entries TestStores::entries(bool forward) {
  Entries found;
  LUMSimpleWord shortcut{};
  LUMSimpleWord text{};
  while (LUMAWASDBGetEntry(&engine, shortcut.sString.data(), kMaxWordLength, &shortcut.wLen, text.sString.data(),
                           kMaxWordLength, &text.wLen, forward) == LUMSTATUS_NONE) {
    found.emplace_back(shortcut.text(), text.text());
  }
  return found;
}

Bytes TestStores::exported() {
  uint32_t size = 0;
  uint32_t count = 0;
  LUMAWTUDBGetSize(&engine, &size, &count);
  Bytes stream(size);
  LUMAWTUDBExportState state{};
  uint32_t written = 0;
  uint16_t records = 0;
  // The state starts zeroed and serves one call, so that call has to deliver every record counted
  // above.
  LUMAWTUDBExport(&engine, stream.data(), size, &written, nullptr, &state, &records);
  EXPECT_EQ(records, count);
  stream.resize(written);
  return stream;
}

uint16_t dictionaryChecksum(const Bytes& image) {
  const uint32_t ring = sumOfRing(image, 40, [](size_t lead, size_t second, size_t, size_t) -> Extent {
    if (lead == 0xA0) return {1, 1};
    // The low five bits and the next byte form a 13-bit size: 0x81 0x2C steps over 300 bytes and
    // counts two.
    if (lead >= 0x80 && lead < 0xC0) return {(lead & 0x1F) << 8 | second, 2};
    // A lead of 5 gives 13 bytes, and 0xC5 gives 14.
    const size_t size = lead < 0x80 ? 2 * lead + 3 : 2 * (lead - 0xC0) + 4;
    return {size, size};
  });
  // Header bytes 2 to 5 and 14 to 19 stay out of the sum, which is kept modulo 65536.
  return static_cast<uint16_t>(sumOfFields(image, 0, 2) + sumOfFields(image, 6, 14) + sumOfFields(image, 20, 40) +
                               ring);
}

uint16_t substitutionChecksum(const Bytes& image) {
  uint32_t sum = sumOfRing(image, 472, [](size_t lead, size_t second, size_t shortcut, size_t text) -> Extent {
    if (lead >> 5 == 2) return {1, 1};
    if (lead >> 5 == 3) return {(lead & 0x1F) << 8 | second, 2};
    // The third and fourth bytes count symbols of two bytes each: 3 and 10 make a record of 30
    // bytes.
    return {4 + 2 * (shortcut + text), 4 + 2 * (shortcut + text)};
  });
  sum +=
      sumOfFields(image, 0, 2) + sumOfFields(image, 4, 8) + sumOfFields(image, 20, 32) + sumOfFields(image, 32, 72, 4);
  // Ten blocks of 40 bytes end where the ring begins. In each, bytes 2 and 3 are left out, and the
  // last 32 are added singly and not as 16-bit values.
  for (size_t record = 72; record < 472; record += 40) {
    sum += sumOfFields(image, record, record + 2) + sumOfFields(image, record + 4, record + 8);
    sum = std::accumulate(&image[record + 8], &image[record + 40], sum);
  }
  return static_cast<uint16_t>(sum);
}

// Changes the given image alone; a checksum stored in it is not brought up to date.
void setStoreField(Bytes& image, size_t offset, uint32_t value) { storeLE16(&image[offset], value); }

}  // namespace zo::test
