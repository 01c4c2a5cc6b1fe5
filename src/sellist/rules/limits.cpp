/*
 * Bounds the active list: it can empty the list in favour of one special word's code, cut it to a
 * maximum length, or drop entries that score far below the best. Cutting and pruning share one
 * test for entries that must stay. The cut rewrites pdwOrder in place and lowers dwCount while the
 * records stay put. The default and exact indexes are positions in that order, so they have to be
 * carried along whenever entries close up.
 */
#include "sellist/rules/limits.h"

#include <algorithm>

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

// These are the words for which _LUMAWSelLstCheckGdbHit declines to empty the list. A list of
// fewer than three entries does not qualify, even when it holds one.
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

// Keeps the first entry, the protected ones, and as many of the others as there is room for. The default and the
// exact entry are followed to their new places when they are kept. Returns the first position that was not read.
size_t compact(LUMAWSelLstInfo& list, ListState& state, size_t limit) {
  const bool hasExactEntry = state.dwExactWordIndex < list.dwCount;
  const auto isProtected = [&](uint32_t slot) {
    const Entry& entry = list.pRecords[slot];
    // The text as typed is stored first.
    return isKeptAtAnyScore(entry) || entry.source() == LUMAW_SOURCE_LOCKED_WORD || (hasExactEntry && slot == 0);
  };
  const std::span<uint32_t> rest = list.order().subspan(1);
  // Room is what the protected entries leave over. With a limit of 5 and two protected entries at
  // positions 6 and 7 of 8, room is 2: positions 1 and 2 stay, 3 to 5 are skipped, and 6 and 7
  // still get in.
  size_t room = limit - 1 - std::min<size_t>(limit - 1, std::count_if(rest.begin(), rest.end(), isProtected));

  const size_t count = list.dwCount;
  size_t kept = 1;
  size_t read = 1;
  for (; read < count && kept < limit; ++read) {
    const uint32_t slot = list.pdwOrder[read];
    if (!isProtected(slot)) {
      if (room == 0) continue;
      --room;
    }
    for (uint32_t* index : {&state.dwDefaultIndex, &state.dwExactWordIndex}) {
      // `kept` never exceeds `read`, so an index moved here cannot match again at a later `read`,
      // and the write below overwrites no unread slot.
      if (*index == read) *index = static_cast<uint32_t>(kept);
    }
    list.pdwOrder[kept++] = slot;
  }
  list.dwCount = static_cast<uint32_t>(kept);
  return read;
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
    // Starting from 0 with a strict comparison, a score of 0 cannot win, and of equal scores the
    // one listed first does.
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

  // The compaction never reached the positions from `end` on, so they still name their entries, and an entry there
  // takes a kept place. An index whose entry was dropped before `end` is left where it was.
  const uint32_t count = list.dwCount;
  const size_t end = compact(list, state, limit);
  const auto beyondCut = [&](uint32_t index) { return index >= end && index < count; };
  const uint32_t last = list.dwCount - 1;
  if (beyondCut(state.dwExactWordIndex)) {
    list.pdwOrder[last] = list.pdwOrder[state.dwExactWordIndex];
    if (state.dwDefaultIndex == state.dwExactWordIndex) state.dwDefaultIndex = last;
    state.dwExactWordIndex = last;
  }
  if (beyondCut(state.dwDefaultIndex)) {
    if (last == 0) {
      state.dwDefaultIndex = 0;
      return;
    }
    // The exact entry may just have taken the last place. With three places left it then holds
    // position 2 and the default goes to 1, so neither overwrites the other. The return above
    // keeps `last - 1` from wrapping.
    const uint32_t refuge = state.dwExactWordIndex == last ? last - 1 : last;
    list.pdwOrder[refuge] = list.pdwOrder[state.dwDefaultIndex];
    state.dwDefaultIndex = refuge;
  }
}

void _LUMAWSelLstPruneByScore(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  // An exempt special word near the top replaces the setting with the widest margin, and so turns
  // pruning on even where the setting is 0.
  const uint32_t exponent = _LUMAWSelLstGdbWordInTopThree(shared)
                                ? kMaxPruneExponent
                                : std::min(shared.settings.dwPruneExponent, kMaxPruneExponent);
  if (exponent == 0) return;

  float bestScore = 0.0f;
  for (size_t position = 0; position < list.dwCount; ++position) {
    bestScore = std::max(bestScore, list.at(position).fRankScore);
  }
  // With a best score of 0.5 and an exponent of 3 the threshold is 0.0005. An entry exactly on it
  // stays.
  const float threshold = bestScore / _LUM_Pow(10.0f, static_cast<float>(exponent));
  deleteEntriesIf(shared, [&](const Entry& entry, size_t position) {
    return position != 0 && !isKeptAtAnyScore(entry) && entry.fRankScore < threshold;
  });
}

}  // namespace zo
