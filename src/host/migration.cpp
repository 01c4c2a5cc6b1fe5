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

// Whether the old file and its words are still needed.
enum class Ending {
  Done,       // its words are all saved in the model: the file goes
  KeptAside,  // the engine judged it damaged, or not all its words reached the model: it becomes "udb.bak"
  Left,       // something failed that may not fail next time: the file stays, and the next start migrates it again
};

// While the model lacks the words of a file that is left for the next start, no save of the model may take its place,
// since the next start would then never read the file again.
bool gWordsAwaitMigration = false;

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
  const ZoStatus status = DLM_UDB_addWordsToDLM(words, old.length);
  if (status == ZO_ERR_GENERAL) return giveUp("Not every word reached the DLM,");
  if (status != ZO_OK) return tryAgainLater("DLM can not export,");
  return old.dictionary == OldDictionary::Whole ? Ending::Done : giveUp("Not every record reached the UDB,");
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

  const Ending ending = moveIntoModel(old, status, udbWords);
  gWordsAwaitMigration = ending == Ending::Left && (old.dictionary == OldDictionary::Unread || status != ZO_OK);
  if (ending == Ending::Done) {
    UDB_remove();
    kLog.info("[DLMStart_UDB] Done");
  } else if (ending == Ending::KeptAside) {
    UDB_backup();
  }
  return status;
}

ZoStatus holdBackSaveOfModel() {
  if (!gWordsAwaitMigration || !IS_UDB_EXIST()) return ZO_OK;
  kLog.error("[DLMStart_UDB] UDB is not migrated yet, so the DLM is not saved.");
  return ZO_ERR_FILE_IO;
}

void forgetOldWords() { gWordsAwaitMigration = false; }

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

ZoStatus DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length) {
  const SymbView listing{list, static_cast<size_t>(length)};
  forEachListedWord(listing, [](SymbView word) { addUnknownWord(word.data(), static_cast<int32_t>(word.size())); });
  // A full model makes room by dropping its oldest words, so they are looked for only once all are in. A word that
  // could not be listed is an empty one, and is never found.
  int missing = 0;
  forEachListedWord(listing, [&](SymbView word) {
    missing += !Zo_isKnownWord(word.data(), static_cast<int32_t>(word.size() * sizeof(LUMSYMB)));
  });

  // Only now, since the next start takes an export file to mean that the migration is over.
  if (const ZoStatus status = Zo_DLMExport()) return status;
  if (missing == 0) return ZO_OK;
  kLog.info("[DLM_UDB_addWordsToDLM] %d words can not be added.", missing);
  return ZO_ERR_GENERAL;
}

}  // namespace zo::host
