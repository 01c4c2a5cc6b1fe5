/*
 * Stores user words and reorder words as records of varying size in a ring divided into regions by
 * word length. The frequency of a record drives its life: use raises it, aging after every so many
 * counted updates lowers it, and a purge removes the lowest when space runs short. Values above
 * kMaxFrequency mark unconfirmed words instead of counting use. The two record counts and the
 * purge threshold enter the header sum that is checked when an image is adopted, so after
 * formatting they are changed through setSummedField.
 */
#include "learning/stores/dictionary_image.h"

#include <algorithm>

namespace zo {
namespace {

using Kind = LUMAWRUDBRecordKind;

constexpr uint16_t kBumpStep = 64;
// What an unconfirmed word gets on its first use: the frequency of a new word plus one step.
constexpr uint16_t kConfirmedFrequency = kNewWordFrequency + kBumpStep;
constexpr uint16_t kUpdatesPerAging = 1000;
constexpr uint16_t kAgingDivisor = 32;
// A purge starts when less than a twentieth of the ring is free, and goes on until a little more than an eighth is.
constexpr uint32_t kPurgeStartDivisor = 20;
constexpr uint32_t kPurgeTargetDivisor = 8;
constexpr uint32_t kPurgeMargin = 10;
// A user word of frequency 64 weighs as much as a reorder record of 128.
constexpr uint32_t kUserWordWorth = 2;  // against a reorder record of the same frequency

constexpr uint32_t kUpdateCounterField = 4;
constexpr uint32_t kUserWordCountField = 6;
constexpr uint32_t kReorderCountField = 8;
constexpr uint32_t kThresholdField = 12;  // reorder records up to this frequency are purged first

// Lead bytes below this one are the length of a user word. From kReorderLead on, the length of a
// reorder word is added, so 63 symbols give 0xFF, the largest that fits.
constexpr uint8_t kFreeBlockLead = 0x80;
constexpr uint8_t kSingleFreeByte = 0xA0;
constexpr uint8_t kReorderLead = 0xC0;

// Indexed by word length: 4 gives region 1, both 9 and 10 give 6, and everything from 16 on shares
// region 9.
constexpr std::array<uint8_t, 17> kRegionOfLength{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 8, 8, 9};

// What stands before the symbols: the lead byte, the frequency and, in a reorder record, the language.
constexpr uint32_t headSize(Kind kind) { return kind == Kind::Reorder ? 4 : 3; }
// Symbols take two bytes each: a user word of 5 symbols needs 3 + 10 = 13 bytes, a reorder word
// 14.
constexpr uint32_t recordSize(Kind kind, size_t length) { return headSize(kind) + 2 * static_cast<uint32_t>(length); }
constexpr uint32_t countField(Kind kind) { return kind == Kind::Reorder ? kReorderCountField : kUserWordCountField; }

RingRecord readRecord(const RecordRing& ring, uint32_t at) {
  const uint8_t lead = ring.u8(at);
  // The tests run from the highest lead down, and the single free byte must be caught before the
  // general free block. A lead of 0xC5 is a reorder word of 5 symbols in 14 bytes.
  if (lead >= kReorderLead) return {at, recordSize(Kind::Reorder, lead - kReorderLead), false};
  if (lead == kSingleFreeByte) return {at, 1, true};
  if (lead >= kFreeBlockLead) return ring.freeBlockAt(at);
  // An empty word would start the host's enumeration again, for ever.
  return {at, isWordLength(lead) ? recordSize(Kind::UserWord, lead) : 0, false};
}

constexpr RingFormat kFormat{.headerSize = 40,
                             .freeBytesField = 10,
                             .regionsField = 20,
                             .regionCount = 10,
                             .singleFreeByte = kSingleFreeByte,
                             .freeBlockLead = kFreeBlockLead,
                             .placesInSingleBytes = true,
                             .recordAt = readRecord};

StoreImage memoryOf(LUMAWEngineInfo& engine) {
  return {engine, engine.pShared->stores.pRUDBInfo, engine.pfRUDBWriteCallback};
}

// Age alone never confirms a word, and never removes one.
uint16_t _LUMAWRUDBAgeFrequency(uint16_t frequency) {
  // 0 cannot fall further, and the lowest unconfirmed value would become an ordinary count.
  // Otherwise 640 ages to 620, and 20 to 19, as at least 1 is lost.
  if (frequency == 0 || frequency == kMaxFrequency + 1) return frequency;
  const int loss = isUnconfirmed(frequency) ? 1 : std::max(frequency / kAgingDivisor, 1);
  return static_cast<uint16_t>(frequency - loss);
}

}  // namespace

std::optional<DictionaryImage> DictionaryImage::attached(LUMAWEngineInfo& engine) {
  UserStores& stores = engine.pShared->stores;
  if (!stores.pRUDBInfo) return std::nullopt;
  return DictionaryImage{memoryOf(engine), kFormat, stores.dwUDBEnumOffset};
}

std::optional<DictionaryImage> DictionaryImage::enabled(LUMAWEngineInfo& engine) {
  return engine.pShared->settings.bRudbEnabled ? attached(engine) : std::nullopt;
}

// Expects the image pointer to be set. Contents are kept if the recorded size agrees, the ring is
// not empty and it is sound against the header sum; anything else is formatted, which loses the
// old words.
void DictionaryImage::adopt(LUMAWEngineInfo& engine, uint16_t size) {
  StoreImage memory = memoryOf(engine);
  if (memory.size() == size) {
    const auto found = attached(engine);
    if (!found->empty() && found->isSound(found->headerSum())) return;
  }
  memory.setField(StoreImage::kSizeField, size);
  attached(engine)->format();
}

uint32_t DictionaryImage::_LUMAWRUDBGetRegion(size_t wordLength) {
  return kRegionOfLength[std::min(wordLength, kRegionOfLength.size() - 1)];
}

uint16_t DictionaryImage::count(Kind kind) const { return image().field(countField(kind)); }

Kind DictionaryImage::_LUMAWRUDBGetRecordKind(const RingRecord& record) const {
  return u8(record.at) >= kReorderLead ? Kind::Reorder : Kind::UserWord;
}

uint32_t DictionaryImage::wordLength(const RingRecord& record) const {
  return (record.size - headSize(_LUMAWRUDBGetRecordKind(record))) / 2;
}

LUMSimpleWord DictionaryImage::word(const RingRecord& record) const {
  return symbs(record.at + headSize(_LUMAWRUDBGetRecordKind(record)), wordLength(record));
}

std::optional<RingRecord> DictionaryImage::findExact(Kind wantedKind, SymbView text) const {
  return find(wantedKind, text.size(), [&](const RingRecord& record) { return word(record).text() == text; });
}

uint32_t DictionaryImage::headerSum() const {
  return count(Kind::UserWord) + count(Kind::Reorder) + image().field(kThresholdField);
}

void DictionaryImage::format() {
  image().setField(kUserWordCountField, 0);
  image().setField(kReorderCountField, 0);
  image().setField(kThresholdField, kReorderFrequency);
  // The sum is taken from the three fields above, so they must be written first. The update
  // counter is not part of it and can follow.
  layOut(headerSum());
  image().setField(kUpdateCounterField, 0);
}

bool DictionaryImage::add(Kind newKind, SymbView text, uint16_t newFrequency, uint8_t languageByte) {
  const uint32_t size = recordSize(newKind, text.size());
  // In a ring of 4000 bytes a purge starts below 200 free bytes, or earlier if the record itself
  // needs more.
  if (freeBytes() < std::max(length() / kPurgeStartDivisor, size)) _LUMAWRUDBPurge(size);
  const auto slot = allocate(_LUMAWRUDBGetRegion(text.size()), size);
  // Free bytes may be too scattered for the record even after a purge. Nothing has been counted
  // yet, so a failure leaves the counts right.
  if (!slot) return false;

  setSummedField(countField(newKind), count(newKind) + 1U);
  RecordWriter out{*this, *slot};
  out.u8(newKind == Kind::Reorder ? kReorderLead + text.size() : text.size());
  out.be16(newFrequency);
  if (newKind == Kind::Reorder) out.u8(languageByte);
  out.symbs(text);
  return true;
}

// The count goes down first, since the kind is read from the lead byte, which releasing the record
// may overwrite.
void DictionaryImage::remove(const RingRecord& record) {
  setSummedField(countField(_LUMAWRUDBGetRecordKind(record)), count(_LUMAWRUDBGetRecordKind(record)) - 1U);
  release(record);
}

void DictionaryImage::bump(const RingRecord& record) {
  const uint16_t old = frequency(record);
  if (old == kMaxFrequency) return;
  const auto raised = static_cast<uint16_t>(std::min<int>(old + kBumpStep, kMaxFrequency));
  // 130 rises to 194. An unconfirmed word takes the fixed value instead, because the capped sum
  // would put it straight at the maximum.
  _LUMAWRUDBSetFrequency(record, isUnconfirmed(old) ? kConfirmedFrequency : raised);
}

void DictionaryImage::countUpdate() {
  const uint32_t updates = image().field(kUpdateCounterField) + 1U;
  // The change that brings the counter from 999 to 1000 ages all records and sets it back to 0.
  if (updates >= kUpdatesPerAging) _LUMAWRUDBAgeAll();
  image().setField(kUpdateCounterField, updates < kUpdatesPerAging ? updates : 0);
}

void DictionaryImage::_LUMAWRUDBAgeAll() {
  // The threshold ages along with the records, or it would drift upwards against their
  // frequencies.
  setSummedField(kThresholdField, _LUMAWRUDBAgeFrequency(image().field(kThresholdField)));
  for (const RingRecord& record : all()) {
    if (!record.free) _LUMAWRUDBSetFrequency(record, _LUMAWRUDBAgeFrequency(frequency(record)));
  }
}

// Removes the least used records, raising a threshold for each kind in turn.
void DictionaryImage::_LUMAWRUDBPurge(uint32_t need) {
  // For 4000 bytes the target is 500 + 10 = 510 free bytes. Going well past the starting point
  // keeps the next additions from purging again.
  const uint32_t target = std::max(length() / kPurgeTargetDivisor, need) + kPurgeMargin;
  uint16_t reorderThreshold = image().field(kThresholdField);
  uint16_t userThreshold = kMaxFrequency;
  for (const RingRecord& record : all()) {
    // Starts at the lowest confirmed frequency. Unconfirmed words lie above kMaxFrequency and do
    // not affect the minimum.
    if (!record.free && _LUMAWRUDBGetRecordKind(record) == Kind::UserWord) {
      userThreshold = std::min(userThreshold, frequency(record));
    }
  }

  while (freeBytes() < target) {
    // With thresholds of 64 for user words and 100 for reorder records, 128 >= 100 sends the
    // reorder records first. Once their threshold has risen to 150, user words are next.
    const bool reorders = kUserWordWorth * userThreshold >= reorderThreshold && count(Kind::Reorder) != 0;
    uint16_t& threshold = reorders ? reorderThreshold : userThreshold;
    const uint32_t freeBefore = freeBytes();
    const uint16_t next = _LUMAWRUDBPurgePass(reorders ? Kind::Reorder : Kind::UserWord, threshold, target);
    if (next == threshold && freeBytes() == freeBefore) break;  // the header promises records that are not there
    threshold = next;
  }
  setSummedField(kThresholdField, std::min(reorderThreshold, kReorderFrequency));
  // The record on which the host's enumeration stood may be gone.
  dropCursor();
}

// Unconfirmed words go in any pass. Returns the threshold for the next one: the lowest frequency that was spared.
uint16_t DictionaryImage::_LUMAWRUDBPurgePass(Kind victims, uint16_t threshold, uint32_t target) {
  uint16_t lowestSpared = kMaxFrequency;
  for (const RingRecord& record : all()) {
    if (record.free) continue;
    const uint16_t used = frequency(record);
    if (_LUMAWRUDBGetRecordKind(record) != victims &&
        !(_LUMAWRUDBGetRecordKind(record) == Kind::UserWord && isUnconfirmed(used)))
      continue;
    // With a threshold of 64 and frequencies of 64, 100 and 192, the first record goes and 100 is
    // returned for the next pass.
    if (used <= threshold || isUnconfirmed(used)) {
      remove(record);
      // Stops in the middle of the ring once there is room, so records further on may survive with
      // the same frequency. The unchanged threshold does no harm: the caller's loop ends on the
      // free bytes.
      if (freeBytes() >= target) return threshold;
    } else {
      lowestSpared = std::min(lowestSpared, used);
    }
  }
  return lowestSpared;
}

}  // namespace zo
