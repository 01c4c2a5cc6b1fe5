#include "host/user_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "host/files.h"
#include "host/log.h"

namespace zo::host {
namespace {

constexpr char SD_IME_TUDB_FILE[] = "tudb.dat";
constexpr std::array kFileNames{"udb", SD_IME_TUDB_FILE, "dlm_export", "dlm_dump", "stm_dump"};
constexpr char kModelFolder[] = "app_db";

// How the log names the end of a file at its own name: removed, or kept aside, and what a removal completes.
struct Endings {
  const char* removal;
  const char* keeping;
  const char* completed = nullptr;
};
constexpr std::array<Endings, kFileNames.size()> kEndings{{{"UDB_remove", "UDB_backup", "DLMStart_UDB"},
                                                           {"UserFiles", "UserFiles"},
                                                           {"UserFiles", "UserFiles"},
                                                           {"UserFiles", "UserFiles"},
                                                           {"UserFiles", "UserFiles"}}};

// The two kinds of kept copy.
enum class Kind { Owed, Damaged };
constexpr const char* suffixOf(Kind kind) { return kind == Kind::Owed ? ".owed" : ".bak"; }

// How many damaged copies of a file stay. Three show whether a fault repeats and what the file held before it; with no
// bound, a fault at every save would fill the disk, a model's 1.25 MB at a time. Nothing reads them, so fewer lose no
// word.
constexpr size_t kDamagedCopiesKept = 3;

// What cannot be given a second name, so that it is moved instead: a folder, or a file on a file system without them.
constexpr std::array kCannotLink{EPERM, EXDEV, EMLINK, ENOTSUP, EOPNOTSUPP, ENOSYS};

enum class Ownership {
  Unknown,  // the lock could not be had for a reason that may pass: nothing is saved until it can
  Owned,
  InUse,     // by another process, until it lets the folder go
  Lockless,  // the file system has no locks, and the engine saves as if it owned the folder
};

// A file read into the model, or at a name that a save does not write, and what the next save does with it. `saved`
// once a save held its words but could not settle it: the next save tries again.
struct Pending {
  UserFile file;
  std::string path;
  Settling settling;
  bool saved = false;
};

struct Files {
  std::array<FileState, kFileNames.size()> states{};
  std::vector<Pending> pending;
  Ownership ownership = Ownership::Unknown;
};
Files gFiles;

size_t indexOf(UserFile file) { return static_cast<size_t>(file); }

// Whether a save of this run is to settle what lies at the path.
bool isPending(const std::string& path) {
  return std::ranges::any_of(gFiles.pending, [&](const Pending& pending) { return pending.path == path; });
}

// The number of a kept name of the file of this kind: 0 for "NAME.bak", n for "NAME.bak.n"; none for another name.
std::optional<uint64_t> keptNumber(std::string_view name, std::string_view base, Kind kind) {
  const std::string stem = std::string{base} + suffixOf(kind);
  if (!name.starts_with(stem)) return std::nullopt;
  name.remove_prefix(stem.size());
  if (name.empty()) return 0;
  uint64_t number = 0;
  if (name.size() < 2 || name[0] != '.' || name[1] == '0') return std::nullopt;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
  return number;
}

// The kept copies of the file at `base` of this kind, in the order they were made, and the number that the next takes.
struct KeptCopies {
  std::vector<std::pair<uint64_t, std::string>> names;
  uint64_t next = 0;
};

std::optional<KeptCopies> keptCopiesOf(const std::string& base, Kind kind) {
  std::vector<std::string> names;
  if (!platform::listFolder(folderOf(base).c_str(), names)) return std::nullopt;
  const std::string_view baseName = std::string_view{base}.substr(base.rfind('/') + 1);
  KeptCopies kept;
  for (std::string& name : names) {
    const std::optional<uint64_t> number = keptNumber(name, baseName, kind);
    if (number) kept.names.emplace_back(*number, std::move(name));
  }
  std::ranges::sort(kept.names);
  if (kept.names.empty()) return kept;
  kept.next = kept.names.back().first + 1;
  // Past the highest number there is none, and the lowest that is free is taken instead: a finite folder leaves one.
  if (kept.next == 0) {
    size_t free = 0;
    while (free < kept.names.size() && kept.names[free].first == free) ++free;
    kept.next = free;
  }
  return kept;
}

// The owed copies of the file, or none when its folder cannot be listed.
std::optional<std::vector<Copy>> listOwedCopies(UserFile file) {
  const std::string path = pathOf(file);
  std::optional<KeptCopies> kept = keptCopiesOf(path, Kind::Owed);
  std::vector<Copy> copies;
  if (!kept) return errno == ENOENT ? std::optional{copies} : std::nullopt;  // a missing folder holds none
  for (auto& [number, name] : kept->names) copies.push_back({name, folderOf(path) + "/" + name});
  return copies;
}

bool isSameFile(const platform::FileFacts& one, const platform::FileFacts& other) {
  return one.device == other.device && one.inode == other.inode;
}

// After a damaged copy of the file at `base` was made, removes the oldest of those made before it, so that no more than
// kDamagedCopiesKept stay. Only regular files go, never a second name of the file at its own name; a removal that
// fails leaves the copy for the next keep to try.
void pruneDamaged(const KeptCopies& older, const std::string& base) {
  if (older.names.size() < kDamagedCopiesKept) return;
  platform::FileFacts live;
  const Sight file = lookAt(base, &live);
  if (file == Sight::Unknown) return;  // every copy may be a second name of it
  std::vector<std::string> copies;
  for (const auto& [number, name] : older.names) {
    const std::string copy = folderOf(base) + "/" + name;
    platform::FileFacts facts;
    if (lookAt(copy, &facts) == Sight::File && (file != Sight::File || !isSameFile(facts, live))) {
      copies.push_back(copy);
    }
  }
  for (size_t index = 0; index + kDamagedCopiesKept <= copies.size(); ++index) {
    if (platform::removeFile(copies[index].c_str())) {
      kLog.info("[UserFiles] The damaged copy %s is removed, as newer ones are kept", copies[index].c_str());
    } else {
      kLog.warning("[UserFiles] The damaged copy %s can not be removed. (errno=%d)", copies[index].c_str(), errno);
    }
  }
}

struct Keeping {
  std::string name;
  bool moved;  // else the name is a second one, and the file is still at its own
};

// Keeps the file at `path` under a fresh kept name of the file at `base`: a second name where `byLink` allows it and
// the file can have one, else the file moves there. A regular file that has a kept name of this kind already keeps that
// one. Fails with errno, ENOENT when there is nothing to keep.
std::optional<Keeping> keep(const std::string& path, const std::string& base, Kind kind, bool byLink) {
  const std::optional<KeptCopies> kept = keptCopiesOf(base, kind);
  if (!kept) return std::nullopt;
  platform::FileFacts facts;
  if (byLink && lookAt(path, &facts) == Sight::File) {
    for (const auto& [number, name] : kept->names) {
      const std::string copy = folderOf(base) + "/" + name;
      platform::FileFacts copyFacts;
      if (lookAt(copy, &copyFacts) == Sight::File && isSameFile(facts, copyFacts)) return Keeping{copy, false};
    }
  }
  const std::string name = base + suffixOf(kind) + (kept->next > 0 ? "." + std::to_string(kept->next) : "");
  std::optional<Keeping> keeping;
  if (byLink) {
    if (platform::linkFile(path.c_str(), name.c_str())) {
      keeping = Keeping{name, false};
    } else if (std::ranges::count(kCannotLink, errno) == 0) {
      return std::nullopt;
    }
  }
  if (!keeping) {
    if (!platform::renameFile(path.c_str(), name.c_str())) return std::nullopt;
    keeping = Keeping{name, true};
  }
  if (kind == Kind::Damaged) pruneDamaged(*kept, base);
  // A removal that a power cut takes back costs nothing. If this sync fails, so does the one after the save that
  // follows a second name.
  syncFolderOf(name);
  return keeping;
}

std::optional<Keeping> keepLogged(const std::string& path, const std::string& base, Kind kind, bool byLink,
                                  const char* why) {
  std::optional<Keeping> kept = keep(path, base, kind, byLink);
  const int error = errno;
  if (kept) {
    kLog.warning("[UserFiles] %s %s is kept as %s", why, path.c_str(), kept->name.c_str());
  } else if (error != ENOENT) {
    kLog.error("[UserFiles] %s %s can not be kept. (errno=%d)", why, path.c_str(), error);
  }
  errno = error;
  return kept;
}

bool reportEnding(bool done, const char* function) {
  const int error = errno;
  if (done) {
    kLog.info("[%s] Done", function);
  } else {
    kLog.error("[%s] Failed. (errno=%d)", function, error);
  }
  errno = error;
  return done;
}

// Ends a file or a copy that a save settled. Gives whether it did; errno ENOENT when it was gone already.
bool settle(const Pending& pending) {
  const bool own = pending.path == pathOf(pending.file);
  const Endings& endings = kEndings[indexOf(pending.file)];
  if (pending.settling == Settling::Remove) {
    const bool removed = removeDurably(pending.path);
    if (own) reportEnding(removed, endings.removal);
    if (own && endings.completed) kLog.info("[%s] Done", endings.completed);
    return removed;
  }
  const bool kept =
      keepLogged(pending.path, pathOf(pending.file), Kind::Damaged, /*byLink=*/false, "A damaged file,").has_value();
  if (own) reportEnding(kept, endings.keeping);
  return kept;
}

bool settled(const Pending& pending) { return settle(pending) || errno == ENOENT; }

// The copies read into the model go only with the words that the same engine read from them.
void forgetCopiesRead() {
  std::erase_if(gFiles.pending, [](const Pending& pending) { return pending.path != pathOf(pending.file); });
}

Ownership lockFolder() {
  const std::string folder = platform::dataFolder();
  for (bool movedOddLock = false;;) {
    switch (platform::lockDataFolder(folder)) {
      case platform::FolderLock::Held: return Ownership::Owned;
      case platform::FolderLock::Taken: return Ownership::InUse;
      case platform::FolderLock::NotAFile: {
        // Whatever an older version or anyone else left at the lock's name, a fresh lock takes it.
        const std::string lock = folder + "/" + platform::kLockFile;
        if (movedOddLock || !keepLogged(lock, lock, Kind::Damaged, /*byLink=*/false, "Not a lock at")) break;
        movedOddLock = true;
        continue;
      }
      case platform::FolderLock::Unsupported: return Ownership::Lockless;
      case platform::FolderLock::Failed: break;
    }
    return Ownership::Unknown;
  }
}

bool holds(Ownership ownership) { return ownership == Ownership::Owned || ownership == Ownership::Lockless; }

void makeModelFolder();

// `starting` tells of the outcome even when it is the one before.
void takeDataFolder(bool starting = false) {
  const Ownership before = gFiles.ownership;
  Ownership now = lockFolder();
  const int error = errno;
  if (before == Ownership::InUse && now == Ownership::Unknown) now = Ownership::InUse;  // nothing said it was let go
  gFiles.ownership = now;
  if (now == before && !starting) return;
  if (now == Ownership::InUse) {
    kLog.error("[Zo_Init] The data folder is in use by another process: nothing is saved until it lets it go.");
  } else if (!holds(now)) {
    kLog.warning("[Zo_Init] The data folder can not be locked. (errno=%d)", error);
  }
  // Another engine may have written any file meanwhile.
  if (now == Ownership::Owned && (before == Ownership::InUse || before == Ownership::Unknown)) {
    for (const UserFile file : {UserFile::Export, UserFile::Dump, UserFile::Touch}) note(file, FileState::Owed);
    forgetCopiesRead();
  }
}

// app_db must be a folder of the data folder's own: anything else there, a link above all, is moved aside, and a
// fresh folder takes its place.
void makeModelFolder() {
  const std::string folder = dataPath(kModelFolder);
  platform::FileFacts facts;
  if (platform::inspect(folder.c_str(), facts)) {
    if (facts.folder) return;
    if (!keepLogged(folder, folder, Kind::Owed, /*byLink=*/false, "Not a folder at")) return;
  } else if (errno != ENOENT) {
    return;
  }
  if (platform::makeFolder(folder.c_str())) {
    syncFolderOf(folder);
  } else {
    kLog.error("[UserFiles] %s can not be made. (errno=%d)", folder.c_str(), errno);
  }
}

bool isModelFile(UserFile file) { return file != UserFile::Touch; }

}  // namespace

const char* fileName(UserFile file) { return kFileNames[indexOf(file)]; }

std::string pathOf(UserFile file) {
  const char* name = fileName(file);
  return file == UserFile::Dictionary || file == UserFile::Transfer ? dataPath(name) : dbPath(name);
}

FileState stateOf(UserFile file) { return gFiles.states[indexOf(file)]; }

void note(UserFile file, FileState state) { gFiles.states[indexOf(file)] = state; }

Sight lookAt(const std::string& path, platform::FileFacts* facts) {
  platform::FileFacts seen;
  if (!platform::inspect(path.c_str(), seen)) {
    if (errno == ENOENT) return Sight::Nothing;
    return errno == platform::kNotRegularFile ? Sight::OddObject : Sight::Unknown;
  }
  if (facts) *facts = seen;
  return seen.regular ? Sight::File : Sight::OddObject;
}

void beginStart() {
  gFiles.ownership = Ownership::Unknown;
  takeDataFolder(/*starting=*/true);
  gFiles.states.fill(FileState::Absent);
  gFiles.pending.clear();
}

ZoStatus mayWrite() {
  if (gFiles.ownership != Ownership::Owned) takeDataFolder();
  switch (gFiles.ownership) {
    case Ownership::InUse: return ZO_ERR_FOLDER_IN_USE;
    case Ownership::Unknown: return ZO_ERR_FILE_IO;
    case Ownership::Owned:
    case Ownership::Lockless: break;
  }
  makeModelFolder();  // whatever took its place since
  return ZO_OK;
}

bool holdsFolder() { return holds(gFiles.ownership); }

std::vector<Copy> owedCopiesOf(UserFile file) { return listOwedCopies(file).value_or(std::vector<Copy>{}); }

bool mayHaveOwedCopies(UserFile file) {
  const std::optional<std::vector<Copy>> copies = listOwedCopies(file);
  return !copies || !copies->empty();
}

bool owedCopiesTakenIn(UserFile file) {
  const std::optional<std::vector<Copy>> copies = listOwedCopies(file);
  // Something else at a copy's name, as a folder that a save moved out of the file's way, holds no word of it.
  return copies && std::ranges::all_of(*copies, [](const Copy& copy) {
           return isPending(copy.path) || lookAt(copy.path) == Sight::OddObject;
         });
}

void noteCopyRead(UserFile file, const Copy& copy, FileState state) {
  if (state == FileState::TakenIn || state == FileState::Damaged) {
    gFiles.pending.push_back({file, copy.path, state == FileState::TakenIn ? Settling::Remove : Settling::KeepAside});
  }
}

void settleOnSave(UserFile file, Settling settling) {
  std::erase_if(gFiles.pending, [&](const Pending& pending) { return pending.path == pathOf(file); });
  gFiles.pending.push_back({file, pathOf(file), settling});
}

bool awaitsSave(UserFile file) { return isPending(pathOf(file)); }

void forgetTakenIn() {
  const auto unsaved = [](const Pending& pending) { return isModelFile(pending.file) && !pending.saved; };
  const bool dictionary = std::ranges::any_of(gFiles.pending, [&](const Pending& pending) {
    return unsaved(pending) && pending.path == pathOf(UserFile::Dictionary);
  });
  std::erase_if(gFiles.pending, unsaved);
  if (!dictionary) return;
  note(UserFile::Dictionary, FileState::Owed);
  moveOwed(UserFile::Dictionary);
}

Room::Room(UserFile file) : file_{file} {
  const std::string path = pathOf(file);
  const Sight sight = lookAt(path);
  if (sight == Sight::Nothing) return;
  if (sight == Sight::OddObject) {
    ready_ = keepLogged(path, path, Kind::Owed, /*byLink=*/false, "Not a regular file at").has_value();
    return;
  }
  // A file that could not be looked at is kept all the same, if it owes words.
  const FileState state = stateOf(file);
  if (state != FileState::Owed && state != FileState::Damaged) return;
  const Kind kind = state == FileState::Owed ? Kind::Owed : Kind::Damaged;
  std::optional<Keeping> kept = keepLogged(path, path, kind, /*byLink=*/true, "Before the save, a file");
  ready_ = kept || errno == ENOENT;
  if (kept) {
    kept_ = std::move(kept->name);
    moved_ = kept->moved;
  }
}

void Room::putBack() {
  if (kept_.empty()) return;
  const std::string path = pathOf(file_);
  if (!moved_) {
    // The file is still at its own name, and is kept again at the next save; unless only a sync after the save's
    // rename failed, and the new content took its name.
    platform::FileFacts file;
    platform::FileFacts copy;
    if (lookAt(path, &file) == Sight::File && lookAt(kept_, &copy) == Sight::File && isSameFile(file, copy)) {
      removeDurably(kept_);
    }
  } else if (lookAt(path) == Sight::Nothing && platform::renameFile(kept_.c_str(), path.c_str())) {
    syncFolderOf(path);
  }
}

bool moveOwed(UserFile file) {
  const std::string path = pathOf(file);
  if (!keepLogged(path, path, Kind::Owed, /*byLink=*/false, "A file that can not be read,") && errno != ENOENT) {
    return false;
  }
  note(file, FileState::Absent);
  return true;
}

bool removeFile(UserFile file) {
  const bool removed = settle({file, pathOf(file), Settling::Remove});
  if (removed) note(file, FileState::Absent);
  return removed;
}

bool keepAside(UserFile file) {
  const bool kept = settle({file, pathOf(file), Settling::KeepAside});
  if (kept) note(file, FileState::Absent);
  return kept;
}

void afterSave(std::initializer_list<UserFile> saved) {
  // The names that the save wrote hold its own files now, whatever was to become of what was there.
  for (const UserFile file : saved) {
    note(file, FileState::TakenIn);
    std::erase_if(gFiles.pending, [&](const Pending& pending) { return pending.path == pathOf(file); });
  }
  // The export holds all that the dump held, and a dump left beside it would be read again at every start. A damaged
  // file of the model left beside the other, saved after it, would have a counter that may say otherwise.
  for (const auto& [file, other] : {std::pair{UserFile::Export, UserFile::Dump}, {UserFile::Dump, UserFile::Export}}) {
    if (std::ranges::count(saved, file) == 0) continue;
    if (file == UserFile::Export && stateOf(other) == FileState::TakenIn) settleOnSave(other, Settling::Remove);
    if (stateOf(other) == FileState::Damaged) settleOnSave(other, Settling::KeepAside);
  }
  const bool model = std::ranges::any_of(saved, isModelFile);
  std::erase_if(gFiles.pending, [&](Pending& pending) {
    if (isModelFile(pending.file) != model) return false;
    if (!settled(pending)) {
      pending.saved = true;
      return false;
    }
    if (pending.path == pathOf(pending.file)) note(pending.file, FileState::Absent);
    return true;
  });
}

}  // namespace zo::host
