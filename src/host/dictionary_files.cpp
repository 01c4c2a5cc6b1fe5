#include "host/dictionary_files.h"

#include <cerrno>
#include <optional>

#include "base/bytes.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/state.h"
#include "host/user_files.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

constexpr auto& gImage = gIMEInfo.abRUDBImage;
constexpr uint16_t kImageSize = sizeof gImage;
constexpr uint16_t kOldImageSize = 20480;

// An image starts with little-endian fields:  | size:2 | checksum:2 | updates:2 | user words:2 | reordered words:2 |
constexpr size_t kSizeField = 0;
constexpr size_t kUserWordsField = 6;
constexpr size_t kReorderedWordsField = 8;

uint16_t field(size_t offset) { return loadLE16(&gImage[offset]); }
bool claimsRecords() { return field(kUserWordsField) != 0 || field(kReorderedWordsField) != 0; }

LUMStatus attachImage(uint16_t size) {
  return LUMAWRUDBInit(kEngine, reinterpret_cast<LUMAWRUDBInfo*>(gImage.data()), size, nullptr);
}

// The engine empties a damaged image without a word of complaint, and its counts may be damaged too. So an image that
// attaching changed counts as damaged: a sound one with records stays as it is, and one without costs only a backup.
LUMStatus attachIntactImage(uint16_t size) {
  const auto before = gImage;
  if (const LUMStatus status = attachImage(size)) return status;
  return gImage == before ? LUMSTATUS_NONE : LUMSTATUS_CORRUPT_DB;
}

// The two halves of the transfer. Each gives the engine's status, or ours, the number of records that it carried and
// the stream's length.
struct TransferResult {
  ZoStatus status;
  uint16_t records = 0;
  size_t bytes = 0;
  bool imported = false;  // the image holds what the engine took
  bool refused = false;   // and the engine refused or lost records
};

TransferResult exportTransfer() {
  if (const ZoStatus status = mayWrite()) return {status, 0};
  constexpr char kName[] = "Zo_ExportUDB(LUMAWTUDBExport)";
  uint32_t size = 0;
  uint32_t count = 0;
  LUMStatus status = LUMAWTUDBGetSize(kEngine, &size, &count);
  kLog.info("<%s> status=%d size= %u count=%u\n", kName, status, size, count);
  if (status) return {static_cast<ZoStatus>(status)};

  const HeapBlock stream{{"Zo_ExportUDB", "export_buff"}, size};
  if (!stream) return {ZO_ERR_NO_MEMORY};
  LUMAWTUDBExportState progress{};
  uint32_t exportedSize = 0;
  uint16_t exportedCount = 0;
  status = LUMAWTUDBExport(kEngine, stream.data(), size, &exportedSize, nullptr, &progress, &exportedCount);
  kLog.info("<%s> status=%d export_size= %u export_count=%d\n", kName, status, exportedSize, exportedCount);
  if (status) return {static_cast<ZoStatus>(status), exportedCount};

  // The file is replaced in one step, so a failed write leaves the one before whole.
  const Room room{UserFile::Transfer};
  if (!room || !writeFile(pathOf(UserFile::Transfer), stream.bytes().first(exportedSize)).succeeded) {
    kLog.info("[Zo_ExportUDB] Export UDB to SD card Fail ! File Open fail!");
    return {ZO_ERR_FILE_IO, exportedCount};
  }
  return {ZO_OK, exportedCount, exportedSize};
}

// The stream that the upgrade has just written, whose records and length are known.
struct ExpectedStream {
  uint16_t records;
  size_t bytes;
};

// The image is saved only when no record was refused, and, when the stream is `expected`, all of it was read back and
// all its records came: else the file would lose words that the transfer did not carry. An upgrade of a dictionary
// that is not at its own name saves nothing.
TransferResult importTransfer(std::optional<ExpectedStream> expected, bool saves) {
  const std::string path = pathOf(UserFile::Transfer);
  if (!file_exists(path.c_str())) return {ZO_FAILED};
  const HeapBlock stream{{"Zo_ImportUDB", "import_buff"}, kImageSize};
  if (!stream) return {ZO_ERR_NO_MEMORY};
  const FileIo read =
      measureFile(path.c_str()).status == ZO_OK ? readFileStart(path.c_str(), stream.bytes()) : FileIo{};
  if (!read.succeeded) {
    kLog.info("<%s> Fail to open TUDB\n", "Zo_ImportUDB");
    return {ZO_FAILED};
  }
  // A stream changed on the disk says nothing of the dictionary.
  if (expected && read.count != expected->bytes) return {ZO_ERR_FILE_IO};

  uint16_t accepted = 0;
  uint16_t rejected = 0;
  const auto size = static_cast<uint32_t>(read.count);
  const LUMStatus status = LUMAWTUDBImport(kEngine, stream.data(), size, nullptr, &accepted, &rejected);
  kLog.info("<%s> LUMAWTUDBImport status=%d size= %u count=%d reject=%d\n", "Zo_ImportUDB", status, size, accepted,
            rejected);
  const auto taken = [&](ZoStatus outcome, bool refused) {
    return TransferResult{.status = outcome, .records = accepted, .bytes = size, .imported = true, .refused = refused};
  };
  if (status) return taken(static_cast<ZoStatus>(status), /*refused=*/true);
  if (rejected > 0 || (expected && accepted < expected->records)) return taken(ZO_ERR_ENGINE, /*refused=*/true);
  return taken(saves ? saveUDBToFile() : ZO_OK, /*refused=*/false);
}

OldDictionary judgedBy(LUMStatus attaching) {
  if (attaching == LUMSTATUS_NONE) return OldDictionary::Whole;
  return attaching == LUMSTATUS_CORRUPT_DB ? OldDictionary::Damaged : OldDictionary::Unread;
}

// Attaches an image of the old size at the present one by way of the transfer file. `upgraded` turns true once the
// present image is attached, holding what the transfer carried; `saves` that the image is then saved as the file.
OldDictionaryReading upgrade(bool& upgraded, bool saves) {
  upgraded = false;
  if (field(kSizeField) != kOldImageSize) return {OldDictionary::Whole, ZO_OK};
  kLog.debug("[upgradeOldRUDB] upgrade UDB (%02x%02x)", gImage[1], gImage[0]);

  if (const LUMStatus status = attachIntactImage(kOldImageSize)) {
    kLog.info("[upgradeOldRUDB] UDB initialization failure. (return=%d)", status);
    return {judgedBy(status), static_cast<ZoStatus>(status)};
  }
  const bool transfers = claimsRecords();  // the engine has no stream for an empty image
  const TransferResult exported = transfers ? exportTransfer() : TransferResult{ZO_OK};
  if (exported.status) {
    kLog.info("[upgradeOldRUDB] UDB export failure. (status=%d)", exported.status);
    return {OldDictionary::Unread, exported.status};
  }
  // At another size the engine rebuilds the image empty.
  if (const LUMStatus status = attachImage(kImageSize); status != LUMSTATUS_NONE && status != LUMSTATUS_DB_REINIT) {
    kLog.info("[upgradeOldRUDB] UDB initialization failure.. (return=%d)", status);
    return {OldDictionary::Unread, static_cast<ZoStatus>(status)};
  }
  const TransferResult imported =
      transfers ? importTransfer(ExpectedStream{exported.records, exported.bytes}, saves) : TransferResult{ZO_OK};
  if (imported.status) kLog.info("[upgradeOldRUDB] UDB import failure. (status=%d)", imported.status);
  upgraded = imported.imported || !transfers;
  if (!upgraded) return {OldDictionary::Unread, imported.status};
  if (imported.refused) return {OldDictionary::Partly, imported.status};
  // When only the save of the larger image failed, the old file still holds every word.
  return {OldDictionary::Whole, ZO_OK};
}

}  // namespace

OldDictionaryReading attachOldDictionary(const std::string& path) {
  if (const ZoStatus status = loadRUDB(path.c_str())) {
    return {status == ZO_ERR_GENERAL ? OldDictionary::Damaged : OldDictionary::Unread, status};
  }
  bool upgraded = false;
  const OldDictionaryReading upgrading = upgrade(upgraded, path == pathOf(UserFile::Dictionary));
  if (upgrading.status) {
    kLog.info("[UDB_init] UDB can not upgrade. (status=%d)", upgrading.status);
    return upgrading;
  }
  if (upgraded) return upgrading;

  const LUMStatus status = attachIntactImage(kImageSize);
  if (status) kLog.warning("[UDB_init] UDB can not initialize. (status=%d)", status);
  return {judgedBy(status), static_cast<ZoStatus>(status)};
}

ZoStatus UDB_init() { return attachOldDictionary(pathOf(UserFile::Dictionary)).status; }

ZoStatus loadRUDB(const char* path) {
  if (const Measure measure = measureFile(path); measure.status) {
    const bool missing = measure.status == ZO_ERR_FILE_OPEN;
    kLog.info(missing ? "[loadRUDB] File \"%s\" does not exist." : "[loadRUDB] stat the File \"%s\" occur some error!",
              path);
    loadDefaultRUDB();
    if (missing) return ZO_OK;
    // Larger than any file can be, it cannot hold an image; anything but a regular file is owed until it moves.
    return measure.status == ZO_ERR_GENERAL ? ZO_ERR_GENERAL : measure.status;
  }
  kLog.info("[loadRUDB] File \"%s\" exist.", path);
  gImage.fill(0);
  // A longer file is cut to the image.
  return readFileStart(path, gImage).succeeded ? ZO_OK : ZO_ERR_FILE_IO;
}

void loadDefaultRUDB() {
  gImage.fill(0);
  kLog.info("[loadDefaultRUDB] RUDB size = %d (loaded)",
            loadDictionaryFile(gImage.data(), kImageSize, assetPath(kDictionaryFile).c_str()));
}

// The image is written only while it is attached, as the upgrade attaches it, and never over a file whose words it
// does not hold: detached, it holds nothing that was read.
ZoStatus saveUDBToFile() {
  if (const ZoStatus status = mayWrite()) return status;
  if (!gIMEInfo.shared.stores.pRUDBInfo || owes(UserFile::Dictionary)) return ZO_ERR_FILE_IO;
  const Room room{UserFile::Dictionary};
  return room && writeFile(pathOf(UserFile::Dictionary), gImage).succeeded ? ZO_OK : ZO_ERR_FILE_IO;
}

ZoStatus upgradeOldRUDB(bool* upgraded) { return upgrade(*upgraded, /*saves=*/true).status; }

bool UDB_remove() { return removeFile(UserFile::Dictionary); }

bool UDB_backup() { return keepAside(UserFile::Dictionary); }

}  // namespace zo::host

using namespace zo::host;

// The transfer writes nothing of a dictionary whose file could not be read: that waits for the next save of the
// model, which reads it again. The folder is asked first.
ZoStatus Zo_ExportUDB() {
  if (const ZoStatus status = mayWrite()) return status;
  return owes(UserFile::Dictionary) ? ZO_ERR_FILE_IO : exportTransfer().status;
}

// Without a dictionary attached there is nothing to import into: the request is refused, and nothing is read or
// written.
ZoStatus Zo_ImportUDB() {
  if (const ZoStatus status = mayWrite()) return status;
  if (!gIMEInfo.shared.stores.pRUDBInfo) return ZO_ERR_GENERAL;
  return owes(UserFile::Dictionary) ? ZO_ERR_FILE_IO : importTransfer(std::nullopt, /*saves=*/true).status;
}
