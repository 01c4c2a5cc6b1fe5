// Signals that interrupt the system's own calls: while an Interruptions lives, each call of the C library that this
// program's own code makes on files answers EINTR the first time, as a signal that arrives during it would, and goes
// through when it is made again. A caller that does not make it again fails where it should have succeeded. Calls that
// the C++ library or the sanitizers make are let through, since they are not ours to retry.
#pragma once

#include <cstdint>

namespace zo::test {

// The calls that can be interrupted, one bit each.
enum class Call : uint32_t { Open, Read, Write, Sync, Rename, Link, Unlink, MakeFolder, Inspect, Lock, Count };

class Interruptions {
 public:
  Interruptions();
  Interruptions(const Interruptions&) = delete;
  Interruptions& operator=(const Interruptions&) = delete;
  ~Interruptions();

  // The calls that answered EINTR at least once, so that a test can tell that these stood in the way.
  static uint32_t interrupted();
  static constexpr uint32_t bit(Call call) { return uint32_t{1} << static_cast<uint32_t>(call); }
};

const char* nameOf(Call call);

}  // namespace zo::test
