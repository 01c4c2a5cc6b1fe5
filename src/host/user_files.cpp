#include "host/user_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <utility>

#include "host/files.h"
#include "host/log.h"

namespace zo::host {
namespace {

constexpr std::array kFileNames{"udb", "tudb.dat", "dlm_export", "dlm_dump", "stm_dump"};
constexpr char kModelFolder[] = "app_db";

// The two kinds of kept copy.
enum class Kind { Owed, Damaged };
constexpr const char* suffixOf(Kind kind) { return kind == Kind::Owed ? ".owed" : ".bak"; }

// What cannot be given a second name, so that it is moved instead: a folder, or a file on a file system without them.
constexpr std::array kCannotLink{EPERM, EXDEV, EMLINK, ENOTSUP, EOPNOTSUPP, ENOSYS};

enum class Ownership {
  Unknown,  // the lock could not be taken, and is asked for again before each save
  Owned,
  InUse,  // by another process, until it lets the folder go
};

// A file read into the model, or at a name that a save does not write, and what the next save does with it.
struct Pending {
  UserFile file;
  std::string path;
  Settling settling;
};

struct Files {
  std::array<FileState, kFileNames.size()> states{};
  std::vector<Pending> pending;
  Ownership ownership = Ownership::Unknown;
};
Files gFiles;

size_t indexOf(UserFile file) { return static_cast<size_t>(file); }
std::string_view nameOf(UserFile file) { return kFileNames[indexOf(file)]; }

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string_view baseNameOf(const std::string& path) { return std::string_view{path}.substr(path.rfind('/') + 1); }

// The number of a kept name of the file of this kind: 0 for "NAME.bak", n for "NAME.bak.n"; none for another name.
std::optional<uint64_t> keptNumber(std::string_view name, std::string_view base, Kind kind) {
  const std::string stem = std::string{base} + suffixOf(kind);
  if (!name.starts_with(stem)) return std::nullopt;
  name.remove_prefix(stem.size());
  if (name.empty()) return 0;
  uint64_t number = 0;
  if (name.size() < 2 || name[0] != '.' || name[1] == '0') return std::nullopt;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  if (error != std::errc{} || end != name.data() + name.size() || number == 0) return std::nullopt;
  return number;
}

std::string keptName(const std::string& path, Kind kind, uint64_t number) {
  return path + suffixOf(kind) + (number > 0 ? "." + std::to_string(number) : std::string{});
}

// The kept copies of the file of this kind, in the order they were made, and the number that the next one takes.
struct KeptCopies {
  std::vector<std::pair<uint64_t, std::string>> copies;
  uint64_t next = 0;
};

std::optional<KeptCopies> keptCopiesOf(const std::string& path, Kind kind) {
  std::vector<std::string> names;
  if (!platform::listFolder(folderOf(path).c_str(), names)) return std::nullopt;
  KeptCopies kept;
  for (const std::string& name : names) {
    const std::optional<uint64_t> number = keptNumber(name, baseNameOf(path), kind);
    if (!number) continue;
    kept.copies.emplace_back(*number, folderOf(path) + "/" + name);
    kept.next = std::max(kept.next, *number + 1);
  }
  std::ranges::sort(kept.copies);
  return kept;
}

bool isSameFile(const platform::FileFacts& one, const platform::FileFacts& other) {
  return one.device == other.device && one.inode == other.inode;
}

struct Keeping {
  std::string name;
  bool moved;  // else the name is a second one, and the file is still at its own
};

// Keeps the file at `path` under a fresh kept name of the file at `base`: a second name where `byLink` allows it and
// the file can have one, else the file moves there. A regular file that has a kept name of this kind already keeps that
// one.
std::optional<Keeping> keep(const std::string& path, const std::string& base, Kind kind, bool byLink) {
  const std::optional<KeptCopies> kept = keptCopiesOf(base, kind);
  if (!kept) return std::nullopt;
  platform::FileFacts facts;
  if (byLink && lookAt(path, &facts) == Sight::File) {
    for (const auto& [number, copy] : kept->copies) {
      platform::FileFacts copyFacts;
      if (lookAt(copy, &copyFacts) == Sight::File && isSameFile(facts, copyFacts)) return Keeping{copy, false};
    }
  }
  const std::string name = keptName(base, kind, kept->next);
  if (byLink) {
    if (platform::linkFile(path.c_str(), name.c_str())) {
      syncFolderOf(name);  // if this fails, so does the sync after the save that follows
      return Keeping{name, false};
    }
    if (std::ranges::count(kCannotLink, errno) == 0) return std::nullopt;
  }
  if (!platform::renameFile(path.c_str(), name.c_str())) return std::nullopt;
  syncFolderOf(name);
  return Keeping{name, true};
}

std::optional<Keeping> keep(const std::string& path, Kind kind, bool byLink) { return keep(path, path, kind, byLink); }

void logKept(const std::string& path, const std::optional<Keeping>& kept, const char* why) {
  if (kept) {
    kLog.warning("[UserFiles] %s %s is kept as %s", why, path.c_str(), kept->name.c_str());
  } else {
    kLog.error("[UserFiles] %s %s can not be kept. (errno=%d)", why, path.c_str(), errno);
  }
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
        if (movedOddLock || !keep(lock, Kind::Damaged, /*byLink=*/false)) break;
        movedOddLock = true;
        continue;
      }
      case platform::FolderLock::Failed: break;
    }
    kLog.warning("[Zo_Init] The data folder can not be locked. (errno=%d)", errno);
    return Ownership::Unknown;
  }
}

void takeDataFolder() {
  const Ownership before = gFiles.ownership;
  gFiles.ownership = lockFolder();
  if (gFiles.ownership == Ownership::InUse && before != Ownership::InUse) {
    kLog.error("[Zo_Init] The data folder is in use by another process: nothing is saved until it lets it go.");
  }
  if (before == Ownership::InUse && gFiles.ownership == Ownership::Owned) {
    for (const UserFile file : {UserFile::Export, UserFile::Dump, UserFile::Touch}) note(file, FileState::Owed);
  }
}

// app_db must be a folder of the data folder's own: anything else there, a link above all, is moved aside, and a
// fresh folder takes its place.
void makeModelFolder() {
  const std::string folder = dataPath(kModelFolder);
  platform::FileFacts facts;
  if (platform::inspect(folder.c_str(), facts)) {
    if (facts.folder) return;
    logKept(folder, keep(folder, Kind::Owed, /*byLink=*/false), "Something that is not a folder at");
  } else if (errno != ENOENT) {
    return;
  }
  if (platform::makeFolder(folder.c_str())) {
    syncFolderOf(folder);
  } else {
    kLog.error("[UserFiles] %s can not be made. (errno=%d)", folder.c_str(), errno);
  }
}

bool inGroupOf(UserFile file, std::initializer_list<UserFile> saved) {
  const auto isModel = [](UserFile one) { return one != UserFile::Touch; };
  return std::ranges::any_of(saved, [&](UserFile other) { return isModel(other) == isModel(file); });
}

// Gives whether the file or its copy is settled.
bool settle(const Pending& pending) {
  const std::string& path = pending.path;
  if (pending.settling == Settling::Remove) return removeDurably(path) || errno == ENOENT;
  if (pending.settling == Settling::KeepAside) {
    const std::optional<Keeping> kept = keep(path, pathOf(pending.file), Kind::Damaged, /*byLink=*/false);
    logKept(path, kept, "A damaged file");
    return kept || errno == ENOENT;
  }
  return true;
}

}  // namespace

std::string pathOf(UserFile file) {
  const std::string name{nameOf(file)};
  return file == UserFile::Dictionary || file == UserFile::Transfer ? dataPath(name.c_str()) : dbPath(name.c_str());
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

FileState stateAfterFailedRead(UserFile file) {
  return lookAt(file) == Sight::Nothing ? FileState::Absent : FileState::Owed;
}

void beginStart() {
  gFiles.states.fill(FileState::Absent);
  gFiles.pending.clear();
  takeDataFolder();
  if (gFiles.ownership != Ownership::InUse) makeModelFolder();
}

ZoStatus mayWrite() {
  if (gFiles.ownership != Ownership::Owned) takeDataFolder();
  return gFiles.ownership == Ownership::InUse ? ZO_ERR_FOLDER_IN_USE : ZO_OK;
}

bool holdsFolder() { return gFiles.ownership != Ownership::InUse; }

std::vector<std::string> owedCopiesOf(UserFile file) {
  std::vector<std::string> paths;
  if (const std::optional<KeptCopies> kept = keptCopiesOf(pathOf(file), Kind::Owed)) {
    for (const auto& [number, copy] : kept->copies) paths.push_back(copy);
  }
  return paths;
}

void noteCopyRead(UserFile file, const std::string& copy, FileState state) {
  if (state == FileState::TakenIn || state == FileState::Damaged) {
    gFiles.pending.push_back({file, copy, state == FileState::TakenIn ? Settling::Remove : Settling::KeepAside});
  }
}

void settleOnSave(UserFile file, Settling settling) {
  std::erase_if(gFiles.pending, [&](const Pending& pending) { return pending.path == pathOf(file); });
  if (settling != Settling::None) gFiles.pending.push_back({file, pathOf(file), settling});
}

bool awaitsSave(UserFile file) {
  return std::ranges::any_of(gFiles.pending, [&](const Pending& pending) { return pending.path == pathOf(file); });
}

Room::Room(UserFile file) : file_{file} {
  const std::string path = pathOf(file);
  const Sight sight = lookAt(path);
  if (sight == Sight::Nothing) return;
  if (sight == Sight::OddObject) {
    const std::optional<Keeping> kept = keep(path, Kind::Owed, /*byLink=*/false);
    logKept(path, kept, "Something that is not a regular file at");
    ready_ = kept.has_value();
    return;
  }
  // A file that could not be looked at is kept all the same, if it owes words.
  const FileState state = stateOf(file);
  if (state != FileState::Owed && state != FileState::Damaged) return;
  std::optional<Keeping> kept = keep(path, state == FileState::Owed ? Kind::Owed : Kind::Damaged, /*byLink=*/true);
  if (!kept && errno == ENOENT) return;
  logKept(path, kept, state == FileState::Owed ? "A file that can not be read," : "A damaged file,");
  ready_ = kept.has_value();
  if (kept) {
    kept_ = std::move(kept->name);
    moved_ = kept->moved;
  }
}

void Room::putBack() {
  if (!kept_) return;
  const std::string path = pathOf(file_);
  if (!moved_) {
    // The file is still at its own name, and is kept again at the next save; unless only a sync after the save's
    // rename failed, and the new content took its name.
    platform::FileFacts file;
    platform::FileFacts copy;
    if (lookAt(path, &file) == Sight::File && lookAt(*kept_, &copy) == Sight::File && isSameFile(file, copy)) {
      removeDurably(*kept_);
    }
  } else if (lookAt(path) == Sight::Nothing && platform::renameFile(kept_->c_str(), path.c_str())) {
    syncFolderOf(path);
  }
}

bool keepAside(UserFile file) {
  if (!settle({file, pathOf(file), Settling::KeepAside})) return false;
  note(file, FileState::Absent);
  return true;
}

bool moveOwed(UserFile file) {
  const std::string path = pathOf(file);
  const std::optional<Keeping> kept = keep(path, Kind::Owed, /*byLink=*/false);
  logKept(path, kept, "A file that can not be read,");
  if (!kept && errno != ENOENT) return false;
  note(file, FileState::Absent);
  return true;
}

void afterSave(std::initializer_list<UserFile> saved) {
  for (const UserFile file : saved) note(file, FileState::TakenIn);
  // The export holds all that the dump held, and a dump left beside it would be read again at every start. One that
  // owes words moves to where the next start reads it beneath the export, since the export was written after it; left
  // at its name, it would be joined as a file of the same model.
  if (std::ranges::count(saved, UserFile::Export) > 0) {
    if (stateOf(UserFile::Dump) == FileState::TakenIn) settleOnSave(UserFile::Dump, Settling::Remove);
    if (stateOf(UserFile::Dump) == FileState::Damaged) settleOnSave(UserFile::Dump, Settling::KeepAside);
    if (owes(UserFile::Dump)) moveOwed(UserFile::Dump);
  }
  std::erase_if(gFiles.pending, [&](const Pending& pending) {
    if (!inGroupOf(pending.file, saved) || !settle(pending)) return false;
    if (pending.path == pathOf(pending.file)) note(pending.file, FileState::Absent);
    return true;
  });
}

}  // namespace zo::host
