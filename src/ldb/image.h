// A database image as a whole. All numbers are big-endian, and every stored offset counts from the image's first byte.
//
//   | header: 65 bytes | word-list head | column streams | module | module | ... |
//   A module:  | type:1 | size:3 | version:1 | body ... |   the size counts from the type byte.
//
// A load checks that every head and table lies inside the image. It does not look into them, since typing in two
// languages loads on every key: whoever reads a stream or a table bounds what it finds there.
#pragma once

#include <cstdint>
#include <optional>

#include "base/byte_view.h"
#include "base/fixed_list.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

// Offsets of the header's fields.
struct LUMAWLdbHeader {
  static constexpr uint32_t kFormatVersion = 32;
  static constexpr uint32_t kType = 33;
  static constexpr uint32_t kModuleCount = 35;  // in the upper six bits
  static constexpr uint32_t kLayout = 51;       // 2 bytes
  static constexpr uint32_t kVersion = 53;      // 4 bytes
  static constexpr uint32_t kLanguage = 57;
  static constexpr uint32_t kSubLanguage = 58;
  static constexpr uint32_t kChecksum = 63;  // 2 bytes
  static constexpr uint32_t kSize = 65;
};

// Offsets of the fields that every module starts with.
struct LUMAWLdbModuleHeader {
  static constexpr uint32_t kType = 0;
  static constexpr uint32_t kModuleSize = 1;  // 3 bytes
  static constexpr uint32_t kVersion = 4;
  static constexpr uint32_t kSize = 5;
};

// Empty while no image is loaded.
inline ByteView currentImage(const LUMAWEngineInfo& engine) { return {engine.pLdbData, engine.dwLdbSize}; }

// The image offset of each module, in stored order.
using ModuleDirectory = FixedList<uint32_t, 63>;

// The modules follow the last column of the main word list. Nothing when one of them leaves the image.
std::optional<ModuleDirectory> readModuleDirectory(ByteView image, const LdbWordList& words);

// The first module of the type.
std::optional<uint32_t> _LUMAWLdbFindModule(ByteView image, const ModuleDirectory& modules, LUMAWLdbModuleType type);

bool hasValidChecksum(ByteView image);

}  // namespace zo
