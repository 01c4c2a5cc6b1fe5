// The module directory and the checksum.
#include "ldb/image.h"

#include "base/hash.h"

namespace zo {

// Locates what follows the word list in an image and tests the image's checksum: the walk over the
// modules collects their offsets, which the lookup by type then goes through in stored order.
std::optional<ModuleDirectory> readModuleDirectory(ByteView image, const LdbWordList& words) {
  ModuleDirectory modules{};
  uint32_t module = words.adwStreams[words.bColumnCount];
  // Six bits count up to 63 modules, just what the directory can hold.
  for (int left = image.u8(LUMAWLdbHeader::kModuleCount) >> 2; left > 0; --left) {
    const uint32_t size = image.be24(module + LUMAWLdbModuleHeader::kModuleSize);
    if (!image.holds(module, LUMAWLdbModuleHeader::kSize) || !image.holds(module, size)) return std::nullopt;
    modules.push(module);
    module += size;
  }
  return modules;
}

std::optional<uint32_t> _LUMAWLdbFindModule(ByteView image, const ModuleDirectory& modules, LUMAWLdbModuleType type) {
  for (const uint32_t module : modules) {
    if (image.u8(module + LUMAWLdbModuleHeader::kType) == type) return module;
  }
  return std::nullopt;
}

bool hasValidChecksum(ByteView image) {
  if (image.size() < LUMAWLdbHeader::kSize) return false;
  // Bytes 0 to 62 are hashed first and seed the run from byte 65 on, so the checksum's own two
  // bytes stay out of it.
  const uint32_t head = _LUM_HashBytes({image.data(), LUMAWLdbHeader::kChecksum});
  const uint32_t whole = _LUM_HashBytes(image.from(LUMAWLdbHeader::kSize), head);
  return static_cast<uint16_t>(whole) == image.be16(LUMAWLdbHeader::kChecksum);
}

}  // namespace zo
