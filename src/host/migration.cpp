#include "host/migration.h"

#include <algorithm>

#include "base/scoped.h"
#include "host/dictionary_files.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/model_files.h"
#include "host/start_up.h"
#include "host/state.h"
#include "host/user_words.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

// What becomes of the old file.
enum class Ending {
  Done,       // its words are all in the model: once the model is saved, the file goes
  KeptAside,  // the engine judged it damaged, or not all its words reached the model: it becomes "udb.bak"
  Left,       // something failed that may not fail next time: the file stays, and its words are read again
};

// What the old file waits for while this start lasts.
enum class OldFile {
  Settled,      // it is gone, kept aside, or was never there
  AwaitsLook,   // whether the model has a file, and so whether the old file is to move, is not known yet
  AwaitsWords,  // the model lacks its words, so no save of the model may take the file's place
  AwaitsSave,   // the model holds what it could give, and it ends as gEndingOnceSaved says once the model is saved
};
OldFile gOldFile = OldFile::Settled;
Ending gEndingOnceSaved = Ending::Done;

Ending giveUp(const char* reason) {
  kLog.info("[DLMStart_UDB] %s backup it.", reason);
  return Ending::KeptAside;
}

Ending tryAgainLater(const char* reason) {
  kLog.info("[DLMStart_UDB] %s try again at the next start.", reason);
  return Ending::Left;
}

struct OldWords {
  OldDictionary dictionary;
  int32_t length = 0;             // of the listing
  const char* failure = nullptr;  // the stage that failed
};

// Lists the dictionary's words in a new block, which the caller must release.
OldWords readOldWords(LUMSYMB*& words) {
  const OldDictionaryReading reading = attachOldDictionary();
  if (reading.outcome == OldDictionary::Damaged || reading.outcome == OldDictionary::Unread) {
    return {reading.outcome, 0, "UDB can not init successfully,"};
  }
  uint16_t count = 0;
  if (LUMAWUDBGetWordCount(kEngine, &count) != LUMSTATUS_NONE) {
    return {OldDictionary::Unread, 0, "UDB can not get words size,"};
  }
  const int32_t capacity = count * kListedWordRoom;
  if (mallocUDB(&words, capacity * int32_t{sizeof(LUMSYMB)}) != ZO_OK) {
    return {OldDictionary::Unread, 0, "UDB can not allocate words buffer,"};
  }
  int32_t length = 0;
  if (Zo_UDBGetWordAll(words, capacity, &length) != ZO_OK) {
    return {OldDictionary::Unread, 0, "UDB can not get words successfully,"};
  }
  return {reading.outcome, length};
}

Ending moveIntoModel(const OldWords& old, ZoStatus modelStart, const LUMSYMB* words) {
  switch (old.dictionary) {
    case OldDictionary::Unread: return tryAgainLater(old.failure);
    case OldDictionary::Damaged: return giveUp(old.failure);
    case OldDictionary::Whole:
    case OldDictionary::Partly: break;
  }
  if (modelStart != ZO_OK) return tryAgainLater("DLM can not init.");
  if (DLM_UDB_addWordsToDLM(words, old.length) > 0) return giveUp("Not every word reached the DLM,");
  return old.dictionary == OldDictionary::Whole ? Ending::Done : giveUp("Not every record reached the UDB,");
}

// A damaged file gave no word to save, and goes aside at once; any other waits for the model to be saved.
void await(const OldWords& old, Ending ending) {
  gEndingOnceSaved = ending;
  gOldFile = ending == Ending::Left ? OldFile::AwaitsWords : OldFile::AwaitsSave;
  if (old.dictionary == OldDictionary::Damaged) settleOldFile();
}

// The file that this start could not read is read now, with the model set aside meanwhile, and its words join the
// model.
void readOldWordsAgain() {
  LUMSYMB* udbWords = nullptr;
  const ScopeExit release{[&] { releaseBlock({"DLMStart_UDB", "udbWords"}, udbWords); }};
  const OldWords old = [&] {
    const ModelSetAside model;
    // The transfer of an upgrade would carry the substitutions as well, which start-up has not attached yet.
    const ScopedValue substitutions{gIMEInfo.shared.stores.pASDBInfo, nullptr};
    // Attaching the dictionary and taking it off again switch it off, where the kind of field may have switched it on.
    const ScopedValue dictionaryInUse{gIMEInfo.shared.settings.bRudbEnabled};
    const ScopeExit detach{[] { LUMAWRUDBInit(kEngine, nullptr, 0, nullptr); }};
    return readOldWords(udbWords);
  }();
  // As at start-up, before any language or kind of field is chosen: the words are looked for in the model, and neither
  // a database nor the field's word list keeps one out of it.
  const ScopedValue inUse{gIMEInfo.shared.settings.bDlmEnabled, uint8_t{1}};
  const ScopedValue noLanguage{gIMEInfo.shared.languages, Languages{}};
  const ScopedValue noFieldList{gIMEInfo.shared.settings.bMdbEnabled, uint8_t{0}};
  await(old, moveIntoModel(old, ZO_OK, udbWords));
}

// A model that has a file, as at any start with one, leaves the old file where it is, and takes none of its words.
void lookAtModelFiles() {
  const std::optional<bool> modelFile = hasModelFile();
  if (modelFile) gOldFile = *modelFile ? OldFile::Settled : OldFile::AwaitsWords;
}

// The pieces between the separators, even empty ones, and the last one unless it is empty.
template <typename Use>
void forEachListedWord(SymbView rest, Use use) {
  while (!rest.empty()) {
    const SymbView word = rest.substr(0, rest.find(kListSeparator));
    use(word);
    rest.remove_prefix(std::min(word.size() + 1, rest.size()));
  }
}

}  // namespace

ZoStatus DLMStart_UDB() {
  LUMSYMB* udbWords = nullptr;
  const ScopeExit release{[&] { releaseBlock({"DLMStart_UDB", "udbWords"}, udbWords); }};
  const OldWords old = readOldWords(udbWords);
  const ZoStatus status = DLM_UDB_DLMStart_Empty();

  await(old, moveIntoModel(old, status, udbWords));
  // Only now, since the next start takes a saved model to mean that the migration is over.
  if (gOldFile == OldFile::AwaitsSave && Zo_DLMExport() != ZO_OK) {
    kLog.info("[DLMStart_UDB] DLM can not export, try again at the next save.");
  }
  return status;
}

ZoStatus holdBackSaveOfModel() {
  if (gOldFile == OldFile::AwaitsLook) lookAtModelFiles();
  if (gOldFile == OldFile::AwaitsLook) {
    kLog.error("[DLMStart_UDB] Whether UDB is to be migrated is not known yet, so the DLM is not saved.");
    return ZO_ERR_FILE_IO;
  }
  if (gOldFile != OldFile::AwaitsWords) return ZO_OK;
  if (IS_UDB_EXIST()) {
    readOldWordsAgain();
  } else {
    gOldFile = OldFile::Settled;
  }
  if (gOldFile != OldFile::AwaitsWords) return ZO_OK;
  kLog.error("[DLMStart_UDB] UDB is not migrated yet, so the DLM is not saved.");
  return ZO_ERR_FILE_IO;
}

void settleOldFile() {
  if (gOldFile != OldFile::AwaitsSave) return;
  const bool settled = gEndingOnceSaved == Ending::Done ? UDB_remove() : UDB_backup();
  if (!settled && IS_UDB_EXIST()) return;  // tried again after the next save
  if (gEndingOnceSaved == Ending::Done) kLog.info("[DLMStart_UDB] Done");
  gOldFile = OldFile::Settled;
}

void forgetOldWords() { gOldFile = OldFile::Settled; }

void awaitLookAtModelFiles() { gOldFile = OldFile::AwaitsLook; }

ZoStatus mallocUDB(LUMSYMB** buffer, int32_t size) {
  *buffer = static_cast<LUMSYMB*>(platform::allocate(static_cast<size_t>(std::max(size, 1))));
  if (!*buffer) {
    kLog.warning("[mallocUDB] Allocate memory of udbWords (size=%d) failed", size);
    return ZO_ERR_NO_MEMORY;
  }
  kLog.info("[mallocUDB] Allocate memory of udbWords (size=%d)", size);
  return ZO_OK;
}

LUMStatus DLM_UDB_ReZoInit() { return restartWordEngine("DLM_Re_Zo_Init"); }

ZoStatus DLM_UDB_DLMStart_Empty() {
  if (const LUMStatus status = DLM_UDB_ReZoInit()) return status;
  return DLMStart_Empty();
}

int32_t DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length) {
  const SymbView listing{list, static_cast<size_t>(length)};
  forEachListedWord(listing, [](SymbView word) { addUnknownWord(word.data(), static_cast<int32_t>(word.size())); });
  // A full model makes room by dropping its oldest words, so they are looked for only once all are in. A word that
  // could not be listed is an empty one, and is never found.
  int32_t missing = 0;
  forEachListedWord(listing, [&](SymbView word) {
    missing += !Zo_isKnownWord(word.data(), static_cast<int32_t>(word.size() * sizeof(LUMSYMB)));
  });
  if (missing > 0) kLog.info("[DLM_UDB_addWordsToDLM] %d words can not be added.", missing);
  return missing;
}

}  // namespace zo::host
