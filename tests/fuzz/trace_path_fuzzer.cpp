// Any points, on any of a few keyboards, through the resampler, the detectors and the IP table.
//
//   | key width:1 | key height:1 | variant:1 | move ... |     a move is | dx:1 | dy:1 | ticks:1 |, or with dx = -128
//   a jump to | x:4 | y:4 | as raw floats, | ticks:4 | later.
#include <bit>

#include "fuzz/fuzzer.h"
#include "support/trace_fixture.h"

namespace zo::fuzz {
namespace {

// Draws a dealt stroke on a qwerty page and checks each entry of the resulting IP table against
// the path it was found on. The same stroke is then drawn again with the same engine, and the
// table must come out identical, which shows up state left over from the first drawing. A stroke
// that the engine declines ends the run without checks.
constexpr int8_t kJump = -128;
constexpr size_t kMaxPoints = 1000;

Stroke dealStroke(Dealer& dealer) {
  Stroke stroke;
  Waypoint at{100, 50};
  // At least two points are dealt even from an empty input.
  while (stroke.size() < 2 || (!dealer.empty() && stroke.size() < kMaxPoints)) {
    if (const auto dx = static_cast<int8_t>(dealer.u8()); dx == kJump) {
      // The raw bits can give infinities, NaN or huge values: 0x4F800000 is 2^32 and 0x7FC00000 is
      // NaN. Ordinary moves after a NaN stay NaN until the next jump.
      at = {std::bit_cast<float>(dealer.u32()), std::bit_cast<float>(dealer.u32()), dealer.u32()};
    } else {
      at = {at.x + dx, at.y + static_cast<int8_t>(dealer.u8()), dealer.u8() * 4U};
    }
    stroke.push_back(at);
  }
  return stroke;
}

void checkIP(TraceEngine& host, int index) {
  const RKCIPData& ip = host.ip(index);
  const PathView path = host.path().view();
  require(ip.m_IPIndex == index, "an IP knows its place");
  require(path.find(ip.m_PathStart) && path.find(ip.m_PathEnd), "an IP lies on the path");
  require(ip.m_DoubleLetterLink >= 0 && ip.m_DoubleLetterLink <= host.table()._RKCIPTable_GetDoubleLetterCount(),
          "a link names a loop");
  // Strictly smaller, so following exit links must come to an end, and the first IP can have no
  // link but a negative one.
  require(ip.m_ExitLink < index, "an exit link points back");
  for (uint8_t key = 0; key < host.context().layout.keyCount; ++key) {
    // A key without a positive cost has no approach to check, and its index is then ignored.
    require(ip.m_ApproachCost[key] <= 0 || path.find(ip.m_ApproachIndex[key]), "an approach lies on the path");
  }
}

Input moves(std::initializer_list<int> values) {
  Input input{24, 40, 0};
  for (const int value : values) input.push_back(static_cast<uint8_t>(value));
  return input;
}

}  // namespace

std::vector<Input> seeds() {
  return {
      moves({0, 0, 0, -72, -30, 20, 0, 1, 120, 84, 60, 20, 3, 30, 9}),                                 // turns, a pause
      moves({0, 0, 0, 0, -90, 9, 30, 0, 9, 0, 70, 9, 60, 9, 9, 0, -90, 9}),                            // excursions
      moves({0, -30, 0, 106, 0, 9, 3, 8, 2, -13, 8, 2, -11, -11, 2, 8, -16, 2, 15, 7, 2, -12, 9, 2}),  // a loop
      moves({0, 0, 0, kJump, 0x4F, 0x80, 0, 0, 0x7F, 0xC0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 1}),    // 2^32, NaN
  };
}

void run(std::span<const uint8_t> input) {
  Dealer dealer{input};
  // Setting this bit keeps the size at 2 or more: 0 becomes 2, and the 24 by 40 of the seeds
  // becomes 26 by 42.
  const int keyWidth = dealer.u8() | 2;
  const int keyHeight = dealer.u8() | 2;
  const uint8_t variant = dealer.u8();
  TraceEngine host;
  host.usePage(qwertyKeys(keyWidth, keyHeight, variant & 1 ? keyHeight : 0));
  require(host.ready(), "three rows can be traced on");
  SearchOptions& options = host.searchDB().options;
  options.weakenCloseTurns = !(variant & 2);
  options.removeWeakerTurn = variant & 4;
  options.keepTurnNearPenDown = variant & 8;

  const Stroke stroke = dealStroke(dealer);
  if (!host.draw(stroke)) return;
  require(host.ip(0).is(IPType::PenDown), "a trace starts with its pen-down");
  for (int index = 0; index < host.table().count(); ++index) checkIP(host, index);

  // Copied before the second drawing, which replaces the table that ips() describes.
  const std::string found = host.ips();
  require(host.draw(stroke) && host.ips() == found, "a trace does not depend on the one before it");
}

}  // namespace zo::fuzz
