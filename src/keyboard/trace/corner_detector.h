// Scores every point of a trace by how much more the path turns around it than in the stretches before and after.
#pragma once

#include "keyboard/trace/points.h"

namespace zo::keypath {

inline constexpr float kCornerThreshold = 0.88f;

// Needs the turn angles, and the segment lengths in screen units. Points that reach the threshold become anchors,
// those of one corner sharing a group number. All others lose their weight, apart from the two ends.
void _LUMKDB_DetectCorners(const LUMKDBInfo& kdb, Points points);

}  // namespace zo::keypath
