#include "host/model_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "base/bytes.h"
#include "base/scoped.h"
#include "base/symbols.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/migration.h"
#include "host/start_up.h"
#include "host/state.h"
#include "learning/model/levels.h"
#include "learning/model/model.h"
#include "platform/platform.h"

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
  Refused,  // it is damaged, its words did not all fit beside the model's, or which of the two is newer is in doubt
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

template <typename Use>
void forEachEvent(std::span<const uint8_t> events, Use use) {
  for (size_t size = 0; events.size() >= kEventHeaderSize; events = events.subspan(size)) {
    size = std::clamp<size_t>(events[kEventSizeOffset], kEventHeaderSize, events.size());
    use(events.first(size));
  }
}

// The model's whole content as change events, in a block of their own.
class ModelEvents {
 public:
  explicit ModelEvents(const char* function) : block_{{function, "event_buff"}, countedSize()} {
    if (!block_) return;
    EventSink present{.room = block_.bytes()};
    sendModelTo(present);
    size_ = present.size;
  }

  explicit operator bool() const { return static_cast<bool>(block_); }
  std::span<const uint8_t> bytes() const { return block_.bytes().first(size_); }

 private:
  static size_t countedSize() {
    EventSink counted;
    sendModelTo(counted);
    return counted.size;
  }

  HeapBlock block_;
  size_t size_ = 0;
};

// A word event that spells the word out, or none.
std::optional<WordEvent> wordOf(std::span<const uint8_t> event) {
  if (LUM_SYNC_GetEventType(event.data(), static_cast<uint32_t>(event.size())) != LUM_SYNC_EVENT_SET_WORD) {
    return std::nullopt;
  }
  LUM_SYNC_EventStruct record{};
  if (LUM_SYNC_ConvertEventToStruct(event.data(), static_cast<uint32_t>(event.size()), &record) != LUMSTATUS_NONE) {
    return std::nullopt;
  }
  return record.word;
}

// The model turns a word into a deletion marker, and a marker into the word, whatever the case of its letters, so a
// word is known here by its category and its lower-case form. Two words that share a hash of it only keep a marker
// out more often.
uint64_t keyOf(const WordEvent& word) {
  return uint64_t{word.wCategory} << 32 | hashLowerCase({word.sWord.data(), word.bWordLen}, language::kNone);
}

// The words that the attached model holds in use, so that a deletion from elsewhere can be told whether it would remove
// one of them.
class WordsInUse {
 public:
  explicit WordsInUse(const ModelEvents& events)
      : keys_{{"DLM_Import", "word_keys"}, countOf(events) * sizeof(uint64_t)} {
    if (!keys_) return;
    const std::span<uint64_t> keys{keys_.data<uint64_t>(), keys_.bytes().size() / sizeof(uint64_t)};
    size_t count = 0;
    forEachEvent(events.bytes(), [&](std::span<const uint8_t> event) {
      if (const auto word = wordOf(event); word && word->bSource != dlm::kLevelDeleted) keys[count++] = keyOf(*word);
    });
    std::ranges::sort(keys);
    sorted_ = keys.first(count);
  }

  explicit operator bool() const { return static_cast<bool>(keys_); }

  bool wouldBeDeletedBy(std::span<const uint8_t> event) const {
    const auto word = wordOf(event);
    return word && word->bSource == dlm::kLevelDeleted && std::ranges::binary_search(sorted_, keyOf(*word));
  }

 private:
  static size_t countOf(const ModelEvents& events) {
    size_t count = 0;
    forEachEvent(events.bytes(), [&](std::span<const uint8_t> event) { count += wordOf(event).has_value(); });
    return count;
  }

  HeapBlock keys_;
  std::span<const uint64_t> sorted_;
};

// Whether a join lets the events delete what the stream holds.
enum class Deletions { Applied, Withheld };

// Hands the events to the model one at a time, and gives whether it kept every word meanwhile: a full model makes
// room for each event by dropping its oldest words, and these events only add or update. Events that would turn a
// word in use into a deletion marker are passed over when `kept` is given.
bool applyKeepingEveryWord(std::span<const uint8_t> events, const WordsInUse* kept) {
  bool keptEvery = true;
  forEachEvent(events, [&](std::span<const uint8_t> event) {
    if (kept && kept->wouldBeDeletedBy(event)) return;
    const size_t before = _LUMAW_DLM_StoredWordCount(gIMEInfo.shared.model);
    LUMAWDLMHandleEvents(kEngine, event.data(), static_cast<uint32_t>(event.size()));
    keptEvery = keptEvery && _LUMAW_DLM_StoredWordCount(gIMEInfo.shared.model) >= before;
  });
  return keptEvery;
}

// Reads a stream into the model beneath what the model holds: the stream's words join it, and where the two differ,
// the model wins, as the events of a newer copy would. A damaged stream leaves the model as it was. `whole` turns false
// when the two did not fit together, so that a file of either is kept aside rather than replaced. With the deletions
// withheld, a word in use in either stays in use, and only the words that neither holds stay deleted.
ZoStatus importBeneath(std::span<const uint8_t> stream, bool& whole, Deletions deletions = Deletions::Applied) {
  const ModelBackup backup{"DLM_Import"};
  if (!backup) return ZO_ERR_NO_MEMORY;
  const ModelEvents present{"DLM_Import"};
  if (!present) return ZO_ERR_NO_MEMORY;

  if (const ZoStatus status = importStream(stream)) {
    backup.restore();
    return status;
  }
  std::optional<ModelEvents> imported;
  std::optional<WordsInUse> inUse;
  if (deletions == Deletions::Withheld) {
    imported.emplace("DLM_Import");
    if (*imported) inUse.emplace(*imported);
    if (!inUse || !*inUse) {
      backup.restore();
      return ZO_ERR_NO_MEMORY;
    }
  }
  if (!applyKeepingEveryWord(present.bytes(), inUse ? &*inUse : nullptr)) whole = false;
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

// The attached model as an export stream, in a block that `function` takes.
class ModelStream {
 public:
  explicit ModelStream(const char* function)
      : capacity_{LUMAWDLMGetExportMaxDataSize(kEngine)}, block_{{function, "export_buff"}, capacity_} {
    if (block_) status_ = LUMAWDLMExport(kEngine, block_.data(), capacity_, &written_);
  }

  explicit operator bool() const { return hasRoom() && status_ == LUMSTATUS_NONE; }
  bool hasRoom() const { return static_cast<bool>(block_); }
  LUMStatus status() const { return status_; }  // of the export, once there was room
  std::span<const uint8_t> bytes() const { return block_.bytes().first(written_); }

 private:
  uint32_t capacity_;
  HeapBlock block_;
  uint32_t written_ = 0;
  LUMStatus status_ = LUMSTATUS_NONE;
};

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

// When the file's content last changed, in nanoseconds; none when that cannot be had.
std::optional<int64_t> modifiedAt(const char* name) {
  size_t size = 0;
  int64_t modified = 0;
  if (measureFile(dbPath(name).c_str(), size, modified) != ZO_OK) return std::nullopt;
  return modified;
}

int compare(int64_t a, int64_t b) { return (a > b) - (a < b); }

// A dump is written after the export that it outdates, and an export removes the dump that it outdates, so of two
// sound files the one with the higher counter is also the one written last. Where the two tell otherwise, one of the
// counters is damaged, and neither file can be trusted to say what the user deleted.
bool newerIsInDoubt(std::span<const uint8_t> exported, std::span<const uint8_t> dump) {
  const std::optional<int64_t> exportTime = modifiedAt(kExportFile);
  const std::optional<int64_t> dumpTime = modifiedAt(kDumpFile);
  if (!exportTime || !dumpTime) return false;
  return compare(updateCounterOf(exported), updateCounterOf(dump)) * compare(*exportTime, *dumpTime) < 0;
}

// With a dump in the model, the older of the two files is read first and the newer over it. When their words do not
// all fit, or when which is newer is in doubt, both files are kept aside at the next save; in doubt, their words join
// with no deletion of either applied.
ZoStatus joinWithDump(std::span<const uint8_t> exported) {
  const ModelStream dumped{"DLM_Import"};
  if (!dumped) return ZO_ERR_NO_MEMORY;
  const std::span<const uint8_t> dump = dumped.bytes();
  bool whole = true;
  if (newerIsInDoubt(exported, dump)) {
    kLog.warning(
        "[DLMStart] The DLM files disagree on which is newer: both join without deletions and are kept aside.");
    // Without memory for the join, the model holds the dump alone, and the export's words wait in its kept copy.
    importBeneath(exported, whole, Deletions::Withheld);
    gDumpReading = Reading::Refused;
    return ZO_ERR_ENGINE;
  }
  const ZoStatus status = updateCounterOf(exported) <= updateCounterOf(dump) ? importBeneath(exported, whole)
                                                                             : importOverDump(exported, dump, whole);
  if (!whole) gDumpReading = Reading::Refused;
  return status == ZO_OK && !whole ? ZO_ERR_ENGINE : status;
}

void importIfPossible() {
  if (DLM_Import() != ZO_OK) kLog.info("[DLMStart_Import] DLM_Import() can not import data successfully, ignore it.");
}

// Attaches a block read from the dump, and gives whether attaching left it as it was stored. The engine takes a damaged
// dump of the right size too, and drops what is damaged in it or, with its frame broken, empties it; only a dump that
// it left as it was is sound, even with no words in it.
LUMStatus attachDump(std::span<uint8_t> block, bool& asStored) {
  const HeapBlock stored{{"DLMStart", "dump_buff"}, block.size()};
  if (stored) std::ranges::copy(block, stored.data());
  const LUMStatus status = LUMAWDLMInit(kEngine, block.data(), static_cast<uint32_t>(block.size()));
  asStored = stored && std::ranges::equal(stored.bytes(), block);
  return status;
}

// What became of a dump that was read: damaged, its words are used all the same, and the file is kept.
void noteDumpRead(bool asStored) {
  if (asStored) return;
  kLog.warning(
      "[DLMStart] DLM dump file was damaged: its sound words are used, and it is kept aside at the next save.");
  gDumpReading = Reading::Refused;
}

// Reads the dump into a block of the model's size. A dump of another size gives ZO_ERR_GENERAL.
ZoStatus readDump(std::span<uint8_t> block) {
  int32_t read = 0;
  if (const ZoStatus status = loadDB_NoDef(kDumpFile, block.data(), block.size(), &read)) {
    kLog.info("[DLM_loadDump] DLM dump file load failed. (status=%d)", status);
    return status;
  }
  if (std::cmp_not_equal(read, block.size())) {
    kLog.info("[DLM_loadDump] Invalid data size. (read size=%d, engine required=%zu)", read, block.size());
    return ZO_ERR_GENERAL;
  }
  return ZO_OK;
}

ZoStatus loadAndAttachDump(bool& asStored) {
  if (const ZoStatus status = DLM_loadDump()) {
    kLog.info("[DLMStart_loadDump] DLM_loadDump failed. (status=%d)", status);
    return status;
  }
  if (const LUMStatus status = attachDump(modelBytes(), asStored)) {
    kLog.error("[DLMStart_loadDump] LUMAWDLMInit failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return ZO_OK;
}

// A dump of the wrong size or version is damaged; any other failure may pass.
Reading readingAfter(ZoStatus failure) {
  return failure == ZO_ERR_GENERAL || failure == ZO_ERR_ENGINE ? Reading::Refused : Reading::Pending;
}

// Attaches the dump in the live model's place for as long as it takes to make a stream of it, and then the live model
// again, as it was.
std::optional<ModelStream>& streamOfDump(std::span<uint8_t> block, std::optional<ModelStream>& stream, bool& asStored) {
  const ModelSetAside live;
  if (attachDump(block, asStored) == LUMSTATUS_NONE) stream.emplace("DLM_Import");
  return stream;
}

// The dump that start-up could not read is read now, and its words join the model beneath what it holds.
void readPendingDump() {
  const HeapBlock block{{"DLM_loadDump", "dump_buff"}, gIMEInfo.dwDLMSize};
  if (!block) return;
  if (const ZoStatus status = readDump(block.bytes())) {
    gDumpReading = readingAfter(status);
    return;
  }
  bool asStored = false;
  std::optional<ModelStream> stream;
  if (!streamOfDump(block.bytes(), stream, asStored) || !*stream) return;
  bool whole = true;
  if (importBeneath(stream->bytes(), whole) != ZO_OK) return;
  gDumpReading = whole ? Reading::Held : Reading::Refused;
  noteDumpRead(asStored);
}

// What a save does to a file that could not be read, or is damaged: the save either writes the file anew, or takes it
// away once the model holds what replaces it.
enum class Fate { Replaced, Retired };

// Keeps a file that could not be read, or is damaged, out of the way of a save. One that the save replaces stays at its
// name until the new content takes it, so that a kill meanwhile leaves it to be read again. A save that then fails puts
// it back as it was, to be read again at the next start: its words may be in use, and nowhere else yet.
class KeptAside {
 public:
  // `function` is the save's name in the log.
  KeptAside(const char* function, const char* name, const char* kind, Reading& reading, Fate fate)
      : name_{name}, reading_{reading}, before_{reading} {
    if (reading == Reading::Held) return;
    const std::string path = dbPath(name);
    if (fate == Fate::Replaced) {
      kept_ = keepBeforeReplacing(path);
    } else if (std::optional<std::string> moved = keepAside(path)) {
      kept_ = Kept{*std::move(moved), /*moved=*/true};
    }
    if (kept_) {
      kLog.warning("[%s] %s that can not be read is kept as %s", function, kind, kept_->name.c_str());
    } else if (errno != ENOENT) {
      kLog.error("[%s] %s that can not be read can not be kept either. (errno=%d)", function, kind, errno);
      return;
    }
    reading = Reading::Held;
  }
  KeptAside(const KeptAside&) = delete;
  KeptAside& operator=(const KeptAside&) = delete;

  // Whether the file is out of the way: kept aside, gone already, or one whose words the model holds.
  explicit operator bool() const { return reading_ == Reading::Held; }

  void putBack() {
    if (!kept_) return;
    if (kept_->moved) {
      const std::string path = dbPath(name_);
      if (mayExist(path.c_str()) || !platform::renameFile(kept_->name.c_str(), path.c_str())) return;
      syncFolderOf(path);
    }
    // Kept by a second name, the file is still at its own, unless only a sync after the save's rename failed; then
    // the copy stays, and the new file is read again or kept as well.
    reading_ = before_;
  }

 private:
  const char* name_;
  Reading& reading_;
  Reading before_;
  std::optional<Kept> kept_;
};

// Before either file is replaced, the words of one that could not be read join the model beneath what it holds.
void readPendingFiles() {
  if (gExportReading == Reading::Pending) readExport(joinBeneath);
  if (gDumpReading == Reading::Pending) readPendingDump();
}

// Left in place, the dump would be read again at every start. One whose words the model holds is removed, and any
// other kept aside.
ZoStatus retireDump() {
  if (gDumpReading != Reading::Held)
    return KeptAside{"Zo_DLMExport", kDumpFile, "DLM dump file", gDumpReading, Fate::Retired} ? ZO_OK : ZO_ERR_FILE_IO;
  if (removeDurably(dbPath(kDumpFile)) || errno == ENOENT) return ZO_OK;
  kLog.error("[Zo_DLMExport] DLM dump file can not be removed. (errno=%d)", errno);
  return ZO_ERR_FILE_IO;
}

// Writes the model's stream in place of "dlm_export".
ZoStatus writeExport() {
  const ModelStream stream{"Zo_DLMExport"};
  if (!stream.hasRoom()) return ZO_ERR_NO_MEMORY;
  if (const LUMStatus status = stream.status()) {
    kLog.error("[Zo_DLMExport] LUMAWDLMExport failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return saveDB(kExportFile, stream.bytes(), "Zo_DLMExport", "DLM export");
}

// Saves need a model, so none is made before start-up, the old dictionary's words when it is left for the next start,
// and a data folder that no other process's engine owns.
ZoStatus checkSave() {
  if (!gIMEInfo.shared.model.pDLM) return ZO_ERR_GENERAL;
  if (const ZoStatus status = holdBackSaveOfModel()) return status;
  return folderWriteAccess();
}

}  // namespace

ModelSetAside::ModelSetAside() : live_{gIMEInfo.shared.model}, enabled_{gIMEInfo.shared.settings.bDlmEnabled} {
  LUMAWDLMInit(kEngine, nullptr, 0);
}

ModelSetAside::~ModelSetAside() {
  LUMAWDLMInit(kEngine, nullptr, 0);
  gIMEInfo.shared.model = live_;
  gIMEInfo.shared.settings.bDlmEnabled = enabled_;
}

std::optional<bool> hasModelFile() {
  std::optional<bool> has = false;
  for (const char* name : {kDumpFile, kExportFile}) {
    size_t size = 0;
    const ZoStatus status = measureFile(dbPath(name).c_str(), size);
    if (status == ZO_ERR_FILE_STAT && errno != platform::kNotRegularFile) {
      has.reset();
    } else if (status != ZO_ERR_FILE_OPEN) {
      return true;  // a file that cannot be read is there all the same
    }
  }
  return has;
}

ZoStatus DLMStart() {
  gExportReading = gDumpReading = Reading::Held;
  forgetOldWords();
  const std::optional<bool> modelFile = hasModelFile();
  if (modelFile != true && IS_UDB_EXIST()) {
    if (folderWriteAccess() != ZO_OK) {
      kLog.info("[DLMStart] UDB is left as it is for the engine that owns the data folder.");
    } else if (modelFile == false) {
      return DLMStart_UDB();
    } else {
      awaitLookAtModelFiles();
    }
  }
  const bool hasDump = mayExist(dbPath(kDumpFile).c_str());
  const bool hasExport = mayExist(dbPath(kExportFile).c_str());
  if (hasDump) {
    bool asStored = false;
    const ZoStatus status = loadAndAttachDump(asStored);
    if (status == ZO_OK) {
      noteDumpRead(asStored);
      if (!asStored && !_LUMAW_DLM_HoldsWords(gIMEInfo.shared.model)) {
        importIfPossible();  // nothing of the damaged dump is left to join, not even its settings
      } else if (hasExport) {
        if (const ZoStatus joined = readExport(joinWithDump)) {
          kLog.info("[DLMStart] DLM export file can not be joined with the dump whole. (status=%d)", joined);
        }
      }
      return ZO_OK;
    }
    gDumpReading = readingAfter(status);
  }
  return DLMStart_Import() == ZO_OK ? ZO_OK : ZO_ERR_GENERAL;
}

ZoStatus DLM_loadDump() {
  HeapBlock block = newModelBlock(__func__);
  if (!block) return ZO_ERR_NO_MEMORY;
  if (const ZoStatus status = readDump(block.bytes())) return status;
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  return ZO_OK;
}

ZoStatus DLMStart_loadDump() {
  bool asStored = false;
  return loadAndAttachDump(asStored);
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
  if (const ZoStatus status = checkSave()) return status;
  readPendingFiles();
  KeptAside replaced{__func__, kExportFile, "DLM export file", gExportReading, Fate::Replaced};
  if (!replaced) return ZO_ERR_FILE_IO;
  if (const ZoStatus status = writeExport()) {
    replaced.putBack();
    return status;
  }
  settleOldFile();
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
  if (const ZoStatus status = checkSave()) return status;
  if (gDumpReading == Reading::Pending) readPendingDump();
  KeptAside replaced{"DLMFlush", kDumpFile, "DLM dump file", gDumpReading, Fate::Replaced};
  if (!replaced) return ZO_ERR_FILE_IO;
  const ZoStatus status = saveDB(kDumpFile, modelBytes(), "DLMFlush", "DLM");
  if (status == ZO_OK) {
    settleOldFile();
  } else {
    replaced.putBack();
  }
  return status;
}
