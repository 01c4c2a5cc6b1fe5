// The bump allocator behind the gesture matcher. Blocks are never freed; only a new initialisation empties the arena.
//
//   | padding | size:2 | tag:1 | 0:1 | block, rounded up to 4 bytes |
#pragma once

#include <cstddef>
#include <new>

#include "lum/trace.h"

namespace zo {

inline constexpr size_t kArenaGranule = 4;
inline constexpr size_t kArenaHeaderSize = 4;

constexpr size_t roundUpTo(size_t unit, size_t value) { return (value + unit - 1) / unit * unit; }

// Where the next block starts and ends once `used` bytes are taken.
constexpr size_t arenaBlockStart(size_t used, size_t alignment) {
  return roundUpTo(alignment, used + kArenaHeaderSize);
}
constexpr size_t arenaBlockEnd(size_t used, size_t size, size_t alignment) {
  return arenaBlockStart(used, alignment) + roundUpTo(kArenaGranule, size);
}

// What these objects take from an empty arena, created in this order.
template <typename... Objects>
constexpr size_t arenaFootprint() {
  size_t used = 0;
  ((used = arenaBlockEnd(used, sizeof(Objects), alignof(Objects))), ...);
  return used;
}

// Null when the block does not fit, which switches the matcher off.
void* _RKCArena_Alloc(TraceArena& arena, size_t size, size_t alignment = kArenaGranule);

// A zeroed object, or null.
template <typename T>
T* createInArena(TraceArena& arena) {
  static_assert(kIsPlainRecord<T> && alignof(T) <= alignof(TraceArena));
  void* block = _RKCArena_Alloc(arena, sizeof(T), alignof(T));
  return block ? new (block) T() : nullptr;
}

}  // namespace zo
