// The parts of a word's cost: limits and runs of the search pass, transitions, repairs, doubled letters and capitals.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "support/trace_fixture.h"
#include "trace/feed.h"
#include "trace/match/hand_over.h"
#include "trace/match/repair.h"
#include "trace/match/repeated_keys.h"
#include "trace/match/step_cost.h"
#include "trace/match/transition.h"
#include "trace/match/turn_factors.h"
#include "trace/match/word_case.h"
#include "trace/match/word_match.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

// Costs are not negative, so this cannot be mistaken for one.
constexpr float kNoMatch = -1;

class Matching : public TraceFixture {
 protected:
  // A failed ASSERT leaves only this helper, not the calling test. The page must be configured
  // before the margin is set and the trace is fed, as both work on the context.
  void feed(const Stroke& stroke) {
    storeTrace(stroke);
    ASSERT_TRUE(ready());
    _RKCTraceContext_SetRefY(context(), wordSymb.sPage.wShiftMarginTop);
    ASSERT_TRUE(_RKCTraceContext_FeedTrace(context()));
  }

  // Straight lines through the keys' centres.
  void feedKeys(SymbView letters) {
    ASSERT_TRUE(ready());
    Stroke stroke;
    for (const LUMSYMB letter : letters) {
      const RKPoint centre = searchDB().keyCentre(key(letter));
      stroke.push_back({static_cast<float>(centre.x), static_cast<float>(centre.y)});
    }
    feed(stroke);
  }

  // There is one path for the whole fixture, and each call clears it, including the matched
  // samples. Tests that set samples by hand must do so after building their match, and a match
  // from an earlier call must not be used any more.
  RKCWordPath& pathOf(SymbView word) {
    word_ = freshCandidate(word);
    wordPath = {};
    EXPECT_TRUE(_RKCTraceContext_WordToKeyPath(context().layout, word_, wordPath, FreeChars::Keep));
    return wordPath;
  }

  bool matches(SymbView word) { return _RKCSearchDB_MatchWord(searchDB(), pathOf(word)); }
  float rawCost(SymbView word) { return matches(word) ? wordPath.rawCost : kNoMatch; }

  // A match that stands at the word's first key and at an IP.
  WordMatch matchAt(SymbView word, int ipIndex = 0) {
    WordMatch match{searchDB(), pathOf(word)};
    for (int position = 0; position < wordPath.keyCount; ++position) {
      match.workKeys.push(wordPath.keys[position]);
      match.workRepeats.push(wordPath.repeats[position]);
    }
    match.ipIndex = ipIndex;
    match.window = openWindow(searchDB(), match.workKeys, match.workRepeats, 0, ipIndex);
    return match;
  }

  // The reference is writable, so tests can plant costs and counts in the listed IPs.
  RKCIPData& listed(int position) { return *searchDB().ipList[position]; }

  RKCWordPath wordPath{};

 private:
  LUMAWPrivWordInfo word_{};
};

TEST_F(Matching, AnExactTraceCostsTheFloorOfEveryMean) {
  feedKeys(u"qp");
  ASSERT_TRUE(matches(u"qp"));
  // Even a perfect trace is not free: 47.5 * 47.5 * 7.5 * 7.5 * 0.0003 is about 38.07.
  EXPECT_NEAR(wordPath.finalCost, 47.5 * 47.5 * 7.5 * 7.5 * 0.0003, 0.001);

  feedKeys(u"cat");
  ASSERT_TRUE(matches(u"cat"));
  EXPECT_NEAR(wordPath.finalCost, 39.198, 0.01);
  // Samples are 5 units apart. From "c" to "a" is 82 units, hence sample 16; the whole trace is
  // 175 units, and the pen-up adds one last sample, 36.
  EXPECT_THAT(std::span{wordPath.matchedSample}.first(3), ElementsAre(0, 16, 36));
}

TEST_F(Matching, SearchLimitsFollowTheSpeedOfTheTrace) {
  ASSERT_TRUE(ready());
  _RKCIPTable_Configure(table());  // the factors of every configuration after the first
  feedKeys(u"qp");
  EXPECT_EQ(table().limit(IPType::PenDown, LimitPass::Search), 302);

  // The trace starts 40 units from "w": too far for a slow finger, but not for a fast one.
  feed({{35, 59}, {227, 19, 5000}});
  EXPECT_EQ(listed(0).m_KeyCost[key(u'w')], kKeyNotAllowed);
  feed({{35, 59}, {227, 19, 10}});
  EXPECT_NE(listed(0).m_KeyCost[key(u'w')], kKeyNotAllowed);
}

TEST_F(Matching, AFirstKeyThatTheFingerSlidesOverComesCloser) {
  feed({{11, 19}, {227, 19}});
  // The line runs right over "w", so its 24 units count as about 16. "a" lies a row below the line
  // and keeps its plain distance.
  EXPECT_EQ(listed(0).m_KeyDist[key(u'w')], 24 * kEighths);
  EXPECT_NEAR(listed(0).m_KeyDistAdj[key(u'w')], 16 * kEighths, kEighths);
  EXPECT_EQ(listed(0).m_KeyDistAdj[key(u'a')], listed(0).m_KeyDist[key(u'a')]);
}

TEST_F(Matching, AStretchAfterAnExcursionStartsWhereTheTraceCameBack) {
  usePage(qwertyKeys(24, 40, 40));
  wordSymb.sPage.wShiftMarginTop = 30;
  // The trace goes up from "c", crosses the margin's limit at y = 10, and comes down between "q"
  // and "w" to "a" before it ends on "t".
  feed({{95, 139}, {95, 5}, {23, 5}, {23, 99}, {107, 59}});
  ASSERT_TRUE(listed(1).is(IPType::Exit));
  EXPECT_FALSE(listed(2).is(IPType::Reentry));
  // The reentry is not in the list of IPs and has to be looked up from its exit.
  const RKCIPData* reentry = _RKCSearchDB_FindExitIP(searchDB(), 1, IPType::Reentry);
  ASSERT_TRUE(reentry);
  EXPECT_GT(listed(2).m_ApproachIndex[key(u'q')], reentry->m_PathEnd);
  // The way up passed "t" at 12 units, but that was before the excursion, so it must not count for
  // this stretch.
  EXPECT_EQ(listed(2).m_ApproachCost[key(u't')], kNoApproachCost);
}

TEST_F(Matching, DirectionsAreJudgedMoreStrictlyBetweenDistantKeys) {
  // Both keys of each pair lie in the top row, so the wanted direction is straight to the right
  // and the angle of the heading is the whole error. The limit falls between 29 and 32 degrees
  // over nine keys, between 101 and 105 over one key, and between 18 and 21 for a near swap.
  feedKeys(u"qp");
  WordMatch match = matchAt(u"qp");
  const struct {
    LUMSYMB to;
    RKPoint heading;
    bool nearSwap;
    bool accepted;
  } cases[] = {
      {u'p', {100, 55}, false, true},    // 29 degrees off
      {u'p', {100, 62}, false, false},   // 32
      {u'w', {-19, 100}, false, true},   // 101
      {u'w', {-27, 100}, false, false},  // 105
      {u'p', {100, 33}, true, true},     // 18
      {u'p', {100, 39}, true, false},    // 21
  };
  for (const auto& [to, heading, nearSwap, accepted] : cases) {
    const Transition transition{key(u'q'), key(to), searchDB().noKey(), nearSwap};
    EXPECT_EQ(_RKCSearchDB_EvalTurn(match, transition, {{{0, 0}, 0}, {heading, 10}}).accepted, accepted) << heading.y;
  }
}

TEST_F(Matching, ATransitionMustRunForwardAndPaysForADetour) {
  feedKeys(u"qp");
  WordMatch match = matchAt(u"qrp");
  Transition transition{.fromKey = key(u'q'), .toKey = key(u'p'), .keyAfter = searchDB().noKey(), .judgeLength = true};
  // The same leg is passed twice. Twenty samples are about 100 units of trace, here against a
  // chord of 50; forty against a chord of 20 are a much longer detour.
  const auto check = [&](int from, int to, int16_t chord) {
    const TraceLeg leg{{{0, 0}, from}, {{chord, 0}, to}};
    return _RKCSearchDB_CheckKeyTransition(match, transition, leg, leg);
  };
  EXPECT_NEAR(check(0, 20, 50).lengthFactor, 2.5, 0.01);
  EXPECT_NEAR(match.stepExtra, 0.75, 0.16);
  EXPECT_EQ(check(0, 40, 20).lengthFactor, 3.75f);
  EXPECT_NEAR(match.stepExtra, 1.0375, 0.001);
  // The trace may not run backwards. Two keys may share one sample, unless the transition ends on
  // a stretch.
  EXPECT_FALSE(check(20, 0, 50).accepted);
  EXPECT_TRUE(check(7, 7, 0).accepted);
  transition.endsOnStretch = true;
  EXPECT_FALSE(check(7, 7, 0).accepted);
}

TEST_F(Matching, KeysThatDetourFromAStraightTraceRaiseTheTurnFactor) {
  feedKeys(u"qp");
  const auto turnOf = [this](SymbView word, uint16_t lastSample, float turn) {
    const WordMatch match = matchAt(word);
    // The first key is matched at sample 5 and the third at lastSample. This comes after
    // matchAt(), which clears the path.
    wordPath.matchedSample = {5, 0, lastSample};
    return _RKCSearchDB_SegmentCost(match, 1, 2, turn);
  };
  EXPECT_EQ(turnOf(u"qwe", 20, 2), 2);
  // "q" to "d" and "d" to "y" are 72.1 units each, while "q" to "y" is 120 straight. The factor of
  // 2.2 replaces the turn of 2, but a turn of 1 is left alone.
  EXPECT_NEAR(turnOf(u"qdy", 20, 2), 1 + (72.1 + 72.1) / 120, 0.01);
  EXPECT_EQ(turnOf(u"qdy", 20, 1), 1);
  // Here the third key comes before the first, 4 against 5, which gives a fixed 8.
  EXPECT_EQ(turnOf(u"qwe", 4, 2), 8);
}

// Words are shorter, but the working list has room for one more key.
TEST_F(Matching, TheLastKeyOfAFullListHasNoNextKeyToAsk) {
  feedKeys(u"qp");
  std::u16string word;
  while (word.size() < kMaxWordLength - 1) word += word.size() % 2 == 0 ? u'q' : u'p';
  WordMatch match = matchAt(word);
  match.workKeys.push(match.workKeys.front());
  ASSERT_EQ(match.keyCount(), static_cast<int>(kMaxWordLength));
  // The key fills the last booking, and its turn on a stretch would make the average look at the
  // key after it. There is none, so the mean must be just this turn.
  KeyBooking& last = match.booked.back();
  last.fit.value = 1;
  last.turn = 2;
  last.onStretch = true;
  EXPECT_EQ(averageTurns(match).meanTurn, 2);
}

// The keys' box is slightly larger than the trace's, which scales each cost by 3%.
TEST_F(Matching, KeysThatTheTraceLacksAreOmittedAtAPrice) {
  feedKeys(u"qctnp");
  // Each omitted key costs 1.5, and with the 3% two of them cost 3.09, still within the tolerance.
  // A third one is refused, and so is omitting the first key.
  const std::pair<SymbView, float> cases[] = {
      {u"qctnp", 0},           {u"qctanp", 1.5f},       {u"qctaanp", 3},       {u"qlctanp", 3},
      {u"qctaaanp", kNoMatch}, {u"qlctanzp", kNoMatch}, {u"lqctnp", kNoMatch},
  };
  for (const auto& [word, cost] : cases) EXPECT_NEAR(rawCost(word), cost, 0.1) << testing::PrintToString(word);
}

TEST_F(Matching, TheSpeedClassDecidesWhichKeysMayChangePlaces) {
  feedKeys(u"qciamp");
  EXPECT_NEAR(rawCost(u"qcaimp"), 0.5, 0.02);
  searchDB().speedClass = kSpeedClassNoSwaps;
  // A refused word returns -1, which is also more than 1 away, so this accepts both a refusal and
  // a dearer repair.
  EXPECT_GT(std::abs(rawCost(u"qcaimp") - 0.5), 1);

  // The trace meets "p" before "a", a consonant and a vowel, so the class for vowels does not
  // allow the exchange and only the class for any keys does.
  feedKeys(u"qcpamt");
  searchDB().speedClass = kSpeedClassVowelSwaps;
  EXPECT_GT(std::abs(rawCost(u"qcapmt") - 1.25), 1);
  searchDB().speedClass = kSpeedClassAnySwaps;
  EXPECT_NEAR(rawCost(u"qcapmt"), 1.25, 0.03);
}

TEST_F(Matching, AKeyMetEarlierMovesBackAndIsOmittedWhenThatDoesNotHelp) {
  feedKeys(u"qpciamt");
  ASSERT_EQ(searchDB().ipCount(), 7);
  // The first four keys are placed, and the trace has met "i" on its way to "a".
  WordMatch match = matchAt(u"qpcaimt");
  match.repairs.budget = 2;
  int position = 0;
  // "a" is placed at the fifth IP, so the fourth one, where the trace met "i", has been skipped.
  for (const int ip : {0, 1, 2, 4}) {
    match.booked[position].ip = ip;
    match.booked[position].cost = 1.6f;
    wordPath.matchedSample[position++] = static_cast<uint16_t>(listed(ip).m_PathCentre);
  }
  // Puts the match where the search stands when it finds no place for this key at the sixth IP.
  const auto repairKeyAt = [&](int current) {
    match.window = openWindow(searchDB(), match.workKeys, match.workRepeats, current, 5);
    match.keyIndex = current + 1;
    match.matchState = MatchState::OmitKey;
    return _RKCSearchDB_HandleSpecialIP(match);
  };
  const auto spelling = [&] {
    std::u16string letters;
    for (const uint8_t workKey : match.workKeys) letters += _RKCKeyLayout_GetKeyChar(context().layout, workKey);
    return letters;
  };

  ASSERT_TRUE(repairKeyAt(4));
  EXPECT_EQ(spelling(), u"qpciamt");
  // The search resumes at "c", the third key, so that everything from there on is matched again in
  // the new order. Costs of 1.6 for "q" and "p" are kept as 1 each.
  EXPECT_EQ(match.repairs.vowelSwapCount, 1);
  EXPECT_EQ(match.keyIndex, 2);
  EXPECT_EQ(match.ipIndex, 2);
  EXPECT_EQ(match.runCost, 2);  // each of the two kept costs loses its fraction

  ASSERT_TRUE(repairKeyAt(3));
  EXPECT_EQ(spelling(), u"qpcamt");
  // Omitting the key takes back its exchange, so only the omission remains booked.
  EXPECT_EQ(match.repairs.swapCount, 0);
  EXPECT_EQ(match.repairs.vowelSwapCount, 0);
  EXPECT_EQ(match.repairs.omitLetters, 1);

  // The budget would allow another omission, but not one before the last.
  EXPECT_FALSE(repairKeyAt(1));
  EXPECT_FALSE(match.alive);
}

TEST_F(Matching, AWordThatEndsEarlyPaysForTheRestOfTheTrace) {
  feedKeys(u"qctnp");
  ASSERT_TRUE(matches(u"qctn"));
  // The score grows with the cube of how much longer the whole trace is than the part the word
  // explains.
  const float ratio = static_cast<float>(listed(4).m_PathCentre) / static_cast<float>(listed(3).m_PathCentre);
  EXPECT_GT(wordPath.rawCost, 1);
  EXPECT_GT(wordPath.plainScore, 47.5 * 7.5 * (wordPath.rawCost + 1) * ratio * ratio * ratio);
  feedKeys(u"qctnpzpzpzp");
  EXPECT_FALSE(matches(u"qctn"));
}

TEST_F(Matching, KeysThatSpreadWiderThanTheTraceCostMore) {
  feedKeys(u"qw");
  // The two keys span 25 units.
  for (const auto& [traceWidth, cost] : {std::pair{24, 0.0f}, {15, 0.0f}, {10, 1.0f}, {0, 10.0f}}) {
    searchDB().endBox.width = traceWidth;
    EXPECT_FLOAT_EQ(rawCost(u"qw"), cost) << traceWidth;
  }
}

TEST_F(Matching, ManyDoubledLettersRaiseTheCostLimit) {
  feedKeys(u"qp");
  // Two doubled letters leave the limit at 5.25, and each further one adds 0.15. A tripled letter
  // counts once, so the last word has four: 5.25 + 2 * 0.15 = 5.55.
  for (const auto& [word, limit] : {std::pair{u"aabbc", 5.25f}, {u"aabbcc", 5.4f}, {u"aabbccddd", 5.55f}}) {
    WordMatch match = matchAt(word);
    _RKCSearchDB_SetMarkedKeys(match);
    EXPECT_FLOAT_EQ(match.runCostLimit, limit);
  }
}

TEST_F(Matching, AWiggleOnOneKeyIsARunThatADoubledLetterCovers) {
  feed({{23, 99}, {140, 59}, {116, 59}, {140, 62}, {227, 19}});
  ASSERT_EQ(searchDB().ipCount(), 4);
  EXPECT_EQ(listed(0).m_ForwardMultipleCount, 0);
  // The forward count tells how many IPs of the run still follow, the backward count how many came
  // before.
  EXPECT_EQ(listed(1).m_ForwardMultipleCount, 1);
  EXPECT_EQ(listed(2).m_BackwardMultipleCount, 1);
  ASSERT_TRUE(matches(u"zgp"));
  const float single = wordPath.finalCost;
  ASSERT_TRUE(matches(u"zggp"));
  EXPECT_LT(wordPath.finalCost, single);
}

TEST_F(Matching, ARunIsSharedWithTheKeyAfterIt) {
  feedKeys(u"qcqcqcq");
  // The cost of "g" and of "h" at each of the IPs, of which the first five form a run; 0 where the key does not fit.
  using Costs = std::array<uint16_t, 7>;
  const auto ipsTaken = [this](SymbView word, const Costs& g, const Costs& h) {
    for (int position = 0; position < searchDB().ipCount(); ++position) {
      RKCIPData& ip = listed(position);
      // All IPs are moved onto "g", and approach costs are cleared, so that the planted costs
      // alone decide. The forward counts 4, 3, 2, 1, 0 make the first five a run.
      ip.m_Point = searchDB().keyCentre(key(u'g'));
      ip.m_ForwardMultipleCount = std::max(4 - position, 0);
      ip.m_ApproachCost.fill(kNoApproachCost);
      ip.m_KeyCost[key(u'g')] = g.at(position);
      ip.m_KeyCost[key(u'h')] = h.at(position);
    }
    WordMatch match = matchAt(word);
    return _RKCSearchDB_AlignPass2(match) ? match.ipsAhead : 0;
  };
  const Costs everywhere{5, 5, 5, 5, 5, 5, 5};
  EXPECT_EQ(ipsTaken(u"gg", everywhere, {}), 4);
  // The fourth IP does not fit "g", so the doubled letter cannot reach beyond the third.
  EXPECT_EQ(ipsTaken(u"gg", {5, 5, 5, 0, 5}, {}), 2);
  // "h" fits the last two IPs of the run and keeps the fifth, so "g" advances by 3. With a further
  // place after the run, "g" may take all five.
  EXPECT_EQ(ipsTaken(u"ggh", everywhere, {0, 0, 0, 1, 1}), 3);        // "h" keeps its last place,
  EXPECT_EQ(ipsTaken(u"ggh", everywhere, {0, 0, 0, 1, 1, 0, 1}), 4);  // unless it has another
  // At the third IP both cost 5 and "g" keeps it; the fourth and fifth are cheaper for "h".
  EXPECT_EQ(ipsTaken(u"gghh", everywhere, {0, 9, 5, 1, 1}), 2);       // each IP goes to the better key,
  // The fourth IP would go to "h" and the fifth back to "g", which no order of the word allows, so
  // nothing is shared.
  EXPECT_EQ(ipsTaken(u"gghh", everywhere, {0, 9, 9, 1, 9}), 0);       // but only in the word's order
}

// A careless finger: it misses the centres, wavers on some keys and rounds its corners.
Stroke sloppily(const std::vector<RKPoint>& keys, std::mt19937& random) {
  // Draws evenly from -most to most. The offsets of 11 and 16 used below stay within a key's half
  // width of 12 and half height of 20.
  const auto offBy = [&](uint32_t most) {
    return static_cast<float>(random() % (2 * most + 1)) - static_cast<float>(most);
  };
  Stroke aimed;
  for (const RKPoint key : keys) {
    // About one key in four is touched three times, which gives the wavering.
    for (auto touches = random() % 4 == 0 ? 3 : 1; touches > 0; --touches) {
      aimed.push_back({static_cast<float>(key.x) + offBy(11), static_cast<float>(key.y) + offBy(16)});
    }
  }
  Stroke stroke{aimed.front()};
  for (size_t i = 1; i < aimed.size(); ++i) {
    // Only points at 15% and 85% of each way are drawn, so the trace cuts the corners and touches
    // just the first and last aims themselves.
    for (const float share : {0.15f, 0.85f}) {
      stroke.push_back({std::lerp(aimed[i - 1].x, aimed[i].x, share) + offBy(2),
                        std::lerp(aimed[i - 1].y, aimed[i].y, share) + offBy(2),
                        static_cast<uint32_t>(random() % 300)});
    }
  }
  stroke.push_back(aimed.back());
  return stroke;
}

TEST_F(Matching, ASloppyTraceStillCostsLeastForItsOwnWord) {
  const Words words{u"were",   u"write",   u"power",  u"quiet",  u"pretty", u"look",     u"address", u"coffee",
                    u"street", u"people",  u"union",  u"desert", u"follow", u"question", u"between", u"committee",
                    u"trees",  u"opinion", u"assist", u"number", u"friend", u"tomorrow", u"through", u"popular"};
  constexpr int kRounds = 25;
  // The fixed seed gives the same traces in every run.
  std::mt19937 random{1};
  ASSERT_TRUE(ready());
  for (const std::u16string& meant : words) {
    std::vector<RKPoint> keys;
    for (const LUMSYMB letter : meant) keys.push_back(searchDB().keyCentre(key(letter)));
    int wins = 0;
    for (int round = 0; round < kRounds; ++round) {
      feed(sloppily(keys, random));
      // A word that does not match costs infinity. If the meant word itself fails, it is below no
      // rival and the round is lost; a tie is lost too.
      const auto cost = [&](SymbView word) { return matches(word) ? wordPath.finalCost : INFINITY; };
      const float own = cost(meant);
      wins += std::ranges::all_of(words, [&](SymbView rival) { return rival == meant || own < cost(rival); });
    }
    // At least 16 of the 25 rounds must be won.
    EXPECT_GE(wins, 2 * kRounds / 3) << testing::PrintToString(meant);
  }
}

TEST_F(Matching, OddCapitalsCostMore) {
  feedKeys(u"qp");
  LUMSetShiftGesture(&wordSymb);
  const struct {
    SymbView word;
    std::vector<int> exitsAfterKeys;
    bool straightExit;
    SymbView recased;
    float cost;
  } cases[] = {
      {u"words", {0}, true, u"Words", 0},
      {u"words", {0}, false, u"Words", 10},
      {u"we", {0}, false, u"We", 3.25f},
      {u"word", {1}, false, u"wOrd", 3.5f},
      {u"word", {1}, true, u"wOrd", 7},
      {u"word", {3}, false, u"worD", 2.5f},
      {u"itch", {1}, false, u"iTch", 0.25f},
      {u"word", {1, 2}, false, u"wORd", 4.5f},
      {u"words", {0, 2}, true, u"WoRds", 2.5f},
      {u"words", {0, 2, 3, 4}, true, u"WoRDS", 5.5f},
      {u"was", {0, 1, 2}, false, u"WAS", 0},
      {u"w", {0}, true, u"w", 0},
      {u"a", {0}, true, u"A", 0},
  };
  for (const auto& [word, exitsAfterKeys, straightExit, recased, cost] : cases) {
    const WordMatch match = matchAt(word);
    for (uint16_t position = 0; position < wordPath.keyCount; ++position) {
      // Even samples leave an odd one after each key, where the exits below are placed. An exit
      // raises the letter matched just before it.
      wordPath.matchedSample[position] = 2 * position;
    }
    searchDB().straightExit = straightExit;
    // The search data outlives a case, so the previous exits have to go first.
    searchDB().exits.clear();
    for (const int position : exitsAfterKeys) searchDB().exits.push({static_cast<int16_t>(2 * position + 1), 1, 1, 0});
    EXPECT_EQ(_RKCSearchDB_ApplyWordCase(match), cost) << testing::PrintToString(recased);
    EXPECT_EQ(SymbView{wordPath.letters.data()}, recased);
  }
}

}  // namespace
}  // namespace zo::test
