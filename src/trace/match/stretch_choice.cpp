#include "trace/match/stretch_choice.h"

#include <algorithm>

#include "trace/match/repeated_keys.h"
#include "trace/match/transition.h"

namespace zo {
namespace {

constexpr Fraction kFarBetter{1, 2};  // of the current key's value at the IP

using Verdict = std::optional<MatchState>;

Verdict stretchIf(bool condition) { return condition ? Verdict{MatchState::OnStretch} : std::nullopt; }

TraceSpot spotAtIP(const IPFit& fit) { return {fit.ip->m_Point, fit.ip->m_PathCentre}; }

TraceSpot spotOnStretch(const WordMatch& match, const IPFit& fit, int key) {
  return {match.db.z1().point(fit.mark[key]), fit.mark[key]};
}

// Whether the trace heads from the one spot to the other as the current key does to the next.
bool headsForNextKey(WordMatch& match, TraceSpot from, TraceSpot to) {
  const KeyWindow& w = match.window;
  return _RKCSearchDB_EvalTurn(match, {w.key[0], w.key[1], match.db.noKey()}, {from, to}).accepted;
}

// An excursion comes next, and the next key after it.
bool _RKCSearchDB_HasExitIP(const KeyWindow& w) { return w.next.is(IPType::Exit) && w.next2.fits(1); }

// Whether leaving the IP to the next key costs the two keys less than sending that key on to a place of this value.
bool yieldingIsCheaper(const KeyWindow& w, int laterValue) {
  return !laterValue || w.cur.stretch[0] + w.cur.at[1] < w.cur.at[0] + laterValue;
}

int betterValue(int one, int other) { return one && other ? std::min(one, other) : std::max(one, other); }

// The trace ends on its way over the top edge, after passing the key.
bool lastKeyPrefersStretch(const KeyWindow& w) {
  return w.cur.is(IPType::PenUpMerged) && w.cur.ip->m_KeyWeight == kExitEndWeight && w.cur.stretch[0] < w.cur.at[0];
}

// A run starts at the IP, and the next key is a doubled letter that could cover it.
bool yieldsRunToNextKey(WordMatch& match) {
  const KeyWindow& w = match.window;
  const RKCIPData& ip = match.curIP();
  if (ip.isCollected() && ip.m_StrongLoop) return true;

  const bool runCanStartLater = w.next.runLength() > 0;
  const bool closerAtIP = ip.m_KeyDistAdj[w.key[0]] <= ip.m_ApproachDist[w.key[0]];
  const bool bothGain = !closerAtIP && w.cur.stretch[0] < w.cur.at[0] && w.cur.at[1] < w.cur.at[0];
  if (runCanStartLater && !bothGain) return false;
  return _RKCSearchDB_AlignKeyToPath(match, w.key[1], w.cur.runLength()) &&
         headsForNextKey(match, spotOnStretch(match, w.cur, 0), {match.place.point, match.place.sample});
}

// The key fits better at the next IP, and the two keys after it follow from there.
bool wordResumesAtNextIP(const KeyWindow& w) {
  const bool nextIPIsWanted = w.next.at[1] || w.next.at[2] || (w.next.at[3] && w.next.stretch[2]);
  return w.next.at[0] && w.next.at[0] < w.cur.at[0] && !nextIPIsWanted && w.next2.fits(1) && w.next2.fits(2);
}

bool nextKeyLosesNextIP(const KeyWindow& w) {
  const auto beatsIt = [&w](int key) { return w.next.at[key] && w.next.at[key] < w.next.at[1]; };
  return !w.next.at[1] || beatsIt(2) || beatsIt(3);
}

// Both keys lie on the stretch, and the IP suits the key after them no worse.
bool thirdKeyClaimsIP(const KeyWindow& w) {
  return w.cur.passesInOrder(0) && w.cur.at[2] && !(w.cur.at[0] < w.cur.at[2] && w.cur.at[1] < w.cur.at[2]);
}

bool wayOutHeadsForNextKey(WordMatch& match) {
  const KeyWindow& w = match.window;
  const TraceSpot ip = spotAtIP(w.cur);
  if (headsForNextKey(match, ip, spotOnStretch(match, w.next, 1))) return true;
  if (!_RKCSearchDB_HasExitIP(w)) return false;
  return (w.next2.at[1] && headsForNextKey(match, ip, spotAtIP(w.next2))) ||
         (w.next2.stretch[1] && headsForNextKey(match, ip, spotOnStretch(match, w.next2, 1)));
}

// The step from this key to the next is either the way into the IP or the way out of it.
bool directionFavoursStretch(WordMatch& match, bool wayInFits, bool wayInPays) {
  const KeyWindow& w = match.window;
  match.nextTurnTested = true;
  const bool wayOutFits = wayOutHeadsForNextKey(match);
  if (!wayInFits || !wayOutFits) {
    return match.curIP().isCounted() && (wayInFits || (!wayOutFits && !_RKCSearchDB_HasExitIP(w)));
  }
  const bool thirdKeyNeedsNextIP = w.next.at[2] && !w.next2.at[2] && !w.next.stretch[2];
  return !w.next.at[1] || thirdKeyNeedsNextIP ? wayInPays : w.cur.at[1] < w.cur.at[0];
}

// The stretch passes the key and then the next one.
bool wordRunsAlongStretch(const KeyWindow& w) {
  const bool nextKeyCanWait = w.next.at[1] || (w.next.at[2] && w.next.stretch[1]);
  if (!nextKeyCanWait) return w.cur.at[2] || w.cur.passesInOrder(1);
  const bool thirdKeyCoversRun = w.repeated[2] && w.cur.at[2] && w.next.at[2] && w.cur.runLength() != 0;
  if (!thirdKeyCoversRun) return w.cur.at[3] && w.cur.passesInOrder(1);
  return w.cur.stretch[0] < w.cur.at[0];
}

// The next key fits only on this stretch, before the key and better than it.
bool nextKeyCameFirst(const KeyWindow& w) {
  return w.cur.stretch[1] && w.cur.stretch[1] < w.cur.stretch[0] && !w.cur.at[1] && !w.next.fits(1) && !w.next2.fits(1);
}

bool traceEndsTooSoon(const KeyWindow& w) {
  return w.cur.isEnd() || (w.next.isEnd() && w.cur.at[1] && !w.next.stretch[1] && w.next.at[2]);
}

bool thirdKeyFitsFarBetter(const KeyWindow& w) {
  if (!w.cur.ip->isCounted() || !w.cur.at[2] || !isUnder(w.cur.at[2], kFarBetter, w.cur.at[0])) return false;
  if (!w.next.fits(1) || w.next.at[2] || w.next.passesInOrder(1)) return false;
  return !w.next.at[1] || !w.next2.fits(2);
}

Verdict judgeByLaterKeys(const KeyWindow& w) {
  if (w.cur.passesInOrder(0)) {
    if (wordRunsAlongStretch(w)) return MatchState::OnStretch;
  } else if (nextKeyCameFirst(w)) {
    return MatchState::OmitKey;
  }
  return stretchIf(traceEndsTooSoon(w) || thirdKeyFitsFarBetter(w));
}

// The next key fits at the IP too.
Verdict judgeContest(WordMatch& match) {
  const KeyWindow& w = match.window;
  if (w.repeated[1] && w.next.at[1] && w.cur.runLength() > 0) return stretchIf(yieldsRunToNextKey(match));
  if (wordResumesAtNextIP(w)) return MatchState::PassIP;

  const bool wayInFits = headsForNextKey(match, spotOnStretch(match, w.cur, 0), spotAtIP(w.cur));
  const bool wayInPays = wayInFits && yieldingIsCheaper(w, betterValue(w.next.at[1], w.next.stretch[1]));
  if (wayInPays && nextKeyLosesNextIP(w)) return MatchState::OnStretch;
  if (!w.next.fits(1) && yieldingIsCheaper(w, w.next2.stretch[1])) return MatchState::OnStretch;
  if (w.next.stretch[1] && nextKeyLosesNextIP(w) && !thirdKeyClaimsIP(w)) {
    return stretchIf(directionFavoursStretch(match, wayInFits, wayInPays));
  }
  if (w.endNear() && w.keysRemaining == 2 && yieldingIsCheaper(w, w.next.at[1])) return MatchState::OnStretch;
  return judgeByLaterKeys(w);
}

}  // namespace

std::optional<MatchState> _RKCSearchDB_AlignPass3(WordMatch& match) {
  const KeyWindow& w = match.window;
  if (w.keysRemaining == 1) return stretchIf(lastKeyPrefersStretch(w));
  return w.cur.at[1] ? judgeContest(match) : judgeByLaterKeys(w);
}

}  // namespace zo
