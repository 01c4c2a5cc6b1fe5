#include "sellist/rules/limits.h"

#include <algorithm>
#include <optional>

#include "base/math.h"
#include "language/traits.h"
#include "sellist/rules/editing.h"
#include "sellist/rules/input_scores.h"

namespace zo {
namespace {

using Entry = LUMAWPrivWordInfo;

constexpr size_t kChineseListLength = 250;
constexpr uint32_t kMaxPruneExponent = 10;
constexpr size_t kTopPositions = 3;

bool isTrace(const LUMAWSharedInfo& shared) {
  return shared.list.bInputTraced && shared.pWordSymbInfo->bSymbCount != 0;
}

bool _LUMAWSelLstGdbWordInTopThree(const LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  return list.dwCount >= kTopPositions && isTrace(shared) && findEntry(list, 0, kTopPositions, [](const Entry& entry) {
           return entry.bWordSource == LUMAW_SOURCE_GDB && entry.bShortWordExempt;
         });
}

bool isKeptAtAnyScore(const Entry& entry) { return entry.isTypedEntry() || isSpecialSource(entry.bWordSource); }

size_t lengthLimit(const LUMAWEngineInfo& engine) {
  const Settings& settings = engine.pShared->settings;
  if (engine.wordSymb().bSymbCount == 0) return settings.bMaxPredictions;
  return _LUMAWPrimaryLangIsBelow224(engine) ? settings.dwListSizeLimit : kChineseListLength;
}

// Keeps the first entry, the protected ones, and as many of the others as there is room for.
void compact(LUMAWSelLstInfo& list, size_t limit, bool hasExactEntry) {
  const auto isProtected = [&](uint32_t slot) {
    const Entry& entry = list.pRecords[slot];
    // The text as typed is stored first.
    return isKeptAtAnyScore(entry) || entry.source() == LUMAW_SOURCE_LOCKED_WORD || (hasExactEntry && slot == 0);
  };
  const std::span<uint32_t> rest = list.order().subspan(1);
  size_t room = limit - 1 - std::min<size_t>(limit - 1, std::count_if(rest.begin(), rest.end(), isProtected));
  list.dwCount = 1;
  for (const uint32_t slot : rest) {
    if (list.dwCount == limit) break;
    if (!isProtected(slot)) {
      if (room == 0) continue;
      --room;
    }
    list.pdwOrder[list.dwCount++] = slot;
  }
}

std::optional<uint32_t> slotAt(const LUMAWSelLstInfo& list, uint32_t position) {
  return position < list.dwCount ? std::optional{list.pdwOrder[position]} : std::nullopt;
}

std::optional<uint32_t> positionOf(const LUMAWSelLstInfo& list, std::optional<uint32_t> slot) {
  for (uint32_t position = 0; slot && position < list.dwCount; ++position) {
    if (list.pdwOrder[position] == *slot) return position;
  }
  return std::nullopt;
}

// Shows the record in place of the entry at `position`.
uint32_t putAt(LUMAWSelLstInfo& list, uint32_t slot, uint32_t position) {
  list.pdwOrder[position] = slot;
  return position;
}

}  // namespace

bool _LUMAWSelLstCheckGdbHit(LUMAWEngineInfo& engine, uint16_t& gdbCode) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWSelLstInfo& list = activeList(shared);
  gdbCode = 0;
  if (!isTrace(shared)) return false;

  const Entry* best = nullptr;
  float bestScore = 0.0f;
  for (size_t position = 0; position < list.dwCount; ++position) {
    const Entry& entry = list.at(position);
    const float score = inputScoreInUse(shared, entry);
    if (score > bestScore) {
      bestScore = score;
      best = &entry;
    }
  }
  if (!best || best->bWordSource != LUMAW_SOURCE_GDB || best->bShortWordExempt) return false;
  shared.list.dwDefaultIndex = 0;
  list.dwCount = 0;
  gdbCode = best->wGdbCode;
  return true;
}

void _LUMAWSelLstLimitLength(LUMAWEngineInfo& engine) {
  LUMAWSelLstInfo& list = activeList(*engine.pShared);
  ListState& state = engine.pShared->list;
  const size_t limit = lengthLimit(engine);
  if (list.dwCount <= limit) return;

  const auto exactSlot = slotAt(list, state.dwExactWordIndex);
  const auto defaultSlot = slotAt(list, state.dwDefaultIndex);
  compact(list, limit, exactSlot.has_value());

  // An entry beyond the cut takes the last place. Both are found before either moves, so that when the exact entry
  // takes the place of the kept default, the default index stays there and names the exact entry.
  const auto exactPlace = positionOf(list, exactSlot);
  const auto defaultPlace = positionOf(list, defaultSlot);
  const uint32_t last = list.dwCount - 1;
  if (exactSlot) state.dwExactWordIndex = exactPlace ? *exactPlace : putAt(list, *exactSlot, last);
  if (!defaultSlot) return;
  if (defaultPlace) {
    state.dwDefaultIndex = *defaultPlace;
  } else if (defaultSlot == exactSlot) {
    state.dwDefaultIndex = state.dwExactWordIndex;
  } else {
    const uint32_t refuge = state.dwExactWordIndex == last ? last - 1 : last;
    state.dwDefaultIndex = last == 0 ? 0 : putAt(list, *defaultSlot, refuge);
  }
}

void _LUMAWSelLstPruneByScore(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  const uint32_t exponent = _LUMAWSelLstGdbWordInTopThree(shared)
                                ? kMaxPruneExponent
                                : std::min(shared.settings.dwPruneExponent, kMaxPruneExponent);
  if (exponent == 0) return;

  float bestScore = 0.0f;
  for (size_t position = 0; position < list.dwCount; ++position) {
    bestScore = std::max(bestScore, list.at(position).fRankScore);
  }
  const float threshold = bestScore / _LUM_Pow(10.0f, static_cast<float>(exponent));
  deleteEntriesIf(shared, [&](const Entry& entry, size_t position) {
    return position != 0 && !isKeptAtAnyScore(entry) && entry.fRankScore < threshold;
  });
}

}  // namespace zo
