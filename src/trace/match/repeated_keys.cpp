#include "trace/match/repeated_keys.h"

#include <algorithm>
#include <optional>

namespace zo {
namespace {

constexpr float kRunKeyWeight = 7;

// In IPs after the current one.
constexpr int kMaxRun = 11;
constexpr int kMaxSurvey = 10;
constexpr int kMinRunForTwoRepeats = 3;
constexpr int kMinRunForThreeRepeats = 5;

// IPs are counted from the current one in all of this file, so 0 can mean "none".
struct Sightings {
  int first;
  int last;

  explicit operator bool() const { return first != 0; }
  void note(int offset) {
    if (first == 0) first = offset;
    last = offset;
  }
};

// Where a later key shows along some IPs.
struct Occurrence {
  Sightings atIP;
  Sightings onStretch;
  int streakStart;  // the first IPs in a row at which it fits
  int streakLength;

  bool shows() const { return atIP || onStretch; }
  int reach() const { return std::max(atIP.last, onStretch.last); }
  bool hasStreak() const { return streakLength >= 2; }

  void noteAtIP(int offset, bool mayStartStreak, bool mayExtendStreak) {
    atIP.note(offset);
    if (mayStartStreak && streakStart == 0) {
      streakStart = offset;
      streakLength = 1;
    } else if (mayExtendStreak && offset == streakStart + streakLength) {
      ++streakLength;
    }
  }
};

struct LaterKey {
  uint8_t key;
  bool repeated;
  Occurrence inside;
  Occurrence beyond;

  bool showsOnlyInside() const { return inside.shows() && !beyond.shows(); }

  // As a doubled letter, it has no better run to go to.
  bool needsRun(bool runIsLongEnough) const {
    return inside.atIP && (!beyond.atIP || (!beyond.hasStreak() && runIsLongEnough && inside.hasStreak()));
  }
};

// Which of the two later keys lie inside the run.
struct Claims {
  bool second;
  bool third;
};

// Looks where the second and the third key fit, inside the run and beyond it. One that has no place beyond it claims
// a part of the run; without any claim the current key extends over as much of it as fits.
class RunSplitter {
 public:
  explicit RunSplitter(WordMatch& match)
      : match_{match},
        window_{match.window},
        second_{window_.key[1], window_.repeated[1], {}, {}},
        third_{window_.key[2], window_.repeated[2], {}, {}} {}

  bool split() {
    const int furtherIPs = window_.ipsLeft - 1;
    const bool clipped = window_.cur.runLength() > furtherIPs;
    run_ = std::min({window_.cur.runLength(), furtherIPs, kMaxRun});
    match_.ipsAhead = 0;
    if (run_ < 1) return false;
    if (window_.keysRemaining == 1) return extend();

    endRunAtLastFollower();
    const int onLoop = ipsOnSameLoop();
    if (onLoop >= 1 && onLoop < furtherIPs && cover(onLoop)) return true;

    for (LaterKey* later : {&second_, &third_}) {
      surveyInside(*later);
      surveyBeyond(*later, std::min(furtherIPs, kMaxSurvey));
    }
    const Claims claims = clipped ? claimsOnClippedRun() : settleClaims();
    return claims.second || claims.third ? takeOwnShare(claims) : extend();
  }

 private:
  const RKCIPData& ip(int offset) const { return *match_.db.ipList[match_.ipIndex + offset]; }

  int valueAt(int offset, uint8_t key) const {
    return ip(offset).is(IPType::Crossing) ? 0 : _RKCSearchDB_GetIPKeyValueA(match_.db, &ip(offset), key);
  }

  bool stretchPasses(int offset, uint8_t key) const {
    return _RKCSearchDB_GetIPKeyValueD(match_.db, &ip(offset), key) != 0;
  }

  bool cover(int furtherIPs) {
    if (!_RKCSearchDB_AlignKeyToPath(match_, window_.key[0], furtherIPs)) return false;
    match_.ipsAhead = furtherIPs;
    return true;
  }

  // An IP that starts no run of its own is the last of this one.
  void endRunAtLastFollower() {
    for (int offset = 1; offset < run_; ++offset) {
      if (ip(offset).m_ForwardMultipleCount == 0) run_ = offset;
    }
  }

  // 0 unless they follow the current IP without a gap.
  int ipsOnSameLoop() const {
    int count = 0;
    for (int offset = 1; offset <= run_; ++offset) {
      if (!ip(0).isLinked() || ip(offset).m_DoubleLetterLink != ip(0).m_DoubleLetterLink) continue;
      if (++count < offset) return 0;
    }
    return count;
  }

  void surveyInside(LaterKey& later) const {
    for (int offset = 1; offset <= run_; ++offset) {
      if (valueAt(offset, later.key)) later.inside.noteAtIP(offset, /*mayStartStreak=*/true, /*mayExtendStreak=*/true);
      if (stretchPasses(offset, later.key)) later.inside.onStretch.note(offset);
    }
  }

  // Out here a streak counts only where it lies on a run.
  void surveyBeyond(LaterKey& later, int lastOffset) const {
    bool runGoesOn = false;
    for (int offset = run_ + 1; offset <= lastOffset; ++offset) {
      const bool runCameHere = runGoesOn;
      if (!ip(offset).is(IPType::Crossing)) runGoesOn = ip(offset).m_ForwardMultipleCount > 0;
      if (valueAt(offset, later.key)) later.beyond.noteAtIP(offset, runGoesOn, runGoesOn || runCameHere);

      int keyed = offset;
      while (keyed > 0 && ip(keyed).is(IPType::Crossing)) --keyed;
      if (stretchPasses(keyed, later.key)) later.beyond.onStretch.note(offset);
    }
  }

  Claims claimsOnClippedRun() const {
    return {second_.repeated && second_.inside.atIP, third_.repeated && third_.inside.atIP};
  }

  Claims settleClaims() {
    if (second_.repeated) return claimsOfRepeatedSecond();
    if (!third_.repeated) return makeRoomForSingleLetters();
    const bool third = third_.needsRun(run_ >= kMinRunForTwoRepeats);
    return {third && second_.inside.shows(), third};
  }

  Claims claimsOfRepeatedSecond() const {
    const bool longRun = run_ >= kMinRunForTwoRepeats;
    Claims claims{second_.needsRun(longRun), false};
    // The key after it cannot come before it.
    if (!longRun && second_.inside.atIP && second_.beyond.atIP && !second_.beyond.hasStreak()) {
      claims.second = claims.third = third_.showsOnlyInside();
    }
    if (claims.second && third_.repeated && third_.inside.atIP) {
      claims.third = third_.needsRun(run_ >= kMinRunForThreeRepeats);
    }
    return claims;
  }

  // Ends the run before the last place of a key that shows nowhere else.
  Claims makeRoomForSingleLetters() {
    if (!second_.showsOnlyInside()) return {};
    const bool both = third_.showsOnlyInside();
    const int reach = both ? std::min(second_.inside.reach(), third_.inside.reach()) : second_.inside.reach();
    if (reach <= 1) return {.second = true, .third = both};
    run_ = match_.ipsAhead = reach - 1;
    return {.second = both, .third = false};
  }

  // Giving this IP to the next key would serve both keys better than the run just placed does.
  bool belongsToNextKey(int offset) const {
    if (offset != second_.inside.atIP.last || (match_.db.relaxedRepeats && offset == 1)) return false;
    const auto isCloser = [this](uint8_t key, int at) {
      return _RKPoint_distance8(match_.db.keyCentre(key), ip(at).m_Point) < match_.loopFit.dist;
    };
    return isCloser(second_.key, offset) && isCloser(window_.key[0], offset - 1);
  }

  bool extend() {
    match_.ipsAhead = 0;
    for (int offset = 1; offset <= run_; ++offset) {
      if (!_RKCSearchDB_AlignKeyToPath(match_, window_.key[0], offset) || belongsToNextKey(offset)) break;
      match_.ipsAhead = offset;
    }
    return match_.ipsAhead > 0;
  }

  // How far ahead in the word the claimant lies that fits best at an IP; the earlier wins a tie.
  std::optional<int> ownerOf(int offset, Claims claims) const {
    const std::array values{valueAt(offset, window_.key[0]), claims.second ? valueAt(offset, second_.key) : 0,
                            claims.third ? valueAt(offset, third_.key) : 0};
    std::optional<int> owner;
    for (int ahead = 0; ahead < std::ssize(values); ++ahead) {
      if (values[ahead] && (!owner || values[ahead] < values[*owner])) owner = ahead;
    }
    return owner;
  }

  // The run can be shared only when its IPs go to the keys in the word's order.
  bool takeOwnShare(Claims claims) {
    int latestOwner = 0;
    int ownEnd = 0;
    for (int offset = 1; offset <= run_; ++offset) {
      const std::optional<int> owner = ownerOf(offset, claims);
      if (!owner) continue;
      if (*owner < latestOwner) return false;
      latestOwner = *owner;
      if (*owner == 0 && (ownEnd == 0 || ownEnd == offset - 1)) ownEnd = offset;
    }
    return ownEnd > 0 && cover(ownEnd);
  }

  WordMatch& match_;
  const KeyWindow& window_;
  LaterKey second_;
  LaterKey third_;
  int run_ = 0;
};

// The mean of the IPs, each weighted by its detections, as far as the key fits at them.
bool placeAtMeanOfIPs(WordMatch& match, uint8_t key, int furtherIPs) {
  KeyPlace& place = match.place;
  place.point = {};
  place.entrySample = match.curIP().m_PathStart;
  place.exitSample = match.curIP().m_PathEnd;
  // Starting from the IPs covered so far offsets the truncation of the mean.
  int sumX = match.ipsAhead;
  int sumY = match.ipsAhead;
  int weight = 0;
  for (int offset = 0; offset <= furtherIPs; ++offset) {
    const RKCIPData* ip = match.db.findIP(match.ipIndex + offset);
    if (!_RKCSearchDB_GetIPKeyValueA(match.db, ip, key)) return false;
    sumX += ip->m_MergeCount * ip->m_Point.x;
    sumY += ip->m_MergeCount * ip->m_Point.y;
    weight += ip->m_MergeCount;
    if (weight > 0) place.point = _RKPoint_make(sumX / weight, sumY / weight);
    place.exitSample = ip->m_PathEnd;
  }
  return true;
}

}  // namespace

bool _RKCSearchDB_AlignPass2(WordMatch& match) { return match.window.next.at[0] && RunSplitter{match}.split(); }

bool _RKCSearchDB_AlignKeyToPath(WordMatch& match, uint8_t key, int furtherIPs) {
  KeyPlace& place = match.place;
  if (const RKCIPData& first = match.curIP(); first.isCollected()) {
    place.point = first.m_AnchorPoint;
    place.entrySample = first.gestureIn;
    place.exitSample = first.gestureOut;
  } else if (!placeAtMeanOfIPs(match, key, furtherIPs)) {
    return false;
  }
  place.sample = (place.entrySample + place.exitSample) / 2;
  place.entryPoint = match.db.z1().point(place.entrySample);

  const RKPoint centre = match.db.keyCentre(key);
  const auto rowDistance = static_cast<float>(_RKPoint_rowDistance8(match.db.context->scale, centre, place.point));
  match.loopFit = {_RKPoint_distance8(centre, place.point), saturate<uint16_t>(rowDistance * kRunKeyWeight),
                   kRunKeyWeight};
  return true;
}

}  // namespace zo
