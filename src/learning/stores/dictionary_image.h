// The stored form of the user dictionary, with the aging and purging that keep it from filling up. It holds the user's
// own words, and reorder records: database words that the user has chosen.
//
//   header     | size | checksum | updates | user words | reorders | free bytes | threshold | unused:6 | markers |
//   user word  | length | frequency:2 | symbols |                        numbers in the ring are big-endian
//   reorder    | 0xC0 + length | frequency:2 | language | symbols |
#pragma once

#include <cstdint>
#include <optional>

#include "learning/stores/record_ring.h"

namespace zo {

// A higher frequency marks a word that was met in a text and that the user has not chosen yet. What it has above this
// limit is the number of times that the word may still be passed over.
inline constexpr uint16_t kMaxFrequency = 64000;
inline constexpr uint16_t kUnconfirmedFrequency = 64010;
inline constexpr uint16_t kNewWordFrequency = 160;
inline constexpr uint16_t kReorderFrequency = 54;
inline constexpr size_t kMaxReorderLength = 63;

constexpr bool isUnconfirmed(uint16_t frequency) { return frequency > kMaxFrequency; }

enum class LUMAWRUDBRecordKind : uint8_t { Any = 0, UserWord = 1, Reorder = 2 };

class DictionaryImage : public RecordRing {
 public:
  using Kind = LUMAWRUDBRecordKind;

  // Of the attached image.
  static std::optional<DictionaryImage> attached(LUMAWEngineInfo& engine);
  static std::optional<DictionaryImage> enabled(LUMAWEngineInfo& engine);
  // Keeps the attached image if it is sound, of this size and not empty; otherwise formats it.
  static void adopt(LUMAWEngineInfo& engine, uint16_t size);

  static uint32_t _LUMAWRUDBGetRegion(size_t wordLength);

  uint16_t count(Kind kind) const;  // of one kind
  bool empty() const { return count(Kind::UserWord) == 0 && count(Kind::Reorder) == 0; }

  // Of a record that is not free.
  Kind _LUMAWRUDBGetRecordKind(const RingRecord& record) const;
  uint32_t wordLength(const RingRecord& record) const;
  LUMSimpleWord word(const RingRecord& record) const;
  uint16_t frequency(const RingRecord& record) const { return be16(record.at + kFrequencyOffset); }
  uint8_t language(const RingRecord& reorder) const { return u8(reorder.at + kLanguageOffset); }

  // The first record of this kind and word length that is `wanted`.
  template <typename Predicate>
  std::optional<RingRecord> find(Kind wantedKind, size_t length, Predicate wanted) const {
    return region(_LUMAWRUDBGetRegion(length)).first([&](const RingRecord& record) {
      return wordLength(record) == length &&
             (wantedKind == Kind::Any || _LUMAWRUDBGetRecordKind(record) == wantedKind) && wanted(record);
    });
  }
  std::optional<RingRecord> findExact(Kind wantedKind, SymbView text) const;

  void format();
  // Purges when room is short. False when none can be made. `languageByte` is that of a reorder record.
  bool add(Kind newKind, SymbView text, uint16_t newFrequency, uint8_t languageByte = 0);
  void remove(const RingRecord& record);
  void _LUMAWRUDBSetFrequency(const RingRecord& record, uint16_t value) {
    setBe16(record.at + kFrequencyOffset, value);
  }
  void bump(const RingRecord& record);  // the word was used
  void countUpdate();                   // every thousandth ages all frequencies

 private:
  // In a record.
  static constexpr uint32_t kFrequencyOffset = 1;
  static constexpr uint32_t kLanguageOffset = 3;

  using RecordRing::RecordRing;

  uint32_t headerSum() const;
  void _LUMAWRUDBAgeAll();
  void _LUMAWRUDBPurge(uint32_t need);
  uint16_t _LUMAWRUDBPurgePass(Kind victims, uint16_t threshold, uint32_t target);
};

}  // namespace zo
