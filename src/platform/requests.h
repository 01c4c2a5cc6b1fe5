// Each call that the host makes of the system on its heap and its files, described so that a desktop's test can see it
// before the system does and refuse it (desktop.h). On a phone every request goes through.
#pragma once

#include <cstddef>
#include <string_view>

namespace zo::platform {

enum class Request {
  Allocate,
  OpenToRead,
  Create,
  Read,
  Write,
  SyncFile,
  Close,
  Inspect,
  Rename,
  Remove,
  SyncFolder,
  LockFolder,
  Link,
  OpenFolder,  // to list its names; the folders on the way to a file are opened within the request for the file
  MakeFolder,
};

struct SystemRequest {
  Request kind;
  std::string_view path;    // the file, or the folder; of the open file for a read, write, sync or close; empty for an
                            // allocation
  std::string_view target;  // where a file is renamed to
  int flags = 0;            // of an open
  size_t size = 0;          // of an allocation; what a read asks for or a write gives
};

// Gives whether the request may go to the system; if not, errno says why.
bool admitted(const SystemRequest& request);

}  // namespace zo::platform
