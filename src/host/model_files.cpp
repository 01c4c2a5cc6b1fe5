#include "host/model_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "base/bytes.h"
#include "base/scoped.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/migration.h"
#include "host/state.h"
#include "learning/model/model.h"

namespace zo::host {
namespace {

constexpr char kDumpFile[] = "dlm_dump";
constexpr char kExportFile[] = "dlm_export";

// An export stream starts | version :1 | update counter :4 |, big-endian. The counter grows with every change of the
// model, and an export carries it, so of two files of one model the one with the higher counter is the newer.
constexpr size_t kUpdateCounterOffset = 1;

// What became of the last attempt to read a file. A save replaces or removes only a file whose words the model holds.
enum class Reading {
  Held,     // or there is no file
  Pending,  // it could not be measured, opened, read or given memory, and is tried again before it is replaced
  Refused,  // the engine found it damaged, or its words did not all fit beside the model's
};
Reading gExportReading = Reading::Held;
Reading gDumpReading = Reading::Held;

// The block that it replaces must not be attached.
HeapBlock newModelBlock(const char* function) {
  gIMEInfo.dwDLMSize = LUMAWDLMGetDataSize();
  releaseBlock({function, kModelBlockName}, gIMEInfo.pDLMInfo);
  return {{function, kModelBlockName}, gIMEInfo.dwDLMSize};
}

std::span<uint8_t> modelBytes() { return {reinterpret_cast<uint8_t*>(gIMEInfo.pDLMInfo), gIMEInfo.dwDLMSize}; }

uint32_t updateCounterOf(std::span<const uint8_t> stream) {
  return stream.size() >= kUpdateCounterOffset + 4 ? loadBE32(&stream[kUpdateCounterOffset]) : 0;
}

// A copy of the model, to put back when a change fails halfway.
class ModelBackup {
 public:
  explicit ModelBackup(const char* function)
      : block_{{function, "backup_buff"}, modelBytes().size()}, state_{gIMEInfo.shared.model} {
    if (block_) std::memcpy(block_.data(), modelBytes().data(), modelBytes().size());
  }

  explicit operator bool() const { return static_cast<bool>(block_); }

  void restore() const {
    std::memcpy(modelBytes().data(), block_.data(), modelBytes().size());
    gIMEInfo.shared.model = state_;
  }

 private:
  HeapBlock block_;
  ModelState state_;
};

// Where the model's change events go while they are gathered. Counting needs no room.
struct EventSink {
  std::span<uint8_t> room;
  size_t size = 0;
};

uint32_t gatherEvent(uintptr_t sink, const LUM_SYNC_Event* event, uint32_t size) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the engine hands back the address that sendModelTo gave it
  EventSink& events = *reinterpret_cast<EventSink*>(sink);
  if (events.size + size <= events.room.size()) std::memcpy(events.room.data() + events.size, event, size);
  events.size += size;
  return 0;
}

// The whole model goes to the sink, with the events of anyone listening held back meanwhile.
void sendModelTo(EventSink& events) {
  ModelState& model = gIMEInfo.shared.model;
  const ScopedValue callback{model.pfDLMEventCallback, &gatherEvent};
  const ScopedValue userData{model.dwDLMEventUserData, reinterpret_cast<uintptr_t>(&events)};
  LUMAWDLMExportAsEvents(kEngine, /*oneCategory=*/0, /*category=*/0);
}

ZoStatus importStream(std::span<const uint8_t> stream) {
  if (const LUMStatus status = LUMAWDLMImport(kEngine, stream.data(), static_cast<uint32_t>(stream.size()))) {
    kLog.error("[DLM_Import] LUMAWDLMImport() failed!(status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return ZO_OK;
}

// Hands the events to the model one at a time, and gives whether it kept every word meanwhile: a full model makes
// room for each event by dropping its oldest words, and these events only add or update.
bool applyKeepingEveryWord(std::span<const uint8_t> events) {
  bool keptEvery = true;
  for (size_t size = 0; events.size() >= kEventHeaderSize; events = events.subspan(size)) {
    size = std::clamp<size_t>(events[kEventSizeOffset], kEventHeaderSize, events.size());
    const size_t before = _LUMAW_DLM_StoredWordCount(gIMEInfo.shared.model);
    LUMAWDLMHandleEvents(kEngine, events.data(), static_cast<uint32_t>(size));
    keptEvery = keptEvery && _LUMAW_DLM_StoredWordCount(gIMEInfo.shared.model) >= before;
  }
  return keptEvery;
}

// Reads a stream into the model beneath what the model holds: the stream's words join it, and where the two differ,
// the model wins, as the events of a newer copy would. A damaged stream leaves the model as it was. `whole` turns false
// when the two did not fit together, so that a file of either is kept aside rather than replaced.
ZoStatus importBeneath(std::span<const uint8_t> stream, bool& whole) {
  const ModelBackup backup{"DLM_Import"};
  if (!backup) return ZO_ERR_NO_MEMORY;
  EventSink counted;
  sendModelTo(counted);
  const HeapBlock room{{"DLM_Import", "event_buff"}, counted.size};
  if (!room) return ZO_ERR_NO_MEMORY;
  EventSink present{.room = room.bytes()};
  sendModelTo(present);

  if (const ZoStatus status = importStream(stream)) {
    backup.restore();
    return status;
  }
  if (!applyKeepingEveryWord(room.bytes().first(present.size))) whole = false;
  return ZO_OK;
}

// A join that could not keep every word counts as a refusal, so that the file is kept aside.
ZoStatus joinBeneath(std::span<const uint8_t> stream) {
  bool whole = true;
  const ZoStatus status = importBeneath(stream, whole);
  return status == ZO_OK && !whole ? ZO_ERR_ENGINE : status;
}

ZoStatus loadExport(std::span<uint8_t> buffer, int32_t& read) {
  const ZoStatus status = loadDB_NoDef(kExportFile, buffer.data(), buffer.size(), &read);
  if (status) {
    kLog.info("[DLM_Import] Exported DLM file loading failed! (status=%d, import_buff_size=%zu, read_size=%d)", status,
              buffer.size(), read);
  }
  return status;
}

// Reads the export file whole and hands it to `use`, which gives ZO_ERR_ENGINE when the engine finds it damaged or
// the model cannot take all its words. What came of it is noted for the next save.
template <typename Use>
ZoStatus readExport(Use use) {
  const std::string path = dbPath(kExportFile);
  size_t size = 0;
  ZoStatus status = measureFile(path.c_str(), size);
  if (status != ZO_OK) {
    kLog.info("[DLM_Import] %s (%s)", describeMeasureFailure(status), path.c_str());
    gExportReading = status == ZO_ERR_FILE_OPEN ? Reading::Held : Reading::Pending;
    return status;
  }
  const HeapBlock stream{{"DLM_Import", "import_buff"}, size};
  int32_t read = 0;
  status = stream ? loadExport(stream.bytes(), read) : ZO_ERR_NO_MEMORY;
  if (status == ZO_OK) status = use(stream.bytes().first(static_cast<size_t>(read)));
  gExportReading = status == ZO_OK ? Reading::Held : status == ZO_ERR_ENGINE ? Reading::Refused : Reading::Pending;
  return status;
}

// The newer export takes the dump's place in the model, and the dump is read beneath it.
ZoStatus importOverDump(std::span<const uint8_t> exported, std::span<const uint8_t> dump, bool& whole) {
  const ModelBackup backup{"DLM_Import"};
  if (!backup) return ZO_ERR_NO_MEMORY;
  if (const ZoStatus status = importStream(exported)) {
    backup.restore();
    return status;
  }
  // Without memory for this, the model holds the newer words, and the dump is kept aside rather than removed.
  if (importBeneath(dump, whole) != ZO_OK) gDumpReading = Reading::Pending;
  return ZO_OK;
}

// With a dump in the model, the older of the two files is read first and the newer over it. When their words do not
// all fit, both files are kept aside at the next save.
ZoStatus joinWithDump(std::span<const uint8_t> exported) {
  const uint32_t capacity = LUMAWDLMGetExportMaxDataSize(kEngine);
  const HeapBlock dumped{{"DLM_Import", "export_buff"}, capacity};
  if (!dumped) return ZO_ERR_NO_MEMORY;
  uint32_t written = 0;
  if (LUMAWDLMExport(kEngine, dumped.data(), capacity, &written) != LUMSTATUS_NONE) return ZO_ERR_GENERAL;
  const std::span<const uint8_t> dump = dumped.bytes().first(written);
  bool whole = true;
  const ZoStatus status = updateCounterOf(exported) <= updateCounterOf(dump) ? importBeneath(exported, whole)
                                                                             : importOverDump(exported, dump, whole);
  if (!whole) gDumpReading = Reading::Refused;
  return status == ZO_OK && !whole ? ZO_ERR_ENGINE : status;
}

void importIfPossible() {
  if (DLM_Import() != ZO_OK) kLog.info("[DLMStart_Import] DLM_Import() can not import data successfully, ignore it.");
}

// The engine takes a damaged dump of the right size too, and empties or mends it; a dump that attaching left as it was
// is sound, even with no words in it.
bool attachedAsStored() {
  const std::span<const uint8_t> model = modelBytes();
  const HeapBlock stored{{"DLMStart", "dump_buff"}, model.size()};
  if (!stored) return false;
  const Transfer read = readFile(dbPath(kDumpFile).c_str(), stored.bytes());
  return read.succeeded && read.count == model.size() && std::ranges::equal(stored.bytes(), model);
}

// Gives whether a file that could not be read is out of the way of the save: kept aside, or gone already.
bool keepUnreadFile(const char* name, const char* kind) {
  const std::optional<std::string> kept = keepAside(dbPath(name));
  if (kept) {
    kLog.warning("[Zo_DLMExport] %s that can not be read is kept as %s", kind, kept->c_str());
    return true;
  }
  if (errno == ENOENT) return true;
  kLog.error("[Zo_DLMExport] %s that can not be read can not be kept either. (errno=%d)", kind, errno);
  return false;
}

// Before "dlm_export" is replaced, the words of a file that could not be read join the model, or the file is kept
// aside if it still cannot be read or is damaged.
ZoStatus makeWayForExport() {
  if (gExportReading == Reading::Pending) readExport(joinBeneath);
  if (gExportReading == Reading::Held) return ZO_OK;
  if (!keepUnreadFile(kExportFile, "DLM export file")) return ZO_ERR_FILE_IO;
  gExportReading = Reading::Held;
  return ZO_OK;
}

// Left in place, the dump would be read again at every start. One whose words the model holds is removed, and any
// other kept aside.
ZoStatus retireDump() {
  if (gDumpReading != Reading::Held) {
    if (!keepUnreadFile(kDumpFile, "DLM dump file")) return ZO_ERR_FILE_IO;
    gDumpReading = Reading::Held;
    return ZO_OK;
  }
  if (removeDurably(dbPath(kDumpFile)) || errno == ENOENT) return ZO_OK;
  kLog.error("[Zo_DLMExport] DLM dump file can not be removed. (errno=%d)", errno);
  return ZO_ERR_FILE_IO;
}

}  // namespace

ZoStatus DLMStart() {
  gExportReading = gDumpReading = Reading::Held;
  forgetOldWords();
  const bool hasDump = mayExist(dbPath(kDumpFile).c_str());
  const bool hasExport = mayExist(dbPath(kExportFile).c_str());
  if (!hasDump && !hasExport && IS_UDB_EXIST()) return DLMStart_UDB();
  if (hasDump && DLMStart_loadDump() == ZO_OK) {
    if (!_LUMAW_DLM_HoldsWords(gIMEInfo.shared.model) && !attachedAsStored()) {
      gDumpReading = Reading::Refused;
      importIfPossible();  // nothing of the damaged dump is left to join, not even its settings
    } else if (hasExport) {
      if (const ZoStatus status = readExport(joinWithDump)) {
        kLog.info("[DLMStart] DLM export file can not be joined with the dump whole. (status=%d)", status);
      }
    }
    return ZO_OK;
  }
  if (hasDump) gDumpReading = Reading::Pending;
  return DLMStart_Import() == ZO_OK ? ZO_OK : ZO_ERR_GENERAL;
}

ZoStatus DLM_loadDump() {
  HeapBlock block = newModelBlock(__func__);
  if (!block) return ZO_ERR_NO_MEMORY;

  int32_t read = 0;
  if (const ZoStatus status = loadDB_NoDef(kDumpFile, block.data(), gIMEInfo.dwDLMSize, &read)) {
    kLog.info("[DLM_loadDump] DLM dump file load failed. (status=%d)", status);
    return status;
  }
  if (std::cmp_not_equal(read, gIMEInfo.dwDLMSize)) {
    kLog.info("[DLM_loadDump] Invalid data size. (read size=%d, engine required=%u)", read, gIMEInfo.dwDLMSize);
    return ZO_ERR_GENERAL;
  }
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  return ZO_OK;
}

ZoStatus DLMStart_loadDump() {
  if (const ZoStatus status = DLM_loadDump()) {
    kLog.info("[DLMStart_loadDump] DLM_loadDump failed. (status=%d)", status);
    return status;
  }
  if (const LUMStatus status = LUMAWDLMInit(kEngine, gIMEInfo.pDLMInfo, gIMEInfo.dwDLMSize)) {
    kLog.error("[DLMStart_loadDump] LUMAWDLMInit failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return ZO_OK;
}

ZoStatus DLMStart_Empty() {
  HeapBlock block = newModelBlock(__func__);
  if (!block) return ZO_ERR_NO_MEMORY;
  if (const LUMStatus status = LUMAWDLMInit(kEngine, block.data(), gIMEInfo.dwDLMSize)) {
    kLog.error("[DLMStart_Empty] LUMAWDLMInit failed. (status=%d)", status);
    return status;
  }
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  return ZO_OK;
}

ZoStatus DLMStart_Import() {
  if (const ZoStatus status = DLMStart_Empty()) {
    kLog.error("[DLMStart_Import] DLMStart_Empty() failed!");
    return status;
  }
  importIfPossible();
  return ZO_OK;
}

ZoStatus DLM_Import() { return readExport(importStream); }

}  // namespace zo::host

using namespace zo;
using namespace zo::host;

ZoStatus Zo_DLMExport() {
  if (const ZoStatus status = holdBackSaveOfModel(__func__)) return status;
  if (const ZoStatus status = makeWayForExport()) return status;
  const uint32_t capacity = LUMAWDLMGetExportMaxDataSize(kEngine);
  const HeapBlock stream{{__func__, "export_buff"}, capacity};
  if (!stream) return ZO_ERR_NO_MEMORY;

  uint32_t written = 0;
  if (const LUMStatus status = LUMAWDLMExport(kEngine, stream.data(), capacity, &written)) {
    kLog.error("[Zo_DLMExport] LUMAWDLMExport failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  if (const ZoStatus status = saveDB(kExportFile, stream.bytes().first(written), __func__, "DLM export")) return status;
  return retireDump();
}

ZoStatus Zo_DLMReload() {
  // The import empties the model before it can know that the file is sound.
  const ModelBackup backup{__func__};
  if (!backup) return ZO_ERR_NO_MEMORY;
  const ZoStatus status = DLM_Import();
  if (status != ZO_OK) backup.restore();
  return status;
}

ZoStatus Zo_DLMFlush() {
  if (const ZoStatus status = holdBackSaveOfModel(__func__)) return status;
  const ZoStatus status = saveDB(kDumpFile, modelBytes(), "DLMFlush", "DLM");
  if (status == ZO_OK) gDumpReading = Reading::Held;
  return status;
}
