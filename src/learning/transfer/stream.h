// The records of the transfer stream, and their bytes. The stream is just records back to back:
//
//   record  | type:1 | length:2 | fields |        field  | tag:1 | length:2 | value |
//
// Numbers are big-endian and text is UTF-8, one sequence per symbol. One table in stream.cpp gives every type's fields
// to both the writer and the reader.
#pragma once

#include <cstdint>
#include <optional>

#include "learning/stores/substitution_image.h"
#include "lum/user_stores.h"

namespace zo {

enum class LUMAWTUDBRecordType : uint8_t {
  PlainWord = 1,  // an older form of UserWord, which is only read
  UserWord = 3,
  ReorderWord = 4,
  LdbList = 5,
  Substitution = 6,
};

// A record of any type. What is written has all the fields of its type; what is read may lack any.
struct TransferRecord {
  LUMAWTUDBRecordType type;
  std::optional<LUMSimpleWord> word = {};  // or shortcut
  std::optional<LUMSimpleWord> substitution = {};
  std::optional<uint16_t> frequency = {};
  std::optional<uint16_t> language = {};
  std::optional<uint16_t> entryCount = {};
  std::optional<uint16_t> enabledCount = {};
  std::optional<LdbListState::Bitmap> bitmap = {};
};

// What starts a record or a field.
struct TransferHead {
  static constexpr uint32_t kSize = 3;

  uint8_t tag;
  uint16_t length;  // of what follows
};

uint32_t transferSize(const TransferRecord& record);

// Both work through the host's callback, or else on the memory at the handle.
struct TransferWriter {
  void* handle;
  LUMAWTUDBWriteCallback callback;

  LUMStatus write(uint32_t offset, const TransferRecord& record) const;
};

struct TransferReader {
  const void* handle;
  LUMAWTUDBReadCallback callback;

  LUMStatus readHead(uint32_t offset, TransferHead& head) const;
  // Reads the fields of a record whose type is set. LUMSTATUS_CORRUPT_DB when they are malformed.
  LUMStatus readFields(uint32_t offset, uint32_t length, TransferRecord& record) const;
};

}  // namespace zo
