// What a desktop adds to the platform: a place where a test can stand between the host and the system, to see what the
// host asks of the heap and the file system, and to refuse it.
#pragma once

#include "platform/requests.h"

namespace zo::platform {

inline constexpr int kAdmit = 0;

class Gatekeeper {
 public:
  // Sees each request before the system does: kAdmit lets it through, and an errno makes it fail with that, as the
  // system's own failures do.
  virtual int admit(const SystemRequest& request) = 0;

 protected:
  ~Gatekeeper() = default;
};

// Null, as at the start, lets every request through.
void setGatekeeper(Gatekeeper* gatekeeper);

}  // namespace zo::platform
