/*
 * Runs an action in a forked child and turns any end but exit status 0 into an exception in the
 * parent.
 */
#include "process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zo::bench {

void inOwnProcess(const std::function<void()>& action) {
  // Text still in a buffer at the fork would be written by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    try {
      action();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "zo_bench: %s\n", error.what());
      std::exit(EXIT_FAILURE);
    }
    // exit flushes the child's output but does not unwind the stack, so a Device of the callers is
    // not destroyed here and its folder remains for the parent.
    std::exit(EXIT_SUCCESS);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0 || status != 0) throw std::runtime_error{"a measurement failed"};
}

}  // namespace zo::bench
