// Locking replaces the keys typed so far by the word of one list entry, so that further input extends that word. The
// host may ask for it; it also happens by itself when the user goes on after a trace, or with punctuation after
// stepping to an entry other than the default.
#include <cstddef>

#include "base/symbols.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "core/editing.h"
#include "core/engine_check.h"
#include "core/hooks.h"
#include "core/input_queries.h"
#include "language/traits.h"
#include "lum/word_engine.h"

namespace zo {
namespace {

// The input knows its owners only by their change flags.
LUMAWSharedInfo& sharedRecordOf(LUMWordSymbChangeFlags& owner) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // the record is plain, though not of standard layout
  static_assert(offsetof(LUMAWSharedInfo, changes) == 0);
#pragma GCC diagnostic pop
  return *static_cast<LUMAWSharedInfo*>(static_cast<void*>(&owner));
}

LUMStatus _LUMAWLockSelListWord(LUMAWSharedInfo& shared, uint8_t index) {
  if (shared.changes.bInputChanged) return LUMSTATUS_REBUILD_PENDING;
  const LUMAWSelLstInfo& list = activeList(shared);
  if (index >= list.dwCount) return LUMSTATUS_OUT_OF_RANGE;

  LUMSimpleWord word{};
  _LUMAWCopyListWordToSimpleWord(list.at(index), word);
  LUMWordSymbInfo& input = *shared.pWordSymbInfo;
  if (const LUMStatus status = _LUM_LockWordSymbs(input, word)) return status;

  if (input.eLastShiftState == ShiftState::None && input.bLowerCase != 1) input.bLowerCase = input.bSymbCount;
  if (index == shared.list.dwExactWordIndex && input.bSymbCount != 0) {
    input.positions().back().eLockedEnd = LockedEnd::ExactWord;
  }
  return LUMSTATUS_NONE;
}

bool isPunctuation(const LUMSymbInfo& position) {
  if (position.eSymbType == SymbType::Punctuation || position.eSymbType == SymbType::NonLetterKey) return true;
  return position.bDirect && position.bAltCount == 1 && position.sAlternatives[0].bSymbCount == 1 &&
         _LUM_IsPunctSymb(position.firstLower());
}

}  // namespace

LUMStatus _LUMAWAutoLockWord(LUMWordSymbChangeFlags& owner, bool punctuation, bool addition) {
  LUMAWSharedInfo& shared = sharedRecordOf(owner);
  // A record whose second initialisation failed is still an owner, but has no list.
  if (shared.wInitMarker != kInitMarker) return LUMSTATUS_NONE;
  const LUMWordSymbInfo& input = *shared.pWordSymbInfo;
  if (input.bSymbCount == 0 || shared.changes.bInputChanged) return LUMSTATUS_NONE;

  const uint8_t shown = input.bCurrListIndex;
  const uint8_t chosen = shown != kNoListIndex ? shown : static_cast<uint8_t>(shared.list.dwDefaultIndex);
  const bool extendsTrace =
      addition && chosen != kNoListIndex && _LUM_HasTraceSymbs(input) && _LUMAWCmnPrimaryLangIsBelow224(shared);
  if (extendsTrace) return _LUMAWLockSelListWord(shared, chosen);

  const bool leftDefault = shown != kNoListIndex && shown != shared.list.dwDefaultIndex;
  const bool endsWordPart =
      punctuation || (input.dwStateBits & kStateNextLocking) != 0 || isPunctuation(input.positions().back());
  if (leftDefault && endsWordPart && _LUMAWCmnPrimaryLangIsNot17(shared)) return _LUMAWLockSelListWord(shared, shown);
  return LUMSTATUS_NONE;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWLockWord(LUMAWEngineInfo* engine, uint8_t index) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  return _LUMAWLockSelListWord(*engine->pShared, index);
}
