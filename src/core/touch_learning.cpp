// What the touch model learns from: a deleted symbol speaks against its tap, a selected word for each of its taps.
#include <algorithm>

#include "base/symbols.h"
#include "core/input_queries.h"
#include "core/touch_model.h"
#include "core/touch_store.h"

namespace zo {
namespace {

int32_t indexOf(const LUMSmartTouchBlock& block, const TouchState& touch) {
  return static_cast<int32_t>(&block - touch.pModel->sBlocks.data());
}

bool isPlainTap(const LUMSymbInfo& position) { return !position.isTraced() && position.isTapped(); }

bool wasTappedOn(const LUMSymbInfo& position, const LUMKDBPage& page) {
  return position.sFirstKeyboard == page.id() || position.sSecondKeyboard == page.id();
}

bool offers(const LUMSymbInfo& position, LUMSYMB symb) {
  return std::ranges::any_of(position.alternatives(), [symb](const LUMSymbAlternative& alternative) {
    return isOneOf(symb, alternative.lower()) || isOneOf(symb, alternative.upper());
  });
}

}  // namespace

void _LUMSmartTouchNoteSymbRemoved(LUMWordSymbInfo& wordSymb, const LUMSymbInfo& position) {
  wordSymb.touch.nLastDeletionBlock = kNoTouchBlock;
  if (!isPlainTap(position)) return;
  LUMSmartTouchBlock* block = _LUMSmartTouchGetBlock(wordSymb);
  if (!block) return;

  wordSymb.touch.nLastDeletionBlock = indexOf(*block, wordSymb.touch);
  if (position.pKey && wasTappedOn(position, wordSymb.sPage)) {
    _LUMSmartTouchAddTap(*block, position.wHitX, position.wHitY, position.pKey->wKeyId, TapOutcome::Deleted);
  }
}

// A deletion counts for good only when another symbol follows it; the user may just be erasing.
void _LUMSmartTouchNoteLastTap(LUMWordSymbInfo& wordSymb) {
  LUMSmartTouchBlock* block = _LUMSmartTouchGetBlock(wordSymb);
  if (!block || indexOf(*block, wordSymb.touch) != wordSymb.touch.nLastDeletionBlock) {
    wordSymb.touch.nLastDeletionBlock = kNoTouchBlock;
    return;
  }
  LUMSmartTouchTap& tap = latestTap(*block);
  if (tap.eOutcome == TapOutcome::Deleted) tap.eOutcome = TapOutcome::Replaced;
}

// Pairs symbols with taps until the word departs from the input. It may hold free characters that were not typed.
void _LUMSmartTouchNoteSelectedWord(LUMWordSymbInfo& wordSymb, SymbView word, bool chosen) {
  if (word.empty() || wordSymb.bSymbCount == 0) return;
  LUMSmartTouchBlock* block = _LUMSmartTouchGetBlock(wordSymb);
  if (!block) return;

  const TapOutcome outcome = chosen ? TapOutcome::Chosen : TapOutcome::Accepted;
  size_t next = 0;
  for (const LUMSYMB symb : word) {
    if (next == wordSymb.bSymbCount) return;
    const LUMSymbInfo& position = wordSymb.sPositions[next];
    if (!isPlainTap(position) || !wasTappedOn(position, wordSymb.sPage)) return;

    if (offers(position, symb)) {
      ++next;
      if (const LUMKDBKey* key = _LUM_FindKeyOfSymb(wordSymb, symb)) {
        _LUMSmartTouchAddTap(*block, position.wHitX, position.wHitY, key->wKeyId, outcome);
      }
    } else if (!isFreeChar(symb)) {
      return;
    }
  }
}

}  // namespace zo
