#include "trace/path/peak_detectors.h"

#include "trace/path/ip_creation.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr int kTurnLow = 60;               // the bend of about 30 degrees, below which a turn is over
constexpr uint32_t kPauseThreshold = 250;  // the ticks for two steps from which the finger counts as resting

void reportTurn(RKCTracePath& path) {
  emitIP(*path.context->ipTable, IPType::Turn, path.turn.turnPeakIndex);
  path.turn.lastTurnIndex = path.turn.turnPeakIndex;
}

void reportPause(RKCTracePath& path) {
  emitIP(*path.context->ipTable, IPType::Pause, path.pause.pausePeakIndex);
  path.pause.lastPauseIndex = path.pause.pausePeakIndex;
  path.pause.pausedTime += path.pause.pausePeak;
}

// The bends of the last samples are only estimates, so the corner is looked for step by step. The later wins a tie.
int sharpestCornerFrom(const PathView& path, int first) {
  int sharpest = first;
  int sharpestBend = 0;
  for (int index = first; index < path.last(); ++index) {
    const RKPoint before = path.point(index - 1), at = path.point(index), after = path.point(index + 1);
    const int ddx = before.x - 2 * at.x + after.x;
    const int ddy = before.y - 2 * at.y + after.y;
    if (const int bend = ddx * ddx + ddy * ddy; bend >= sharpestBend) {
      sharpest = index;
      sharpestBend = bend;
    }
  }
  return sharpest;
}

}  // namespace

void _RKCTracePath_DetectTurnIP(RKCTracePath& path, int index) {
  TurnDetector& turn = path.turn;
  const bool seenBefore = index <= turn.lastBendIndex;
  turn.lastBendIndex = index;
  if (seenBefore) return;

  const int bend = static_cast<int>(path.points[index].bend);
  const bool unreported = turn.turnPeakIndex != turn.lastTurnIndex;
  if (turn.inTurn ? bend > turn.turnPeak : bend >= kTurnHigh) {
    turn.inTurn = true;
    turn.turnPeakIndex = index;
    turn.turnPeak = bend;
    turn.turnHalf = bend / 2;
  } else if (turn.inTurn && bend < kTurnLow) {
    turn.inTurn = false;
    if (unreported) reportTurn(path);
  } else if (turn.inTurn && bend < turn.turnHalf && unreported) {
    reportTurn(path);
    turn.turnPeak = kTurnHigh;  // a second corner may follow before the path is straight again
  }
}

void _RKCTracePath_DetectPauseIP(RKCTracePath& path, StepTimes times, int index) {
  PauseDetector& pause = path.pause;
  const bool unreported = pause.pausePeakIndex != pause.lastPauseIndex;
  if (pause.inPause ? times.span > pause.pausePeak : times.span >= kPauseThreshold) {
    if (pause.inPause) pause.pausedTime += times.lastStep;
    pause.inPause = true;
    pause.pausePeakIndex = index;
    pause.pausePeak = times.span;
    pause.pauseHalf = times.span / 2;
  } else if (pause.inPause && times.span < kPauseThreshold) {
    pause.inPause = false;
    if (unreported) reportPause(path);
  } else if (pause.inPause && times.span < pause.pauseHalf && unreported) {
    reportPause(path);
    pause.pausePeak = pause.pauseHalf;
  }
}

void finishOpenTurn(RKCTracePath& path) {
  TurnDetector& turn = path.turn;
  if (turn.inTurn && turn.turnPeakIndex != turn.lastTurnIndex) {
    turn.turnPeakIndex = sharpestCornerFrom(path.view(), turn.turnPeakIndex);
    reportTurn(path);
  }
  turn.inTurn = false;
}

}  // namespace zo
