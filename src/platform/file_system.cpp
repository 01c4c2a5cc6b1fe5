// The data files on a phone and on a desktop alike: POSIX descriptors, with every call first shown to admitted() so
// that a desktop's test may refuse it. Each file is named from its folder's descriptor, and each folder below the data
// folder is opened without following a link, so that nothing planted in the data folder leads outside it.
// Offsets and inode numbers of 64 bits on a 32-bit target too: else a folder of a file system whose entries need them
// cannot be listed.
#define _FILE_OFFSET_BITS 64

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/requests.h"

namespace zo::platform {
namespace {

constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolderMode = S_IRWXU;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
constexpr int kLockFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// Another engine may swap the lock file between our open and our lock; after this many swaps, the folder is taken.
constexpr int kLockAttempts = 4;
// What a file system without locks answers to one.
constexpr std::array kNoLocks{ENOLCK, ENOTSUP, EOPNOTSUPP, ENOSYS, EINVAL};

FileFacts factsOf(const struct stat& status) {
  return {.regular = S_ISREG(status.st_mode),
          .folder = S_ISDIR(status.st_mode),
          .size = static_cast<uint64_t>(status.st_size),
          .modified = static_cast<int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond + status.st_mtim.tv_nsec,
          .device = static_cast<uint64_t>(status.st_dev),
          .inode = static_cast<uint64_t>(status.st_ino)};
}

// Closes without touching errno, which tells why the descriptor is given up.
void discard(int descriptor) {
  const int error = errno;
  ::close(descriptor);
  errno = error;
}

// The gatekeeper and the system alike are asked again when they answer that the call was interrupted.
bool ask(const SystemRequest& request) {
  while (!admitted(request)) {
    if (errno != EINTR) return false;
  }
  return true;
}

template <typename Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// A descriptor that is closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_{descriptor} {}
  Descriptor(Descriptor&& other) noexcept : descriptor_{std::exchange(other.descriptor_, -1)} {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~Descriptor() {
    if (descriptor_ >= 0) discard(descriptor_);
  }
  explicit operator bool() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

// What opening a step of a path that must not be followed fails with when something else is there.
void nameNotAFolder() {
  if (errno == ELOOP || errno == ENOTDIR) errno = kNotRegularFile;
}

// Where the last step of a path lies: the folder that holds it, and its name there. The data folder is opened as its
// path says; every folder below it is a folder of its own, never a link.
struct Place {
  Descriptor folder;
  std::string name;
};

std::optional<Place> placeOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    errno = ENOENT;
    return std::nullopt;
  }
  const std::string root = dataFolder();
  const std::string_view parent = slash == 0 ? std::string_view{"/"} : path.substr(0, slash);
  const bool inside = parent.starts_with(root) && (parent.size() == root.size() || parent[root.size()] == '/');
  const std::string start{inside ? std::string_view{root} : parent};
  Descriptor folder{uninterrupted([&] { return open(start.c_str(), kFolderFlags); })};
  if (!folder) return std::nullopt;
  for (std::string_view rest = inside ? parent.substr(root.size()) : std::string_view{}; !rest.empty();) {
    rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
    const std::string step{rest.substr(0, rest.find('/'))};
    rest.remove_prefix(step.size());
    if (step.empty()) break;
    Descriptor next{uninterrupted([&] { return openat(folder.get(), step.c_str(), kFolderFlags | O_NOFOLLOW); })};
    if (!next) {
      nameNotAFolder();
      return std::nullopt;
    }
    folder = std::move(next);
  }
  return Place{std::move(folder), std::string{path.substr(slash + 1)}};
}

// A folder itself, which is the data folder as its path says, or any folder below it, never a link.
Descriptor openFolder(const char* path) {
  if (std::string_view{path} == dataFolder())
    return Descriptor{uninterrupted([&] { return open(path, kFolderFlags); })};
  const std::optional<Place> place = placeOf(path);
  if (!place) return Descriptor{};
  Descriptor folder{
      uninterrupted([&] { return openat(place->folder.get(), place->name.c_str(), kFolderFlags | O_NOFOLLOW); })};
  if (!folder) nameNotAFolder();
  return folder;
}

// The process that holds a data folder, and how. A child made by fork inherits the descriptor, but not the ownership:
// the lock belongs to its parent.
struct HeldFolder {
  std::string folder;
  int descriptor = -1;
  pid_t owner = 0;
};
HeldFolder gHeld;

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// One attempt at the lock file in the folder: the lock itself, or why not. `swapped` tells that the file at the name
// changed meanwhile, so that another attempt may succeed.
FolderLock tryLock(const Descriptor& folder, Descriptor& lock, bool& swapped) {
  swapped = false;
  lock = Descriptor{uninterrupted([&] { return openat(folder.get(), kLockFile, kLockFlags, kPrivateMode); })};
  if (!lock) return errno == ELOOP || errno == EISDIR || errno == ENXIO ? FolderLock::NotAFile : FolderLock::Failed;
  struct stat status;
  if (fstat(lock.get(), &status) != 0) return FolderLock::Failed;
  if (!S_ISREG(status.st_mode)) return FolderLock::NotAFile;
  fchmod(lock.get(), kPrivateMode);  // an older lock may allow more; one that is not ours still locks
  if (uninterrupted([&] { return flock(lock.get(), LOCK_EX | LOCK_NB); }) != 0) {
    if (errno == EWOULDBLOCK) return FolderLock::Taken;
    return std::ranges::count(kNoLocks, errno) > 0 ? FolderLock::Unsupported : FolderLock::Failed;
  }
  // The lock counts only while the file is still the one at the name.
  struct stat named;
  if (fstatat(folder.get(), kLockFile, &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(status, named)) {
    swapped = true;
    errno = EWOULDBLOCK;
    return FolderLock::Taken;
  }
  return FolderLock::Held;
}

}  // namespace

bool inspect(const char* path, FileFacts& facts) {
  if (!ask({.kind = Request::Inspect, .path = path})) return false;
  const std::optional<Place> place = placeOf(path);
  if (!place) return false;
  struct stat status;
  if (uninterrupted([&] { return fstatat(place->folder.get(), place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW); })) {
    return false;
  }
  facts = factsOf(status);
  return true;
}

File::File(int descriptor, std::string path, const FileFacts& facts)
    : descriptor_{descriptor}, path_{std::move(path)}, facts_{facts} {}

File::File(File&& other) noexcept
    : descriptor_{std::exchange(other.descriptor_, -1)}, path_{std::move(other.path_)}, facts_{other.facts_} {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) discard(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    facts_ = other.facts_;
  }
  return *this;
}

File::~File() {
  if (descriptor_ >= 0) discard(descriptor_);
}

File File::openToRead(const std::string& path) {
  if (!ask({.kind = Request::OpenToRead, .path = path, .flags = kReadFlags})) return {};
  const std::optional<Place> place = placeOf(path);
  if (!place) return {};
  Descriptor file{uninterrupted([&] { return openat(place->folder.get(), place->name.c_str(), kReadFlags); })};
  if (!file) {
    if (errno == ELOOP) errno = kNotRegularFile;  // a link at the last step of the path
    return {};
  }
  struct stat status;
  if (fstat(file.get(), &status) != 0) return {};
  if (!S_ISREG(status.st_mode)) {
    errno = kNotRegularFile;
    return {};
  }
  return {file.release(), path, factsOf(status)};
}

File File::createPrivate(const std::string& path) {
  if (!ask({.kind = Request::Create, .path = path, .flags = kCreateFlags})) return {};
  const std::optional<Place> place = placeOf(path);
  if (!place) return {};
  const char* name = place->name.c_str();
  Descriptor file{uninterrupted([&] { return openat(place->folder.get(), name, kCreateFlags, kPrivateMode); })};
  if (!file) return {};
  // The umask may have taken bits away, but it cannot have added any.
  struct stat status;
  if (fchmod(file.get(), kPrivateMode) != 0 || fstat(file.get(), &status) != 0) {
    const int error = errno;
    file = Descriptor{};
    unlinkat(place->folder.get(), name, 0);
    errno = error;
    return {};
  }
  return {file.release(), path, factsOf(status)};
}

bool File::read(std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  while (count < buffer.size()) {
    const std::span<uint8_t> rest = buffer.subspan(count);
    if (!ask({.kind = Request::Read, .path = path_, .size = rest.size()})) return false;
    const ssize_t got = uninterrupted([&] { return ::read(descriptor_, rest.data(), rest.size()); });
    if (got < 0) return false;
    if (got == 0) break;
    count += static_cast<size_t>(got);
  }
  return true;
}

bool File::write(std::span<const uint8_t> bytes, size_t& count) {
  count = 0;
  while (count < bytes.size()) {
    const std::span<const uint8_t> rest = bytes.subspan(count);
    if (!ask({.kind = Request::Write, .path = path_, .size = rest.size()})) return false;
    const ssize_t put = uninterrupted([&] { return ::write(descriptor_, rest.data(), rest.size()); });
    if (put < 0) return false;
    if (put == 0) {  // nothing went, and nothing would on a second try
      errno = EIO;
      return false;
    }
    count += static_cast<size_t>(put);
  }
  return true;
}

bool File::sync() {
  return ask({.kind = Request::SyncFile, .path = path_}) && uninterrupted([&] { return fsync(descriptor_); }) == 0;
}

bool File::close() {
  if (descriptor_ < 0) return true;
  const bool admittedClose = ask({.kind = Request::Close, .path = path_});
  const int error = errno;
  // The descriptor is gone after any answer, an interruption too, so it is never closed twice; an interrupted close
  // has lost nothing that a sync kept.
  const bool closed = ::close(std::exchange(descriptor_, -1)) == 0 || errno == EINTR;
  if (!admittedClose) errno = error;
  return admittedClose && closed;
}

bool renameFile(const char* from, const char* to) {
  if (!ask({.kind = Request::Rename, .path = from, .target = to})) return false;
  const std::optional<Place> source = placeOf(from);
  const std::optional<Place> target = source ? placeOf(to) : std::nullopt;
  return target &&
         uninterrupted([&] {
           return renameat(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str());
         }) == 0;
}

bool linkFile(const char* from, const char* to) {
  if (!ask({.kind = Request::Link, .path = from, .target = to})) return false;
  const std::optional<Place> source = placeOf(from);
  const std::optional<Place> target = source ? placeOf(to) : std::nullopt;
  return target &&
         uninterrupted([&] {
           return linkat(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str(),
                         /*flags=*/0);
         }) == 0;
}

bool removeFile(const char* path) {
  if (!ask({.kind = Request::Remove, .path = path})) return false;
  const std::optional<Place> place = placeOf(path);
  if (!place) return false;
  const auto remove = [&](int flags) { return unlinkat(place->folder.get(), place->name.c_str(), flags); };
  if (uninterrupted([&] { return remove(0); }) == 0) return true;
  return errno == EISDIR && uninterrupted([&] { return remove(AT_REMOVEDIR); }) == 0;
}

bool syncFolder(const char* folder) {
  if (!ask({.kind = Request::SyncFolder, .path = folder})) return false;
  const Descriptor descriptor = openFolder(folder);
  return descriptor && uninterrupted([&] { return fsync(descriptor.get()); }) == 0;
}

bool makeFolder(const char* path) {
  if (!ask({.kind = Request::MakeFolder, .path = path})) return false;
  const std::optional<Place> place = placeOf(path);
  if (!place) return false;
  const char* name = place->name.c_str();
  if (uninterrupted([&] { return mkdirat(place->folder.get(), name, kPrivateFolderMode); }) != 0) return false;
  const Descriptor made{uninterrupted([&] { return openat(place->folder.get(), name, kFolderFlags | O_NOFOLLOW); })};
  return made && fchmod(made.get(), kPrivateFolderMode) == 0;
}

bool listFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  if (!ask({.kind = Request::OpenFolder, .path = folder})) return false;
  Descriptor descriptor = openFolder(folder);
  if (!descriptor) return false;
  DIR* listing = fdopendir(descriptor.get());
  if (!listing) return false;
  static_cast<void>(descriptor.release());  // the listing closes it now
  errno = 0;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int error = errno;
  closedir(listing);
  errno = error;
  return error == 0;
}

FolderLock lockDataFolder(const std::string& folder) {
  if (gHeld.descriptor >= 0 && gHeld.owner == getpid() && gHeld.folder == folder) return FolderLock::Held;
  releaseDataFolder();
  if (!ask({.kind = Request::LockFolder, .path = folder})) return FolderLock::Failed;
  const Descriptor place{uninterrupted([&] { return open(folder.c_str(), kFolderFlags); })};
  if (!place) return FolderLock::Failed;
  FolderLock outcome = FolderLock::Failed;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    Descriptor lock;
    bool swapped = false;
    outcome = tryLock(place, lock, swapped);
    if (outcome == FolderLock::Held) gHeld = {.folder = folder, .descriptor = lock.release(), .owner = getpid()};
    if (!swapped) break;
  }
  return outcome;
}

void releaseDataFolder() {
  // In a child, this closes only the child's copy of the descriptor: the parent keeps its lock.
  if (gHeld.descriptor >= 0) discard(gHeld.descriptor);
  gHeld = {};
}

}  // namespace zo::platform
