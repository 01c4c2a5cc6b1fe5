// Turns are peaks of the path's bend, pauses peaks of the time that two steps take. Each detector follows a peak
// while its measure is high, and reports it once the measure has fallen.
#pragma once

#include <cstdint>

namespace zo {

struct RKCTracePath;

// The bend of a turn by about 60 degrees, which is the gentlest that counts.
inline constexpr int kTurnHigh = 225;

struct TurnDetector {
  bool inTurn;
  int turnPeakIndex;
  int turnPeak;
  int turnHalf;
  int lastBendIndex;  // 0 is never offered
  int lastTurnIndex;
};

struct PauseDetector {
  bool inPause;
  int pausePeakIndex;
  uint32_t pausePeak;
  uint32_t pauseHalf;
  int lastPauseIndex;
  uint32_t pausedTime;
};

// What the pause detector is told about one sample.
struct StepTimes {
  uint32_t span;      // from the sample before it to the one after
  uint32_t lastStep;  // from the sample before it
};

void _RKCTracePath_DetectTurnIP(RKCTracePath& path, int index);
void _RKCTracePath_DetectPauseIP(RKCTracePath& path, StepTimes times, int index);

// At pen-up: reports a turn that is still open.
void finishOpenTurn(RKCTracePath& path);

}  // namespace zo
