// What a desktop adds to the platform: a place where a test can stand between the host and the system, to see what the
// host asks of the heap and the file system, and to refuse it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zo::platform {

enum class Request { Allocate, Open, Rename, Remove, SyncFolder };

struct SystemRequest {
  Request kind;
  std::string_view path;    // the file or the folder; empty for an allocation
  std::string_view target;  // where a file is renamed to
  std::string_view mode;    // of an open
  size_t size;              // of an allocation
};

class Gatekeeper {
 public:
  // Sees each request before the system does. One that it refuses fails as the system's own failures do.
  virtual bool admit(const SystemRequest& request) = 0;

 protected:
  ~Gatekeeper() = default;
};

// Null, as at the start, lets every request through.
void setGatekeeper(Gatekeeper* gatekeeper);

}  // namespace zo::platform
