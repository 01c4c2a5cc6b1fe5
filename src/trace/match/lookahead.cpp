/*
 * Weighs the entries of a key window against each other and changes nothing in the match. The
 * results are plain yes or no answers, except for one function that may propose a state. Entries
 * are costs in which 0 means no fit, so two of them can be compared only once the lower one is
 * known to be nonzero, either from a test here or from the caller.
 */
#include "trace/match/lookahead.h"

#include <algorithm>

namespace zo {
namespace {

// Distances as shares of the limit up to which a key is allowed.
constexpr float kMarginalShare = 0.8f;
constexpr float kOutOfReachShare = 2;
constexpr float kMuchCloser = 0.6f;

// Includes the current key, so at least one more key has to follow the swapped pair.
constexpr int kMinKeysForSwap = 3;

// Values of a later place, as shares of the value here.
constexpr Fraction kWorthWaitingTwoIPs{5, 3};
constexpr Fraction kMuchCloserAfterExit{2, 3};

// The next key has a place two IPs on that is not much worse than this IP.
bool nextKeyCanWaitTwoIPs(const KeyWindow& w) {
  return w.next2.at[1] && isUnder(w.next2.at[1], kWorthWaitingTwoIPs, w.cur.at[1]);
}

// A doubled letter that would cover the next two IPs.
bool claimsRunAhead(const KeyWindow& w, int key) { return w.repeated[key] && w.next.at[key] && w.next2.at[key]; }

// The key fits at the next IP and the next key at the one after, in the word's order.
bool bothKeysFitFurtherOn(const KeyWindow& w) {
  // The key after the next must not compete for that IP, unless it fits worse there and more than
  // three keys remain.
  const bool leftToNextKey = !w.next2.at[2] || (w.next2.at[1] < w.next2.at[2] && w.keysRemaining > 3);
  return !w.cur.stretch[0] && w.next.at[0] && nextKeyCanWaitTwoIPs(w) && leftToNextKey;
}

bool maySwapWithNextKey(const RKCSearchDB& db, const KeyWindow& w) {
  // In this class both keys must be vowels. A class that is neither of the two named here allows
  // no swap.
  if (db.speedClass == kSpeedClassVowelSwaps) return db.isVowel(w.key[0]) && db.isVowel(w.key[1]);
  return db.speedClass == kSpeedClassAnySwaps;
}

// The next key barely fits at this IP, and far better ahead.
bool nextKeyFitsMuchBetterLater(const RKCIPTable& table, const KeyWindow& w) {
  const uint8_t key = w.key[1];
  // Limits depend on the kind of place, so distances at different IPs and on stretches compare
  // only as shares of their own limit.
  const auto share = [&table](int distance, auto row) {
    return ratioOf(distance, table.limit(row, LimitPass::Search));
  };
  const float here = share(w.cur.ip->m_KeyDist[key], w.cur.ip->m_IPType);
  if (here <= kMarginalShare) return false;

  float later = w.next.at[1] ? share(w.next.ip->m_KeyDist[key], w.next.ip->m_IPType) : kOutOfReachShare;
  if (w.next2.at[1]) later = std::min(later, share(w.next2.ip->m_KeyDist[key], w.next2.ip->m_IPType));
  for (const IPFit* ahead : {&w.next, &w.next2}) {
    if (ahead->stretch[1]) later = std::min(later, share(ahead->ip->m_ApproachDist[key], LimitRow::ApproachRadius));
  }
  // From 0.9 here, 0.5 further on is enough (0.56), but 0.6 is not (0.67). With no later place the
  // share stays at 2 and the test fails.
  return later / here < kMuchCloser;
}

}  // namespace

bool nextIPBeatsThisIP(const KeyWindow& w) {
  // With 3 keys and 3 IPs left, passing this IP would leave 2 IPs for 3 keys.
  if (!w.next.at[0] || w.isFirstKey || w.keysRemaining >= w.ipsLeft || w.endNear()) return false;
  if (claimsRunAhead(w, 1) || claimsRunAhead(w, 2)) return false;
  // A counted IP is given up only for a lower cost, such as 15 there against 20 here. For an
  // uncounted one the costs of the key are not compared at all.
  if (w.cur.ip->isCounted()) return w.next.at[0] < w.cur.at[0] && !w.next.fits(1);

  const bool nextKeyTakesLaterIP = w.next2.at[1] && (w.next2.at[1] < w.next.at[1] || !w.next2.at[2]);
  const bool nextKeyTakesLaterStretch = w.next2.stretch[1] && w.next2.fits(2);
  return !w.next.fits(1) || nextKeyTakesLaterIP || nextKeyTakesLaterStretch;
}

bool nextKeyHasOnlyThisIP(const KeyWindow& w) {
  if (w.cur.isEnd() || (w.endNear() && !w.next.at[1])) return true;
  const bool keyFitsElsewhere = w.cur.stretch[0] || w.next.fits(0);
  const bool nextKeyFitsElsewhere = w.cur.stretch[1] || w.next.fits(1) || w.next2.fits(1);
  // Relies on `cur.at[1]` being nonzero, since a 0 would pass for the lower cost.
  return w.cur.at[1] < w.cur.at[0] && !keyFitsElsewhere && !nextKeyFitsElsewhere;
}

bool nextKeyCanDoWithoutIP(const KeyWindow& w) {
  // Without the nonzero test, a place that does not fit would look like the best one. An equal
  // cost is good enough.
  const auto noWorse = [&w](int later) { return later && later <= w.cur.at[1]; };
  return noWorse(w.next.at[1]) || (noWorse(w.next.stretch[1]) && w.cur.at[0] <= w.cur.at[1]);
}

bool nextIPBeatsThisStretch(const KeyWindow& w) {
  if (!w.next.at[0] || w.next.at[1] || w.next.at[2]) return false;
  if (w.next.at[3] && (w.cur.stretch[2] || w.next.stretch[2])) return false;
  // The next key lies on this stretch, at or after the key. Moving the key to the next IP would
  // put it behind its successor.
  if (w.cur.passesNextKeyNoSooner()) return false;
  if (w.next.stretch[1] && (w.cur.is(IPType::Exit) || w.cur.isKeyless())) return false;
  // The key after the next fits at this IP, so the word seems to go on here. Waiting is still
  // possible if the next two keys find their places, in order, beyond the next IP.
  if (w.cur.at[2] && !(w.next.stretch[1] && w.next2.at[2])) return false;
  return !w.cur.at[1] || (nextKeyCanWaitTwoIPs(w) && !w.next2.at[2]);
}

bool nextStretchIsCloser(const KeyWindow& w) {
  // A next key that fits at this IP would come before the next stretch, so the key cannot move
  // there.
  if (w.cur.at[1] || !w.next.stretch[0] || w.next.stretch[0] >= w.cur.stretch[0]) return false;
  return !w.cur.passesInOrder(0) || w.next.passesNextKeyNoSooner();
}

bool repeatedKeyCanWaitForNextIP(const KeyWindow& w) {
  const bool wordGoesOnHere = w.cur.at[1] || (w.cur.passesInOrder(0) && w.cur.at[2]);
  const bool wordGoesOnThere = w.next.at[1] || (w.next.stretch[1] && w.next.at[2]);
  return w.next.at[0] && !wordGoesOnHere && !wordGoesOnThere;
}

bool _RKCSearchDB_TestMissingKey(const WordMatch& match) {
  const KeyWindow& w = match.window;
  if (w.cur.at[0] || w.cur.at[1] || w.next.at[1]) return false;
  // With the last key placed at sample 40, the next key at 52 and the one after it at 60, this
  // test is passed. A next key at 40 or before would reuse trace that is already taken.
  if (match.anchor.sample >= w.cur.mark[1] || !w.cur.passesInOrder(1)) return false;
  const bool goesOnAlongNextStretch = w.next.stretch[3] && (!w.cur.stretch[3] || w.next.stretch[3] < w.cur.stretch[3]);
  const bool goesOnAtNextIP = w.next.at[3] && !w.next.at[2];
  return w.cur.isEnd() || w.cur.passesInOrder(2) || w.cur.at[3] || goesOnAlongNextStretch || goesOnAtNextIP;
}

bool wordGoesOnWithoutKey(const KeyWindow& w) {
  if (w.next.fits(2)) return true;
  // A repeated next key may cover the next IP as well, provided that the trace ends there, the run
  // continues, or the following key fits after it.
  return w.repeated[1] && w.next.at[1] && (!w.next2.ip || w.next2.at[1] || w.next2.fits(2));
}

bool keyMayComeLater(const KeyWindow& w) {
  if (w.next.at[1]) {
    if (w.next.stretch[0] && (w.next2.fits(2) || w.keysRemaining <= 2)) return true;
    if (!w.next.passesInOrder(0) && (!w.next.at[0] || w.next.isEnd())) return true;
  }
  return w.next.at[0] && w.next2.fits(1);
}

bool _RKCSearchDB_CheckFlags(const KeyWindow& w) {
  // An IP beyond the trace's end counts as keyless but fits no key, so looking past the end gives
  // false.
  return w.cur.isKeyless() && (w.next.fits(0) || (w.next.isKeyless() && w.next2.fits(0)));
}

bool _RKCSearchDB_CheckExitIP(const WordMatch& match) {
  const KeyWindow& w = match.window;
  if (!w.cur.is(IPType::Exit) || !w.next.fits(0)) return false;
  if (w.next.stretch[0]) {
    // When the next IP is the end, the next key must also be the word's last. With 3 keys left,
    // one would remain without a place.
    if (w.next.at[1] && (!w.next.isEnd() || w.keysRemaining == 2)) return true;
    // From 30 on this stretch, the next one has to come under 20. If the key is not on this
    // stretch, the value is 0 and the comparison fails, which leaves the decision below to
    // `straightExit`.
    const bool muchCloserAfter = isUnder(w.next.stretch[0], kMuchCloserAfterExit, w.cur.stretch[0]);
    if (w.next.passesNextKeyNoSooner() && (match.db.straightExit || muchCloserAfter)) return true;
  }
  if (!w.next.fits(1) && !w.cur.passesNextKeyNoSooner()) return true;
  return w.next.at[0] && (w.next2.fits(1) || (w.repeated[0] && w.next.runLength() >= 1));
}

std::optional<MatchState> _RKCSearchDB_TestNextKeyAtIP(const WordMatch& match) {
  const KeyWindow& w = match.window;
  if (!w.cur.at[1]) return std::nullopt;
  const bool runMayBeDoubledLetter = (w.repeated[0] || w.repeated[1]) && w.cur.runLength() >= 1;
  if (!runMayBeDoubledLetter && bothKeysFitFurtherOn(w)) return MatchState::PassIP;
  // No IP follows that could hold a swapped key, so the key goes onto the stretch if it fits there
  // and is left out otherwise.
  if (w.cur.isEnd()) return w.cur.stretch[0] ? stretchState(w) : MatchState::OmitKey;

  // The next key on the stretch and the one after it at this IP are already in the word's order,
  // which speaks against a swap.
  const bool looksSwapped = w.next.at[0] && !w.next.isEnd() && !runMayBeDoubledLetter &&
                            w.keysRemaining >= kMinKeysForSwap && !w.next.at[2] && !(w.cur.at[2] && w.cur.stretch[1]);
  if (!looksSwapped || !maySwapWithNextKey(match.db, w)) return std::nullopt;
  if (nextKeyFitsMuchBetterLater(*match.db.context->ipTable, w)) return std::nullopt;
  return MatchState::NextKeyAtIP;
}

}  // namespace zo
