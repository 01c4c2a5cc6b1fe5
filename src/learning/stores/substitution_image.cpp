#include "learning/stores/substitution_image.h"

#include <algorithm>

namespace zo {
namespace {

constexpr uint32_t kEntryCountField = 4;
constexpr uint32_t kRecentLanguages = 32;
constexpr uint32_t kIdSize = 4;
constexpr uint32_t kLanguageRecords = 72;
constexpr uint32_t kLanguageRecordSize = 40;

// In a language record.
constexpr uint32_t kListCountField = 4;
constexpr uint32_t kEnabledCountField = 6;
constexpr uint32_t kBitmapField = 8;

// In an entry.
constexpr uint32_t kShortcutLengthByte = 2;
constexpr uint32_t kTextLengthByte = 3;
constexpr uint32_t kEntryHeadSize = 4;

constexpr uint8_t kKindMask = 0xE0;
constexpr uint8_t kFillerLead = 0x40;
constexpr uint8_t kFreeBlockLead = 0x60;
constexpr uint8_t kEntryLead = 0x80;

constexpr std::array<uint8_t, 8> kBucketOfLength{0, 0, 0, 1, 2, 3, 4, 5};

constexpr uint32_t recentField(uint32_t slot) { return kRecentLanguages + slot * kIdSize; }
constexpr uint32_t recordField(uint32_t slot) { return kLanguageRecords + slot * kLanguageRecordSize; }
constexpr uint32_t entrySize(size_t symbCount) { return kEntryHeadSize + 2 * static_cast<uint32_t>(symbCount); }

RingRecord readRecord(const RecordRing& ring, uint32_t at) {
  const int kind = ring.u8(at) & kKindMask;
  if (kind == kFillerLead) return {at, 1, true};
  if (kind == kFreeBlockLead) return ring.freeBlockAt(at);
  const size_t shortcutLength = ring.u8(at + kShortcutLengthByte);
  const size_t textLength = ring.u8(at + kTextLengthByte);
  const bool valid = kind == kEntryLead && isWordLength(shortcutLength) && isWordLength(textLength);
  return {at, valid ? entrySize(shortcutLength + textLength) : 0, false};
}

constexpr RingFormat kFormat{.headerSize = recordField(SubstitutionImage::kLanguageSlots),
                             .freeBytesField = 6,
                             .regionsField = 20,
                             .regionCount = 6,
                             .singleFreeByte = kFillerLead,
                             .freeBlockLead = kFreeBlockLead,
                             .placesInSingleBytes = false,
                             .recordAt = readRecord};

StoreImage memoryOf(LUMAWEngineInfo& engine) {
  return {engine, engine.pShared->stores.pASDBInfo, engine.pfASDBWriteCallback};
}

}  // namespace

std::optional<SubstitutionImage> SubstitutionImage::attached(LUMAWEngineInfo& engine) {
  UserStores& stores = engine.pShared->stores;
  if (!stores.pASDBInfo) return std::nullopt;
  return SubstitutionImage{memoryOf(engine), kFormat, stores.sASDBCursor.dwEntryOffset};
}

bool SubstitutionImage::adopt(LUMAWEngineInfo& engine, uint16_t size) {
  StoreImage memory = memoryOf(engine);
  if (memory.size() != size) {
    memory.setField(StoreImage::kSizeField, size);
    return false;
  }
  const auto found = attached(engine);
  return found->isSound(found->headerSum());
}

uint32_t SubstitutionImage::_LUMAWASDBGetBucket(size_t shortcutLength) {
  return kBucketOfLength[std::min(shortcutLength, kBucketOfLength.size() - 1)];
}

// The checksum has 16 bits, so the high halves of the ids fall out of it.
uint32_t SubstitutionImage::headerSum() const {
  uint32_t sum = entryCount();
  for (uint32_t slot = 0; slot < kLanguageSlots; ++slot) {
    const LdbListState list = listAt(slot);
    sum += idAt(recentField(slot)) + list.language + list.entryCount + list.enabledCount;
    for (const uint8_t bits : list.enabled) sum += bits;
  }
  return sum;
}

void SubstitutionImage::format() {
  image().setField(kEntryCountField, 0);
  for (uint32_t offset = kRecentLanguages; offset < kFormat.headerSize; offset += 2) image().setField(offset, 0);
  layOut(headerSum());
}

uint16_t SubstitutionImage::entryCount() const { return image().field(kEntryCountField); }

uint32_t SubstitutionImage::shortcutLength(const RingRecord& entry) const { return u8(entry.at + kShortcutLengthByte); }

LUMSimpleWord SubstitutionImage::shortcut(const RingRecord& entry) const {
  return symbs(entry.at + kEntryHeadSize, shortcutLength(entry));
}

LUMSimpleWord SubstitutionImage::text(const RingRecord& entry) const {
  return symbs(entry.at + entrySize(shortcutLength(entry)), u8(entry.at + kTextLengthByte));
}

bool SubstitutionImage::add(SymbView newShortcut, SymbView newText) {
  const auto slot = allocate(_LUMAWASDBGetBucket(newShortcut.size()), entrySize(newShortcut.size() + newText.size()));
  if (!slot) return false;

  setSummedField(kEntryCountField, entryCount() + 1U);
  RecordWriter out{*this, *slot};
  out.u8(kEntryLead);
  out.u8(0);
  out.u8(newShortcut.size());
  out.u8(newText.size());
  out.symbs(newShortcut);
  out.symbs(newText);
  return true;
}

void SubstitutionImage::remove(const RingRecord& entry) {
  setSummedField(kEntryCountField, entryCount() - 1U);
  release(entry);
}

void SubstitutionImage::setId(uint32_t offset, uint32_t language) {
  if (idAt(offset) == language) return;
  setSummedField(offset, language);
  image().setField(offset + 2, language >> 16);
}

std::optional<uint32_t> SubstitutionImage::findId(uint32_t firstOffset, uint32_t stride, uint32_t language) const {
  for (uint32_t slot = 0; slot < kLanguageSlots; ++slot) {
    if (idAt(firstOffset + slot * stride) == language) return slot;
  }
  return std::nullopt;
}

std::optional<uint32_t> SubstitutionImage::_LUMAWASDBFindLangRecord(uint32_t language) const {
  return findId(kLanguageRecords, kLanguageRecordSize, language);
}

std::optional<uint32_t> SubstitutionImage::findRecent(uint32_t language) const {
  return findId(kRecentLanguages, kIdSize, language);
}

LdbListState SubstitutionImage::listAt(uint32_t slot) const {
  const uint32_t record = recordField(slot);
  LdbListState list{
      idAt(record), image().field(record + kListCountField), image().field(record + kEnabledCountField), {}};
  std::copy_n(image().bytes() + record + kBitmapField, list.enabled.size(), list.enabled.begin());
  return list;
}

std::optional<LdbListState> SubstitutionImage::listOf(uint32_t language) const {
  const auto slot = _LUMAWASDBFindLangRecord(language);
  if (language == 0 || !slot) return std::nullopt;
  return listAt(*slot);
}

bool SubstitutionImage::storeList(const LdbListState& list) {
  auto slot = _LUMAWASDBFindLangRecord(list.language);
  if (!slot) slot = _LUMAWASDBFindLangRecord(0);
  if (!slot) return false;

  const LdbListState old = listAt(*slot);
  const uint32_t record = recordField(*slot);
  setId(record, list.language);
  setSummedField(record + kListCountField, list.entryCount);
  setSummedField(record + kEnabledCountField, list.enabledCount);
  for (uint32_t i = 0; i < LdbListState::kBitmapSize; ++i) {
    if (list.enabled[i] != old.enabled[i]) setSummedByte(record + kBitmapField + i, list.enabled[i]);
  }
  return true;
}

// Sees to it that a language without a record can be given one.
void SubstitutionImage::_LUMAWASDBEnsureLang(uint32_t language) {
  if (_LUMAWASDBFindLangRecord(language)) return;
  const uint32_t place = recentField(findRecent(0).value_or(kLanguageSlots - 1));
  if (const auto evicted = _LUMAWASDBFindLangRecord(idAt(place))) setId(recordField(*evicted), 0);
  setId(place, language);
}

void SubstitutionImage::_LUMAWASDBLangToFront(uint32_t language) {
  const auto found = findRecent(language);
  if (!found) return;
  for (uint32_t slot = *found; slot > 0; --slot) setId(recentField(slot), idAt(recentField(slot - 1)));
  setId(recentField(0), language);
}

void SubstitutionImage::_LUMAWASDBLangToBack(uint32_t language) {
  const auto found = findRecent(language);
  if (!found) return;
  uint32_t last = kLanguageSlots - 1;
  while (last > *found && idAt(recentField(last)) == 0) --last;
  setId(recentField(*found), idAt(recentField(last)));
  setId(recentField(last), language);
}

}  // namespace zo
