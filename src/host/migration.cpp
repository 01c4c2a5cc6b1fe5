#include "host/migration.h"

#include <algorithm>
#include <optional>

#include "base/scoped.h"
#include "host/dictionary_files.h"
#include "host/heap.h"
#include "host/model_files.h"
#include "host/start_up.h"
#include "host/state.h"
#include "host/user_words.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

std::nullopt_t giveUp(const char* reason) {
  kLog.info("[DLMStart_UDB] %s backup it.", reason);
  return std::nullopt;
}

// Lists the dictionary's words in a new block, which the caller must release. Returns the length of the listing.
std::optional<int32_t> readOldWords(LUMSYMB*& words) {
  if (UDB_init() != ZO_OK) return giveUp("UDB can not init successfully,");
  uint16_t count = 0;
  if (LUMAWUDBGetWordCount(kEngine, &count) != LUMSTATUS_NONE) return giveUp("UDB can not get words size,");

  const int32_t capacity = count * kListedWordRoom;
  if (mallocUDB(&words, capacity * int32_t{sizeof(LUMSYMB)}) != ZO_OK) {
    return giveUp("UDB can not allocate words buffer,");
  }
  int32_t length = 0;
  if (Zo_UDBGetWordAll(words, capacity, &length) != ZO_OK) return giveUp("UDB can not get words successfully,");
  return length;
}

bool saveInModel(ZoStatus modelStart, const LUMSYMB* words, int32_t length) {
  if (modelStart != ZO_OK) {
    giveUp("DLM can not init.");
    return false;
  }
  const ZoStatus status = DLM_UDB_addWordsToDLM(words, length);
  if (status != ZO_OK) giveUp(status == ZO_ERR_GENERAL ? "Not every word reached the DLM," : "DLM can not export,");
  return status == ZO_OK;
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
  const std::optional<int32_t> length = readOldWords(udbWords);
  const ZoStatus status = DLM_UDB_DLMStart_Empty();

  if (length && saveInModel(status, udbWords, *length)) {
    UDB_remove();
    kLog.info("[DLMStart_UDB] Done");
  } else {
    UDB_backup();
  }
  return status;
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
