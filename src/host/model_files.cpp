#include "host/model_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/files.h"
#include "host/heap.h"
#include "host/migration.h"
#include "host/state.h"
#include "learning/model/model.h"

namespace zo::host {
namespace {

constexpr char kDumpFile[] = "dlm_dump";
constexpr char kExportFile[] = "dlm_export";

// The block that it replaces must not be attached.
HeapBlock newModelBlock(const char* function) {
  gIMEInfo.dwDLMSize = LUMAWDLMGetDataSize();
  releaseBlock({function, kModelBlockName}, gIMEInfo.pDLMInfo);
  return {{function, kModelBlockName}, gIMEInfo.dwDLMSize};
}

std::span<uint8_t> modelBytes() { return {reinterpret_cast<uint8_t*>(gIMEInfo.pDLMInfo), gIMEInfo.dwDLMSize}; }

void importIfPossible() {
  if (DLM_Import() != ZO_OK) kLog.info("[DLMStart_Import] DLM_Import() can not import data successfully, ignore it.");
}

// Left in place, the dump would hide the newer export at every start.
ZoStatus retireDump() {
  if (std::remove(dbPath(kDumpFile).c_str()) == 0 || errno == ENOENT) return ZO_OK;
  kLog.error("[Zo_DLMExport] DLM dump file can not be removed. (errno=%d)", errno);
  return ZO_ERR_FILE_IO;
}

}  // namespace

ZoStatus DLMStart() {
  const bool hasDump = IS_DB_EXIST(kDumpFile);
  if (!hasDump && !IS_DB_EXIST(kExportFile) && IS_UDB_EXIST()) return DLMStart_UDB();
  if (hasDump && DLMStart_loadDump() == ZO_OK) {
    // The engine takes a damaged dump of the right size too, and empties it.
    if (!_LUMAW_DLM_HoldsWords(gIMEInfo.shared.model)) importIfPossible();
    return ZO_OK;
  }
  return DLMStart_Import() == ZO_OK ? ZO_OK : ZO_ERR_GENERAL;
}

ZoStatus DLM_loadDump() {
  HeapBlock block = newModelBlock(__func__);
  if (!block) return ZO_ERR_NO_MEMORY;

  int32_t read = 0;
  if (const ZoStatus status = loadDB_NoDef(kDumpFile, block.data(), gIMEInfo.dwDLMSize, &read)) {
    kLog.info("[DLM_loadDump] DLM dump file load failed. (status=%d)", status);
    return status;
  }
  if (std::cmp_not_equal(read, gIMEInfo.dwDLMSize)) {
    kLog.info("[DLM_loadDump] Invalid data size. (read size=%d, engine required=%u)", read, gIMEInfo.dwDLMSize);
    return ZO_ERR_GENERAL;
  }
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  return ZO_OK;
}

ZoStatus DLMStart_loadDump() {
  if (const ZoStatus status = DLM_loadDump()) {
    kLog.info("[DLMStart_loadDump] DLM_loadDump failed. (status=%d)", status);
    return status;
  }
  if (const LUMStatus status = LUMAWDLMInit(kEngine, gIMEInfo.pDLMInfo, gIMEInfo.dwDLMSize)) {
    kLog.error("[DLMStart_loadDump] LUMAWDLMInit failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return ZO_OK;
}

ZoStatus DLMStart_Empty() {
  HeapBlock block = newModelBlock(__func__);
  if (!block) return ZO_ERR_NO_MEMORY;
  if (const LUMStatus status = LUMAWDLMInit(kEngine, block.data(), gIMEInfo.dwDLMSize)) {
    kLog.error("[DLMStart_Empty] LUMAWDLMInit failed. (status=%d)", status);
    return status;
  }
  gIMEInfo.pDLMInfo = block.keep<LUMAWDLMInfo>();
  return ZO_OK;
}

ZoStatus DLMStart_Import() {
  if (const ZoStatus status = DLMStart_Empty()) {
    kLog.error("[DLMStart_Import] DLMStart_Empty() failed!");
    return status;
  }
  importIfPossible();
  return ZO_OK;
}

ZoStatus DLM_Import() {
  const std::string path = dbPath(kExportFile);
  size_t size = 0;
  if (const ZoStatus status = measureFile(path.c_str(), size)) {
    kLog.info("[DLM_Import] %s (%s)", describeMeasureFailure(status), path.c_str());
    return status;
  }
  const HeapBlock stream{{__func__, "import_buff"}, size};
  if (!stream) return ZO_ERR_NO_MEMORY;

  int32_t read = 0;
  if (const ZoStatus status = loadDB_NoDef(kExportFile, stream.data(), size, &read)) {
    kLog.info("[DLM_Import] Exported DLM file loading failed! (status=%d, import_buff_size=%zu, read_size=%d)", status,
              size, read);
    return status;
  }
  if (const LUMStatus status = LUMAWDLMImport(kEngine, stream.data(), read)) {
    kLog.error("[DLM_Import] LUMAWDLMImport() failed!(status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return ZO_OK;
}

}  // namespace zo::host

using namespace zo;
using namespace zo::host;

ZoStatus Zo_DLMExport() {
  const uint32_t capacity = LUMAWDLMGetExportMaxDataSize(kEngine);
  const HeapBlock stream{{__func__, "export_buff"}, capacity};
  if (!stream) return ZO_ERR_NO_MEMORY;

  uint32_t written = 0;
  if (const LUMStatus status = LUMAWDLMExport(kEngine, stream.data(), capacity, &written)) {
    kLog.error("[Zo_DLMExport] LUMAWDLMExport failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  if (const ZoStatus status = saveDB(kExportFile, stream.bytes().first(written), __func__, "DLM export")) return status;
  return retireDump();
}

ZoStatus Zo_DLMReload() {
  // The import empties the model before it can know that the file is sound.
  const std::span<uint8_t> model = modelBytes();
  const HeapBlock backup{{__func__, "backup_buff"}, model.size()};
  if (!backup) return ZO_ERR_NO_MEMORY;
  std::memcpy(backup.data(), model.data(), model.size());
  const ModelState stateBefore = gIMEInfo.shared.model;

  const ZoStatus status = DLM_Import();
  if (status != ZO_OK) {
    std::memcpy(model.data(), backup.data(), model.size());
    gIMEInfo.shared.model = stateBefore;
  }
  return status;
}

ZoStatus Zo_DLMFlush() { return saveDB(kDumpFile, modelBytes(), "DLMFlush", "DLM"); }
