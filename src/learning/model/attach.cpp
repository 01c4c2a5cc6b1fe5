// Attaching, detaching and clearing the model's block.
#include "base/byte_view.h"
#include "base/record.h"
#include "learning/model/access.h"
#include "learning/model/bounds.h"
#include "learning/model/categories.h"
#include "learning/model/links.h"
#include "learning/model/model.h"
#include "learning/model/ngrams.h"
#include "learning/model/repair.h"
#include "learning/model/requests.h"

namespace zo::dlm {
namespace {

void formatBlock(LUMAWDLMInfo& block) {
  // Counting on lets a running enumeration notice the reset.
  const uint32_t updateCounter = block.magic != 0 ? block.updateCounter + 1 : 0;
  // Wipes the old counter too, which is why it is read first. A used block at 7 comes out at 8,
  // one with a zero magic at 0.
  clearRecord(block);
  block.version = kBlockVersion;
  block.magic = kInitMarker;
  block.blockSize = LUMAWDLMGetDataSize();
  block.categoryCapacity = kCategoryCapacity;
  block.wordCapacity = kWordCapacity;
  block.poolCapacity = kPoolCapacity;
  block.entryCapacity = kEntryCapacity;
  block.linkCapacity = kLinkCapacity;
  block.updateCounter = updateCounter;
  block.freeChars = kPoolCapacity;

  // Zero is a valid pool offset, slot and index, so a cleared block would not look empty without
  // these marks.
  for (LUMAWDLMWordRecord& word : block.words) word.poolOffset = kUnused;
  for (U16& slot : block.slotTable) slot = kUnused;
  LUMAWDLMNGramTable& bigrams = block.nGramTables[kBigramTable];
  for (NGramEntry& entry : bigrams.entries) markUnused(entry);
  for (NGramLink& link : bigrams.links) markUnused(link);
  block.nGramTables[kTrigramTable] = bigrams;
  _LUMAW_DLM_EnsureUserCategory(block);
}

// Such a block holds a user's words, so it is refused rather than reset.
bool isOtherVersion(ByteView block) {
  const uint8_t version = block.u8(offsetof(LUMAWDLMInfo, version));
  return version != 0 && version != kBlockVersion && block.le16(offsetof(LUMAWDLMInfo, magic)) == kInitMarker;
}

// The version is looked at before the size, so a marked version 2 block of another length gives
// LUMSTATUS_DLM_BAD_VERSION and not LUMSTATUS_BAD_SIZE.
LUMStatus checkNewBlock(const LUMAWSharedInfo& shared, ByteView block) {
  if (shared.model.pDLM) return LUMSTATUS_DB_REINIT;
  if (shared.stores.pRUDBInfo || shared.stores.pCDBInfo) return LUMSTATUS_STORE_EXCLUSIVE;
  if (isOtherVersion(block)) return LUMSTATUS_DLM_BAD_VERSION;
  return block.size() == sizeof(LUMAWDLMInfo) ? LUMSTATUS_NONE : LUMSTATUS_BAD_SIZE;
}

// A block that fails here is formatted anew by LUMAWDLMInit and loses its words; one that passes
// still goes through the repair.
bool isWorthKeeping(const LUMAWDLMInfo& block) {
  return hasHeader(block, kBlockVersion) && block.freeChars <= kPoolCapacity && hasSoundFrame(block);
}

}  // namespace
}  // namespace zo::dlm

namespace zo {

// Drops what is kept about the block outside it. Has to run whenever the content is replaced, or
// the caches would describe the old words.
void _LUMAW_DLM_ResetRuntime(ModelState& model) {
  dlm::resetLookupCaches(model);
  model.usableBigrams = {};
  model.wDLMLowTrustTally = 0;
  dlm::forgetAskedWords(model);
}

bool _LUMAW_DLM_HoldsWords(const ModelState& model) { return model.pDLM && model.pDLM->wordCount > 0; }

uint32_t _LUMAW_DLM_UpdateCounter(const ModelState& model) { return model.pDLM ? model.pDLM->updateCounter : 0; }

// Only ever raises: from 10, a call with 7 leaves 10 and one with 12 gives 12.
// _LUMAW_DLM_SetUpdateCounter can also lower it.
void _LUMAW_DLM_RaiseUpdateCounter(ModelState& model, uint32_t counter) {
  if (model.pDLM && model.pDLM->updateCounter < counter) model.pDLM->updateCounter = counter;
}

void _LUMAW_DLM_SetUpdateCounter(ModelState& model, uint32_t counter) {
  if (model.pDLM) model.pDLM->updateCounter = counter;
}

}  // namespace zo

using namespace zo;
using namespace zo::dlm;

uint32_t LUMAWDLMGetDataSize() { return sizeof(LUMAWDLMInfo); }

// A null block with size 0 detaches. Otherwise the engine works in the caller's memory, which must
// stay in place until then.
LUMStatus LUMAWDLMInit(LUMAWEngineInfo* engine, void* block, uint32_t size) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if ((block == nullptr) != (size == 0)) return LUMSTATUS_BAD_POINTER;
  LUMAWSharedInfo& shared = *engine->pShared;
  if (block) {
    if (const LUMStatus status = checkNewBlock(shared, {static_cast<const uint8_t*>(block), size})) return status;
  }

  ModelState& model = shared.model;
  // Set before the reset below, which refuses an engine without a block.
  model.pDLM = static_cast<LUMAWDLMInfo*>(block);
  shared.settings.bDlmEnabled = block != nullptr;
  if (!block) return LUMSTATUS_NONE;
  if (!isWorthKeeping(*model.pDLM)) return LUMAWDLMReset(engine);

  _LUMAW_DLM_ResetRuntime(model);
  _LUMAW_DLM_EnsureUserCategory(*model.pDLM);
  _LUMAW_DLM_RepairContent(model);
  return LUMSTATUS_NONE;
}

// Asks for an attached block but not for its marker, so it can also format memory that never held
// a model.
LUMStatus LUMAWDLMReset(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = checkAttached(engine)) return status;
  formatBlock(blockOf(*engine));
  _LUMAW_DLM_ResetRuntime(modelOf(*engine));
  return LUMSTATUS_NONE;
}
