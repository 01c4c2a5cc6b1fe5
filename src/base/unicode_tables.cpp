/*
 * Unfolds compact lists of runs into flat lookup tables at compile time. tableOf() keeps a byte
 * for each unit and setOf() just a bit, both fed by forEachNonZeroUnit(). Runs must ascend by
 * first unit, since each ends where the next begins.
 */
#include "base/unicode_tables.h"

#include <span>

#include "lum/symbols.h"

namespace zo {
namespace {

// The units from `first` up to the next run all have one value.
struct Run {
  uint16_t first;
  uint8_t value;
};

#include "base/unicode_data.inc"

template <typename Visit>
constexpr void forEachNonZeroUnit(std::span<const Run> runs, Visit visit) {
  for (size_t i = 0; i < runs.size(); ++i) {
    const uint8_t value = runs[i].value;
    // The last run goes on through 0xFFFF. Its end, 0x10000, does not fit 16 bits, hence the wider
    // counters.
    const uint32_t end = i + 1 < runs.size() ? runs[i + 1].first : 0x10000;
    for (uint32_t unit = runs[i].first; value != 0 && unit < end; ++unit) visit(unit, value);
  }
}

constexpr SymbTable tableOf(std::span<const Run> runs) {
  SymbTable table{};
  forEachNonZeroUnit(runs, [entries = table.data()](uint32_t unit, uint8_t value) { entries[unit] = value; });
  return table;
}

constexpr SymbSet setOf(std::span<const Run> runs) {
  SymbSet set{};
  // Unit 0x0041 sets bit 1 of byte 8, the layout that isInSet() reads.
  forEachNonZeroUnit(runs, [&](uint32_t unit, uint8_t) { set[unit / 8] |= static_cast<uint8_t>(1 << unit % 8); });
  return set;
}

// Padded to 256, so that no index byte can point outside.
constexpr std::array<CaseRecord, 256> padded(std::span<const CaseRecord> records) {
  std::array<CaseRecord, 256> all{};
  for (size_t i = 0; i < records.size(); ++i) all[i] = records[i];
  return all;
}

}  // namespace

// A constexpr variable has internal linkage by default; the header's extern declarations are what
// let other sources link to these.
constexpr SymbTable kSymbClasses = tableOf(kClassRuns);
constexpr SymbTable kCaseIndexes = tableOf(kCaseIndexRuns);
constexpr std::array<CaseRecord, 256> kCaseRecords = padded(kDistinctCaseRecords);

}  // namespace zo

constexpr zo::SymbSet _LUM_pbFreeCharTable = zo::setOf(zo::kFreeRuns);
constexpr zo::SymbSet _LUM_pbEnclosingCharTable = zo::setOf(zo::kEnclosingRuns);
constexpr zo::SymbTable _LUM_pbScriptCharTable = zo::tableOf(zo::kScriptRuns);
