// Any words against a trace that wanders over the keys, with every option of the matcher.
//
//   | variant:1 | knob:1 | points:1 | move ... | word ... |     a move is | dx:1 | dy:1 | ticks:1 |
//   A word is | length:1 | letter:1 ... |, and a letter either names itself or takes the key under one of the points,
//   so that most words come close to fitting.
#include <algorithm>
#include <cfloat>

#include "fuzz/fuzzer.h"
#include "support/trace_fixture.h"
#include "trace/entries.h"

namespace zo::fuzz {
namespace {

// Draws one dealt stroke over a qwerty page, deals up to sixteen words for it and lets the matcher
// score them as a list. The same words are then scored in reverse order, and the outcomes must be
// the first ones reversed, to the last bit of each score. The stroke has to be dealt before the
// words, because a letter may be chosen by the point it should lie under. Page, options and stored
// trace stay in the engine between the two passes; only the list is replaced.
constexpr int kKeysTop = 40;
constexpr int kMaxPoints = 64;
constexpr size_t kMaxWords = 16;
constexpr SymbView kLetters = u"abcdefghijklmnopqrstuvwxyz'-1ABC";
constexpr uint8_t kUnderPoint = 0x80;

struct Outcome {
  std::u16string word;
  float score;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Deals between 2 and 65 points. The point at 120, 100 merely gives the first move a base and is
// erased at the end: a first move of -25, 39 yields 95, 139. Coordinates are clamped to a little
// beyond the keys, so a stroke can leave the keyboard but not wander far off.
Stroke dealStroke(Dealer& dealer) {
  Stroke stroke{{120, 100}};
  for (int moves = dealer.u8() % kMaxPoints + 2; moves > 0; --moves) {
    const float x = std::clamp(stroke.back().x + static_cast<int8_t>(dealer.u8()), -20.0f, 260.0f);
    const float y = std::clamp(stroke.back().y + static_cast<int8_t>(dealer.u8()), -20.0f, 190.0f);
    stroke.push_back({x, y, dealer.u8() * 4U});
  }
  stroke.erase(stroke.begin());
  return stroke;
}

// Picks the key whose centre is nearest, so a point beside the keyboard gets a letter too. Centres
// are in layout units, hence the conversion of the trace point first. The layout must have at
// least one key, since the result of the search is dereferenced.
LUMSYMB letterUnder(const RKCKeyLayout& layout, const Waypoint& waypoint) {
  const RKPoint point{layout.x.ofTrace(waypoint.x), layout.y.ofTrace(waypoint.y)};
  const auto nearer = [point](const LayoutKey& one, const LayoutKey& other) {
    return _RKPoint_distance(one.centre, point) < _RKPoint_distance(other.centre, point);
  };
  return std::min_element(layout.keyList.begin(), layout.keyList.end(), nearer)->firstSymb;
}

Words dealWords(Dealer& dealer, const RKCKeyLayout& layout, const Stroke& stroke) {
  Words words;
  while (!dealer.empty() && words.size() < kMaxWords) {
    // The length may be 0, so empty words reach the matcher as well. The loop writes straight into
    // the string that was just added to the list.
    for (LUMSYMB& letter : words.emplace_back(dealer.u8() % (kMaxWordLength + 1), u'a')) {
      const uint8_t choice = dealer.u8();
      letter = choice & kUnderPoint ? letterUnder(layout, stroke[(choice - kUnderPoint) % stroke.size()])
                                    : kLetters[choice % kLetters.size()];
    }
  }
  return words;
}

std::vector<Outcome> rescore(TraceEngine& host, const Words& words) {
  std::vector<Outcome> outcomes;
  host.showList(words);
  if (!_RKCTraceContext_RescoreList(host.engine)) return outcomes;
  for (const LUMAWPrivWordInfo& entry : host.list().records()) {
    // FLT_MIN is the smallest normal positive float, so zero, negative and denormal scores fail,
    // and NaN fails with them.
    require(entry.fTraceScore >= FLT_MIN && entry.fTraceScore <= 1e9f, "a score is a positive number");
    outcomes.push_back({std::u16string{entry.word()}, entry.fTraceScore});
  }
  return outcomes;
}

// With words that follow the points: all in order, two swapped, one doubled, and one with a stray letter.
Input seed(uint8_t variant, uint8_t knob, std::initializer_list<int> moves) {
  const auto points = static_cast<uint8_t>(moves.size() / 3);
  // dealStroke() adds 2 to the count it reads. Fifteen numbers make 5 points, stored as 3.
  Input input{variant, knob, static_cast<uint8_t>(points - 2)};
  for (const int value : moves) input.push_back(static_cast<uint8_t>(value));
  Input word;
  // With the high bit set a letter stands for the key under that point: 0x82 is the key under the
  // third point.
  for (uint8_t point = 0; point < points; ++point) word.push_back(kUnderPoint | point);
  std::vector<Input> words(4, word);
  std::swap(words[1][1], words[1][2]);
  words[2].insert(words[2].begin() + 1, word[1]);
  // Without the high bit, 0 is the first of kLetters, so the stray letter is an a between the
  // second and third point's letters.
  words[3].insert(words[3].begin() + 2, 0);
  for (const Input& letters : words) {
    input.push_back(static_cast<uint8_t>(letters.size()));
    input.insert(input.end(), letters.begin(), letters.end());
  }
  return input;
}

}  // namespace

std::vector<Input> seeds() {
  return {
      seed(0, 125, {-25, 39, 0, -72, -40, 20, 84, -40, 20, 96, 0, 20, -48, 80, 20}),  // turns
      seed(15, 255, {-25, 39, 0, 0, -127, 20, -72, 0, 20, 0, 87, 20, 84, -40, 20}),   // an excursion
      seed(1, 0, {-13, -41, 0, 106, 0, 9, 3, 8, 2, -13, 8, 2, -11, -11, 2, 8, -16, 2, 15, 7, 2, -90, 60, 9}),  // a loop
  };
}

void run(std::span<const uint8_t> input) {
  Dealer dealer{input};
  const uint8_t variant = dealer.u8();
  TraceEngine host;
  host.usePage(qwertyKeys(24, 40, kKeysTop));
  host.wordSymb.sPage.wShiftMarginTop = kKeysTop - 10;
  LUMSetFreeDoubleLetters(&host.wordSymb, variant & 1 ? 3 : 2);
  host.wordSymb.bShiftGesture = variant & 2;
  host.wordSymb.bCapsGesture = variant & 4;
  host.shared.search.spell.bFreeCharInsert = variant & 8;
  require(host.ready(), "three rows can be traced on");
  // The knob moves in steps of 4: 125 gives 500, and from 250 on it stays at 1000.
  _RKCSearchDB_SetSpeedAccuracy(host.searchDB(), std::min(dealer.u8() * 4, 1000));

  const Stroke stroke = dealStroke(dealer);
  host.storeTrace(stroke);
  Words words = dealWords(dealer, host.context().layout, stroke);
  std::vector<Outcome> outcomes = rescore(host, words);
  // Both lists are turned round, so each word is compared with its own earlier outcome although
  // other words now precede it.
  std::reverse(words.begin(), words.end());
  std::reverse(outcomes.begin(), outcomes.end());
  require(rescore(host, words) == outcomes, "a word's outcome does not depend on the words before it");
}

}  // namespace zo::fuzz
