// Export streams written by hand, and blocks of older versions. Both go by the formats' offsets and widths, and share
// nothing with the code that reads them.
#pragma once

#include <cstring>
#include <vector>

#include "support/files.h"
#include "support/model_fixture.h"

namespace zo::test {

struct StreamBuilder {
  Bytes bytes;

  StreamBuilder& u8(size_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  StreamBuilder& u16(size_t value) { return u8(value >> 8).u8(value); }
  StreamBuilder& u32(size_t value) { return u16(value >> 16).u16(value); }
  StreamBuilder& units(SymbView text) {
    for (const LUMSYMB unit : text) u16(unit);
    return *this;
  }

  // With a weight of 2 and a back-off of 0.
  StreamBuilder& category(uint16_t id, SymbView name = u"") {
    return u16(id).u8(0).u32(2).u32(0).u8(0).u32(0).u32(0).u8(1).u8(name.size()).units(name).u8(0);
  }
  // As versions 2 and 3 have it.
  StreamBuilder& word(SymbView text) {
    return u16(1).u16(0).u16(TestEngine::kEnglish).u8(text.size()).u16(0).units(text);
  }
  // Its successors are the words from `first` on, each seen once.
  StreamBuilder& entry(size_t context, size_t first, size_t count) {
    u32(context).u8(count);
    for (size_t index = first; index < first + count; ++index) u16(index).u16(1);
    return *this;
  }

  Bytes sealed() const { return StreamBuilder{bytes}.u32(_LUM_HashBytes(ByteView{bytes})).bytes; }
};

// The same content as an earlier release would have stored it.
inline Bytes blockOfVersion(const LUMAWDLMInfo& block, uint8_t version) {
  const auto* current = reinterpret_cast<const uint8_t*>(&block);
  Bytes old;
  old.reserve(sizeof block);
  const auto take = [&](size_t from, size_t to) {
    old.resize(old.size() + to - from);
    std::memcpy(&old[old.size() - (to - from)], current + from, to - from);
  };
  if (version == 1) {
    take(0, 7);
    take(9, 1'002'034);
    for (size_t word = 1'002'034; word < 1'149'034; word += 21) {
      take(word + 4, word + 14);
      take(word + 16, word + 21);
    }
    take(1'149'034, 1'163'034);
  } else {
    take(0, version == 2 ? 1'169'852 : 1'249'856);
  }
  old[0] = version;
  storeLE32(&old[3], static_cast<uint32_t>(old.size()));
  return old;
}

struct OldExport {
  uint32_t bound;
  LUMStatus status;
  Bytes stream;
};

inline OldExport exportOld(const Bytes& block) {
  const auto size = static_cast<uint32_t>(block.size());
  const uint32_t bound = LUMAWDLMGetExportMaxDataSizeOldVersion(block.data(), size);
  Bytes stream(bound + 1);
  uint32_t written = 0;
  const LUMStatus status = LUMAWDLMExportOldVersion(block.data(), size, stream.data(), bound, &written);
  return {bound, status, {stream.begin(), stream.begin() + written}};
}

}  // namespace zo::test
