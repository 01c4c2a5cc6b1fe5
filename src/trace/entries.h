// The ways into the gesture matcher. Nothing else outside this folder calls it.
#pragma once

#include <cstdint>

struct LUMAWEngineInfo;
struct LUMAWSharedInfo;

namespace zo {

// Empties the arena and starts a fresh context in it. The engine must be bound to its shared record.
void _RKCTraceContext_SysInit(LUMAWEngineInfo& engine);

// Scores every word of the list against the stored trace. On false the trace scores mean nothing.
bool _RKCTraceContext_RescoreList(LUMAWEngineInfo& engine);

// An entry of a list that was scored by trace has been selected.
void _RKCTraceContext_NoteSelWord(LUMAWEngineInfo& engine, uint8_t listPosition);

// The layout is kept by keyboard and language numbers. Call this when the same numbers may mean something else.
void _RKCTraceContext_ForgetLayout(LUMAWSharedInfo& shared);

}  // namespace zo
