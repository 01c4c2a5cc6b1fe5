// What a test can do to the system under the host: fill the disk, and, through the gatekeeper, refuse a call or cut the
// power.
#pragma once

#include <sys/resource.h>

#include <csignal>

#include "support/system.h"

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

}  // namespace zo::test
