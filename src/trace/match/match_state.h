// The working state of one word's match. Every word starts with a fresh one, so no word's cost depends on another's.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_list.h"
#include "trace/match/key_window.h"
#include "trace/word_path.h"

namespace zo {

// How the current key relates to the current IP.
enum class MatchState : uint8_t {
  PassIP = 0,  // no key lies here
  AtIP = 1,
  OnStretch = 2,
  OnNextStretch = 3,  // only tried out; the key is placed in a later step
  TwoKeysAtIP = 5,
  RepeatAtIP = 6,
  RepeatOnStretch = 7,
  RepeatOverRun = 8,

  // The key does not fit, and the word needs a repair.
  NextKeyAtIP = 10,
  NextKeyOnStretch = 11,
  OmitKey = 12,
  Swapped = 13,
  CancelSwap = 14,
};

constexpr bool isOnStretch(MatchState state) {
  return state == MatchState::OnStretch || state == MatchState::RepeatOnStretch;
}
constexpr bool isRepair(MatchState state) { return state >= MatchState::NextKeyAtIP; }
constexpr bool placesKey(MatchState state) { return state != MatchState::PassIP && !isRepair(state); }

// The state that puts the current key on a stretch.
constexpr MatchState stretchState(const KeyWindow& window) {
  return window.repeated[0] ? MatchState::RepeatOnStretch : MatchState::OnStretch;
}

// Where on the trace a key is taken to lie, and the samples that it covers.
struct KeyPlace {
  RKPoint point;
  int sample;
  RKPoint entryPoint;
  int entrySample;
  int exitSample;
};

// How well a key fits its place.
struct PlaceFit {
  int dist;   // in eighths
  int value;  // the weighted distance; 0 for none
  float weight;
};

// A second place for a key, to which it moves when the trace's direction refuses the first.
struct Alternative {
  KeyPlace place;
  MatchState state;
  PlaceFit fit;
  bool onStretch;

  bool exists() const { return place.sample != 0; }
};

enum class SwapMark : uint8_t { None = 0, WithPrevious = 2, WithNext = 3 };

// What has been booked for one position of the working key list.
struct KeyBooking {
  MatchState state;
  SwapMark mark;
  bool onStretch;
  bool skipFlag;     // an IP was passed while this key was current, so its cost counts as the cost of skipping
  int skippedIPs;    // the counted ones among them
  int ip;            // position in the IP list
  int secondSample;  // where the trace leaves the key
  RKPoint point;
  PlaceFit fit;
  float turn;  // how badly the way from the previous key fits; 1 is perfect
  float cost;  // of the steps made while it was current
};

struct Omission {
  int key;       // position in the working list at the time
  int span;      // in letters
  int position;  // its anchor, plus the omissions before it
};

inline constexpr size_t kMaxRepairs = 4;

struct Repairs {
  int budget;
  int swapCount;
  int vowelSwapCount;
  FixedList<Omission, kMaxRepairs> omissions;
  int omitLetters;
  int omitAnchor;     // of the latest omission, until the trace has borne it out; 0 for none
  int omitSupported;  // omissions where the trace has an IP that no key took

  int omitCount() const { return static_cast<int>(omissions.size()); }
};

struct WordMatch {
  const RKCSearchDB& db;
  RKCWordPath& path;
  bool alive = true;

  // The word's keys, as repairs have left them.
  FixedList<uint8_t, kMaxWordLength> workKeys{};
  FixedList<uint8_t, kMaxWordLength> workRepeats{};
  std::array<KeyBooking, kMaxWordLength> booked{};
  Repairs repairs{};
  int markedKeyCount{};   // keys that stand for repeated letters,
  int markedKeyCursor{};  // and how many of them have been taken
  bool lastKeyAtLastIP{};

  // Progress.
  int ipIndex{};
  int keyIndex{};  // of the next key to take: during a step, one past the current key
  bool allKeysMatched{};
  RKBox keyBox{};  // around the centres of the keys taken
  int lastKeySample{};

  // The running cost.
  float runCost{};
  float runCostLimit{};
  int skippedIPs{};
  int lastStepCentre{};  // the sample of the latest turn or end that was passed without a key
  int loopStepSum{};     // the IPs that runs have covered

  // The current step.
  KeyWindow window{};
  MatchState matchState{};
  const RKCIPData* segmentIP{};  // the IP whose stretch is being judged
  bool advanceIP{};
  float stepExtra{};        // for a detour on the way to the key
  float turnFactor{};       // of the way to the key
  bool nextTurnTested{};    // the way out of the key has been looked at,
  bool altStretchPoints{};  // which in the step after lets both ends of that way vary
  KeyPlace place{};
  Alternative alt{};
  int ipsAhead{};  // beyond the current IP, that a repeated key covers
  PlaceFit loopFit{};

  // The key that was placed last.
  uint8_t prevKey{};
  KeyPlace anchor{};
  Alternative anchorAlt{};

  int keyCount() const { return static_cast<int>(workKeys.size()); }
  int curKey() const { return keyIndex - 1; }
  const RKCIPData& curIP() const { return *window.cur.ip; }
  uint8_t keyAt(int position) const { return position >= 0 && position < keyCount() ? workKeys[position] : db.noKey(); }
  SwapMark markAt(int position) const {
    return position >= 0 && position < keyCount() ? booked[position].mark : SwapMark::None;
  }

  // Whether the key at a position, or the one before it, has changed places with a neighbour.
  bool swapAtKey(int position) const {
    return markAt(position + 1) == SwapMark::WithPrevious ||
           (position > 0 && (markAt(position - 1) == SwapMark::WithNext || markAt(position) != SwapMark::None));
  }
  bool swapBeforeKey(int position) const {
    return position > 0 && (markAt(position) == SwapMark::WithPrevious || markAt(position - 1) != SwapMark::None ||
                            markAt(position - 2) == SwapMark::WithNext);
  }
  bool swapNearKey(int position) const { return swapAtKey(position) || swapBeforeKey(position); }

  void abandon() { alive = false; }
};

}  // namespace zo
