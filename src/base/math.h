// Single-precision math, computed in double and then narrowed: C libraries disagree in the last bit of their float
// functions, and that is enough to break a tie differently.
#pragma once

#include "lum/status.h"

namespace zo {

float _LUM_Acos(float x);
float _LUM_Atan2(float y, float x);
float _LUM_Log(float x);
float _LUM_Pow(float base, float exponent);

inline double _LUM_SqrtDouble(double x) { return __builtin_sqrt(x); }
inline float _LUM_Sqrt(float x) { return static_cast<float>(_LUM_SqrtDouble(x)); }
inline float _LUM_Fabs(float x) { return __builtin_fabsf(x); }

// Makes sure that the platform's numbers and math library behave as the engine assumes.
LUMStatus _LUM_PlatformSelfTest();

}  // namespace zo
