#include "host/migration.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/scoped.h"
#include "host/dictionary_files.h"
#include "host/files.h"
#include "host/heap.h"
#include "host/model_join.h"
#include "host/start_up.h"
#include "host/state.h"
#include "host/user_files.h"
#include "host/user_words.h"
#include "learning/model/word_search.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

// What becomes of the old file.
enum class Ending {
  Done,       // its words are all in the model: once the model is saved, the file goes
  KeptAside,  // not all its words reached the model: it becomes "udb.bak" once the model is saved
  Damaged,    // the engine judged it damaged, and it gave no word to save: it becomes "udb.bak" at once
  Left,       // something failed that may not fail next time: the file is owed, and its words are read again
};

Ending giveUp(const char* reason, Ending ending = Ending::KeptAside) {
  kLog.info("[DLMStart_UDB] %s backup it.", reason);
  return ending;
}

Ending tryAgainLater(const char* reason) {
  kLog.info("[DLMStart_UDB] %s try again at the next save.", reason);
  return Ending::Left;
}

struct OldWords {
  OldDictionary dictionary;
  int32_t length = 0;             // of the listing
  const char* failure = nullptr;  // the stage that failed
};

// Lists the words of the dictionary at `path` in a new block, which the caller must release.
OldWords readOldWords(const std::string& path, LUMSYMB*& words) {
  const OldDictionaryReading reading = attachOldDictionary(path);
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
    case OldDictionary::Damaged: return giveUp(old.failure, Ending::Damaged);
    case OldDictionary::Whole:
    case OldDictionary::Partly: break;
  }
  if (modelStart != ZO_OK) return tryAgainLater("DLM can not init.");
  if (DLM_UDB_addWordsToDLM(words, old.length) > 0) return giveUp("Not every word reached the DLM,");
  return old.dictionary == OldDictionary::Whole ? Ending::Done : giveUp("Not every record reached the UDB,");
}

FileState stateAfter(Ending ending) {
  switch (ending) {
    case Ending::Done: return FileState::TakenIn;
    case Ending::KeptAside:
    case Ending::Damaged: return FileState::Damaged;
    case Ending::Left: break;
  }
  return FileState::Owed;
}

// The dictionary goes, or aside, once the model that holds what it could give is saved.
void noteEnding(Ending ending) {
  note(UserFile::Dictionary, stateAfter(ending));
  if (ending == Ending::Done) settleOnSave(UserFile::Dictionary, Settling::Remove);
  if (ending == Ending::KeptAside) settleOnSave(UserFile::Dictionary, Settling::KeepAside);
  if (ending == Ending::Damaged) keepAside(UserFile::Dictionary);
}

// A dictionary read once the model is attached, with the model set aside meanwhile; its words join the model.
Ending readOldWordsAgain(const std::string& path) {
  LUMSYMB* udbWords = nullptr;
  const ScopeExit release{[&] { releaseBlock({"DLMStart_UDB", "udbWords"}, udbWords); }};
  const OldWords old = [&] {
    const ModelSetAside model;
    // The transfer of an upgrade would carry the substitutions as well, which start-up has not attached yet.
    const ScopedValue substitutions{gIMEInfo.shared.stores.pASDBInfo, nullptr};
    // Attaching the dictionary and taking it off again switch it off, where the kind of field may have switched it on.
    const ScopedValue dictionaryInUse{gIMEInfo.shared.settings.bRudbEnabled};
    const ScopeExit detach{[] { LUMAWRUDBInit(kEngine, nullptr, 0, nullptr); }};
    return readOldWords(path, udbWords);
  }();
  // As at start-up, before any language or kind of field is chosen: the words are looked for in the model, and neither
  // a database nor the field's word list keeps one out of it.
  const ScopedValue inUse{gIMEInfo.shared.settings.bDlmEnabled, uint8_t{1}};
  const ScopedValue noLanguage{gIMEInfo.shared.languages, Languages{}};
  const ScopedValue noFieldList{gIMEInfo.shared.settings.bMdbEnabled, uint8_t{0}};
  return moveIntoModel(old, ZO_OK, udbWords);
}

// Whether the model holds the word as deleted: an explicit addition would turn the marker back into the word, whatever
// the case of its letters.
bool holdsAsDeleted(SymbView word) {
  const LUMAWDLMInfo* block = gIMEInfo.shared.model.pDLM;
  if (!block || word.empty()) return false;
  return dlm::findRecord(*block, dlm::WordPattern::anyCase(word, language::kNone),
                         [](const LUMAWDLMWordRecord& record) { return record.source == dlm::kLevelDeleted; });
}

// What lies at a model file's name. Where a look at it fails, the listing of its folder can prove only that the name
// is free: a name that it lists may be a saved model, or a folder or a FIFO that the next save moves aside, and what
// lies there stays unknown.
Sight modelFileAt(UserFile file) {
  const Sight sight = lookAt(file);
  if (sight != Sight::Unknown) return sight;
  std::vector<std::string> names;
  if (!platform::listFolder(folderOf(pathOf(file)).c_str(), names)) return Sight::Unknown;
  return std::ranges::count(names, fileName(file)) > 0 ? Sight::Unknown : Sight::Nothing;
}

// Old words join beneath the whole model: every event of the model came after them, and a model file not yet read may
// hold the deletion of one of them. Once such a word is in, a later join of that file cannot tell the deletion from an
// older word, and the word would win. So they enter only once no model file is owed and every owed copy of one is read,
// and until then wait where they lie: a copy at its name, and the dictionary at its own until a save must write a model
// file beside it.
bool modelIsWhole() {
  return !owes(UserFile::Export) && !owes(UserFile::Dump) && owedCopiesTakenIn(UserFile::Export) &&
         owedCopiesTakenIn(UserFile::Dump);
}

// Whether the start left the dictionary's copies unread, for a save of this run to read once the model is whole.
bool gCopiesWait = false;

void readCopies() {
  gCopiesWait = false;
  for (const Copy& copy : owedCopiesOf(UserFile::Dictionary)) {
    noteCopyRead(UserFile::Dictionary, copy, stateAfter(readOldWordsAgain(copy.path)));
  }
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

std::optional<bool> dictionaryIsDue() {
  std::optional<bool> due = true;
  for (const UserFile file : {UserFile::Export, UserFile::Dump}) {
    switch (modelFileAt(file)) {
      case Sight::File: return false;
      case Sight::Unknown: due.reset(); break;
      // Something at a model file's name that is not a regular file is no model: it is owed, and moved aside once the
      // model is saved.
      case Sight::OddObject: note(file, FileState::Owed); break;
      case Sight::Nothing: break;
    }
  }
  return due;
}

ZoStatus DLMStart_UDB() {
  LUMSYMB* udbWords = nullptr;
  const ScopeExit release{[&] { releaseBlock({"DLMStart_UDB", "udbWords"}, udbWords); }};
  const OldWords old = readOldWords(pathOf(UserFile::Dictionary), udbWords);
  const ZoStatus status = DLM_UDB_DLMStart_Empty();
  // The model's copies that earlier runs could not read are the model too, so the old words join beneath them.
  if (status == ZO_OK) readModelCopies();
  noteEnding(moveIntoModel(old, status, udbWords));
  return status;
}

void readOwedDictionary() {
  if (!gCopiesWait && !owes(UserFile::Dictionary)) return;
  if (!modelIsWhole()) return;
  if (gCopiesWait) readCopies();
  if (!owes(UserFile::Dictionary)) return;
  if (lookAt(UserFile::Dictionary) == Sight::Nothing) return note(UserFile::Dictionary, FileState::Absent);
  const std::optional<bool> due = dictionaryIsDue();
  if (due == true) return noteEnding(readOldWordsAgain(pathOf(UserFile::Dictionary)));
  // A model file that another engine saved meanwhile holds its words.
  if (due == false) note(UserFile::Dictionary, FileState::TakenIn);
}

void readOwedDictionaryCopies() {
  gCopiesWait = mayHaveOwedCopies(UserFile::Dictionary);
  if (gCopiesWait && modelIsWhole()) readCopies();
}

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

// Every old word enters the model here, whatever name its dictionary lay under and whenever it is read. The words join
// beneath the model, as an older source's do: where the model holds a word, in use or deleted, the model wins, since
// nothing wrote the dictionary after the model began.
int32_t DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length) {
  const SymbView listing{list, static_cast<size_t>(length)};
  forEachListedWord(listing, [](SymbView word) {
    if (!holdsAsDeleted(word)) addUnknownWord(word.data(), static_cast<int32_t>(word.size()));
  });
  // A full model makes room by dropping its oldest words, so they are looked for only once all are in. A word that
  // could not be listed is an empty one, and is never found. One that the model holds as deleted is not missing: the
  // deletion is the later event.
  int32_t missing = 0;
  forEachListedWord(listing, [&](SymbView word) {
    missing +=
        !Zo_isKnownWord(word.data(), static_cast<int32_t>(word.size() * sizeof(LUMSYMB))) && !holdsAsDeleted(word);
  });
  if (missing > 0) kLog.info("[DLM_UDB_addWordsToDLM] %d words can not be added.", missing);
  return missing;
}

}  // namespace zo::host
