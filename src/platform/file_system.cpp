// The data files on a phone and on a desktop alike: POSIX descriptors, with every call first shown to admitted() so
// that a desktop's test may refuse it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/platform.h"
#include "platform/requests.h"

namespace zo::platform {
namespace {

constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
constexpr int kLockFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

FileFacts factsOf(const struct stat& status) {
  return {.regular = S_ISREG(status.st_mode),
          .size = static_cast<uint64_t>(status.st_size),
          .modified = static_cast<int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
}

// Closes without touching errno, which tells why the descriptor is given up.
void discard(int descriptor) {
  const int error = errno;
  ::close(descriptor);
  errno = error;
}

// The process that holds a data folder, and how. A child made by fork inherits the descriptor, but not the ownership:
// the lock belongs to its parent.
struct HeldFolder {
  std::string folder;
  int descriptor = -1;
  pid_t owner = 0;
};
HeldFolder gHeld;

}  // namespace

bool inspect(const char* path, FileFacts& facts) {
  if (!admitted({.kind = Request::Inspect, .path = path})) return false;
  struct stat status;
  if (lstat(path, &status) != 0) return false;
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
  if (!admitted({.kind = Request::OpenToRead, .path = path, .flags = kReadFlags})) return {};
  const int descriptor = open(path.c_str(), kReadFlags);
  if (descriptor < 0) {
    if (errno == ELOOP) errno = kNotRegularFile;  // a link at the last step of the path
    return {};
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    discard(descriptor);
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    errno = kNotRegularFile;
    return {};
  }
  return {descriptor, path, factsOf(status)};
}

File File::createPrivate(const std::string& path) {
  if (!admitted({.kind = Request::Create, .path = path, .flags = kCreateFlags})) return {};
  const int descriptor = open(path.c_str(), kCreateFlags, kPrivateMode);
  if (descriptor < 0) return {};
  // The umask may have taken bits away, but it cannot have added any.
  struct stat status;
  if (fchmod(descriptor, kPrivateMode) != 0 || fstat(descriptor, &status) != 0) {
    discard(descriptor);
    const int error = errno;
    unlink(path.c_str());
    errno = error;
    return {};
  }
  return {descriptor, path, factsOf(status)};
}

bool File::read(std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  while (count < buffer.size()) {
    const std::span<uint8_t> rest = buffer.subspan(count);
    if (!admitted({.kind = Request::Read, .path = path_, .size = rest.size()})) return false;
    const ssize_t got = ::read(descriptor_, rest.data(), rest.size());
    if (got < 0 && errno == EINTR) continue;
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
    if (!admitted({.kind = Request::Write, .path = path_, .size = rest.size()})) return false;
    const ssize_t put = ::write(descriptor_, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {  // nothing went, and nothing would on a second try
      errno = EIO;
      return false;
    }
    count += static_cast<size_t>(put);
  }
  return true;
}

bool File::sync() { return admitted({.kind = Request::SyncFile, .path = path_}) && fsync(descriptor_) == 0; }

bool File::close() {
  if (descriptor_ < 0) return true;
  const bool admittedClose = admitted({.kind = Request::Close, .path = path_});
  const int error = errno;
  // After a failure, even an interruption, the descriptor may be gone already, so it is never closed twice.
  const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
  if (!admittedClose) errno = error;
  return admittedClose && closed;
}

bool renameFile(const char* from, const char* to) {
  return admitted({.kind = Request::Rename, .path = from, .target = to}) && std::rename(from, to) == 0;
}

bool linkFile(const char* from, const char* to) {
  return admitted({.kind = Request::Link, .path = from, .target = to}) &&
         linkat(AT_FDCWD, from, AT_FDCWD, to, /*flags=*/0) == 0;
}

bool removeFile(const char* path) {
  return admitted({.kind = Request::Remove, .path = path}) && std::remove(path) == 0;
}

bool syncFolder(const char* folder) {
  if (!admitted({.kind = Request::SyncFolder, .path = folder})) return false;
  const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0;
  discard(descriptor);
  return synced;
}

FolderLock lockDataFolder(const std::string& folder) {
  if (gHeld.descriptor >= 0 && gHeld.owner == getpid() && gHeld.folder == folder) return FolderLock::Held;
  releaseDataFolder();
  if (!admitted({.kind = Request::LockFolder, .path = folder})) return FolderLock::Failed;
  const std::string path = folder + "/" + kLockFile;
  const int descriptor = open(path.c_str(), kLockFlags, kPrivateMode);
  if (descriptor < 0) return FolderLock::Failed;
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    discard(descriptor);
    return taken ? FolderLock::Taken : FolderLock::Failed;
  }
  gHeld = {.folder = folder, .descriptor = descriptor, .owner = getpid()};
  return FolderLock::Held;
}

void releaseDataFolder() {
  // In a child, this closes only the child's copy of the descriptor: the parent keeps its lock.
  if (gHeld.descriptor >= 0) discard(gHeld.descriptor);
  gHeld = {};
}

}  // namespace zo::platform
