/*
 * Derives a search's limits from its keys and fills the tables that the matchers read.
 * _LUMAWSearchSetup clips the span and builds the match table; for kinds other than plain it also
 * describes each key and starts column 0. The order counts: the edit limit comes from the counted
 * keys, and column 0 from that limit and the key descriptions. All results go into the shared
 * state.
 */
#include "candidates/search_setup.h"

#include <algorithm>
#include <span>

#include "base/symbols.h"
#include "candidates/probe.h"
#include "candidates/storage.h"
#include "candidates/table_matcher.h"
#include "core/match_table.h"
#include "language/symbol_rules.h"
#include "language/traits.h"

namespace zo {
namespace {

constexpr uint32_t kKeysPerEdit = 3;
constexpr uint32_t kNiceLatencyEditLimit = 2;

using Positions = std::span<const LUMSymbInfo>;

bool traceEndsOnFunctionKey(const LUMWordSymbInfo& input) {
  if (input.bSymbCount == 0) return false;
  const LUMSymbInfo& last = input.positions().back();
  return last.isTraced() && last.bAnchor == kFullAnchor && isFunctionKeySymb(last.firstLower());
}

// One edit per three keys, rounded down and then capped: under bNiceLatency 5 keys give 1, 6 give
// 2, and 12 still give 2.
uint8_t editLimit(const LUMAWSharedInfo& shared, uint32_t keys) {
  // One letter traced on to the space bar needs an edit to get rid of that key.
  if (keys == 2 && traceEndsOnFunctionKey(*shared.pWordSymbInfo)) return 1;
  const uint32_t most = shared.settings.bNiceLatency ? kNiceLatencyEditLimit : kMaxEditLimit;
  return static_cast<uint8_t>(std::min(keys / kKeysPerEdit, most));
}

void setLimits(LUMAWSharedInfo& shared, SpellMode spellMode, uint8_t searchKind) {
  SearchState& search = shared.search;
  const uint32_t keys = search.spell.dwCountedKeys;
  search.bMaxEdits = spellMode == SpellMode::Off ? 0 : editLimit(shared, keys);
  // With no edits allowed the mode turns Off whatever was asked for, and startTable relies on
  // that.
  search.bSpellSearchMode = search.bMaxEdits == 0 ? SpellMode::Off : spellMode;

  // A database that joins stems and endings is searched for parts of the word, which may be of any shortness.
  const bool wholeWords = !shared.ldb.bLdbHasHCModule;
  const bool anyLength = wholeWords && (searchKind & kSearchFreeCompletion) != 0;
  // The comparison keeps the unsigned subtraction from wrapping and the minimum at 1 or more. For
  // whole words without free completion, 6 keys and 2 edits admit 4 to 8 letters.
  search.wMinWordLength = static_cast<uint16_t>(wholeWords && keys > search.bMaxEdits ? keys - search.bMaxEdits : 1);
  search.wMaxWordLength = static_cast<uint16_t>(anyLength ? kMaxWordLength : keys + search.bMaxEdits);
}

// A lock outranks the rest, and a key that a trace merely passed is Free even where its input is
// exact.
MatchMode keyKind(const LUMSymbInfo& position, bool ignoreLocks) {
  if (position.bLockCovered && !ignoreLocks && position.sLockedSymb != 0) return MatchMode::Locked;
  if (!isRequired(position)) return MatchMode::Free;
  return isExactInput(position) ? MatchMode::Exact : MatchMode::Free;
}

void describeKeys(LUMAWSpellSearchInfo& table, Positions span, bool ignoreLocks) {
  table.asKeys = {};
  table.dwCountedKeys = 0;
  table.dwTracedKeys = 0;
  for (size_t key = 0; key < span.size(); ++key) {
    const bool required = isRequired(span[key]);
    if (required) ++table.dwCountedKeys;
    if (span[key].isTraced()) ++table.dwTracedKeys;
    // The count already includes this key, so the last flag goes to the first kMaxScoredKeys
    // required keys; optional keys use up none of them.
    table.asKeys[key] = {keyKind(span[key], ignoreLocks), !required, required && table.dwCountedKeys <= kMaxScoredKeys};
  }
  table.fKeyNorm = keyNorm(table.dwCountedKeys);
}

// Column 0: the keys against no letter at all, so that every counted key is dropped.
void startTable(SearchState& search, size_t keys) {
  LUMAWSpellSearchInfo& table = search.spell;
  table.bEditColumnCount = 0;
  table.bScoreColumnCount = 0;
  EditColumn& edits = table.asEditColumns[0];
  edits = {};

  uint8_t dropped = 0;
  for (size_t row = 0; row <= keys; ++row) {
    // Row r stands for the first r keys. Required, optional, required gives 0, 1, 1, 2.
    if (row > 0 && !table.asKeys[row - 1].bOptional) ++dropped;
    edits.abEdits[row] = dropped;
    // The count never falls from row to row, so the last write marks the furthest row within the
    // limit: row 2 in that example if one edit is allowed.
    if (dropped <= search.bMaxEdits) edits.bLastLiveRow = static_cast<uint8_t>(row);

    AlignmentCell& cell = table.asScoreColumns[0].asCells[row];
    cell = {};
    cell.fKeyScore = 1.0f;
    cell.bDeletes = cell.bFreeLetters = dropped;
    // With spelling off, a dropped key cannot be made good, so the rows from the first counted key
    // on are unreached.
    cell.bInexact = search.bSpellSearchMode == SpellMode::Off && dropped != 0 ? kUnreached : dropped;
  }
}

}  // namespace

void _LUMAWSearchSetup(LUMAWEngineInfo& engine, size_t start, size_t count, SpellMode spellMode, uint8_t searchKind) {
  // Start is clipped first, since the room left for count is measured from it and would otherwise
  // wrap.
  start = std::min<size_t>(start, kMaxWordLength);
  count = std::min(count, kMaxWordLength - start);
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMWordSymbInfo& input = *shared.pWordSymbInfo;
  const bool ignoreLocks = activeList(shared).bLockOverride;
  const bool usesTable = searchKind != kSearchKindPlain;

  // An empty span has no last key, and at start 0 the subtraction would wrap.
  _LUMAWSetSymbKindFlag(engine, count == 0 ? kMaxWordLength : start + count - 1);
  input.match.bSingleKeySearch = count < 2;
  input.match.bAltLimit = _LUMAWLang18SearchMode(engine, count);
  _LUM_BuildSymbMatchTable(input, start, count, usesTable, ignoreLocks);

  LUMAWSpellSearchInfo& table = shared.search.spell;
  shared.search.wInputLength = static_cast<uint16_t>(count);
  table.dwStartPos = static_cast<uint32_t>(start);
  // A plain search counts every key; describeKeys replaces this with the required ones. Either
  // must be done before setLimits reads it.
  table.dwCountedKeys = static_cast<uint32_t>(count);
  if (usesTable) describeKeys(table, Positions{input.sPositions}.subspan(start, count), ignoreLocks);
  setLimits(shared, spellMode, searchKind);
  if (!usesTable) return;

  table.bFreeCompletion = (searchKind & kSearchFreeCompletion) != 0;
  table.bFreeCharInsert = (searchKind & kSearchFreeChars) != 0;
  table.bFreeRepeat = (searchKind & kSearchFreeRepeat) != 0;
  startTable(shared.search, count);
}

void _LUMAWSearchEnd(LUMAWEngineInfo& engine) { engine.pShared->search.spell.dwCountedKeys = 0; }

}  // namespace zo
