// A list is little-endian UTF-16, each word followed by CR LF, up to the first zero unit.
#include "host/word_lists.h"

#include "base/bytes.h"
#include "host/files.h"
#include "host/log.h"
#include "host/state.h"
#include "lum/word_engine.h"

namespace zo::host {
namespace {

constexpr LUMSYMB kEndOfList = 0;
constexpr int kLineEndLength = 2;

LUMSYMB unitAtCursor() {
  const size_t unitCount = MDB_Buff.size() / sizeof(LUMSYMB);
  return MDB_Index < unitCount ? LUMSYMB{loadLE16(&MDB_Buff[MDB_Index * sizeof(LUMSYMB)])} : kEndOfList;
}

}  // namespace

LUMStatus MDBCallback(LUMAWEngineInfo* /*engine*/, uint32_t /*request*/, uint16_t /*inputLength*/, uint16_t maxLength,
                      LUMSYMB* word, uint16_t* wordLength, uint32_t* cursor) {
  MDB_Word = {};
  if (*cursor == 0) MDB_Index = 0;
  if (unitAtCursor() == kEndOfList) return LUMSTATUS_ERROR;

  uint16_t length = 0;
  for (LUMSYMB unit; (unit = unitAtCursor()) != kEndOfList && unit != u'\r'; ++MDB_Index) {
    if (length < maxLength && length < kMaxWordLength) word[length++] = unit;
  }
  for (int skipped = 0; skipped < kLineEndLength && unitAtCursor() != kEndOfList; ++skipped) ++MDB_Index;
  *wordLength = length;
  ++*cursor;
  return LUMSTATUS_NONE;
}

ZoStatus RegisterKYRMDB(const char* name) {
  int32_t size = 0;
  if (loadDB(name, MDB_Buff.data(), MDB_Buff.size(), &size) != ZO_OK) {
    kLog.warning("[RegisterKYRMDB] load mdb failed!");
    return ZO_ERR_GENERAL;
  }
  if (LUMAWRegisterMDB(kEngine, MDBCallback) != LUMSTATUS_NONE) {
    kLog.warning("[RegisterKYRMDB] register mdb failed!");
    return ZO_ERR_GENERAL;
  }
  return ZO_OK;
}

}  // namespace zo::host

using namespace zo::host;

void Zo_SetMDB(int32_t type) {
  Zo_PreRegCorrectDone();
  if (static_cast<size_t>(type) >= gMDBInfo.size()) {
    kLog.warning("[Zo_SetMDB] mdbType out of range, change to VEL_MDBTYPE_VOID");
    type = VEL_MDBTYPE_VOID;
  }

  uint32_t sources = gMDBInfo[type].dwSources;
  if (type != currentMdbType) {
    currentMdbType = type;
    if (RegisterKYRMDB(gMDBInfo[type].fileName) != ZO_OK) {
      sources &= ~LUMAW_DB_MDB;
      kLog.info("Zo_SetMDB type=%d failed. Disable MDB.", type);
    }
  }
  LUMAWDisableDBs(kEngine, LUMAW_DB_ALL);  // only now, since registering a list switches it on
  LUMAWEnableDBs(kEngine, sources);
}

ZoStatus Zo_EnableMDB(int32_t enable) {
  const bool on = enable == 1;
  const LUMStatus status = (on ? LUMAWEnableDBs : LUMAWDisableDBs)(kEngine, LUMAW_DB_MDB);
  if (status == LUMSTATUS_NONE) return ZO_OK;
  kLog.warning("[Zo_EnableMDB] %s() failed! (return=%d)", on ? "LUMAWEnableDBs" : "LUMAWDisableDBs", status);
  return ZO_ERR_ENGINE;
}

uint8_t Zo_IsMDBEnabled() { return gIMEInfo.shared.settings.bMdbEnabled != 0; }
