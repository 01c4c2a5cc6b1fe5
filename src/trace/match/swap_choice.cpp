#include "trace/match/swap_choice.h"

#include <optional>

namespace zo {
namespace {

struct SwapOptions {
  bool backward;
  bool forward;
};

// Where the trace met the current key before it met the previous one.
struct EarlierSighting {
  int sample;
  int value;
  bool atIP;
};

enum class Support : uint8_t { Weak, Strong, AtBothIPs };

// How well the next key fits where the current one was expected.
struct ForwardEvidence {
  int value;
  Support support;
};

// Neither key may be doubled, and the change must not bring two equal keys together. The first key never moves.
SwapOptions _RKCSearchDB_ScanVowelKeys(const WordMatch& match) {
  const RKCSearchDB& db = match.db;
  const int current = match.curKey();
  const auto key = [&](int offset) { return match.keyAt(current + offset); };
  const auto mayMove = [&](int offset) {
    return key(offset) != db.noKey() && match.workRepeats[current + offset] == 0 &&
           (db.speedClass == kSpeedClassAnySwaps || db.isVowel(key(offset)));
  };
  if (db.speedClass == kSpeedClassNoSwaps || !mayMove(0) || key(-1) == key(1)) return {};
  return {.backward = mayMove(-1) && key(-2) != db.noKey() && key(-2) != key(0),
          .forward = mayMove(1) && key(2) != key(0)};
}

// Looks between the places of the two keys before the current one.
std::optional<EarlierSighting> findEarlierSighting(const WordMatch& match) {
  const RKCSearchDB& db = match.db;
  const uint8_t key = match.window.key[0];
  const int from = match.path.matchedSample[match.curKey() - 2];
  const int to = match.path.matchedSample[match.curKey() - 1];
  const auto liesBetween = [=](int sample) { return from <= sample && sample <= to; };

  for (int position = match.booked[match.curKey() - 2].ip; const RKCIPData* ip = db.findIP(position); ++position) {
    const RKCIPData* next = db.findIP(position + 1);
    const int atIP = _RKCSearchDB_GetIPKeyValueA(db, ip, key);
    const int onStretch = _RKCSearchDB_GetIPKeyValueD(db, next, key);
    EarlierSighting sighting{};
    if (atIP && liesBetween(ip->m_PathCentre)) {
      sighting = {ip->m_PathCentre, atIP, true};
    } else if (onStretch && liesBetween(next->m_ApproachIndex[key])) {
      sighting = {next->m_ApproachIndex[key], onStretch, false};
    }
    if (sighting.sample != 0) return sighting;
    if (ip->m_PathCentre > to) break;
  }
  return std::nullopt;
}

// The rest of the word fits the rest of the trace without the key.
bool traceEndsWithoutKey(const KeyWindow& w) {
  if (w.cur.isEnd() && ((w.keysRemaining == 2 && w.cur.at[1]) || (w.keysRemaining == 3 && w.cur.at[2]))) return true;
  return w.next.isEnd() && w.keysRemaining == 3 && w.cur.at[1] && w.next.at[2] && !w.next.stretch[0] &&
         !w.next.stretch[1];
}

std::optional<ForwardEvidence> findForwardEvidence(const KeyWindow& w, MatchState state) {
  if (traceEndsWithoutKey(w)) return std::nullopt;
  if (state == MatchState::NextKeyAtIP && w.cur.at[1] && w.next.fits(0)) {
    return ForwardEvidence{w.cur.at[1], w.next.at[0] && !w.next.at[2] ? Support::AtBothIPs : Support::Strong};
  }
  if (state == MatchState::NextKeyOnStretch && w.cur.stretch[1]) {
    if (w.cur.at[0] || (w.cur.stretch[0] && w.cur.passesNextKeyNoSooner())) {
      return ForwardEvidence{w.cur.stretch[1], Support::Strong};
    }
    if (w.next.fits(0)) return ForwardEvidence{w.cur.stretch[1], Support::Weak};
  }
  return std::nullopt;
}

// The share of the backward value that the forward one must stay under. The better supported side may fit worse and
// still win.
Fraction forwardAllowance(Support forward, bool backwardAtIP) {
  switch (forward) {
    case Support::Weak: return backwardAtIP ? Fraction{1, 3} : Fraction{2, 3};
    case Support::Strong: return backwardAtIP ? Fraction{1, 2} : Fraction{1, 1};
    default: return backwardAtIP ? Fraction{1, 2} : Fraction{3, 1};
  }
}

bool forwardWins(const WordMatch& match, EarlierSighting sighting) {
  for (int position = 0; position < match.curKey(); ++position) {
    if (match.path.matchedSample[position] != sighting.sample) continue;
    // The place is taken, so it counts only if the current key suits it better, and not as an IP.
    if (match.booked[position].fit.value <= sighting.value) return true;
    sighting.atIP = false;
    break;
  }
  const auto evidence = findForwardEvidence(match.window, match.matchState);
  return evidence && isUnder(evidence->value, forwardAllowance(evidence->support, sighting.atIP), sighting.value);
}

}  // namespace

SwapMark chooseSwap(const WordMatch& match) {
  const SwapOptions options = _RKCSearchDB_ScanVowelKeys(match);
  const auto sighting = options.backward ? findEarlierSighting(match) : std::nullopt;
  if (options.forward && (!sighting || forwardWins(match, *sighting))) return SwapMark::WithNext;
  return sighting ? SwapMark::WithPrevious : SwapMark::None;
}

}  // namespace zo
