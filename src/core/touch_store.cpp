#include "core/touch_store.h"

#include <algorithm>

#include "base/record.h"
#include "core/touch_model.h"
#include "core/word_symb.h"

namespace zo {
namespace {

constexpr uint8_t kTouchFormat = 2;
constexpr uint16_t kLastStamp = 65520;

uint16_t stampOf(const LUMSmartTouchBlock& block) { return block.wStamp; }

// Gives each block its rank by age as its stamp; equal stamps rank in block order.
void _LUMSmartTouchRenumberStamps(LUMSmartTouchInfo& model) {
  std::array<uint16_t, kTouchBlocks> stamps{};
  std::ranges::transform(model.sBlocks, stamps.begin(), stampOf);
  for (size_t block = 0; block < kTouchBlocks; ++block) {
    uint16_t rank = 0;
    for (size_t other = 0; other < kTouchBlocks; ++other) {
      if (stamps[other] < stamps[block] || (stamps[other] == stamps[block] && other < block)) ++rank;
    }
    model.sBlocks[block].wStamp = rank;
  }
  model.wStampCounter = kTouchBlocks - 1;
}

void markAsUsed(LUMSmartTouchInfo& model, LUMSmartTouchBlock& block) {
  if (model.wStampCounter >= kLastStamp) _LUMSmartTouchRenumberStamps(model);
  model.wStampCounter = static_cast<uint16_t>(model.wStampCounter + 1);
  block.wStamp = model.wStampCounter;
}

bool servesCurrentPage(const LUMSmartTouchBlock& block, const LUMWordSymbInfo& wordSymb) {
  return PageId{block.dwKdbNum, block.wPageNum} == wordSymb.sPage.id() &&
         block.wDisplayWidth == wordSymb.wDisplayWidth && block.wDisplayHeight == wordSymb.wDisplayHeight;
}

LUMSmartTouchBlock& recycleBlock(LUMSmartTouchInfo& model, const LUMWordSymbInfo& wordSymb) {
  LUMSmartTouchBlock& block = *std::ranges::min_element(model.sBlocks, {}, stampOf);
  clearRecord(block);
  block.dwKdbNum = wordSymb.sPage.dwKdbNum;
  block.wPageNum = wordSymb.sPage.wPageNum;
  block.wDisplayWidth = wordSymb.wDisplayWidth;
  block.wDisplayHeight = wordSymb.wDisplayHeight;
  markAsUsed(model, block);
  return block;
}

bool isSound(const LUMSmartTouchInfo& model) {
  return model.bFormat == kTouchFormat && model.wMarker == kInitMarker &&
         std::ranges::all_of(model.sBlocks,
                             [](const LUMSmartTouchBlock& block) { return block.wNextTap < kTapsPerTouchBlock; });
}

}  // namespace

bool _LUMSmartTouchIsActive(const LUMWordSymbInfo& wordSymb) {
  return wordSymb.touch.pModel && wordSymb.sPage.bSmartTouch != SmartTouchSetting::Off;
}

LUMSmartTouchBlock* _LUMSmartTouchGetBlock(LUMWordSymbInfo& wordSymb) {
  if (!_LUMSmartTouchIsActive(wordSymb) || !wordSymb.sPage.bValid) return nullptr;
  LUMSmartTouchInfo& model = *wordSymb.touch.pModel;
  for (LUMSmartTouchBlock& block : model.sBlocks) {
    if (!servesCurrentPage(block, wordSymb)) continue;
    if (block.wStamp != model.wStampCounter) markAsUsed(model, block);
    return &block;
  }
  return &recycleBlock(model, wordSymb);
}

LUMSmartTouchTap& latestTap(LUMSmartTouchBlock& block) {
  return block.sTaps[(block.wNextTap + kTapsPerTouchBlock - 1) % kTapsPerTouchBlock];
}

void _LUMSmartTouchAddTap(LUMSmartTouchBlock& block, uint16_t x, uint16_t y, uint16_t keyId, TapOutcome outcome) {
  if (latestTap(block).eOutcome != TapOutcome::Deleted) {
    block.wNextTap = static_cast<uint16_t>((block.wNextTap + 1U) % kTapsPerTouchBlock);
  }
  LUMSmartTouchTap& tap = latestTap(block);
  tap.eOutcome = outcome;
  tap.wX = x;
  tap.wY = y;
  tap.wKeyId = keyId;
}

}  // namespace zo

using namespace zo;

uint32_t LUMSmartTouchGetDataSize() { return sizeof(LUMSmartTouchInfo); }

LUMStatus LUMSmartTouchInit(LUMWordSymbInfo* wordSymb, LUMSmartTouchInfo* model, uint32_t size) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if ((model == nullptr) != (size == 0)) return LUMSTATUS_BAD_POINTER;
  if (model && wordSymb->touch.pModel) return LUMSTATUS_DB_REINIT;
  if (model && size != sizeof *model) return LUMSTATUS_BAD_SIZE;

  wordSymb->touch.pModel = model;
  return model && !isSound(*model) ? LUMSmartTouchReset(wordSymb) : LUMSTATUS_NONE;
}

LUMStatus LUMSmartTouchReset(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  LUMSmartTouchInfo* model = wordSymb->touch.pModel;
  if (!model) return LUMSTATUS_NO_STM;

  clearRecord(*model);
  model->bFormat = kTouchFormat;
  model->wMarker = kInitMarker;
  model->dwSize = sizeof *model;
  _LUMSmartTouchResetState(*wordSymb);
  return LUMSTATUS_NONE;
}
