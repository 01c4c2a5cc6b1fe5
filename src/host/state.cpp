/*
 * Defines the global state that the engine and the facade share, and takes it back to empty.
 * clearState frees the blocks, zeroes gIMEInfo and then sets the fields whose empty value has a
 * name of its own. The touch model's switches and the smart editor's backup are outside that reset
 * and keep their values.
 */
#include "host/state.h"

#include "base/record.h"
#include "host/heap.h"

IMEInfo gIMEInfo;
CacheIMEInfo gCacheIMEInfo_QZ;
LUMAWWordInfo* __gpWord;

std::array<VEL_LDBInfo, zo::kSlotCount> gLdbInfo;
std::array<VEL_KDBInfo, zo::kSlotCount> gKdbInfo;

uint8_t gSTMEnable = 1;
float gSTMProtectedKeyFraction = 0.5f;
uint8_t gSTMIsActived;

// decltype takes the type from the declaration in the header, so an array's size is written in one
// place.
decltype(MDB_Buff) MDB_Buff;
uint32_t MDB_Index;
decltype(MDB_Word) MDB_Word;
int32_t currentMdbType = zo::host::kNoMdbType;
int32_t currentMdbType_backup = zo::host::kNoMdbType;

LUMSYMB* pSMETextBuff;
uint32_t pSMETextBuffSize;
LUMAWWordInfo gSMET_wordBuff;

uint32_t workaround4SmartEditor_backupReady;
int32_t workaround4SmartEditor_shiftState;
uint32_t workaround4SmartEditor_fstKdbID;
uint16_t workaround4SmartEditor_fstKdbPage;
uint32_t workaround4SmartEditor_secKdbID;
uint16_t workaround4SmartEditor_secKdbPage;

uint32_t isNativeInitiated;
decltype(gTracePoints) gTracePoints;
decltype(ArticleBuff) ArticleBuff;
decltype(WordBuff) WordBuff;
decltype(WordBuff2) WordBuff2;

namespace zo::host {

void clearState(const char* function) {
  Zo_PreRegCorrectDone();  // a snapshot must not outlive the blocks that it points to
  releaseBlock({function, kModelBlockName}, gIMEInfo.pDLMInfo);
  releaseBlock({function, kTouchBlockName}, gIMEInfo.pSTMInfo);

  // Zeroing wipes the pointers to the model blocks, so these had to be released first or they
  // would leak.
  clearRecord(gIMEInfo);
  // Only now that the engine's record no longer points to them.
  for (VEL_LDBInfo& slot : gLdbInfo) releaseBlock({function, kIndexBlockName}, slot.pbIndexBuff);
  // After the zeroing, which would otherwise overwrite it.
  gIMEInfo.bDefaultIndex = kNoListIndex;
  currentMdbType = kNoMdbType;
  // The slots lie outside gIMEInfo, so the zeroing above did not reach them.
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    gLdbInfo[slot].LdbNum = VEL_LIDNone;
    gLdbInfo[slot].lSize = 0;
    gLdbInfo[slot].dwIndexSize = 0;
    gKdbInfo[slot].dwKdbNum = VEL_KIDNone;
    gKdbInfo[slot].lSize = 0;
  }
}

}  // namespace zo::host
