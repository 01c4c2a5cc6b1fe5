// The touch model: what it learns from chosen words, and how it then scores a tap.
#include "core/touch_model.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "core/touch_store.h"
#include "core/word_fixture.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::Pair;
using enum TapOutcome;

// Attaches a touch model to a word record, feeds it taps and reads back what it stored and how it
// scores. tap(), deletions, typed symbols and selected words, or direct calls of
// _LUMSmartTouchAddTap, put outcomes into the block of the current page. score() then weighs those
// against the geometry and the next letters. The constructor shows the keys before it attaches the
// model, and the tests share its memory through `model`, or byte by byte through `bytes`. A test
// that attaches again must detach first.
class TouchModel : public WordFixture {
 protected:
  TouchModel() {
    showKeys({u"q", u"w", u"e"});
    EXPECT_EQ(attach(), LUMSTATUS_NONE);
  }

  LUMStatus attach(uint32_t size = LUMSmartTouchGetDataSize()) { return LUMSmartTouchInit(&word, &model, size); }
  void detach() { EXPECT_EQ(LUMSmartTouchInit(&word, nullptr, 0), LUMSTATUS_NONE); }
  LUMSmartTouchBlock& block() { return *_LUMSmartTouchGetBlock(word); }

  // A tap on w that could have meant e.
  LUMSymbInfo& tap() {
    _LUMSmartTouchNoteLastTap(word);
    LUMSymbInfo& position = press({{u"w", 200}, {u"e", 50}});
    // press() has already appended the position, and these lines complete it in place. The page
    // matters: a tap that names another one is not learned when it is deleted.
    position.wHitX = 40;
    position.wHitY = 25;
    position.pKey = &word.sPage.sKeys[1];
    position.sFirstKeyboard = kPage;
    return position;
  }

  std::vector<std::pair<TapOutcome, int>> keysLearned() {
    std::vector<std::pair<TapOutcome, int>> learned;
    for (const LUMSmartTouchTap& each : block().sTaps) {
      if (each.eOutcome != Empty) learned.emplace_back(each.eOutcome, each.wKeyId);
    }
    return learned;
  }

  // No mere lookup: asking for the block of a page marks it as the latest used and may take one
  // over from another page.
  ptrdiff_t blockOfPage(uint16_t page) {
    word.sPage.wPageNum = page;
    return &block() - model.sBlocks.data();
  }

  // Scores w, e and the outside for a tap at (55, 20).
  std::array<LUMKDBTapCandidate, 3> score(bool stroke = false, bool multitap = false) {
    // The third candidate stays zeroed; without a key or a weight, it stands for the outside.
    std::array<LUMKDBTapCandidate, 3> candidates{};
    candidates[0].pKey = &word.sPage.sKeys[1];
    candidates[0].fGeometricWeight = 0.75f;
    candidates[1].pKey = &word.sPage.sKeys[2];
    candidates[1].fGeometricWeight = 0.25f;
    _LUMSmartTouchAdaptKeys(word, stroke, multitap, 55, 20, candidates);
    return candidates;
  }

  void expectLetters(std::vector<NextLetter> letters) { _LUMSmartTouchSetNextLetterProbs(word, letters); }

  std::unique_ptr<LUMSmartTouchInfo> memory = std::make_unique<LUMSmartTouchInfo>();
  LUMSmartTouchInfo& model = *memory;
  std::span<uint8_t> bytes{reinterpret_cast<uint8_t*>(&model), sizeof model};
};

TEST_F(TouchModel, KeepsItsFileFormat) {
  tap();
  LUMClearOneSymb(&word);
  // The parts follow each other without padding, 9 + 14 + 7 bytes, low byte first. The block names
  // keyboard 0x0109, page 0 and the size 300 by 120 (0x012C, 0x78). The tap holds its outcome, the
  // point (40, 25) and key 1.
  const uint8_t expected[] = {0x02, 0x28, 0x14, 0x69, 0xB6, 0x01, 0,    1,    0,                    // model
                              0x09, 0x01, 0,    0,    0,    0,    0x2C, 0x01, 0x78, 0, 1, 0, 1, 0,  // block
                              0x02, 0x28, 0,    0x19, 0,    1,    0};                               // tap
  EXPECT_THAT(expected, testing::ElementsAreArray(bytes.data(), sizeof expected));
}

TEST_F(TouchModel, AttachesOneBlockOfTheRightSize) {
  EXPECT_EQ(attach(), LUMSTATUS_DB_REINIT);
  // Memory and size must be given together or left out together. This is checked before the model
  // already attached is, and neither refusal detaches that one.
  EXPECT_EQ(attach(0), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMSmartTouchInit(&word, nullptr, 1), LUMSTATUS_BAD_POINTER);
  EXPECT_TRUE(_LUMSmartTouchIsActive(word));
  detach();
  EXPECT_EQ(attach(sizeof model - 1), LUMSTATUS_BAD_SIZE);
  EXPECT_EQ(LUMSmartTouchReset(&word), LUMSTATUS_NO_STM);
  EXPECT_FALSE(_LUMSmartTouchIsActive(word));
}

TEST_F(TouchModel, KeepsASoundDumpAndResetsAnyOther) {
  for (const auto& [format, nextTap] : {std::pair<uint8_t, uint16_t>{2, 999}, {2, 1000}, {3, 0}}) {
    detach();
    model.bFormat = format;
    // A block has 1000 places for taps, so 999 is the last valid index. The final byte of the
    // memory serves as a marker: it survives if the dump is kept and is zero after a reset.
    model.sBlocks.back().wNextTap = nextTap;
    bytes.back() = 1;
    EXPECT_EQ(attach(), LUMSTATUS_NONE);
    EXPECT_EQ(bytes.back(), nextTap == 999);
  }
}

TEST_F(TouchModel, ADeletionCountsOnceAnotherSymbolFollows) {
  tap();
  tap();
  LUMClearOneSymb(&word);
  LUMClearOneSymb(&word);
  // Two deletions in a row leave one entry. The x typed next turns that entry into Replaced and
  // adds none of its own.
  EXPECT_THAT(keysLearned(), ElementsAre(Pair(Deleted, 1)));
  type(u"x");
  EXPECT_THAT(keysLearned(), ElementsAre(Pair(Replaced, 1)));

  LUMClearOneSymb(&word);
  tap().sFirstKeyboard.wPageNum = 1;
  LUMClearOneSymb(&word);
  EXPECT_EQ(keysLearned().size(), 1u) << "neither was a tap on this page";
}

TEST_F(TouchModel, LearnsTheKeysOfASelectedWordWhileItFollowsTheTaps) {
  for (int i = 0; i < 3; ++i) tap();
  // The apostrophe uses up no tap and the case is ignored, so w, e and e go with the three taps;
  // the fourth letter has none left. In "wqe" the q is not among the symbols of its tap, so
  // learning stops after the w.
  _LUMSmartTouchNoteSelectedWord(word, u"W'eee", /*chosen=*/true);
  _LUMSmartTouchNoteSelectedWord(word, u"wqe", /*chosen=*/false);
  EXPECT_THAT(keysLearned(), ElementsAre(Pair(Chosen, 1), Pair(Chosen, 2), Pair(Chosen, 2), Pair(Accepted, 1)));
}

TEST_F(TouchModel, TapsFormARing) {
  // Makes 1001 taps, the last of which lands on the first.
  for (uint16_t i = 0; i <= kTapsPerTouchBlock; ++i) _LUMSmartTouchAddTap(block(), 0, 0, i, Accepted);
  EXPECT_EQ(block().sTaps[0].wKeyId, 1000);
  EXPECT_EQ(block().sTaps[1].wKeyId, 1);
}

TEST_F(TouchModel, RecyclesTheLeastRecentlyUsedBlock) {
  for (uint16_t page = 0; page < kTouchBlocks; ++page) {
    EXPECT_EQ(blockOfPage(page), page);
    _LUMSmartTouchAddTap(block(), 0, 0, 0, Accepted);
  }
  // The next stamp, 65520, is still handed out. The one after it makes the blocks be renumbered by
  // age: block 2, now the oldest, gets 1, block 0 gets 15 and block 1, just used, 16.
  model.wStampCounter = 65519;
  blockOfPage(0);
  EXPECT_EQ(model.sBlocks[0].wStamp, 65520);

  blockOfPage(1);
  EXPECT_EQ(model.sBlocks[1].wStamp, 16);
  EXPECT_EQ(model.sBlocks[0].wStamp, 15);
  EXPECT_EQ(model.sBlocks[2].wStamp, 1);

  // The same page at another width counts as a different one. It takes over block 2, the least
  // recently used, whose old tap must be gone.
  word.wDisplayWidth = 600;
  EXPECT_EQ(blockOfPage(1), 2);
  EXPECT_THAT(keysLearned(), testing::IsEmpty());
}

TEST_F(TouchModel, WeighsEarlierTapsByOutcomeAndDistance) {
  _LUMSmartTouchAddTap(block(), 55, 35, 1, Replaced);  // within its radius of 25
  _LUMSmartTouchAddTap(block(), 55, 45, 1, Replaced);  // just beyond
  _LUMSmartTouchAddTap(block(), 61, 28, 2, Chosen);    // these have a radius of 40
  _LUMSmartTouchAddTap(block(), 75, 20, 2, Accepted);
  _LUMSmartTouchAddTap(block(), 55, 20, 700, Chosen);  // of no candidate
  _LUMSmartTouchAddTap(block(), 55, 20, 1, TapOutcome{9});
  const auto [w, e, outside] = score();

  EXPECT_EQ(w.dwTouchCount, 1u);
  EXPECT_EQ(e.dwTouchCount, 2u);
  EXPECT_EQ(outside.dwTouchCount, 139u - 4);
  // A tap weighs the fourth power of what its radius exceeds its distance by. The Replaced tap is
  // 15 away: (25 - 15)^4 times 100 is 1,000,000, which leaves w at 0 and lifts the other two. The
  // taps for e are 10 and 20 away, so their average plus the lift is 42,300,000. The outside has
  // 17,200,000, which gives e about 0.71.
  const double lift = 100 * std::pow(10, 4);
  const double forE = (100 * std::pow(30, 4) + 10 * std::pow(20, 4)) / 2 + lift;
  const double forOutside = 10 * std::pow(30, 4) * 2 + lift;
  EXPECT_EQ(w.fTouchScore, 0);
  EXPECT_NEAR(e.fTouchScore, forE / (forE + forOutside), 1e-6);
  // With that score e reaches about 0.51, against 0.28125 * 0.75, or 0.21, for w, although the
  // geometry favours w.
  EXPECT_FLOAT_EQ(e.fScore, 0.28125f * 0.25f + 0.61875f * e.fTouchScore);
  EXPECT_GT(e.fScore, w.fScore);

  EXPECT_EQ(score(/*stroke=*/true)[1].fScore, 0.25f);
  word.sPage.bSmartTouch = SmartTouchSetting::Off;
  EXPECT_EQ(score()[1].fScoreWithNextLetters, 0.25f);
}

TEST_F(TouchModel, KeepsTheTenLikeliestNextLetters) {
  const auto probabilities = [this] {
    return std::vector(word.touch.fNextLetterProbs.begin(),
                       &word.touch.fNextLetterProbs[0] + word.touch.dwNextLetterCount);
  };
  // The two entries for a are added up before sorting: 4, 3 and 1 of 8.
  expectLetters({{u'a', 2}, {u'b', 3}, {u'c', 1}, {u'a', 2}});
  EXPECT_EQ(SymbView(word.touch.sNextLetters.data(), 3), u"abc");
  EXPECT_THAT(probabilities(), ElementsAre(0.5f, 0.375f, 0.125f));

  // A total of 0 must not be divided by; the only letter gets the whole probability.
  expectLetters({{u'a', 0}});
  EXPECT_THAT(probabilities(), ElementsAre(1));

  std::vector<NextLetter> rising;
  for (LUMSYMB letter = 1; letter <= 200; ++letter) rising.push_back({letter, static_cast<double>(letter)});
  expectLetters(rising);
  // Just the first 128 different letters are taken in, so 129 to 200 are left out although they
  // are likelier. The ten kept add up to 1235, by which they are divided.
  EXPECT_THAT(word.touch.sNextLetters, ElementsAre(128, 127, 126, 125, 124, 123, 122, 121, 120, 119));
  EXPECT_THAT(probabilities()[0], FloatEq(128 / 1235.0f));
}

TEST_F(TouchModel, NextLettersHelpNearbyKeysForOneTap) {
  type(u"x");
  expectLetters({{u'e', 1}, {u'E', 1}, {u'q', 1}, {u'z', 1}});
  EXPECT_FLOAT_EQ(score()[1].fScore, 0.25f * 0.25f);
  // e and E hold two of the four equal shares, so the key gets 0.5.
  EXPECT_FLOAT_EQ(score()[1].fScoreWithNextLetters, 0.25f * 0.25f + 0.2f * 0.5f);
  EXPECT_EQ(score(false, /*multitap=*/true)[1].fNextLetterScore, 0);

  // The tap is at x = 55, so this edge puts it just outside the neighbourhood of the key.
  word.sPage.sKeys[2].sNeighbourhoodRect.wLeft = 56;
  EXPECT_EQ(score()[1].fNextLetterScore, 0);
  word.sPage.sKeys[2].sNeighbourhoodRect.wLeft = 55;
  // The letters were set with one symbol entered. With a second one they no longer apply.
  type(u"y");
  EXPECT_EQ(score()[1].fNextLetterScore, 0);
}

}  // namespace
}  // namespace zo::test
