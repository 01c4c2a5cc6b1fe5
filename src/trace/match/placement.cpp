/*
 * Settles the current key on the trace. AlignPass1 clears what the last key left in the shared
 * WordMatch and runs a short-lived Placer, which writes a place and, where one offers itself, an
 * alternative. It then tests the way from the previous key for up to four combinations of the two
 * keys' places and applies the first that is accepted, which may exchange the current key's places
 * or rebook the previous key. If none is accepted, the state becomes PassIP.
 */
#include "trace/match/placement.h"

#include <utility>

#include "trace/match/step_cost.h"
#include "trace/match/transition.h"

namespace zo {
namespace {

// How far before the IP, in the reach of a turn, the stretch must pass a key to be preferred.
constexpr float kClearlyEarlierReach = 1.75f;

// Which of their two places the previous key and the current one take.
struct Pairing {
  bool previousMoves;
  bool currentMoves;
};
// The order is a preference: both keys stay if they can, and the previous key, which is already
// booked, moves only after moving the current one alone has failed.
constexpr Pairing kPairings[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// Finds the key's place and its alternative, then takes the first pairing whose transition the trace accepts.
class Placer {
 public:
  explicit Placer(WordMatch& match) : match_{match}, db_{match.db}, window_{match.window} {}

  // False comes about in three ways: the stretch has no sample for the key and the state stays as
  // it was, the place lies off the path and the word is abandoned, or no pairing passes and the
  // state becomes PassIP.
  bool place() {
    if (!findPlaces()) return false;
    if (!db_.z1().find(match_.place.sample)) {
      match_.abandon();
      return false;
    }
    if (match_.prevKey == db_.noKey()) return true;

    for (const Pairing pairing : kPairings) {
      if (!isOpen(pairing) || !accepts(pairing)) continue;
      // The state goes in by value because takeAlternative overwrites alt.state. When mayTakeAlt_
      // is false, the accepted pairing still counts, turn factor included, but the key keeps its
      // first place.
      if (pairing.currentMoves && mayTakeAlt_) takeAlternative(match_.alt.state);
      if (pairing.previousMoves) movePreviousKey();
      return true;
    }
    match_.matchState = MatchState::PassIP;
    return false;
  }

 private:
  bool findPlaces() {
    switch (match_.matchState) {
      case MatchState::OnStretch:
      case MatchState::RepeatOnStretch: return placeOnStretch(window_.cur);
      case MatchState::OnNextStretch: return placeOnStretch(window_.next);
      case MatchState::RepeatOverRun: offerStartOfRun(); return true;
      default: placeAtIP(); return true;
    }
  }

  bool placeOnStretch(const IPFit& end) {
    match_.place = _RKCSearchDB_GetIPRefPoint(db_, *end.ip, window_.key[0]);
    onStretch_ = true;
    return match_.place.sample != kNoApproachSample;
  }

  // The run itself has been placed already.
  void offerStartOfRun() {
    if (window_.cur.stretch[0]) return;
    const RKPoint point = match_.place.entryPoint;
    const int sample = match_.place.entrySample;
    match_.alt = {
        {point, sample, point, sample, sample}, MatchState::RepeatAtIP, fitAtIP(window_, 0), /*onStretch=*/false};
  }

  void placeAtIP() {
    const RKCIPData& ip = match_.curIP();
    match_.place = {ip.m_Point, ip.m_PathCentre, db_.z1().point(ip.m_PathStart), ip.m_PathStart, ip.m_PathEnd};
    const bool inner = !window_.isFirstKey && window_.keysRemaining > 1;
    if (!inner || match_.matchState == MatchState::TwoKeysAtIP) return;

    const IPFit& cur = window_.cur;
    if (cur.stretch[0]) {
      offerStretch(cur);
      // If one of the next two keys fits here as well, a clearly earlier pass on the stretch is
      // taken before any transition is tested. The IP then becomes the alternative, and a pairing
      // that moves the current key brings it back.
      if ((cur.fits(1) || cur.fits(2)) && alternativeIsClearlyEarlier()) {
        takeAlternative(stretchState(window_));
      }
    }
    if (window_.next.stretch[0] && (!cur.stretch[0] || match_.altStretchPoints)) {
      // Next to a stretch that fits at the current IP, the later one only adds another possible
      // end to the transition test. Without such a stretch it is also offered as the alternative,
      // but barred from being taken.
      laterSample_ = window_.next.ip->m_ApproachIndex[window_.key[0]];
      if (!cur.stretch[0]) {
        offerStretch(window_.next);
        mayTakeAlt_ = false;
      }
    }
  }

  // A single letter that falls back on this place still uses up the IP.
  void offerStretch(const IPFit& end) {
    const uint8_t key = window_.key[0];
    match_.alt = {_RKCSearchDB_GetIPRefPoint(db_, *end.ip, key),
                  window_.repeated[0] ? MatchState::RepeatOnStretch : MatchState::AtIP, fitOnStretch(end, key),
                  /*onStretch=*/true};
  }

  bool alternativeIsClearlyEarlier() const {
    const int own = match_.place.sample;
    const int other = match_.alt.place.sample;
    const ExitRecord* excursion = _RKCSearchDB_LookupRange(db_, match_.anchor.sample, own);
    const int start = excursion ? excursion->reentryPathEnd : match_.anchor.sample;
    const auto turnReach8 = static_cast<float>(db_.context->ipTable->limit(IPType::Turn, LimitPass::Search));
    // A turn limit of 80 gives 140 before the division by kEighths and the truncation. The
    // comparison below is strict, so a lead of exactly this length is not enough.
    const auto lead = static_cast<int>(turnReach8 * kClearlyEarlierReach / kEighths);
    return start < other && start < own && db_.z1().length(start, own) > db_.z1().length(start, other) + lead;
  }

  // The place that is given up becomes the alternative.
  void takeAlternative(MatchState state) {
    Alternative& alt = match_.alt;
    // Everything is exchanged, so a second call restores the first place and state. The flags must
    // be swapped before the fit is worked out, which goes by where the surrendered place lies.
    // That can be looked up in window_.cur because the next IP's stretch is never exchanged.
    alt.state = std::exchange(match_.matchState, state);
    std::swap(alt.onStretch, onStretch_);
    std::swap(alt.place, match_.place);
    alt.fit = alt.onStretch ? fitOnStretch(window_.cur, window_.key[0]) : fitAtIP(window_, 0);
  }

  // A key that has changed places with a neighbour gets no second chance.
  bool isOpen(Pairing pairing) const {
    if (pairing.currentMoves && (!match_.alt.exists() || match_.swapAtKey(match_.curKey()))) return false;
    return !pairing.previousMoves || (match_.anchorAlt.exists() && !match_.swapBeforeKey(match_.curKey()));
  }

  bool accepts(Pairing pairing) {
    const KeyPlace& from = pairing.previousMoves ? match_.anchorAlt.place : match_.anchor;
    const KeyPlace& otherFrom = pairing.previousMoves ? match_.anchor : match_.anchorAlt.place;
    const KeyPlace& to = pairing.currentMoves ? match_.alt.place : match_.place;
    const KeyPlace& otherTo = pairing.currentMoves ? match_.place : match_.alt.place;
    const Transition transition{.fromKey = match_.prevKey,
                                .toKey = window_.key[0],
                                .keyAfter = window_.key[1],
                                .nearSwap = match_.swapNearKey(match_.curKey()),
                                .judgeLength = true,
                                .endsOnStretch = pairing.currentMoves ? match_.alt.onStretch : onStretch_,
                                .otherStart = otherFrom.sample,
                                .otherEnds = {otherTo.sample, laterSample_}};
    const TraceLeg edges{{from.entryPoint, from.exitSample}, {to.entryPoint, to.entrySample}};
    const TraceLeg centres{{from.point, from.sample}, {to.point, to.sample}};
    const TurnFit fit = _RKCSearchDB_CheckKeyTransition(match_, transition, edges, centres);
    match_.turnFactor = fit.angleFactor;
    return fit.accepted;
  }

  void movePreviousKey() {
    const Alternative& target = match_.anchorAlt;
    const int position = match_.curKey() - 1;
    KeyBooking& key = match_.booked[position];
    // Read before the state is overwritten. Only an IP given up for the same or a later sample is
    // charged: moving from sample 40 to 52 costs a passed IP, moving back to 31 costs nothing.
    const bool wasAtIP = key.state == MatchState::AtIP || key.state == MatchState::RepeatAtIP;

    match_.path.matchedSample[position] = static_cast<uint16_t>(target.place.sample);
    key.secondSample = target.place.sample;
    key.state = target.state;
    key.onStretch = target.onStretch;
    key.fit = target.fit;
    key.turn = match_.turnFactor;
    if (wasAtIP && target.place.sample >= match_.anchor.sample) chargeVacatedIP(key);
  }

  void chargeVacatedIP(KeyBooking& key) {
    const RKCIPData* ip = db_.findIP(key.ip);
    if (ip && ip->isCounted()) ++key.skippedIPs;
    key.skipFlag = true;
    const float cost = _RKCSearchDB_StepCost(match_, ip, MatchState::PassIP);
    // The booking takes the cost as well, because a rewind adds up the running cost again from the
    // bookings.
    match_.runCost += cost;
    key.cost += cost;
  }

  WordMatch& match_;
  const RKCSearchDB& db_;
  const KeyWindow& window_;
  bool onStretch_ = false;
  bool mayTakeAlt_ = true;  // one that lies beyond the IP can only vouch for the direction
  int laterSample_ = 0;     // where the stretch after the IP passes the key
};

}  // namespace

bool _RKCSearchDB_AlignPass1(WordMatch& match, MatchState state) {
  match.matchState = state;
  match.alt = {};
  match.turnFactor = 1;
  return Placer{match}.place();
}

KeyPlace _RKCSearchDB_GetIPRefPoint(const RKCSearchDB& searchDB, const RKCIPData& ip, uint8_t key) {
  const int nearest = ip.m_ApproachIndex[key];
  const int bend = ip.m_ApproachBendIndex[key];
  return {searchDB.z1().point(nearest), nearest, searchDB.z1().point(bend), bend, bend};
}

PlaceFit fitAtIP(const KeyWindow& window, int ahead) {
  const RKCIPData& ip = *window.cur.ip;
  return {ip.m_KeyDistAdj[window.key[ahead]], window.cur.at[ahead], ip.m_KeyWeight};
}

PlaceFit fitOnStretch(const IPFit& end, uint8_t key) {
  return {end.ip->m_ApproachDist[key], end.stretch[0], end.ip->m_ApproachWeight[key]};
}

}  // namespace zo
