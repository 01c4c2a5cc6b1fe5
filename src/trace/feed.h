// Plays the points that the keyboard stored into the trace path. The context must be ready.
#pragma once

#include <span>

#include "lum/word_symb.h"
#include "trace/context.h"

namespace zo {

// Takes the line in page units.
void _RKCTraceContext_SetRefY(RKCTraceContext& context, int pageY);

// Ignored once the trace is abandoned.
void _RKCTraceContext_AddPoint(RKCTraceContext& context, RKPoint point, uint32_t time, bool isMarker);

// Draws at least two points as one trace, from pen-down to pen-up, which fills the IP table.
void feedTracePoints(RKCTraceContext& context, std::span<const LUMWordSymbTracePoint> points);

// Draws the stored trace and sets the search DB up for matching words against it. False when there is no trace, or
// when it was abandoned.
bool _RKCTraceContext_FeedTrace(RKCTraceContext& context);

}  // namespace zo
