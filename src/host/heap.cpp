/*
 * Takes blocks from the platform's allocator and gives them back with std::free, reporting both
 * through the log that the caller's label carries.
 */
#include "host/heap.h"

#include <cstdlib>

#include "platform/platform.h"

namespace zo::host {

void* allocateBlock(const BlockLabel& label, size_t size) {
  // An empty request still takes one byte, so null can only mean failure; the log shows the 0
  // asked for.
  void* block = platform::allocate(size > 0 ? size : 1);
  if (block) {
    label.log.info("[%s] Allocate memory of '%s' (size=%zu)", label.function, label.name, size);
  } else {
    label.log.error("[%s] Allocate memory of '%s' (size=%zu) failed", label.function, label.name, size);
  }
  return block;
}

void freeBlock(const BlockLabel& label, void* block) {
  if (!block) return;
  std::free(block);
  label.log.info("[%s] Release memory of '%s'", label.function, label.name);
}

}  // namespace zo::host
