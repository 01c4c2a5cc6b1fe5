#include "host/model_join.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/bytes.h"
#include "base/scoped.h"
#include "base/symbols.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/user_files.h"
#include "learning/model/levels.h"
#include "learning/model/model.h"

namespace zo::host {
namespace {

// An export stream starts | version :1 | update counter :4 |, big-endian. The counter grows with every change of the
// model, and an export carries it, so of two files of one model the one with the higher counter is the newer.
constexpr size_t kUpdateCounterOffset = 1;
constexpr size_t kUpdateCounterSize = 4;
constexpr size_t kHeaderSize = kUpdateCounterOffset + kUpdateCounterSize;
// It ends with | checksum :4 |, over all bytes before it.
constexpr size_t kChecksumSize = 4;

// An event is known by a 64-bit FNV-1a hash of its bytes, which tells this run's changes from what the model started
// from.
constexpr uint64_t kEventHashStart = 0xCBF29CE484222325;
constexpr uint64_t kEventHashFactor = 0x100000001B3;

// No stream is longer than the block that it is made from: it leaves out the slots, links and pool offsets, and
// spends fewer bytes on every record than the block does. So a longer export file is no stream of any model.
size_t largestExport() { return LUMAWDLMGetDataSize(); }

// The block that it replaces must not be attached.
HeapBlock newModelBlock(const char* function) {
  gIMEInfo.dwDLMSize = LUMAWDLMGetDataSize();
  releaseBlock({function, kModelBlockName}, gIMEInfo.pDLMInfo);
  return {{function, kModelBlockName}, gIMEInfo.dwDLMSize};
}

uint32_t updateCounterOf(std::span<const uint8_t> stream) {
  return stream.size() >= kHeaderSize ? loadBE32(&stream[kUpdateCounterOffset]) : 0;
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

template <typename Use>
uint32_t handOn(uintptr_t use, const LUM_SYNC_Event* event, uint32_t size) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the engine hands back the address that sendModelTo gave it
  (*reinterpret_cast<Use*>(use))(std::span<const uint8_t>{event, size});
  return 0;
}

// The whole model goes to `use` as change events, one at a time, with the events of anyone listening held back
// meanwhile.
template <typename Use>
void sendModelTo(Use use) {
  ModelState& model = gIMEInfo.shared.model;
  const ScopedValue callback{model.pfDLMEventCallback, &handOn<Use>};
  const ScopedValue userData{model.dwDLMEventUserData, reinterpret_cast<uintptr_t>(&use)};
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

// The model's whole content as change events, in a block of their own. The second pass gives what the first counted;
// should it give more, only what fits is kept, and the block counts as failed.
class ModelEvents {
 public:
  explicit ModelEvents(const char* function) : block_{{function, "event_buff"}, countedSize()} {
    if (!block_) return;
    const std::span<uint8_t> room = block_.bytes();
    sendModelTo([&](std::span<const uint8_t> event) {
      if (size_ + event.size() <= room.size()) std::ranges::copy(event, room.data() + size_);
      size_ += event.size();
    });
    if (size_ > room.size()) block_ = HeapBlock{};
  }

  explicit operator bool() const { return static_cast<bool>(block_); }
  std::span<const uint8_t> bytes() const { return block_.bytes().first(block_ ? size_ : 0); }

 private:
  static size_t countedSize() {
    size_t size = 0;
    sendModelTo([&](std::span<const uint8_t> event) { size += event.size(); });
    return size;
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

// Hands each event of the model as it is now to what it is given.
constexpr auto eachModelEvent = [](auto use) { sendModelTo(use); };

// The set of keys that `keyOf` gives some events, in a block of its own. `eachEvent` hands every event to what it is
// given, the same events each time.
class EventKeys {
 public:
  template <typename EachEvent, typename KeyOf>
  EventKeys(EachEvent eachEvent, KeyOf keyOf)
      : keys_{{"DLM_Import", "event_keys"}, countOf(eachEvent, keyOf) * sizeof(uint64_t)} {
    if (!keys_) return;
    const std::span<uint64_t> keys{keys_.data<uint64_t>(), keys_.bytes().size() / sizeof(uint64_t)};
    size_t count = 0;
    eachEvent([&](std::span<const uint8_t> event) {
      const std::optional<uint64_t> key = keyOf(event);
      if (key && count < keys.size()) keys[count++] = *key;
    });
    const std::span<uint64_t> gathered = keys.first(count);
    std::ranges::sort(gathered);
    sorted_ = gathered.first(static_cast<size_t>(std::unique(gathered.begin(), gathered.end()) - gathered.begin()));
  }
  template <typename KeyOf>
  EventKeys(const ModelEvents& events, KeyOf keyOf)
      : EventKeys{[&](auto use) { forEachEvent(events.bytes(), use); }, keyOf} {}

  explicit operator bool() const { return static_cast<bool>(keys_); }
  bool holds(std::optional<uint64_t> key) const { return key && std::ranges::binary_search(sorted_, *key); }
  bool holdsAll(const EventKeys& other) const { return std::ranges::includes(sorted_, other.sorted_); }

 private:
  template <typename EachEvent, typename KeyOf>
  static size_t countOf(EachEvent eachEvent, KeyOf keyOf) {
    size_t count = 0;
    eachEvent([&](std::span<const uint8_t> event) { count += keyOf(event).has_value(); });
    return count;
  }

  HeapBlock keys_;
  std::span<const uint64_t> sorted_;
};

// A word that the model holds, in use or deleted.
std::optional<uint64_t> anyWord(std::span<const uint8_t> event) {
  const std::optional<WordEvent> word = wordOf(event);
  return word ? std::optional{keyOf(*word)} : std::nullopt;
}

// A word in use: what a deletion from elsewhere would remove.
std::optional<uint64_t> wordInUse(std::span<const uint8_t> event) {
  const std::optional<WordEvent> word = wordOf(event);
  if (!word || word->bSource == dlm::kLevelDeleted) return std::nullopt;
  return keyOf(*word);
}

std::optional<uint64_t> deletedWord(std::span<const uint8_t> event) {
  const std::optional<WordEvent> word = wordOf(event);
  if (!word || word->bSource != dlm::kLevelDeleted) return std::nullopt;
  return keyOf(*word);
}

// An event whole, so that two equal events share it; two unequal ones are most unlikely to.
std::optional<uint64_t> eventKey(std::span<const uint8_t> event) {
  uint64_t hash = kEventHashStart;
  for (const uint8_t byte : event) hash = (hash ^ byte) * kEventHashFactor;
  return hash;
}

// Whether a join lets the events delete what the stream holds: not where the two are in doubt which is newer.
enum class Deletions { Applied, Withheld };

// Hands the events that `take` picks to the model one at a time, where they win over what it holds, whichever kind
// each is; `whole` turns false when the model lost a word meanwhile. An event changes only its own word, and a deletion
// leaves a marker of it, so the model still holds every word that it held before or that an event gave it, in use or
// deleted, unless it dropped words to make room for the events, as a full model does: the oldest go, which may be
// the words that earlier events of the same batch gave it.
template <typename Take>
ZoStatus applyKeepingEveryWord(std::span<const uint8_t> events, Take take, bool& whole) {
  const EventKeys before{eachModelEvent, anyWord};
  if (!before) return ZO_ERR_NO_MEMORY;
  forEachEvent(events, [&](std::span<const uint8_t> event) {
    if (take(event)) LUMAWDLMHandleEvents(kEngine, event.data(), static_cast<uint32_t>(event.size()));
  });
  const EventKeys after{eachModelEvent, anyWord};
  if (!after) return ZO_ERR_NO_MEMORY;
  bool keptEvery = after.holdsAll(before);
  forEachEvent(events, [&](std::span<const uint8_t> event) {
    keptEvery = keptEvery && (!take(event) || !anyWord(event) || after.holds(anyWord(event)));
  });
  whole = whole && keptEvery;
  return ZO_OK;
}

// Whether two streams hold the same model, whatever their counters: the checksum covers the counter too.
bool sameContent(std::span<const uint8_t> one, std::span<const uint8_t> other) {
  constexpr size_t kFrame = kHeaderSize + kChecksumSize;
  if (one.size() != other.size() || one.size() < kFrame) return false;
  const auto version = [](std::span<const uint8_t> stream) { return stream.first(kUpdateCounterOffset); };
  const auto body = [](std::span<const uint8_t> stream) { return stream.subspan(kHeaderSize, stream.size() - kFrame); };
  return std::ranges::equal(version(one), version(other)) && std::ranges::equal(body(one), body(other));
}

// A join holds every change of what it joined, and so counts as changed after each of them: its counter is at least
// the highest of theirs. The events that it lays on raise it by one each, which may be far less than a file's many
// changes raised the file's; a save after the join would then write a file that is newer by its time but older by its
// counter than one that it joined, and the next start would doubt the pair. And a join that changed what the model
// holds counts on past the model's own counter, even when that was the highest: the model was read anew, and an
// enumeration running over the join must start again.
class JoinedCounter {
 public:
  // Of the model as it is, and of the stream that joins it.
  explicit JoinedCounter(std::span<const uint8_t> stream)
      : model_{_LUMAW_DLM_UpdateCounter(gIMEInfo.shared.model)},
        highest_{std::max(model_, updateCounterOf(stream))},
        before_{"DLM_Import"} {}

  void hold() const {
    ModelState& model = gIMEInfo.shared.model;
    _LUMAW_DLM_RaiseUpdateCounter(model, highest_);
    // Without memory to tell, the model counts as changed: an enumeration that starts again loses nothing.
    const ModelStream after{"DLM_Import"};
    if (!before_ || !after || !sameContent(before_.bytes(), after.bytes())) {
      _LUMAW_DLM_RaiseUpdateCounter(model, model_ + 1);
    }
  }

  // For a join of files that disagree on which is newer, where the model holds the one written last: the other's
  // counter is the damaged one, which the join began from. It may lie anywhere, and one near the counter's end would
  // wrap within a few changes, to below the files that the next saves write; so the join counts on from the model's.
  void holdInDoubt() const { _LUMAW_DLM_SetUpdateCounter(gIMEInfo.shared.model, model_ + 1); }

 private:
  uint32_t model_;
  uint32_t highest_;
  ModelStream before_;
};

// Reads a stream into the model beneath what the model holds: the stream's words join it, and where the two differ,
// the model wins, as the events of a newer copy would. A damaged stream leaves the model as it was. `whole` turns false
// when the two did not fit together. With the deletions withheld, a word in use in either stays in use, only the
// words that neither holds stay deleted, and the join counts on from the model's counter.
ZoStatus importBeneath(std::span<const uint8_t> stream, bool& whole, Deletions deletions = Deletions::Applied) {
  const ModelBackup backup{"DLM_Import"};
  if (!backup) return ZO_ERR_NO_MEMORY;
  const ModelEvents present{"DLM_Import"};
  if (!present) return ZO_ERR_NO_MEMORY;
  const JoinedCounter counter{stream};
  const auto fail = [&](ZoStatus status) {
    backup.restore();
    return status;
  };

  if (const ZoStatus status = importStream(stream)) return fail(status);
  std::optional<EventKeys> inUse;
  if (deletions == Deletions::Withheld) {
    inUse.emplace(eachModelEvent, wordInUse);
    if (!*inUse) return fail(ZO_ERR_NO_MEMORY);
  }
  const auto take = [&](std::span<const uint8_t> event) { return !inUse || !inUse->holds(deletedWord(event)); };
  if (const ZoStatus status = applyKeepingEveryWord(present.bytes(), take, whole)) return fail(status);
  if (deletions == Deletions::Applied) {
    counter.hold();
  } else {
    counter.holdInDoubt();
  }
  return ZO_OK;
}

// A stream of the model as its files made it, and when the newest of them was written.
struct Origin {
  HeapBlock stream;
  size_t size = 0;
  std::optional<int64_t> modified;

  std::span<const uint8_t> bytes() const { return stream.bytes().first(size); }
};

// What the model started from, for as long as a file read later may join it.
std::optional<Origin> gOrigin;

// Keeps a copy of the stream as what the model started from. Without memory for it, there is none, and a file read
// later is left owed rather than joined against the wrong model.
void rememberOrigin(std::span<const uint8_t> stream, std::optional<int64_t> modified) {
  gOrigin.emplace();
  gOrigin->stream = HeapBlock{{"DLMStart", "origin_buff"}, stream.size()};
  if (!gOrigin->stream) return gOrigin.reset();
  std::ranges::copy(stream, gOrigin->stream.data());
  gOrigin->size = stream.size();
  gOrigin->modified = modified;
}

// The model as it is now, as what it started from.
void rememberModel(std::optional<int64_t> modified) {
  const ModelStream model{"DLMStart"};
  if (model) rememberOrigin(model.bytes(), modified);
}

std::optional<int64_t> newest(std::optional<int64_t> one, std::optional<int64_t> other) {
  return one && other ? std::max(*one, *other) : one ? one : other;
}

int compare(auto a, auto b) { return (a > b) - (a < b); }

// A dump is written after the export that it outdates, and an export removes the dump that it outdates, so of two
// sound files the one with the higher counter is also the one written last. Where the two tell otherwise, one of the
// counters is damaged, and neither file can be trusted to say what the user deleted.
bool newerIsInDoubt(std::span<const uint8_t> one, std::optional<int64_t> oneModified, std::span<const uint8_t> other,
                    std::optional<int64_t> otherModified) {
  if (!oneModified || !otherModified) return false;
  return compare(updateCounterOf(one), updateCounterOf(other)) * compare(*oneModified, *otherModified) < 0;
}

// The two streams as a start with both files makes them: the older is read first and the newer over it, so their
// words join, and where they differ the newer wins. Of two with the same counter, `other` wins. In doubt which is
// newer, the times tell it, no deletion of either is applied, the join counts on from the counter of the one written
// last, and it is not whole.
ZoStatus joinStreams(std::span<const uint8_t> stream, std::optional<int64_t> modified, std::span<const uint8_t> other,
                     std::optional<int64_t> otherModified, bool inDoubt, bool& whole) {
  if (inDoubt) kLog.warning("[DLMStart] The DLM files disagree on which is newer: both join without deletions.");
  const bool streamIsNewer = inDoubt ? *modified > *otherModified : updateCounterOf(stream) > updateCounterOf(other);
  if (const ZoStatus status = importStream(streamIsNewer ? stream : other)) return status;
  const ZoStatus status =
      importBeneath(streamIsNewer ? other : stream, whole, inDoubt ? Deletions::Withheld : Deletions::Applied);
  whole = whole && !inDoubt;
  return status;
}

// This run's own changes: the events of the model that what it started from does not hold as they are.
class Changes {
 public:
  Changes() : present_{"DLM_Import"} {}

  // With the origin in the model, for as long as it takes to tell.
  bool tell() {
    started_.emplace("DLM_Import");
    if (*started_) keys_.emplace(*started_, eventKey);
    return present_ && keys_ && *keys_;
  }
  explicit operator bool() const { return static_cast<bool>(present_); }

  // Lays them on the model; `whole` turns false when it lost a word meanwhile.
  ZoStatus apply(bool& whole) const {
    return applyKeepingEveryWord(
        present_.bytes(), [&](auto event) { return !keys_->holds(eventKey(event)); }, whole);
  }

 private:
  ModelEvents present_;
  std::optional<ModelEvents> started_;
  std::optional<EventKeys> keys_;
};

// Joins a stream read from a file with what the model started from, as a start with both files would, and lays this
// run's own changes on top. So a deletion made before the later read stays made, and one that the file made stays made
// unless this run learned the word again. The join becomes what a file read later still joins against. `whole` turns
// false where the file cannot be trusted, or its words did not all fit.
ZoStatus joinWithOrigin(std::span<const uint8_t> stream, std::optional<int64_t> modified, bool& whole) {
  if (!gOrigin) return ZO_ERR_NO_MEMORY;
  const ModelBackup backup{"DLM_Import"};
  Changes changes;
  if (!backup || !changes) return ZO_ERR_NO_MEMORY;
  // The model starts again from its origin, which its own changes then join: it counts as changed after itself too.
  const JoinedCounter counter{stream};
  const auto fail = [&](ZoStatus status) {
    backup.restore();
    return status;
  };
  const bool inDoubt = newerIsInDoubt(stream, modified, gOrigin->bytes(), gOrigin->modified);
  if (const ZoStatus status = importStream(gOrigin->bytes())) return fail(status);
  if (!changes.tell()) return fail(ZO_ERR_NO_MEMORY);
  if (const ZoStatus status = joinStreams(stream, modified, gOrigin->bytes(), gOrigin->modified, inDoubt, whole)) {
    return fail(status);
  }
  const ModelStream joined{"DLM_Import"};
  if (!joined) return fail(ZO_ERR_NO_MEMORY);
  if (const ZoStatus status = changes.apply(whole)) return fail(status);
  if (!inDoubt) counter.hold();
  rememberOrigin(joined.bytes(), newest(modified, gOrigin->modified));
  return ZO_OK;
}

// What a read of a file of the model came to, and when the file was written.
struct Read {
  ZoStatus status;
  FileState state;
  std::optional<int64_t> modified;
};

FileState stateAfter(ZoStatus status, const std::string& path) {
  switch (status) {
    case ZO_OK: return FileState::TakenIn;
    case ZO_ERR_FILE_OPEN: return lookAt(path) == Sight::Nothing ? FileState::Absent : FileState::Owed;
    case ZO_ERR_GENERAL:  // a file too large for its format, or of another size than the block
    case ZO_ERR_ENGINE: return FileState::Damaged;
    default: return FileState::Owed;
  }
}

// Reads an export file of app_db whole and hands it to `use`, which gives ZO_ERR_ENGINE when the model found it damaged
// or could not take all its words.
template <typename Use>
Read readExport(const char* name, Use use) {
  const std::string path = dbPath(name);
  const Measure measure = measureFile(path.c_str());
  if (measure.status != ZO_OK) {
    kLog.info("[DLM_Import] %s (%s)", describe(measure), path.c_str());
    if (measure.status == ZO_ERR_FILE_OPEN) return {measure.status, FileState::Absent};
    return {measure.status, measure.status == ZO_ERR_GENERAL ? FileState::Damaged : FileState::Owed};
  }
  if (measure.size > largestExport()) {
    kLog.warning("[DLM_Import] File is larger than any export. (%s, size=%zu)", path.c_str(), measure.size);
    return {ZO_ERR_GENERAL, FileState::Damaged};
  }
  const HeapBlock stream{{"DLM_Import", "import_buff"}, measure.size};
  if (!stream) return {ZO_ERR_NO_MEMORY, FileState::Owed};
  int32_t read = 0;
  ZoStatus status = loadDB_NoDef(name, stream.data(), measure.size, &read);
  if (status) {
    kLog.info("[DLM_Import] Exported DLM file loading failed! (status=%d, import_buff_size=%zu, read_size=%d)", status,
              measure.size, read);
    return {status, status == ZO_ERR_GENERAL ? FileState::Owed : stateAfter(status, path)};  // changed since measured
  }
  status = use(stream.bytes().first(static_cast<size_t>(read)), measure.modified);
  return {status, stateAfter(status, path), measure.modified};
}

// A join that could not keep every word, or could not trust the files, counts as damaging the file and the files it
// joined, which are all kept aside at the next save.
void noteNotWhole() {
  for (const UserFile file : {UserFile::Export, UserFile::Dump}) {
    if (stateOf(file) == FileState::TakenIn) note(file, FileState::Damaged);
  }
}

template <typename Join>
auto joining(Join join) {
  return [join](std::span<const uint8_t> stream, std::optional<int64_t> modified) {
    bool whole = true;
    const ZoStatus status = join(stream, modified, whole);
    if (status != ZO_OK || whole) return status;
    noteNotWhole();
    return ZO_ERR_ENGINE;
  };
}

// The copies that earlier runs kept of files that they could not read join beneath the model, since the files at
// their own names were written after them.
ZoStatus joinBeneath(std::span<const uint8_t> stream, std::optional<int64_t> /*modified*/, bool& whole) {
  return importBeneath(stream, whole);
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

// Reads a dump of app_db into a block of the model's size. A dump of another size gives ZO_ERR_GENERAL, and a longer
// one is not read.
Read readDump(const char* name, std::span<uint8_t> block) {
  const std::string path = dbPath(name);
  const Measure measure = measureFile(path.c_str());
  int32_t read = 0;
  if (const ZoStatus status = loadDB_NoDef(name, block.data(), block.size(), &read)) {
    kLog.info("[DLM_loadDump] DLM dump file load failed. (status=%d)", status);
    return {status, stateAfter(status, path)};
  }
  if (std::cmp_not_equal(read, block.size())) {
    kLog.info("[DLM_loadDump] Invalid data size. (read size=%d, engine required=%zu)", read, block.size());
    return {ZO_ERR_GENERAL, FileState::Damaged};
  }
  return {ZO_OK, FileState::TakenIn, measure.status == ZO_OK ? std::optional{measure.modified} : std::nullopt};
}

void noteDumpAttached(bool asStored) {
  if (asStored) return;
  kLog.warning(
      "[DLMStart] DLM dump file was damaged: its sound words are used, and it is kept aside at the next save.");
  note(UserFile::Dump, FileState::Damaged);
}

// Reads the dump of that name into a block of its own, and hands its stream to `use`: the dump is attached in the
// live model's place for as long as it takes to make a stream of it. Gives what the dump is after it.
template <typename Use>
FileState readDumpAside(const char* name, Use use) {
  const HeapBlock block{{"DLM_loadDump", "dump_buff"}, LUMAWDLMGetDataSize()};
  if (!block) return FileState::Owed;
  const Read read = readDump(name, block.bytes());
  if (read.status) return read.state;
  bool asStored = false;
  LUMStatus attached = LUMSTATUS_NONE;
  std::optional<ModelStream> stream;
  {
    const ModelSetAside live;
    attached = attachDump(block.bytes(), asStored);
    if (attached == LUMSTATUS_NONE) stream.emplace("DLM_Import");
  }
  // A dump read whole that the engine refuses is refused the same way at every read, as at start-up: damaged.
  if (attached != LUMSTATUS_NONE) return FileState::Damaged;
  if (!*stream) return FileState::Owed;
  bool whole = true;
  if (use(stream->bytes(), read.modified, whole) != ZO_OK) return FileState::Owed;
  if (!whole) noteNotWhole();
  return whole && asStored ? FileState::TakenIn : FileState::Damaged;
}

// The start-up's dump, attached as the model. Gives when it was written, or none when it could not be attached.
std::optional<std::optional<int64_t>> attachStartDump() {
  HeapBlock block = newModelBlock("DLM_loadDump");
  if (!block) {
    kLog.info("[DLMStart_loadDump] DLM_loadDump failed. (status=%d)", ZO_ERR_NO_MEMORY);
    note(UserFile::Dump, FileState::Owed);
    return std::nullopt;
  }
  const Read read = readDump(fileName(UserFile::Dump), block.bytes());
  note(UserFile::Dump, read.state);
  if (read.status) {
    kLog.info("[DLMStart_loadDump] DLM_loadDump failed. (status=%d)", read.status);
    return std::nullopt;
  }
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  bool asStored = false;
  if (const LUMStatus status = attachDump(modelBytes(), asStored)) {
    kLog.error("[DLMStart_loadDump] LUMAWDLMInit failed. (status=%d)", status);
    note(UserFile::Dump, FileState::Damaged);
    return std::nullopt;
  }
  noteDumpAttached(asStored);
  return read.modified;
}

void importIfPossible() {
  if (DLM_Import() != ZO_OK) kLog.info("[DLMStart_Import] DLM_Import() can not import data successfully, ignore it.");
}

bool anyModelFileOwed() { return owes(UserFile::Export) || owes(UserFile::Dump); }

// When the files that the start read were last written, for a file read later to be judged against.
std::optional<int64_t> gStartModified;

}  // namespace

ModelSetAside::ModelSetAside() : live_{gIMEInfo.shared.model}, enabled_{gIMEInfo.shared.settings.bDlmEnabled} {
  LUMAWDLMInit(kEngine, nullptr, 0);
}

ModelSetAside::~ModelSetAside() {
  LUMAWDLMInit(kEngine, nullptr, 0);
  gIMEInfo.shared.model = live_;
  gIMEInfo.shared.settings.bDlmEnabled = enabled_;
}

std::span<uint8_t> modelBytes() { return {reinterpret_cast<uint8_t*>(gIMEInfo.pDLMInfo), gIMEInfo.dwDLMSize}; }

void beginModelStart() {
  gOrigin.reset();
  gStartModified.reset();
}

ZoStatus readModelFiles() {
  if (lookAt(UserFile::Dump) != Sight::Nothing) {
    if (const auto dumpModified = attachStartDump()) {
      gStartModified = *dumpModified;
      if (!_LUMAW_DLM_HoldsWords(gIMEInfo.shared.model) && stateOf(UserFile::Dump) == FileState::Damaged) {
        importIfPossible();  // nothing of the damaged dump is left to join, not even its settings
      } else {
        rememberModel(gStartModified);
        const Read read = readExport(fileName(UserFile::Export), joining(joinWithOrigin));
        note(UserFile::Export, read.state);
        if (read.state != FileState::Owed) gStartModified = newest(gStartModified, read.modified);
      }
      return ZO_OK;
    }
  }
  if (const ZoStatus status = DLMStart_Import()) return status;
  if (stateOf(UserFile::Export) == FileState::TakenIn)
    gStartModified = measureFile(pathOf(UserFile::Export).c_str()).modified;
  return ZO_OK;
}

void readModelCopies() {
  for (const Copy& copy : owedCopiesOf(UserFile::Export)) {
    noteCopyRead(UserFile::Export, copy, readExport(copy.name.c_str(), joining(joinBeneath)).state);
  }
  for (const Copy& copy : owedCopiesOf(UserFile::Dump)) {
    noteCopyRead(UserFile::Dump, copy, readDumpAside(copy.name.c_str(), joinBeneath));
  }
}

void rememberStart() {
  gOrigin.reset();
  if (anyModelFileOwed() || !holdsFolder()) rememberModel(gStartModified);
}

void readOwedModelFiles() {
  if (owes(UserFile::Export)) {
    note(UserFile::Export, readExport(fileName(UserFile::Export), joining(joinWithOrigin)).state);
  }
  if (owes(UserFile::Dump)) note(UserFile::Dump, readDumpAside(fileName(UserFile::Dump), joinWithOrigin));
  if (!anyModelFileOwed() && holdsFolder()) gOrigin.reset();
}

ZoStatus reloadExport() {
  // The import empties the model before it can know that the file is sound.
  const ModelBackup backup{"Zo_DLMReload"};
  if (!backup) return ZO_ERR_NO_MEMORY;
  const Read read = readExport(fileName(UserFile::Export), [](std::span<const uint8_t> stream, auto modified) {
    const ZoStatus status = importStream(stream);
    if (status == ZO_OK) rememberOrigin(stream, modified);
    return status;
  });
  if (read.status != ZO_OK) {
    backup.restore();
    return read.status;
  }
  note(UserFile::Export, FileState::TakenIn);
  // The model no longer holds what the dump added, so its words are owed until a save reads them again.
  if (lookAt(UserFile::Dump) != Sight::Nothing) note(UserFile::Dump, FileState::Owed);
  if (!anyModelFileOwed() && holdsFolder()) gOrigin.reset();
  return ZO_OK;
}

ZoStatus DLM_loadDump() {
  HeapBlock block = newModelBlock(__func__);
  if (!block) return ZO_ERR_NO_MEMORY;
  if (const Read read = readDump(fileName(UserFile::Dump), block.bytes()); read.status) return read.status;
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  return ZO_OK;
}

ZoStatus DLMStart_loadDump() {
  if (const ZoStatus status = DLM_loadDump()) {
    kLog.info("[DLMStart_loadDump] DLM_loadDump failed. (status=%d)", status);
    return status;
  }
  bool asStored = false;
  if (const LUMStatus status = attachDump(modelBytes(), asStored)) {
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

ZoStatus DLM_Import() {
  const Read read = readExport(fileName(UserFile::Export), [](auto stream, auto) { return importStream(stream); });
  note(UserFile::Export, read.state);
  return read.status;
}

}  // namespace zo::host
