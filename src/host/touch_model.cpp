#include "host/touch_model.h"

#include <algorithm>
#include <optional>
#include <span>

#include "host/files.h"
#include "host/heap.h"
#include "host/state.h"
#include "host/user_files.h"

namespace zo::host {
namespace {

std::span<uint8_t> touchBytes() { return {reinterpret_cast<uint8_t*>(gIMEInfo.pSTMInfo), gIMEInfo.dwSTMSize}; }

// Attaching is a touch model's check: the engine empties one that is unsound. So a block is sound when attaching it
// aside leaves it as it was; the model that was attached is attached again. None without memory to tell.
std::optional<bool> isSound(std::span<uint8_t> block) {
  const HeapBlock stored{{"STMStart", "check_buff"}, block.size()};
  if (!stored) return std::nullopt;
  std::ranges::copy(block, stored.data());
  LUMSmartTouchInfo* const live = gIMEInfo.wordSymb.touch.pModel;
  LUMSmartTouchInit(kWordSymb, nullptr, 0);
  const bool sound = LUMSmartTouchInit(kWordSymb, reinterpret_cast<LUMSmartTouchInfo*>(block.data()),
                                       static_cast<uint32_t>(block.size())) == LUMSTATUS_NONE &&
                     std::ranges::equal(stored.bytes(), block);
  LUMSmartTouchInit(kWordSymb, nullptr, 0);
  if (live) LUMSmartTouchInit(kWordSymb, live, static_cast<uint32_t>(block.size()));
  std::ranges::copy(stored.bytes(), block.begin());
  return sound;
}

// Reads a dump of app_db into the block, which a failure leaves zero. One of another size, or unsound, is damaged, and
// a longer one is not read. `function` names the reader in the log.
FileState readDump(const char* name, std::span<uint8_t> block, const char* function) {
  int32_t read = 0;
  const ZoStatus status = loadDB_NoDef(name, block.data(), block.size(), &read);
  const bool whole = status == ZO_OK && std::cmp_equal(read, block.size());
  const std::optional<bool> sound = whole ? isSound(block) : false;
  if (sound == true) return FileState::TakenIn;
  kLog.warning("[%s] Can not load STM dump file successfully, ignore it. (status=%d)", function, status);
  std::ranges::fill(block, uint8_t{0});
  if (!sound) return FileState::Owed;  // no memory to tell
  if (status == ZO_OK || status == ZO_ERR_GENERAL) return FileState::Damaged;
  return status == ZO_ERR_FILE_OPEN && lookAt(dbPath(name)) == Sight::Nothing ? FileState::Absent : FileState::Owed;
}

// A touch model has no join. A dump that could not be read holds what the user's taps taught over many runs, so once
// it can be read, it takes the place of what a run that started without it learned. Gives whether it did.
bool adopt(const char* name, std::span<uint8_t> live, const char* function, FileState& state) {
  const HeapBlock read{{function, "dump_buff"}, live.size()};
  state = read ? readDump(name, read.bytes(), function) : FileState::Owed;
  if (state != FileState::TakenIn) return false;
  std::ranges::copy(read.bytes(), live.begin());
  return true;
}

}  // namespace

ZoStatus STMStart() {
  const uint32_t size = gIMEInfo.dwSTMSize = LUMSmartTouchGetDataSize();
  releaseBlock({__func__, kTouchBlockName}, gIMEInfo.pSTMInfo);
  HeapBlock block{{__func__, kTouchBlockName}, size};
  if (!block) return ZO_ERR_NO_MEMORY;

  note(UserFile::Touch, readDump(fileName(UserFile::Touch), block.bytes(), __func__));
  // The copies that earlier runs kept of such a dump, the last one last.
  for (const Copy& copy : owedCopiesOf(UserFile::Touch)) {
    FileState state = FileState::Owed;
    adopt(copy.name.c_str(), block.bytes(), __func__, state);
    noteCopyRead(UserFile::Touch, copy, state);
  }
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
  if (owes(UserFile::Touch)) {
    FileState state = FileState::Owed;
    // Detached meanwhile, so that the engine never sees the block half copied.
    LUMSmartTouchInit(kWordSymb, nullptr, 0);
    adopt(fileName(UserFile::Touch), touchBytes(), __func__, state);
    LUMSmartTouchInit(kWordSymb, gIMEInfo.pSTMInfo, gIMEInfo.dwSTMSize);
    note(UserFile::Touch, state);
  }
  Room room{UserFile::Touch};
  if (!room) return ZO_ERR_FILE_IO;
  if (const ZoStatus status = saveDB(fileName(UserFile::Touch), touchBytes(), __func__, "STM")) {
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
