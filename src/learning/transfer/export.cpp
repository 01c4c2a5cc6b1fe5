// Writing the stores out as a transfer stream, in as many calls as the caller's buffer makes necessary.
#include <algorithm>
#include <utility>

#include "core/engine_check.h"
#include "learning/stores/dictionary_image.h"
#include "learning/stores/substitution_image.h"
#include "learning/transfer/stream.h"

namespace zo {
namespace {

using Type = LUMAWTUDBRecordType;

// The parts of the stream, in their order. A position in a ring is the distance from its first marker.
enum Phase : uint8_t { kStart = 0, kDictionary = 1, kLdbLists = 2, kSubstitutions = 3 };

TransferRecord transferRecordOf(const DictionaryImage& dictionary, const RingRecord& stored) {
  TransferRecord record{
      .type = Type::UserWord, .word = dictionary.word(stored), .frequency = dictionary.frequency(stored)};
  if (dictionary._LUMAWRUDBGetRecordKind(stored) == LUMAWRUDBRecordKind::Reorder) {
    record.type = Type::ReorderWord;
    record.language = dictionary.language(stored);
  }
  return record;
}

TransferRecord transferRecordOf(const SubstitutionImage& store, const RingRecord& entry) {
  return {.type = Type::Substitution, .word = store.shortcut(entry), .substitution = store.text(entry)};
}

TransferRecord transferRecordOf(const LdbListState& list) {
  return {.type = Type::LdbList,
          .language = static_cast<uint16_t>(list.language),
          .entryCount = list.entryCount,
          .enabledCount = list.enabledCount,
          .bitmap = list.enabled};
}

bool isBefore(const LUMAWTUDBExportState& a, const LUMAWTUDBExportState& b) {
  return a.bPhase != b.bPhase ? a.bPhase < b.bPhase : a.wPosition < b.wPosition;
}

// Calls `visit(place, record)` for the records from `from` on, until it returns false. The rings are walked from their
// start, because a store may have changed since the position was taken.
template <typename Visitor>
void forEachRecord(LUMAWEngineInfo& engine, const LUMAWTUDBExportState& from, Visitor visit) {
  const auto visitRing = [&](Phase phase, const auto& ring) {
    for (const RingRecord& stored : ring.all()) {
      const LUMAWTUDBExportState place{phase, static_cast<uint16_t>(ring.orderOf(stored.at))};
      if (!stored.free && !isBefore(place, from) && !visit(place, transferRecordOf(ring, stored))) return false;
    }
    return true;
  };

  const auto dictionary = DictionaryImage::attached(engine);
  if (dictionary && !visitRing(kDictionary, *dictionary)) return;
  const auto store = SubstitutionImage::attached(engine);
  if (!store) return;
  for (uint16_t slot = 0; slot < SubstitutionImage::kLanguageSlots; ++slot) {
    const LUMAWTUDBExportState place{kLdbLists, slot};
    const LdbListState list = store->listAt(slot);
    if (list.language != 0 && !isBefore(place, from) && !visit(place, transferRecordOf(list))) return;
  }
  visitRing(kSubstitutions, *store);
}

bool isInRange(LUMAWEngineInfo& engine, const LUMAWTUDBExportState& state) {
  const auto dictionary = DictionaryImage::attached(engine);
  const auto store = SubstitutionImage::attached(engine);
  switch (state.bPhase) {
    case kDictionary: return !dictionary || dictionary->empty() || state.wPosition < dictionary->imageSize();
    case kLdbLists: return !store || state.wPosition < SubstitutionImage::kLanguageSlots;
    case kSubstitutions: return !store || state.wPosition < store->length();
    default: return true;
  }
}

// The handle need not be an address, so it is advanced as a number.
void* advanced(void* handle, uint32_t bytes) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): pointer arithmetic on such a handle would be undefined
  return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(handle) + bytes);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWTUDBGetSize(LUMAWEngineInfo* engine, uint32_t* size, uint32_t* recordCount) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!size || !recordCount) return LUMSTATUS_BAD_POINTER;

  *size = *recordCount = 0;
  forEachRecord(*engine, {}, [&](const LUMAWTUDBExportState&, const TransferRecord& record) {
    *size += transferSize(record);
    ++*recordCount;
    return true;
  });
  if (*recordCount != 0) *size = std::max(*size, kMinExportCapacity);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWTUDBExport(LUMAWEngineInfo* engine, void* handle, uint32_t capacity, uint32_t* written,
                          LUMAWTUDBWriteCallback write, LUMAWTUDBExportState* state, uint16_t* recordCount) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!handle || !written || !state || !recordCount) return LUMSTATUS_BAD_POINTER;
  *written = 0;
  *recordCount = 0;
  if (capacity < kMinExportCapacity) return LUMSTATUS_BUFFER_TOO_SMALL;
  const LUMAWTUDBExportState from = *state;
  if (from.bPhase > kSubstitutions) return LUMSTATUS_ERROR;
  if (!isInRange(*engine, from)) return LUMSTATUS_BAD_PARAM;

  LUMStatus status = LUMSTATUS_NONE;
  uint8_t phase = kStart;
  uint32_t partStart = 0;  // each part has a handle of its own, and counts its offsets from there
  forEachRecord(*engine, from, [&](const LUMAWTUDBExportState& place, const TransferRecord& record) {
    const uint32_t size = transferSize(record);
    if (size > capacity - *written) {
      *state = place;
      // Otherwise a record larger than the buffer would leave the state as it was, like the end of the export.
      if (*recordCount == 0) status = LUMSTATUS_BUFFER_TOO_SMALL;
      return false;
    }
    if (std::exchange(phase, place.bPhase) != place.bPhase) partStart = *written;
    status = TransferWriter{advanced(handle, partStart), write}.write(*written - partStart, record);
    if (status != LUMSTATUS_NONE) return false;
    *written += size;
    ++*recordCount;
    return true;
  });
  return status;
}
