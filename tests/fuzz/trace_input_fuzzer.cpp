// Any samples, on keyboards of any size and place, through the filter and the key path into the word.
//
//   | key width:1 | key height:1 | variant:1 | shown width:2 | shown height:2 | offset x:2 | offset y:2 | move ... |
//
// A move is | dx:1 | dy:1 |, or with dx = -128 a jump to | x:4 | y:4 |, or with dx = 127 a lift that ends the trace.
#include <cmath>

#include "fuzz/fuzzer.h"
#include "support/keyboard.h"

namespace zo::fuzz {
namespace {

// Deals a keyboard's key size, input modes, shown size and offset, then draws up to four traces on
// it. The finger is carried from trace to trace: each starts where the one before ended, and the
// first starts on the w key. All traces go into the same word, so later ones meet whatever the
// earlier ones left there. After each, the word's limits and the keyboard's mode bits are checked.
constexpr int8_t kJump = -128;
constexpr int8_t kLift = 127;
constexpr size_t kMaxSamples = 1000;
constexpr int kMaxTraces = 4;

TestPage mixedPage(uint16_t keyWidth, uint16_t keyHeight) {
  TestPage page = pageOfRows({u"", u"qwertyuiop", u"asdfghjkl", u"zxcv, .\b"}, keyWidth, keyHeight);
  // The backspace is last, so this is the full stop key, which becomes a sequence key typing .com.
  TestKey& sequence = page.keys[page.keys.size() - 2];
  sequence.type = KeyType::Sequence;
  sequence.symbs = u".com";
  page.keys.front().symbs = u"qabcdefghijklmnop";  // too many to be tapped
  return page;
}

// The starting point is itself the first sample, so a trace that is lifted at once still has one.
// The finger is updated in place for the next trace. A lift takes a single byte, and a trace also
// ends with the input or at kMaxSamples.
Samples dealTrace(Dealer& dealer, LUMTracePoint_s& finger) {
  Samples samples{finger};
  while (!dealer.empty() && samples.size() < kMaxSamples) {
    const auto dx = static_cast<int8_t>(dealer.u8());
    if (dx == kLift) break;
    finger = dx == kJump ? LUMTracePoint_s{dealer.u32(), dealer.u32()}
                         : LUMTracePoint_s{finger.x + dx, finger.y + static_cast<int8_t>(dealer.u8())};
    samples.push_back(finger);
  }
  return samples;
}

void checkWord(const LUMWordSymbInfo& word) {
  require(word.bSymbCount <= kMaxWordLength && word.trace.dwPointCount <= kMaxStoredTracePoints, "the word fits");
  for (const LUMWordSymbTracePoint& point : word.trace.points()) {
    require(std::isfinite(point.fX) && std::isfinite(point.fY), "stored points are numbers");
  }
  for (const LUMSymbInfo& position : word.positions()) {
    require(position.bAltCount >= 1 && position.bAltCount <= kMaxAlternatives, "a position has alternatives");
    require(position.bAnchor == 0 || position.bAnchor == kFullAnchor, "a point is an anchor or has no weight");
    // Equality is allowed, so a position may start just behind the last stored point.
    require(position.wFirstTracePoint <= word.trace.dwPointCount, "a trace starts among the stored points");
    require(std::isfinite(position.fTraceLength), "a trace has a length");
  }
}

// Key sizes 29 and 39 become 30 and 40 in run(). The shown size lands in the low bytes of width
// and height, while the offset is the high byte of x alone: 1 moves the keyboard by 256 and 255 by
// 65280. Negative moves are stored as bytes and get their sign back in dealTrace().
Input seed(uint8_t variant, uint8_t shownSize, uint8_t offset, std::initializer_list<int> moves) {
  Input input{29, 39, variant, 0, shownSize, 0, shownSize, offset, 0, 0, 0};
  for (const int value : moves) input.push_back(static_cast<uint8_t>(value));
  return input;
}

}  // namespace

std::vector<Input> seeds() {
  return {
      seed(0, 0, 0, {2, 1, 40, 0, 40, 1, 1, 2, -1, 1, 0, 40, -90, 40, kLift, 100, 0, 100, -80, kLift}),
      seed(3, 200, 1, {0, -55, 30, 0, 0, 90, -120, 0, 120, 120, 60, -100}),
      seed(4, 0, 0, {kJump, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 9, 1, 1, kLift, 3, 3, kLift, 90, 90}),
      seed(0, 1, 255, {kJump, 0, 0, 0, 0, 0, 0, 0, 0, kJump, 0, 0, 0xFF, 0, 0, 0, 0, 0}),  // a tiny keyboard far away
  };
}

void run(std::span<const uint8_t> input) {
  Dealer dealer{input};
  // Adding 1 gives sizes from 1 to 256, so no key has a width or height of zero.
  const uint16_t keyWidth = dealer.u8() + 1;
  const uint16_t keyHeight = dealer.u8() + 1;
  const uint8_t variant = dealer.u8();
  const TestPage page = mixedPage(keyWidth, keyHeight);
  const auto word = std::make_unique<LUMWordSymbInfo>();
  TestKeyboard keyboard{*word, page};
  LUMKDBInfo* const kdb = keyboard.info();

  keyboard.define(kFrenchKeyboard, {page});
  if (variant & 1) keyboard.select(kEnglishKeyboard, kFrenchKeyboard);
  if (variant & 2) LUMSetShiftGesture(word.get());
  if (variant & 4) LUMKDB_SetMultiTapMode(kdb, 0, 0);
  if (variant & 8) LUMKDB_SetDiscreteMode(kdb);
  // Braces evaluate their elements from left to right. Reading the four values inside the calls
  // below would leave their order to the compiler.
  const std::array geometry{dealer.u16(), dealer.u16(), dealer.u16(), dealer.u16()};
  LUMKDB_SetKeyboardSize(kdb, geometry[0], geometry[1]);
  LUMKDB_SetKeyboardOffset(kdb, geometry[2], geometry[3]);

  // Taken once all modes are set. The multitap bit is masked out here and in the check below, as a
  // trace may change it.
  const uint32_t modes = kdb->dwStateBits & ~kKdbMultitapOpen;
  LUMTracePoint_s finger = keyboard.centreOf(u'w');
  for (int traces = 0; traces < kMaxTraces && !dealer.empty(); ++traces) {
    const Samples samples = dealTrace(dealer, finger);
    uint8_t accept = 0;
    LUMKDB_ShouldAutoAcceptBeforeTrace(kdb, samples.data(), static_cast<uint32_t>(samples.size()), &accept);
    keyboard.trace(samples);
    checkWord(*word);
    require((kdb->dwStateBits & ~kKdbMultitapOpen) == modes, "a trace leaves the input mode as it was");
  }
}

}  // namespace zo::fuzz
