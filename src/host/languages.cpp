#include "host/languages.h"

#include "host/descriptor.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/state.h"
#include "lum/word_engine.h"
#include "trace/entries.h"

namespace zo::host {
namespace {

constexpr char kImageName[] = "gLdbInfo[i].pbLdbBuff";

bool isSameDatabase(LdbNum one, LdbNum other) { return withSubLanguage(one) == withSubLanguage(other); }

// The engine lets go of the index before it is given back.
void dropIndex(VEL_LDBInfo& slot, const char* function) {
  if (slot.pbIndexBuff) LUMAWLdbAttachIndex(kEngine, slot.LdbNum, nullptr, 0);
  slot.dwIndexSize = 0;
  releaseBlock({function, kIndexBlockName}, slot.pbIndexBuff);
}

void emptySlot(VEL_LDBInfo& slot, const char* function) {
  dropIndex(slot, function);
  slot.LdbNum = VEL_LIDNone;
  slot.lSize = 0;
  releaseBlock({function, kImageName}, slot.pbLdbBuff);
}

// Without an index the engine searches all the same, only slower.
void indexSlot(VEL_LDBInfo& slot) {
  uint32_t size = 0;
  if (LUMAWLdbGetIndexSize(kEngine, slot.LdbNum, &size) != LUMSTATUS_NONE || size == 0) return;
  HeapBlock block{{"registerKYRLDB", kIndexBlockName}, size};
  if (!block) return;
  if (const LUMStatus status = LUMAWLdbAttachIndex(kEngine, slot.LdbNum, block.data(), size)) {
    kLog.error("[registerKYRLDB] LDB(%08x) index failed! (status=%d)", slot.LdbNum, status);
    return;
  }
  slot.dwIndexSize = size;
  slot.pbIndexBuff = block.keep<uint8_t>();
}

ZoStatus fillSlot(VEL_LDBInfo& slot, LdbNum id, Descriptor& file, int32_t offset, int32_t length) {
  const size_t capacity = length > 0 ? length : 0;
  slot.pbLdbBuff = static_cast<uint8_t*>(allocateBlock({"registerKYRLDB", kImageName}, capacity));
  if (!slot.pbLdbBuff) return ZO_ERR_NO_MEMORY;

  slot.LdbNum = id;
  if (const ZoStatus status = loadFile(file.release(), offset, length, slot.pbLdbBuff, capacity, &slot.lSize)) {
    kLog.error("[registerKYRLDB] LDB(%08x) load failed!", id);
    return status;
  }
  kLog.info("[registerKYRLDB] LDB(%08x) loading [done]", id);
  return ZO_OK;
}

ZoStatus replaceLanguages(const uint32_t* ids, const int* descriptors, const int32_t* offsets, const int32_t* lengths) {
  std::array<Descriptor, kSlotCount> files;
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    if (ids[slot] != VEL_LIDNone) files[slot].reset(descriptors[slot]);
  }
  if (ids[0] == VEL_LIDNone) {
    kLog.error("[registerKYRLDB] wrong usage: First language should not be VEL_LIDNone!");
    return ZO_ERR_GENERAL;
  }

  _RKCTraceContext_ForgetLayout(gIMEInfo.shared);  // the same number may now stand for another alphabet
  for (VEL_LDBInfo& slot : gLdbInfo) emptySlot(slot, "registerKYRLDB");

  const size_t count = ids[1] != VEL_LIDNone && !isSameDatabase(ids[0], ids[1]) ? 2 : 1;
  for (size_t slot = 0; slot < count; ++slot) {
    if (const ZoStatus status = fillSlot(gLdbInfo[slot], ids[slot], files[slot], offsets[slot], lengths[slot])) {
      return status;
    }
  }
  if (const LUMStatus status = LUMAWLdbSetLanguage(kEngine, gLdbInfo[0].LdbNum, gLdbInfo[1].LdbNum)) {
    kLog.error("[registerKYRLDB] LUMAWLdbSetLanguage() failed! (status=%d)", status);
    return ZO_ERR_GENERAL;
  }
  // The primary language last, which leaves it current as choosing did.
  for (size_t slot = count; slot-- > 0;) indexSlot(gLdbInfo[slot]);
  return ZO_OK;
}

void logLanguages(const char* lead) {
  const Languages& languages = gIMEInfo.shared.languages;
  kLog.debug("%s LdbNum=0x%x, First LdbNum=0x%x, Second LdbNum=0x%x", lead, languages.dwCurrentLdbNum,
             languages.dwPrimaryLdbNum, languages.dwSecondaryLdbNum);
}

}  // namespace

LUMStatus LUMAWLdbReadData(LUMAWEngineInfo* engine, const uint8_t** data, uint32_t* size) {
  for (const VEL_LDBInfo& slot : gLdbInfo) {
    if (isSameDatabase(slot.LdbNum, engine->pShared->languages.dwCurrentLdbNum) && slot.lSize > 0 && slot.pbLdbBuff) {
      *data = slot.pbLdbBuff;
      *size = slot.lSize;
      return LUMSTATUS_NONE;
    }
  }
  *data = nullptr;
  *size = 0;
  kLanguageLog.error("Warning: Neither the first nor second language buffer match.");
  return LUMSTATUS_READ_DB_FAIL;
}

ZoStatus registerKYRLDB(const uint32_t* ids, const int* descriptors, const int32_t* offsets, const int32_t* lengths) {
  Zo_PreRegCorrectDone();  // the snapshot points into the images
  if (const ZoStatus status = replaceLanguages(ids, descriptors, offsets, lengths)) {
    Zo_ReleaseBuffer();
    return status;
  }
  logLanguages("[registerKYRLDB] current");
  return ZO_OK;
}

uint16_t loadASDBFile(uint32_t language) {
  if (language == kUserSubstitutionLanguage) return sizeof gIMEInfo.asdb.abImage;
  LUMAWClearUserDefinedAutoSubstitution(kEngine);
  return 0;
}

}  // namespace zo::host

using namespace zo;
using namespace zo::host;

ZoStatus Zo_SetLanguage(const uint32_t* ids, const int* descriptors, const int32_t* offsets, const int32_t* lengths) {
  Zo_PreRegCorrectDone();
  gIMEInfo.asdb.dwUserListAllowed = 0;
  LUMAWClearUserDefinedAutoSubstitution(kEngine);
  if (const ZoStatus status = registerKYRLDB(ids, descriptors, offsets, lengths)) return status;
  if (ids[0] != kUserSubstitutionLanguage) return ZO_OK;

  gIMEInfo.asdb.dwUserListAllowed = 1;
  return LUMAWSetUserDefinedAutoSubstitution(kEngine);
}

void Zo_ReleaseBuffer() {
  Zo_PreRegCorrectDone();
  if (const LUMStatus status = LUMAWLdbSetLanguage(kEngine, VEL_LIDNone, VEL_LIDNone)) {
    kLog.error("[Zo_ReleaseBuffer] LUMAWLdbSetLanguage() failed! (status=%d)", status);
    return;  // the engine may still read the images
  }
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    kLog.info("[Zo_ReleaseBuffer] Reset LDB#%zu", slot);
    emptySlot(gLdbInfo[slot], __func__);
  }
  logLanguages("[Zo_ReleaseBuffer] Done. Current");
}
