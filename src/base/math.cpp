#include "base/math.h"

#include <cmath>

namespace zo {
namespace {

// The detour through a volatile makes the running machine answer, not the compiler.
template <typename T>
T stored(T value) {
  const volatile T variable = value;
  return variable;
}

template <typename T>
bool holdsBothSigns(T value) {
  return stored(value) == value && stored(static_cast<T>(-value)) == -value && stored(static_cast<T>(-value)) < 0;
}

bool numbersBehave() {
  return stored(static_cast<uint8_t>(~0U)) == 0xFF && stored(static_cast<uint16_t>(~0U)) == 0xFFFF &&
         stored(~uint32_t{0}) == 0xFFFFFFFF && stored(uint32_t{0xFFFF}) == 0xFFFF && holdsBothSigns<int8_t>(INT8_MAX) &&
         holdsBothSigns<int16_t>(INT16_MAX) && holdsBothSigns<int32_t>(INT32_MAX) && holdsBothSigns<int>(INT16_MAX) &&
         holdsBothSigns(1.5f);
}

bool within(double value, double low, double high) { return value >= low && value <= high; }

bool mathLibraryBehaves() {
  return within(_LUM_Acos(stored(0.5f)), 1.047, 1.048) && within(_LUM_Acos(stored(-0.5f)), 2.094, 2.095) &&
         within(_LUM_Sqrt(stored(2.0f)), 1.414, 1.415) && _LUM_Pow(stored(2.0f), 16.0f) == 65536.0f;
}

}  // namespace

float _LUM_Acos(float x) { return static_cast<float>(std::acos(double{x})); }
float _LUM_Atan2(float y, float x) { return static_cast<float>(std::atan2(double{y}, double{x})); }
float _LUM_Log(float x) { return static_cast<float>(std::log(double{x})); }
float _LUM_Pow(float base, float exponent) {
  // Any number, even NaN, to the power of zero is exactly 1, and scores often come with no back-off at all.
  if (exponent == 0.0f) return 1.0f;
  return static_cast<float>(std::pow(double{base}, double{exponent}));
}

LUMStatus _LUM_PlatformSelfTest() {
  if (!numbersBehave()) return LUMSTATUS_BAD_NUMBER_TYPES;
  return mathLibraryBehaves() ? LUMSTATUS_NONE : LUMSTATUS_BAD_MATH_LIBRARY;
}

}  // namespace zo
