// What a test can do to the system under the host: fill the disk, refuse a call, cut the power.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "support/files.h"

namespace zo::test {

// As good as a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_;
};

template <typename Action>
auto withFileSizeLimit(rlim_t bytes, Action action) {
  const FileSizeLimit limit{bytes};
  return action();
}

using platform::Request;
using platform::SystemRequest;

// Stands between the host and the system while it lives. It refuses what `refuses` picks, and remembers each change of
// a folder's entries until the folder is synced, so that a power cut can take back what was not.
class System : public platform::Gatekeeper {
 public:
  System() { platform::setGatekeeper(this); }
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  ~System() { platform::setGatekeeper(nullptr); }

  // Drops the changes in one folder that no sync made durable. The folders are independent: the file system may write
  // the entries of one and not those of another.
  void cutPower(const std::string& folder) {
    for (auto change = unsynced_.rbegin(); change != unsynced_.rend(); ++change) {
      if (folderOf(change->path) != folder) continue;
      if (change->before) {
        writeFile(change->path, *change->before);
      } else {
        std::filesystem::remove(change->path);
      }
    }
    std::erase_if(unsynced_, [&](const Change& change) { return folderOf(change.path) == folder; });
  }

  std::function<bool(const SystemRequest&)> refuses = [](const SystemRequest&) { return false; };

 private:
  struct Change {
    std::string path;
    std::optional<Bytes> before;  // none: the file did not exist
  };

  static std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

  void remember(std::string_view path) {
    const std::string name{path};
    unsynced_.push_back({name, std::filesystem::exists(name) ? std::optional{readFile(name)} : std::nullopt});
  }

  bool admit(const SystemRequest& request) override {
    if (refuses(request)) return false;
    switch (request.kind) {
      case Request::Rename:
        remember(request.path);
        remember(request.target);
        break;
      case Request::Remove: remember(request.path); break;
      case Request::SyncFolder:
        std::erase_if(unsynced_, [&](const Change& change) { return folderOf(change.path) == request.path; });
        break;
      default: break;
    }
    return true;
  }

  std::vector<Change> unsynced_;
};

}  // namespace zo::test
