// Keeps the substitution store's record of a language in step with the list that its database carries.
#include "ldb/hooks.h"
#include "ldb/substitutions.h"
#include "learning/stores/substitution_image.h"
#include "learning/stores/substitutions.h"

namespace zo {
namespace {

// False when no record could be had for the language.
bool trackList(SubstitutionImage& store, uint8_t language, uint16_t entryCount, bool force) {
  store._LUMAWASDBEnsureLang(language);
  store._LUMAWASDBLangToFront(language);
  const auto known = store.listOf(language);
  if (known && !force && known->entryCount == entryCount) return true;

  LdbListState allEnabled{language, entryCount, entryCount, {}};
  allEnabled.enabled.fill(0xFF);
  return store.storeList(allEnabled);
}

// The language keeps its record, but is the first to lose it.
void forgetList(SubstitutionImage& store, uint8_t language) {
  const auto known = store.listOf(language);
  if (!known || known->entryCount == 0) return;
  store._LUMAWASDBLangToBack(language);
  store.storeList({language, 0, 0, {}});
}

}  // namespace

void _LUMAWASDBRefreshLdbLanguage(LUMAWEngineInfo& engine, LdbNum ldbNum, bool force) {
  engine.pShared->stores.sASDBCursor = {};
  auto store = SubstitutionImage::attached(engine);
  const uint8_t language = languageId(ldbNum);
  if (!store || language == 0 || engine.wLdbLoadedMarker != kInitMarker) return;

  const LdbSubstitutionList& list = engine.pShared->ldb.substitutions;
  if (!list.bPresent) {
    forgetList(*store, language);
  } else if (trackList(*store, language, list.wEntryCount, force)) {
    // A user's entry hides the built-in one with the same shortcut.
    for (const RingRecord& entry : store->all()) {
      if (!entry.free) disableLdbShortcut(engine, ldbNum, store->shortcut(entry).text());
    }
  }
}

bool _LUMAWASDBIsLdbEntryEnabled(LUMAWEngineInfo& engine, LdbNum ldbNum, uint16_t number) {
  const auto store = SubstitutionImage::attached(engine);
  if (!store) return true;
  const auto list = store->listOf(languageId(ldbNum));
  return list && list->isEnabled(number);
}

bool _LUMAWASDBDisableLdbEntry(LUMAWEngineInfo& engine, LdbNum ldbNum, uint16_t number) {
  auto store = SubstitutionImage::attached(engine);
  if (!store || number >= LdbListState::kTrackedEntries) return false;
  auto list = store->listOf(languageId(ldbNum));
  if (!list || !list->isEnabled(number)) return false;

  list->enabled[number / 8] &= static_cast<uint8_t>(~(1U << number % 8));
  if (list->enabledCount > 0) --list->enabledCount;  // an imported count need not agree with its bitmap
  return store->storeList(*list);
}

bool disableLdbShortcut(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView shortcut) {
  LdbSubstitution entry{};
  return _LUMAWLdbASFindShortcut(engine, ldbNum, shortcut, entry) == LUMSTATUS_NONE &&
         _LUMAWASDBDisableLdbEntry(engine, ldbNum, entry.number);
}

}  // namespace zo
