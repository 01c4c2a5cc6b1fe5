/*
 * Hands out blocks from one fixed buffer by advancing dwUsed, and writes a small header directly
 * before each block.
 */
#include "trace/arena.h"

#include "base/bytes.h"
#include "trace/context.h"

namespace zo {
namespace {

constexpr uint16_t kBlockTag = 10;

}  // namespace

void* _RKCArena_Alloc(TraceArena& arena, size_t size, size_t alignment) {
  // Testing size alone first keeps a huge value from wrapping around in the rounding of
  // arenaBlockEnd.
  if (size > kTraceArenaSize || arenaBlockEnd(arena.dwUsed, size, alignment) > kTraceArenaSize) {
    if (arena.pContext) arena.pContext->engineOff = true;
    return nullptr;
  }
  // From an empty arena, 5 bytes aligned to 8 start at 8, with the header at 4, and leave dwUsed
  // at 16.
  uint8_t* block = arena.abArena.data() + arenaBlockStart(arena.dwUsed, alignment);
  uint8_t* header = block - kArenaHeaderSize;
  storeLE16(header, static_cast<uint32_t>(size));
  storeLE16(header + sizeof(uint16_t), kBlockTag);
  arena.dwUsed = static_cast<uint32_t>(arenaBlockEnd(arena.dwUsed, size, alignment));
  return block;
}

}  // namespace zo
