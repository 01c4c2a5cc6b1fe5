// Anchors are the points of a trace that surely mean their keys: its two ends, and where the finger turned sharply.
#pragma once

#include "keyboard/trace/points.h"

namespace zo::keypath {

// The points must have their keys. Anchors get kAnchorWeight or more, all other points weight 0. Returns the length
// of the trace in page units, without the segments that leave the page.
float markAnchors(const LUMKDBInfo& kdb, Points points);

}  // namespace zo::keypath
