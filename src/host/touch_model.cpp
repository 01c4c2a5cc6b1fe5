#include "host/touch_model.h"

#include <algorithm>
#include <span>
#include <string>

#include "host/files.h"
#include "host/heap.h"
#include "host/state.h"
#include "host/user_files.h"

namespace zo::host {
namespace {

constexpr char kDumpFile[] = "stm_dump";

// Reads a dump of app_db into the block. One of another size is damaged, and a longer one is not read.
FileState readDump(const char* name, std::span<uint8_t> block) {
  int32_t read = 0;
  const ZoStatus status = loadDB_NoDef(name, block.data(), block.size(), &read);
  if (status == ZO_OK && std::cmp_equal(read, block.size())) return FileState::TakenIn;
  kLog.warning("[STMStart] Can not load STM dump file successfully, ignore it. (status=%d)", status);
  std::ranges::fill(block, uint8_t{0});
  if (status == ZO_OK || status == ZO_ERR_GENERAL) return FileState::Damaged;
  return status == ZO_ERR_FILE_OPEN && lookAt(dbPath(name)) == Sight::Nothing ? FileState::Absent : FileState::Owed;
}

// A touch model has no join: a dump that could not be read at the start holds what the user's taps taught over many
// runs, and it takes the place of what this run learned once it can be read. So does a copy that an earlier run kept
// of one, which the next flush then removes.
void readOwedDumps(std::span<uint8_t> block) {
  for (const std::string& copy : owedCopiesOf(UserFile::Touch)) {
    const std::string name = copy.substr(copy.rfind('/') + 1);
    const HeapBlock read{{"STMStart", "copy_buff"}, block.size()};
    const FileState copyState = read ? readDump(name.c_str(), read.bytes()) : FileState::Owed;
    noteCopyRead(UserFile::Touch, copy, copyState);
    if (copyState == FileState::TakenIn) std::ranges::copy(read.bytes(), block.begin());
  }
}

}  // namespace

ZoStatus STMStart() {
  const uint32_t size = gIMEInfo.dwSTMSize = LUMSmartTouchGetDataSize();
  releaseBlock({__func__, kTouchBlockName}, gIMEInfo.pSTMInfo);
  HeapBlock block{{__func__, kTouchBlockName}, size};
  if (!block) return ZO_ERR_NO_MEMORY;

  note(UserFile::Touch, readDump(kDumpFile, block.bytes()));
  readOwedDumps(block.bytes());
  if (const LUMStatus status = LUMSmartTouchInit(kWordSymb, block.data<LUMSmartTouchInfo>(), size)) {
    kLog.error("[STMStart] LUMSmartTouchInit failed. (status=%d)", status);
    return status;
  }
  gIMEInfo.pSTMInfo = block.keep<LUMSmartTouchInfo>();
  return ZO_OK;
}

}  // namespace zo::host

using namespace zo::host;

ZoStatus Zo_STMFlush() {
  if (!gSTMIsActived) return ZO_OK;
  if (const ZoStatus status = mayWrite()) return status;
  const std::span<uint8_t> block{reinterpret_cast<uint8_t*>(gIMEInfo.pSTMInfo), gIMEInfo.dwSTMSize};
  if (owes(UserFile::Touch)) {
    const HeapBlock read{{__func__, "dump_buff"}, block.size()};
    const FileState state = read ? readDump(kDumpFile, read.bytes()) : FileState::Owed;
    note(UserFile::Touch, state);
    if (state == FileState::TakenIn) {
      // Attached again, the block is checked as at the start.
      LUMSmartTouchInit(kWordSymb, nullptr, 0);
      std::ranges::copy(read.bytes(), block.begin());
      LUMSmartTouchInit(kWordSymb, gIMEInfo.pSTMInfo, gIMEInfo.dwSTMSize);
    }
  }
  Room room{UserFile::Touch};
  if (!room) return ZO_ERR_FILE_IO;
  if (const ZoStatus status = saveDB(kDumpFile, block, __func__, "STM")) {
    room.putBack();
    return status;
  }
  afterSave({UserFile::Touch});
  return ZO_OK;
}

LUMStatus Zo_STMReset() {
  if (!gSTMIsActived) return LUMSTATUS_NONE;
  const LUMStatus status = LUMSmartTouchReset(kWordSymb);
  if (status) kLog.error("[Zo_STMReset] LUMSmartTouchReset failed. (status=%d)", status);
  return status;
}

LUMSYMB Zo_STMGetKeyTopSymbol(uint16_t x, uint16_t y) {
  LUMKDBKeyPosition key{};
  if (const LUMStatus status = LUMKDB_GetKeyPositionByTap(kKeyboard, x, y, &key)) {
    kLog.error("[Zo_STMGetKeyTopSymbol] LUMKDB_GetKeyPositionByTap failed. (status=%d)", status);
    return 0;
  }
  return key.wFirstSymb;
}
