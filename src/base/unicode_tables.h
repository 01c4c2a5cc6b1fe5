// The character tables, one entry per UTF-16 unit. The compiler unfolds them from the ranges in unicode_data.inc.
#pragma once

#include <array>
#include <cstdint>

namespace zo {

using SymbTable = std::array<uint8_t, 65536>;
using SymbSet = std::array<uint8_t, 65536 / 8>;

// What to add to a unit, modulo 65,536.
struct CaseMapping {
  uint16_t delta;
  uint16_t turkicDelta;  // 0 where the Turkic languages make no exception
};

struct CaseRecord {
  CaseMapping lower;
  CaseMapping upper;
};

extern const SymbTable kSymbClasses;
extern const SymbTable kCaseIndexes;  // into kCaseRecords
extern const std::array<CaseRecord, 256> kCaseRecords;

}  // namespace zo
