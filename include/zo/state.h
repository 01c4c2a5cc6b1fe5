// All the memory that the engine works in. It is static, except for the learned model, the touch model and the
// language databases, so no key press allocates.
#pragma once

#include <array>
#include <cstdint>

#include "lum/engine.h"
#include "lum/keyboard.h"
#include "zo/facade.h"

// The part of the state that a tap on trial can change and that is put back after it.
struct IMEInfoCompact {
  LUMAWEngineInfo engine;
  LUMAWSharedInfo shared;
  LUMWordSymbInfo wordSymb;
  LUMKDBInfo keyboard;
  uint32_t dwDLMSize;
  LUMAWDLMInfo* pDLMInfo;
  uint32_t dwSTMSize;
};
using CacheIMEInfo = IMEInfoCompact;

struct VEL_ASDBInfo {
  uint32_t dwUserListAllowed;  // the user's substitutions are for one language only
  std::array<uint8_t, 20480> abImage;
};

struct IMEInfo : IMEInfoCompact {
  LUMSmartTouchInfo* pSTMInfo;
  uint8_t bCandCount;     // these two describe the list that was built last
  uint8_t bDefaultIndex;  // zo::kNoListIndex before the first
  std::array<uint8_t, 64512> abRUDBImage;
  VEL_ASDBInfo asdb;
};
static_assert(zo::kIsPlainRecord<IMEInfo>);

// A selected language and its whole database.
struct VEL_LDBInfo {
  uint32_t LdbNum;
  int32_t lSize;
  uint8_t* pbLdbBuff;
  uint32_t dwIndexSize;
  uint8_t* pbIndexBuff;  // the engine's index of the image, which makes its searches quicker
};

// A selected keyboard and the text that its pages are built from.
struct VEL_KDBInfo {
  uint32_t dwKdbNum;
  int32_t lSize;
  std::array<uint8_t, 65536> abText;
};

LUM_API IMEInfo gIMEInfo;
LUM_API CacheIMEInfo gCacheIMEInfo_QZ;  // the state before the tap on trial
LUM_API LUMAWWordInfo* __gpWord;        // the candidate that was looked up last

LUM_API std::array<VEL_LDBInfo, zo::kSlotCount> gLdbInfo;
LUM_API std::array<VEL_KDBInfo, zo::kSlotCount> gKdbInfo;

// The touch model: what the application asked for, and whether the keyboard loaded last took it.
LUM_API uint8_t gSTMEnable;
LUM_API float gSTMProtectedKeyFraction;
LUM_API uint8_t gSTMIsActived;

// The word list as its file has it, and the unit at which its next word starts.
LUM_API std::array<uint8_t, 61442> MDB_Buff;
LUM_API uint32_t MDB_Index;
LUM_API std::array<uint8_t, 128> MDB_Word;  // always clear: words go straight to the engine
LUM_API int32_t currentMdbType;             // a VEL_MDBType, or -1
LUM_API int32_t currentMdbType_backup;

// The smart editor: the text that is being checked, and the candidate that was looked up last.
LUM_API LUMSYMB* pSMETextBuff;
LUM_API uint32_t pSMETextBuffSize;
LUM_API LUMAWWordInfo gSMET_wordBuff;

// What a check changes and must put back, and whether it is being held.
LUM_API uint32_t workaround4SmartEditor_backupReady;
LUM_API int32_t workaround4SmartEditor_shiftState;
LUM_API uint32_t workaround4SmartEditor_fstKdbID;
LUM_API uint16_t workaround4SmartEditor_fstKdbPage;
LUM_API uint32_t workaround4SmartEditor_secKdbID;
LUM_API uint16_t workaround4SmartEditor_secKdbPage;

// The Java bridge: whether start-up has succeeded, and where arguments are copied to.
LUM_API uint32_t isNativeInitiated;
LUM_API std::array<LUMTracePoint_s, 1000> gTracePoints;
LUM_API std::array<LUMSYMB, 10240> ArticleBuff;
LUM_API std::array<LUMSYMB, 128> WordBuff;
LUM_API std::array<LUMSYMB, 128> WordBuff2;
