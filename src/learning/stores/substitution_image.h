// The stored form of the auto-substitution store: the user's entries, and for up to ten languages which entries of the
// database's own list are switched on.
//
//   header    | size | checksum | entries | free bytes | unused:12 | 6 markers | 10 recent languages:4 | 10 languages |
//   language  | id:4 | entries:2 | enabled entries:2 | one bit per entry:32 |
//   entry     | 0x80 | 0 | shortcut length | text length | shortcut | text |          symbols are big-endian
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "learning/stores/record_ring.h"

namespace zo {

// The state of one language's built-in list. Entries beyond the bitmap cannot be switched off.
struct LdbListState {
  static constexpr size_t kBitmapSize = 32;
  static constexpr size_t kTrackedEntries = 8 * kBitmapSize;
  using Bitmap = std::array<uint8_t, kBitmapSize>;

  uint32_t language;  // 0: the record is free
  uint16_t entryCount;
  uint16_t enabledCount;
  Bitmap enabled;

  bool isEnabled(size_t entry) const {
    return entry < entryCount && (entry >= kTrackedEntries || (enabled[entry / 8] >> entry % 8 & 1) != 0);
  }
};

class SubstitutionImage : public RecordRing {
 public:
  static constexpr uint32_t kLanguageSlots = 10;

  static std::optional<SubstitutionImage> attached(LUMAWEngineInfo& engine);
  // Whether the attached image is sound and of this size. If not, it takes the size and must be formatted.
  static bool adopt(LUMAWEngineInfo& engine, uint16_t size);

  static uint32_t _LUMAWASDBGetBucket(size_t shortcutLength);

  void format();

  // The user's entries.
  uint16_t entryCount() const;
  LUMSimpleWord shortcut(const RingRecord& entry) const;
  LUMSimpleWord text(const RingRecord& entry) const;
  bool add(SymbView newShortcut, SymbView newText);  // false when there is no room
  void remove(const RingRecord& entry);

  // The first entry with a shortcut of this length that is `wanted`.
  template <typename Predicate>
  std::optional<RingRecord> find(size_t length, Predicate wanted) const {
    return region(_LUMAWASDBGetBucket(length)).first([&](const RingRecord& entry) {
      return shortcutLength(entry) == length && wanted(shortcut(entry).text());
    });
  }

  // The languages' records.
  LdbListState listAt(uint32_t slot) const;
  std::optional<LdbListState> listOf(uint32_t language) const;
  bool storeList(const LdbListState& list);  // in its language's record or a free one; false when there is neither

  // The order of their use, which decides whose record an eleventh language gets.
  void _LUMAWASDBEnsureLang(uint32_t language);
  void _LUMAWASDBLangToFront(uint32_t language);
  void _LUMAWASDBLangToBack(uint32_t language);

 private:
  using RecordRing::RecordRing;

  uint32_t headerSum() const;
  uint32_t shortcutLength(const RingRecord& entry) const;

  uint32_t idAt(uint32_t offset) const { return loadLE32(image().bytes() + offset); }
  void setId(uint32_t offset, uint32_t language);
  std::optional<uint32_t> findId(uint32_t firstOffset, uint32_t stride, uint32_t language) const;
  std::optional<uint32_t> _LUMAWASDBFindLangRecord(uint32_t language) const;
  std::optional<uint32_t> findRecent(uint32_t language) const;
};

}  // namespace zo
