// A gatekeeper for tests: it stands between the host and the system while it lives, refuses what a test picks with
// the errno it picks, and remembers each change of a folder's entries until the folder is synced, so that a power cut
// can take back what was not.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "support/files.h"

namespace zo::test {

using platform::Request;
using platform::SystemRequest;

class System : public platform::Gatekeeper {
 public:
  System() { platform::setGatekeeper(this); }
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  ~System() { platform::setGatekeeper(nullptr); }

  // Gives platform::kAdmit to let the request through, or the errno that it fails with.
  std::function<int(const SystemRequest&)> refuses = [](const SystemRequest&) { return platform::kAdmit; };

  // How many requests have come, refused ones too: the number of the next is a point where a test may fail it.
  size_t requests() const { return requests_; }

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

 private:
  struct Change {
    std::string path;
    std::optional<Bytes> before;  // none: the file did not exist
  };

  static std::string folderOf(std::string_view path) { return std::string{path.substr(0, path.rfind('/'))}; }

  void remember(std::string_view path) {
    const std::string name{path};
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(name, error));
    unsynced_.push_back({name, regular ? std::optional{readFile(name)} : std::nullopt});
  }

  int admit(const SystemRequest& request) override {
    ++requests_;
    if (const int refusal = refuses(request)) return refusal;
    switch (request.kind) {
      case Request::Create: remember(request.path); break;
      case Request::Rename:
        remember(request.path);
        remember(request.target);
        break;
      case Request::Remove: remember(request.path); break;
      case Request::Link: remember(request.target); break;
      case Request::SyncFolder:
        std::erase_if(unsynced_, [&](const Change& change) { return folderOf(change.path) == request.path; });
        break;
      default: break;
    }
    return platform::kAdmit;
  }

  size_t requests_ = 0;
  std::vector<Change> unsynced_;
};

// Whether the request opens the file of that name to read it.
inline bool opensToRead(const SystemRequest& request, std::string_view name) {
  return request.kind == Request::OpenToRead && request.path.ends_with(name);
}

}  // namespace zo::test
