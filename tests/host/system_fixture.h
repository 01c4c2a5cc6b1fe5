// What a test can do to the system under the host: fill the disk, run another engine beside it, and, through the
// gatekeeper, refuse a call or cut the power.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <utility>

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

// An engine in a process of its own, on the same data folder, until this ends.
class OtherProcess {
 public:
  template <typename Run>
  explicit OtherProcess(Run run) {
    if (pipe(ready_) != 0 || pipe(end_) != 0) ADD_FAILURE() << "no pipes";
    pid_ = fork();
    if (pid_ == 0) {
      // Only the parent writes the end: should it die, the read below ends all the same.
      close(ready_[0]);
      close(end_[1]);
      run();
      char signal = 'r';
      static_cast<void>(write(ready_[1], &signal, 1));
      static_cast<void>(read(end_[0], &signal, 1));
      _exit(0);
    }
    // And only the child writes that it is ready: should it die first, the read ends.
    close(std::exchange(ready_[1], -1));
    char signal = 0;
    EXPECT_EQ(read(ready_[0], &signal, 1), 1);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  ~OtherProcess() {
    const char signal = 'e';
    static_cast<void>(write(end_[1], &signal, 1));
    waitpid(pid_, nullptr, 0);
    for (const int descriptor : {ready_[0], end_[0], end_[1]}) close(descriptor);
  }

 private:
  pid_t pid_ = -1;
  int ready_[2] = {-1, -1};
  int end_[2] = {-1, -1};
};

}  // namespace zo::test
