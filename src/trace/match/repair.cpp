/*
 * Changes the working keys when one does not fit, by swapping two neighbours or omitting one, and
 * winds the match back so that the keys are matched afresh. A swap already made near the current
 * key is dealt with first: it is given up and turned into an omission. Otherwise a new swap is
 * tried if one is chosen, and an omission if not. Each change edits the keys, repeats and marks
 * first and rewinds last, since the rewind reads them.
 */
#include "trace/match/repair.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "trace/match/step_cost.h"
#include "trace/match/swap_choice.h"

namespace zo {
namespace {

// Two keys that have changed places.
struct SwappedPair {
  int marked;
  int partner;
};

// Where a transposition is looked for, in this order: the mark's place counted from the current key, and the first
// current key for which it is.
struct PairRule {
  int offset;
  SwapMark mark;
  int firstKey;
};
// The first match wins. With key 3 current and a WithNext mark at 1, the first rule yields keys 1
// and 2. The firstKey limits keep both positions of the pair from going below 0.
constexpr PairRule kPairRules[] = {
    {-2, SwapMark::WithNext, 2},    {-1, SwapMark::WithNext, 1}, {-1, SwapMark::WithPrevious, 3},
    {0, SwapMark::WithPrevious, 2}, {0, SwapMark::WithNext, 0},  {1, SwapMark::WithPrevious, 0},
};

std::optional<SwappedPair> _RKCSearchDB_FindSwappedPair(const WordMatch& match) {
  if (match.repairs.swapCount == 0) return std::nullopt;
  const int current = match.curKey();
  for (const PairRule& rule : kPairRules) {
    const int marked = current + rule.offset;
    if (current >= rule.firstKey && match.markAt(marked) == rule.mark) {
      return SwappedPair{marked, rule.mark == SwapMark::WithNext ? marked + 1 : marked - 1};
    }
  }
  if (current + 2 < match.keyCount() && match.markAt(current + 1) == SwapMark::WithNext) {
    return SwappedPair{current + 1, current + 2};
  }
  return std::nullopt;
}

bool areVowels(const WordMatch& match, int one, int other) {
  return match.db.isVowel(match.keyAt(one)) && match.db.isVowel(match.keyAt(other));
}

void anchorAtKeptKey(WordMatch& match) {
  const int kept = match.keyIndex - 1;
  match.prevKey = match.keyAt(kept);
  if (kept < 0) return;
  const int sample = match.path.matchedSample[kept];
  const int exitSample = match.booked[kept].secondSample;
  const PathView z1 = match.db.z1();
  match.anchor = {z1.point(sample), sample, z1.point(exitSample), exitSample, exitSample};
  match.anchorAlt = {};
}

// The kept keys' costs count in whole numbers only.
void rebuildRunningCost(WordMatch& match) {
  match.runCost = 0;
  match.skippedIPs = 0;
  for (int position = 0; position < match.keyCount(); ++position) {
    KeyBooking& key = match.booked[position];
    if (position < match.keyIndex) {
      // Costs of 1.6 and 1.7 add up to 2 here, not 3.3. The bookings keep their fractions, so
      // another rewind gets the same sum.
      match.runCost = std::trunc(match.runCost + key.cost);
      match.skippedIPs += key.skippedIPs;
    } else {
      key.cost = 0;
      key.skippedIPs = 0;
      key.skipFlag = false;
      key.ip = kNoIPIndex;
    }
  }
}

// Kept keys without an IP are stepped over: if key 2 has none and key 1 was booked at IP 4,
// matching resumes at 5, or at the last IP if there are fewer. When the search gets down to key 0,
// its own IP is not consulted and the answer is 1.
int ipAfterKeptKeys(const WordMatch& match) {
  if (match.keyIndex == 0) return 0;
  int kept = match.keyIndex - 1;
  while (kept >= 1 && match.booked[kept].ip < 0) --kept;
  return std::min(kept >= 1 ? match.booked[kept].ip + 1 : 1, match.db.ipCount() - 1);
}

// The key before the first one that changed is matched again too: what follows a key bears on its place.
void _RKCSearchDB_RewindMatch(WordMatch& match, int firstChanged) {
  const auto liesOnTrace = [&match](int position) {
    const PathView z1 = match.db.z1();
    return z1.find(match.path.matchedSample[position]) && z1.find(match.booked[position].secondSample);
  };
  // keyIndex is also the number of keys kept. A change at key 3 keeps keys 0 and 1, and fewer if
  // key 1 has a sample off the path. The steps below all build on this count.
  match.keyIndex = std::max(firstChanged - 1, 0);
  while (match.keyIndex > 0 && !liesOnTrace(match.keyIndex - 1)) --match.keyIndex;
  match.allKeysMatched = false;

  _RKCSearchDB_SetMarkedKeys(match);
  anchorAtKeptKey(match);
  rebuildRunningCost(match);
  match.ipIndex = ipAfterKeptKeys(match);
}

// Omissions must come in the word's order; one that does not abandons the word.
bool _RKCSearchDB_OmitKey(WordMatch& match, int position, int anchor) {
  Repairs& repairs = match.repairs;
  const bool inOrder = repairs.omissions.empty() ||
                       (position >= repairs.omissions.back().key && anchor >= repairs.omissions.back().position);
  if (!inOrder || position >= match.keyCount()) {
    match.abandon();
    return false;
  }

  const int letters = match.workRepeats[position] + 1;
  const bool isLast = position == match.keyCount() - 1;
  repairs.omissions.push({position, isLast ? 1 : letters, anchor + repairs.omitCount()});
  repairs.omitAnchor = anchor;
  repairs.omitLetters += letters;

  match.workKeys.erase(position);
  match.workRepeats.erase(position);
  // The marks have to follow their keys down by one place. Costs can stay behind, because the
  // rewind clears them from the omitted position onwards at the latest.
  for (int moved = position; moved < match.keyCount(); ++moved) {
    match.booked[moved].mark = match.booked[moved + 1].mark;
    match.booked[moved].ip = match.booked[moved + 1].ip;
  }
  match.matchState = MatchState::OmitKey;
  _RKCSearchDB_RewindMatch(match, position);
  return true;
}

// The transposition did not help, so the key that it moved is omitted instead.
bool cancelSwap(WordMatch& match, const SwappedPair& pair) {
  if (pair.partner == 0) return false;
  Repairs& repairs = match.repairs;
  --repairs.swapCount;
  match.booked[pair.marked].mark = SwapMark::None;
  if (repairs.vowelSwapCount > 0 && areVowels(match, pair.marked, pair.partner)) --repairs.vowelSwapCount;
  return _RKCSearchDB_OmitKey(match, pair.partner, pair.marked);
}

bool swapCurrentKey(WordMatch& match, SwapMark direction) {
  const int current = match.curKey();
  const bool forward = direction == SwapMark::WithNext;
  const bool nextKeyHasMoved =
      match.markAt(current + 1) != SwapMark::None || match.markAt(current + 2) == SwapMark::WithPrevious;
  // A key takes part in one swap at a time. The refusal makes the caller pass the IP; it does not
  // lead to an omission.
  if (forward && nextKeyHasMoved) return false;

  const int left = forward ? current : current - 1;
  ++match.repairs.swapCount;
  if (areVowels(match, left, left + 1)) ++match.repairs.vowelSwapCount;
  match.booked[current].mark = direction;
  std::swap(match.workKeys[left], match.workKeys[left + 1]);
  std::swap(match.workRepeats[left], match.workRepeats[left + 1]);
  match.matchState = MatchState::Swapped;
  _RKCSearchDB_RewindMatch(match, left);
  return true;
}

}  // namespace

bool _RKCSearchDB_HandleSpecialIP(WordMatch& match) {
  // Swaps and omissions share one budget. It is checked even before a swap is cancelled, although
  // that only trades one for the other.
  if (match.repairs.omitCount() + match.repairs.swapCount >= match.repairs.budget) {
    match.abandon();
    return false;
  }
  if (const auto pair = _RKCSearchDB_FindSwappedPair(match)) return cancelSwap(match, *pair);
  if (match.matchState == MatchState::CancelSwap || match.window.isFirstKey) return false;

  const SwapMark direction = chooseSwap(match);
  if (direction != SwapMark::None) return swapCurrentKey(match, direction);
  return _RKCSearchDB_OmitKey(match, match.curKey(), match.curKey());
}

}  // namespace zo
