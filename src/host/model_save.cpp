#include "host/model_save.h"

#include <span>

#include "host/files.h"
#include "host/log.h"
#include "host/migration.h"
#include "host/model_join.h"
#include "host/state.h"
#include "host/user_files.h"

namespace zo::host {
namespace {

// The model's owed files first, since the old dictionary's words join beneath the whole model. Then the model's files
// are about to hold every word that the old dictionary owes, or the dictionary is to move to a kept name that the next
// start reads, since one beside a saved model counts as moved into it.
bool readOwedFiles() {
  readOwedModelFiles();
  readOwedDictionary();
  return !owes(UserFile::Dictionary) || moveOwed(UserFile::Dictionary);
}

// Saves need a model, so none is made before start-up, and a data folder that no other process's engine owns. The
// folder is asked before any file is read.
ZoStatus checkSave() {
  if (!gIMEInfo.shared.model.pDLM) return ZO_ERR_GENERAL;
  if (const ZoStatus status = mayWrite()) return status;
  return readOwedFiles() ? ZO_OK : ZO_ERR_FILE_IO;
}

// Writes `bytes` in place of the file, once what lies there is out of harm's way.
ZoStatus replace(UserFile file, std::span<const uint8_t> bytes, const char* function, const char* kind) {
  Room room{file};
  if (!room) return ZO_ERR_FILE_IO;
  const ZoStatus status = saveDB(fileName(file), bytes, function, kind);
  if (status != ZO_OK) room.putBack();
  return status;
}

// The model's stream, written in place of "dlm_export".
ZoStatus writeExport() {
  const ModelStream stream{"Zo_DLMExport"};
  if (!stream.hasRoom()) return ZO_ERR_NO_MEMORY;
  if (const LUMStatus status = stream.status()) {
    kLog.error("[Zo_DLMExport] LUMAWDLMExport failed. (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return replace(UserFile::Export, stream.bytes(), "Zo_DLMExport", "DLM export");
}

// A save writes one file of the model beside the other only when the model holds the other's words: the next start
// joins the two as files of one model, the newer by counter and time winning, and a file whose words the model lacks
// may disagree with the saved one on which is newer, so that neither could say what the user deleted. An owed other
// file moves first to its owed name, where every start reads it beneath the model; if it cannot, nothing is written.
// A damaged other file goes aside once the save is written (afterSave).
template <typename Write>
ZoStatus saveModelFile(UserFile file, Write write) {
  if (const ZoStatus status = checkSave()) return status;
  const UserFile other = file == UserFile::Export ? UserFile::Dump : UserFile::Export;
  if (owes(other) && !moveOwed(other)) return ZO_ERR_FILE_IO;
  if (const ZoStatus status = write()) return status;
  afterSave({file});
  return ZO_OK;
}

}  // namespace

ZoStatus DLMStart() {
  beginStart();
  beginModelStart();
  const Sight dictionary = lookAt(UserFile::Dictionary);
  const std::optional<bool> due = dictionary == Sight::Nothing ? false : dictionaryIsDue();
  if (due == true && dictionary != Sight::Unknown && holdsFolder()) {
    if (const ZoStatus status = DLMStart_UDB()) return status;
  } else {
    // Left for the engine that owns the folder, or until a look tells whether it is to move.
    if (dictionary != Sight::Nothing) note(UserFile::Dictionary, due == false ? FileState::TakenIn : FileState::Owed);
    if (readModelFiles() != ZO_OK) return ZO_ERR_GENERAL;
    readModelCopies();
  }
  readOwedDictionaryCopies();
  rememberStart();
  // Only now, since the next start takes a saved model to mean that the old dictionary moved into it.
  if (awaitsSave(UserFile::Dictionary) && Zo_DLMExport() != ZO_OK) {
    kLog.info("[DLMStart_UDB] DLM can not export, try again at the next save.");
  }
  return ZO_OK;
}

}  // namespace zo::host

using namespace zo;
using namespace zo::host;

ZoStatus Zo_DLMExport() { return saveModelFile(UserFile::Export, writeExport); }

ZoStatus Zo_DLMReload() {
  const ZoStatus status = reloadExport();
  if (status == ZO_OK) forgetTakenIn();
  return status;
}

ZoStatus Zo_DLMFlush() {
  return saveModelFile(UserFile::Dump, [] { return replace(UserFile::Dump, modelBytes(), "DLMFlush", "DLM"); });
}
