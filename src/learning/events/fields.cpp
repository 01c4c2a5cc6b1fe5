/*
 * Packs a float into five bytes and back, scaling by tens until the value fills as much of the
 * 24-bit mantissa as it can.
 */
#include "learning/events/fields.h"

#include "base/bytes.h"
#include "base/math.h"
#include "base/saturate.h"

namespace zo {
namespace {

constexpr uint32_t kMaxMantissa = 0xFFFFFF;
constexpr int kMaxExponent = 60;

}  // namespace

void _LUM_SYNC_WriteFloat(uint8_t* out, float value) {
  const bool negative = value < 0;
  double magnitude = negative ? -value : value;
  int exponent = 0;
  // May overshoot, so the next loop steps back under the limit: 1.5 grows to 150,000,000 at
  // exponent -8, then settles at 15,000,000 and -7.
  for (; magnitude < kMaxMantissa && exponent > -kMaxExponent; --exponent) magnitude *= 10;
  for (; magnitude > kMaxMantissa && exponent < kMaxExponent; ++exponent) magnitude /= 10;

  out[0] = negative;
  out[1] = static_cast<uint8_t>(exponent);
  storeBE24(out + 2, magnitude > kMaxMantissa ? kMaxMantissa : saturate<uint32_t>(magnitude));
}

float _LUM_SYNC_ReadFloat(const uint8_t* in) {
  const double scale = _LUM_Pow(10.0f, static_cast<int8_t>(in[1]));
  const auto magnitude = static_cast<float>(scale * loadBE24(in + 2));
  return in[0] != 0 ? -magnitude : magnitude;
}

}  // namespace zo
