/*
 * Turns the measurements in the key window into one `MatchState` per call. Up to three choosers
 * run in turn, and each proposes a state to `settle`. A state that places no key is taken at once;
 * one that does must first get past `_RKCSearchDB_AlignPass1`, and a refusal hands over to the
 * next chooser. In the window, index 0 is the current key and index 1 the one after it; a
 * measurement of 0 means no fit, and otherwise the smaller one is the better.
 */
#include "trace/match/alignment.h"

#include "trace/match/lookahead.h"
#include "trace/match/placement.h"
#include "trace/match/repeated_keys.h"
#include "trace/match/stretch_choice.h"
#include "trace/match/transition.h"

namespace zo {
namespace {

using enum MatchState;

// The trace ends here, and the word does not.
bool endIsNeededByLaterKey(const KeyWindow& w) { return w.cur.isEnd() && w.keysRemaining >= 2; }

// The next key is not just passed again on the way on.
bool nextKeyLiesBehindWayOut(WordMatch& match) {
  // Dereferences `next.ip`, so the caller must have ruled out the last IP.
  const KeyWindow& w = match.window;
  const TraceSpot wayOut{match.curIP().m_Point, match.curIP().m_PathEnd};
  const KeyPlace later = _RKCSearchDB_GetIPRefPoint(match.db, *w.next.ip, w.key[1]);
  // With the same point and samples there is no movement to judge, so the transition check is
  // skipped.
  if (later.point == wayOut.point && later.entrySample == wayOut.sample && later.sample == wayOut.sample) return true;
  const Transition transition{.fromKey = w.key[0],
                              .toKey = w.key[1],
                              .keyAfter = w.key[2],
                              .nearSwap = match.swapAtKey(match.curKey()),
                              .judgeLength = true,
                              .endsOnStretch = true};
  return !_RKCSearchDB_CheckKeyTransition(match, transition, {wayOut, {later.entryPoint, later.entrySample}},
                                          {wayOut, {later.point, later.sample}})
              .accepted;
}

bool nextKeyMayShareIP(WordMatch& match) {
  const KeyWindow& w = match.window;
  // An equal distance does not win: with 20 here, 0 or 25 at the later place lets the key share
  // this IP, while 20 or 15 does not.
  const auto beats = [&w](int later) { return !later || w.cur.at[1] < later; };
  return !w.repeated[1] && beats(w.next.at[1]) && (beats(w.next.stretch[1]) || nextKeyLiesBehindWayOut(match));
}

// A single letter, and the next key does not fit at the IP.
MatchState chooseAtFreeIP(WordMatch& match) {
  const KeyWindow& w = match.window;
  // The stretch gets a say only when it is strictly closer, such as 12 against 20 at the IP.
  if (!w.isFirstKey && w.cur.stretch[0] && w.cur.stretch[0] < w.cur.at[0]) {
    if (const auto choice = _RKCSearchDB_AlignPass3(match)) return *choice;
  }
  if (nextIPBeatsThisIP(w)) return PassIP;
  if (endIsNeededByLaterKey(w)) return w.cur.stretch[0] ? OnStretch : OmitKey;
  // `keysRemaining` includes the current key, so 1 means the last letter, which is held back until
  // the end of the trace is near.
  const bool waitsForClosingIP = match.lastKeyAtLastIP && w.keysRemaining == 1 && !w.endNear();
  return waitsForClosingIP ? PassIP : AtIP;
}

// A single letter, and the next key fits at the IP too.
MatchState chooseAtContestedIP(WordMatch& match) {
  const KeyWindow& w = match.window;
  if (match.curIP().isMerged()) {
    // No later IP can take the next key. The current one moves to the stretch if it fits there,
    // and otherwise both share.
    if (!w.next.ip) return w.cur.stretch[0] ? OnStretch : TwoKeysAtIP;
    if (nextKeyMayShareIP(match)) return TwoKeysAtIP;
  }
  // Unlike at a free IP, the stretch need not be closer here, because the next key wants this IP
  // as well.
  if (!w.isFirstKey && w.cur.stretch[0]) {
    if (const auto choice = _RKCSearchDB_AlignPass3(match)) return *choice;
  }
  return nextKeyHasOnlyThisIP(w) ? OmitKey : AtIP;
}

MatchState chooseForRepeatedKey(WordMatch& match) {
  const KeyWindow& w = match.window;
  if (_RKCSearchDB_AlignPass2(match)) return RepeatOverRun;
  if (match.db.relaxedRepeats && w.next.at[0] && w.next.runLength() != 0) return PassIP;
  // Moves the repeat to the stretch only if that frees the IP for a next key that fits here and
  // needs it.
  return w.cur.at[1] && w.cur.stretch[0] && !nextKeyCanDoWithoutIP(w) ? RepeatOnStretch : RepeatAtIP;
}

MatchState chooseAtIP(WordMatch& match) {
  if (match.window.repeated[0]) return chooseForRepeatedKey(match);
  return match.window.cur.at[1] ? chooseAtContestedIP(match) : chooseAtFreeIP(match);
}

// The stretch after the IP passes the key more closely than the one before.
MatchState chooseBetweenStretches(WordMatch& match) {
  const KeyWindow& w = match.window;
  const bool mayWait = !w.cur.passesNextKeyNoSooner() && (!w.next.stretch[1] || w.next.passesNextKeyNoSooner());
  // Only a trial for the next stretch: the answer is `PassIP`, so nothing is committed and the key
  // is tried again at the next IP.
  if (mayWait && _RKCSearchDB_AlignPass1(match, OnNextStretch)) return PassIP;
  if (w.repeated[0]) return repeatedKeyCanWaitForNextIP(w) ? PassIP : RepeatOnStretch;
  return w.next.at[0] && !w.cur.passesNextKeyNoSooner() && !w.next.fits(1) ? PassIP : OnStretch;
}

MatchState chooseOnStretch(WordMatch& match) {
  const KeyWindow& w = match.window;
  // `matchState` was reset on entry, so `OnStretch` here stems from an attempt within this same
  // call. It is not proposed twice; the key is omitted instead.
  if (endIsNeededByLaterKey(w)) return match.matchState == OnStretch ? OmitKey : stretchState(w);
  if (nextIPBeatsThisStretch(w)) return PassIP;
  if (w.next.at[0]) {
    if (const auto choice = _RKCSearchDB_TestNextKeyAtIP(match)) return *choice;
  }
  if (_RKCSearchDB_CheckExitIP(match)) return PassIP;
  if (nextStretchIsCloser(w)) return chooseBetweenStretches(match);

  if (w.repeated[0]) {
    // No marked key is left once the cursor reaches the count; earlier repeats may not wait.
    const bool isLastRepeat = match.markedKeyCount <= match.markedKeyCursor;
    return isLastRepeat && repeatedKeyCanWaitForNextIP(w) ? PassIP : RepeatOnStretch;
  }
  // The stretch passes the next key too, but in the wrong order. That alone does not omit the key;
  // the missing-key test must agree.
  const bool outOfOrder = !w.isFirstKey && w.cur.stretch[1] && !w.cur.passesInOrder(0);
  return outOfOrder && _RKCSearchDB_TestMissingKey(match) ? OmitKey : OnStretch;
}

// The key lies neither at the IP nor before it.
MatchState chooseForMisfit(WordMatch& match) {
  const KeyWindow& w = match.window;
  // Reached with a fitting key when `settle` has refused its places; a swap nearby is then undone
  // before anything else is tried.
  if (w.cur.fits(0) && match.swapNearKey(match.curKey())) return CancelSwap;
  if (w.isFirstKey) return PassIP;
  if (w.cur.at[1]) {
    if (!w.repeated[0] && !w.repeated[1]) {
      if (const auto choice = _RKCSearchDB_TestNextKeyAtIP(match)) return *choice;
    }
    return wordGoesOnWithoutKey(w) ? OmitKey : PassIP;
  }
  const bool mayComeLater = keyMayComeLater(w) || _RKCSearchDB_CheckExitIP(match) || _RKCSearchDB_CheckFlags(w);
  return !mayComeLater && w.cur.stretch[1] ? NextKeyOnStretch : PassIP;
}

void commit(WordMatch& match) {
  // When two keys share the IP, both book the same sample, and `prevKey` ends as the second of
  // them, from which the next transition starts.
  const int sharing = match.matchState == TwoKeysAtIP ? 2 : 1;
  for (int ahead = 0; ahead < sharing; ++ahead) {
    match.path.matchedSample[match.curKey() + ahead] = static_cast<uint16_t>(match.place.sample);
    match.booked[match.curKey() + ahead].secondSample = match.place.exitSample;
    match.prevKey = match.window.key[ahead];
  }
  match.anchor = match.place;
  match.anchorAlt = match.alt;
}

// False when the choice was a place that the trace refuses.
bool settle(WordMatch& match, MatchState choice) {
  if (!placesKey(choice)) {
    match.matchState = choice;
    return true;
  }
  // `commit` reads `matchState`, `place` and `alt`, none of which is set here for a placing
  // choice, so it may only follow a successful pass.
  if (!_RKCSearchDB_AlignPass1(match, choice)) return false;
  commit(match);
  return true;
}

}  // namespace

void _RKCSearchDB_AlignKeys(WordMatch& match) {
  match.matchState = PassIP;
  if (match.window.cur.at[0] && settle(match, chooseAtIP(match))) return;
  if (match.window.cur.stretch[0] && settle(match, chooseOnStretch(match))) return;
  // A refused choice must not remain as the result, so the state is put back to passing the IP.
  if (!settle(match, chooseForMisfit(match))) match.matchState = PassIP;
}

}  // namespace zo
