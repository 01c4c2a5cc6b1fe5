/*
 * Runs one word through a loop of steps that share a single WordMatch. A step takes the next key
 * at once, aligns it, then books, pays and moves on; when the IP is passed, the key is given back
 * to meet the next IP. Once a key is taken, keyIndex already names the one after it, and the
 * booking of a second key relies on that. When the match is no longer alive, the remaining phases
 * are skipped.
 */
#include "trace/match/word_match.h"

#include <algorithm>
#include <utility>

#include "trace/match/alignment.h"
#include "trace/match/final_cost.h"
#include "trace/match/placement.h"
#include "trace/match/repair.h"
#include "trace/match/step_cost.h"
#include "trace/match/word_case.h"

namespace zo {
namespace {

constexpr float kSharedIPTurn = 1.75f;  // between two keys at one IP there is no direction to judge
constexpr int kMinIPsToIgnoreTail = 4;
constexpr Fraction kShortWordLettersPerRepair{5, 2};

// A short word gets one repair less.
int repairBudget(const RKCSearchDB& db, int letterCount) {
  const int tolerance = db.knobLevels[db.levelIndex];
  // With a tolerance of 2 the limit is 5 letters: a word of five gets 2 repairs, one of six gets
  // 3. At a tolerance of 1 or less the length does not matter.
  const bool isShort = tolerance > 1 && letterCount <= kShortWordLettersPerRepair.of(tolerance);
  return isShort ? tolerance : tolerance + 1;
}

// Where the last key is expected: before the pen-up, when that only trails off from a turn or pause.
const RKCIPData* closingIP(const RKCSearchDB& db) {
  const RKCIPData* last = db.ipList.back();
  const bool trailsOff = last->is(IPType::PenUpMerged) && !last->isLinked() && db.ipCount() >= kMinIPsToIgnoreTail;
  return trailsOff ? db.findIP(db.ipCount() - 2) : last;
}

void startWord(WordMatch& match) {
  const RKCSearchDB& db = match.db;
  RKCWordPath& path = match.path;
  for (int position = 0; position < path.keyCount; ++position) {
    match.workKeys.push(path.keys[position]);
    match.workRepeats.push(path.repeats[position]);
    match.booked[position].ip = kNoIPIndex;
  }
  // Samples left from an earlier use of the path would pair excursions with the wrong keys;
  // startsAfterKey takes 0 as no sample.
  path.matchedSample = {};
  match.repairs.budget = repairBudget(db, path.letterCount);
  match.keyBox = RKBox::around(db.keyCentre(match.workKeys.front()));
  match.lastKeyAtLastIP = _RKCSearchDB_GetIPKeyValueA(db, closingIP(db), match.workKeys.back()) != 0;
  match.prevKey = db.noKey();
  _RKCSearchDB_SetMarkedKeys(match);
}

void takeKey(WordMatch& match) { match.allKeysMatched = ++match.keyIndex == match.keyCount(); }

void _RKCSearchDB_PrepareKeyIPs(WordMatch& match) {
  match.window = openWindow(match.db, match.workKeys, match.workRepeats, match.keyIndex, match.ipIndex);
  // No stretch leads to the first IP, so there is no segment to judge.
  match.segmentIP = match.ipIndex > 0 ? match.window.cur.ip : nullptr;
  match.advanceIP = false;
  match.stepExtra = 0;
  // The flag holds for one step only: it is taken over from the step before and reset in the same
  // go.
  match.altStretchPoints = std::exchange(match.nextTurnTested, false);

  match.booked[match.keyIndex].ip = match.ipIndex;
  // moveOn takes this back when the IP is passed; otherwise the retried key would advance the
  // cursor twice.
  if (match.window.repeated[0]) ++match.markedKeyCursor;
  match.keyBox.widen(match.db.keyCentre(match.window.key[0]));
  takeKey(match);
}

void bookPassedIP(WordMatch& match, KeyBooking& key) {
  // Also reached when a repair fails, so the state is corrected here for pay and moveOn, which go
  // by it.
  match.matchState = MatchState::PassIP;
  if (match.curIP().isCounted()) ++key.skippedIPs;
  if (!match.window.cur.isKeyless()) key.skipFlag = true;
  match.allKeysMatched = false;
  match.advanceIP = true;
}

void bookAtIP(WordMatch& match, KeyBooking& key, int ahead) {
  key.fit = fitAtIP(match.window, ahead);
  key.point = match.curIP().m_Point;
  match.advanceIP = true;
}

void bookOnStretch(WordMatch& match, KeyBooking& key) {
  key.fit = fitOnStretch(match.window.cur, match.window.key[0]);
  key.point = match.db.z1().point(match.place.sample);
  key.onStretch = true;
  // The key is filed under the IP where the stretch begins. advanceIP stays false: with ipIndex 3
  // this key gets IP 2, and the next key is tried at IP 3 again.
  key.ip = std::max(match.ipIndex - 1, 0);
}

void bookSecondKeyAtIP(WordMatch& match) {
  KeyBooking& second = match.booked[match.keyIndex];
  bookAtIP(match, second, 1);
  second.state = MatchState::TwoKeysAtIP;
  second.onStretch = false;
  second.ip = match.ipIndex;
  second.turn = kSharedIPTurn;
  // Two keys are used up in this step, while moveOn still advances by a single IP.
  takeKey(match);
}

void bookOverRun(WordMatch& match, KeyBooking& key) {
  key.fit = match.loopFit;
  key.point = match.place.point;
  // Replaces the sample that bookPlacedKey has just set, so this has to run after it.
  match.lastKeySample = key.secondSample;
  // moveOn adds one more: from ipIndex 2 with 2 IPs ahead, this gives 4 and the next step begins
  // at 5.
  match.ipIndex += match.ipsAhead;
  match.booked[match.keyIndex].ip = match.ipIndex;
  match.advanceIP = true;
}

void bookPlacedKey(WordMatch& match, KeyBooking& key) {
  key.turn = match.turnFactor;
  match.lastKeySample = match.place.sample;
  if (isOnStretch(match.matchState)) {
    bookOnStretch(match, key);
  } else if (match.matchState == MatchState::RepeatOverRun) {
    bookOverRun(match, key);
  } else {
    bookAtIP(match, key, 0);
    if (match.matchState == MatchState::TwoKeysAtIP) bookSecondKeyAtIP(match);
  }
}

void book(WordMatch& match, KeyBooking& key) {
  key.state = match.matchState;
  key.onStretch = false;
  if (placesKey(match.matchState)) {
    bookPlacedKey(match, key);
  } else if (!isRepair(match.matchState) || !_RKCSearchDB_HandleSpecialIP(match)) {
    bookPassedIP(match, key);
  }
}

void pay(WordMatch& match, KeyBooking& key) {
  // Booking comes first because it can change the state that is priced here. The cost goes to the
  // key that the step began with, even when a second one was booked.
  const float cost = _RKCSearchDB_StepCost(match, &match.curIP(), match.matchState, match.stepExtra);
  key.cost += cost;
  match.runCost += cost;
  if (match.runCost >= match.runCostLimit) match.abandon();
}

void moveOn(WordMatch& match) {
  if (match.matchState == MatchState::PassIP) {
    // The key is tried again at the next IP.
    --match.keyIndex;
    if (match.window.repeated[0]) --match.markedKeyCursor;
  }
  if (match.advanceIP) ++match.ipIndex;
}

void step(WordMatch& match) {
  _RKCSearchDB_PrepareKeyIPs(match);
  KeyBooking& key = match.booked[match.curKey()];
  _RKCSearchDB_AlignKeys(match);
  if (match.alive) book(match, key);
  if (match.alive) pay(match, key);
  if (match.alive) moveOn(match);
}

}  // namespace

bool _RKCSearchDB_MatchWord(const RKCSearchDB& searchDB, RKCWordPath& path) {
  // startWord reads the first and last key and the last IP, so neither list may be empty.
  if (path.keyCount == 0 || searchDB.ipList.empty()) return false;
  WordMatch match{searchDB, path};
  startWord(match);
  while (match.alive && match.keyIndex < match.keyCount() && match.ipIndex < searchDB.ipCount()) step(match);
  // The loop also ends when the IPs run out; allKeysMatched is then false if keys are left over.
  if (match.alive && match.allKeysMatched && completeMatch(match)) return true;
  // The word has failed, so the returned cost is dropped and just the recased letters remain.
  _RKCSearchDB_ApplyWordCase(match);
  return false;
}

}  // namespace zo
