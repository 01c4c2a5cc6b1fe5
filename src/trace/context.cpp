/*
 * Keeps one matcher context per shared record and rebuilds its layout only when a trace or a
 * selection finds that the page or languages changed, or that the layout was marked stale.
 * Initialisation creates the bare context alone; the other objects follow with the first usable
 * layout and are reused by later configurations. Running out of arena closes openTraceContext
 * until the next initialisation, whereas an unusable layout only blocks it until a rebuild
 * succeeds.
 */
#include "trace/context.h"

#include "language/traits.h"
#include "lum/engine.h"
#include "lum/shared.h"
#include "trace/arena.h"
#include "trace/entries.h"
#include "trace/match/search_db.h"
#include "trace/path/ip_table.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

// Values of LUMSetFreeDoubleLetters.
constexpr uint32_t kDoubleLettersAlwaysFree = 3;
constexpr uint32_t kDoubleLettersFreeByLanguage = 4;

// The order matches the order of creation, since padding depends on it. SysInit relies on this
// check when it uses the new context without a null test.
static_assert(arenaFootprint<RKCTraceContext, RKCTraceRoot, RKCIPTable, RKCTracePath, RKCSearchDB>() <=
              kTraceArenaSize);

TraceConfiguration currentConfiguration(const LUMAWSharedInfo& shared) {
  const auto& languages = shared.languages;
  return {languages.dwCurrentLdbNum, languages.dwPrimaryLdbNum, languages.dwSecondaryLdbNum,
          shared.pWordSymbInfo->sPage.id()};
}

// A failed allocation sets engineOff through the arena's context, so one test after all four is
// enough. arenaOwner is set only then: when it is not null, every object exists.
bool createObjects(RKCTraceContext& context, LUMAWSharedInfo& shared) {
  context.root = createInArena<RKCTraceRoot>(shared.trace);
  context.ipTable = createInArena<RKCIPTable>(shared.trace);
  context.tracePath = createInArena<RKCTracePath>(shared.trace);
  context.searchDB = createInArena<RKCSearchDB>(shared.trace);
  if (context.engineOff) return false;

  context.arenaOwner = &shared;
  context.root->context = &context;
  context.ipTable->context = &context;
  context.tracePath->context = &context;
  context.searchDB->context = &context;
  _RKCSearchDB_Construct(*context.searchDB);
  return true;
}

bool hasFreeDoubleLetters(uint32_t setting, uint32_t language) {
  return setting == kDoubleLettersAlwaysFree ||
         (setting == kDoubleLettersFreeByLanguage && _LUMAWLangIdIs11_37(language));
}

}  // namespace

// Emptying the arena invalidates all objects of the previous context. The new one is zeroed, so
// its arenaOwner is null and its cached numbers are 0.
void _RKCTraceContext_SysInit(LUMAWEngineInfo& engine) {
  TraceArena& arena = engine.pShared->trace;
  arena.dwUsed = 0;
  arena.pContext = createInArena<RKCTraceContext>(arena);
  arena.pContext->engine = &engine;
}

bool _RKCTraceContext_EnsureReady(LUMAWSharedInfo& shared) {
  RKCTraceContext& context = *shared.trace.pContext;
  const LUMWordSymbInfo& wordSymb = *shared.pWordSymbInfo;
  const TraceConfiguration wanted = currentConfiguration(shared);
  const bool sameNumbers = wanted == context.cached;
  // With no page and no language the numbers equal those of a fresh context, which has no objects yet.
  const bool configured = sameNumbers && context.arenaOwner && !context.layoutUnusable;
  // An unusable layout also ends here, with false, so it is not built again on every call.
  if (sameNumbers && !context.layoutStale) return configured;

  context.cached = wanted;
  context.layoutStale = false;
  context.language = wanted.ldbFirst;
  // The layout comes before the objects: they are created only once a layout works, and
  // fitLimitsToLayout reads what was built here.
  context.layoutUnusable = !_RKCKeyLayout_Build(context.layout, context.scale, wordSymb.sPage, context.language);
  shared.trace.bLayoutReady = !context.layoutUnusable;
  if (context.layoutUnusable) return false;
  context.refY = 0;

  if (!context.arenaOwner && !createObjects(context, shared)) return false;
  // Still true at this point only if the numbers are unchanged, the objects existed and the
  // previous layout was usable, which leaves a stale mark as the reason for the rebuild.
  if (configured) {
    // Only the keys may have moved: registering the same keyboard again must not change how traces are judged.
    fitLimitsToLayout(*context.ipTable);
  } else {
    context.root->freeDoubleLetters = hasFreeDoubleLetters(wordSymb.dwFreeDoubleLetters, wanted.ldbFirst);
    _RKCIPTable_Configure(*context.ipTable);
  }
  _RKCSearchDB_Reset(*context.searchDB);
  return true;
}

// Only leaves a mark; the rebuild waits for the next _RKCTraceContext_EnsureReady.
void _RKCTraceContext_ForgetLayout(LUMAWSharedInfo& shared) {
  if (RKCTraceContext* context = shared.trace.pContext) context->layoutStale = true;
}

RKCTraceContext* openTraceContext(LUMAWSharedInfo& shared) {
  RKCTraceContext* context = shared.trace.pContext;
  if (!context || context->engineOff) return nullptr;
  context->traceAbandoned = false;
  return _RKCTraceContext_EnsureReady(shared) ? context : nullptr;
}

// Nothing is learned from a selection; it only picks up a change of page or language.
void _RKCTraceContext_NoteSelWord(LUMAWEngineInfo& engine, uint8_t /*listPosition*/) {
  openTraceContext(*engine.pShared);
}

}  // namespace zo
