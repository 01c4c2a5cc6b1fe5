#include "learning/stores/substitutions.h"

#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "core/engine_check.h"
#include "core/word_shapes.h"
#include "ldb/hooks.h"
#include "ldb/load.h"
#include "ldb/substitutions.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/stored_words.h"
#include "learning/stores/substitution_image.h"
#include "lum/settings.h"

namespace zo {
namespace {

// Counted down from here, the entries' probabilities lie too close for a float: most of them tie.
constexpr int32_t kLastEntryProb = (1 << 30) - 1;

// Switching a list of substitutions on goes through its setter, so that the list is built again with it. Only while a
// re-selected word is held does the setter refuse: a fresh store offers its substitutions even then, and the setting is
// stored without the rebuild request, which would end that reselection.
void switchOn(LUMAWEngineInfo& engine, uint8_t& setting, LUMStatus (*setter)(LUMAWEngineInfo*)) {
  if (setter(&engine) != LUMSTATUS_INPUT_IN_PROGRESS || setting == 1) return;
  setting = 1;
  engine.pShared->stores.sASDBCursor = {};
}

// The image is formatted first, since loading a language walks its entries.
void reset(LUMAWEngineInfo& engine, SubstitutionImage store) {
  LUMAWSharedInfo& shared = *engine.pShared;
  store.format();
  shared.stores.sASDBCursor = {};
  _LUMAWLdbEnsureReady(engine, shared.languages.dwPrimaryLdbNum);
  if (shared.ldb.substitutions.wEntryCount != 0) {
    _LUMAWASDBRefreshLdbLanguage(engine, shared.languages.dwCurrentLdbNum, /*force=*/true);
  }
  switchOn(engine, shared.settings.bUserDefinedAutoSubstitution, LUMAWSetUserDefinedAutoSubstitution);
  switchOn(engine, shared.settings.bLdbAutoSubstitution, LUMAWSetLDBAutoSubstitution);
}

std::optional<LUMSimpleWord> findUserText(LUMAWEngineInfo& engine, SymbView shortcut) {
  const auto store = SubstitutionImage::attached(engine);
  if (!store || !engine.pShared->settings.bUserDefinedAutoSubstitution) return std::nullopt;
  const uint32_t locale = engine.wordSymb().dwLocale;
  const auto entry =
      store->find(shortcut.size(), [&](SymbView stored) { return equalIgnoringCase(stored, shortcut, locale); });
  if (!entry) return std::nullopt;
  return store->text(*entry);
}

bool deleteUserEntry(SubstitutionImage& store, SymbView shortcut) {
  const auto entry = store.find(shortcut.size(), [&](SymbView stored) { return stored == shortcut; });
  if (entry) store.remove(*entry);
  return entry.has_value();
}

}  // namespace

LUMStatus openSubstitutions(LUMAWEngineInfo& engine) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  if (!shared.stores.pASDBInfo && !shared.settings.bLdbAutoSubstitution) return LUMSTATUS_NO_ASDB;
  return _LUMAWLdbEnsureReady(engine, shared.languages.dwPrimaryLdbNum);
}

bool _LUMAWASDBFindShortcut(LUMAWEngineInfo& engine, SymbView word, bool exactCase, std::span<LUMSYMB> storedSpelling) {
  const auto store = SubstitutionImage::attached(engine);
  if (!store || !isWordLength(word.size())) return false;

  const Languages& languages = engine.pShared->languages;
  const CaseRules rules{languages, languages.dwPrimaryLdbNum};
  const auto matches = [&](LUMSYMB stored, LUMSYMB given) {
    if (engine.pfConvertSymb) engine.pfConvertSymb(engine.pConvertSymbInfo, &stored);
    return exactCase ? given == stored : rules.isOrFlipsTo(given, stored);
  };
  const auto entry = store->find(
      word.size(), [&](SymbView stored) { return std::equal(stored.begin(), stored.end(), word.begin(), matches); });
  if (entry && !storedSpelling.empty()) {
    store->shortcut(*entry).text().copy(storedSpelling.data(), storedSpelling.size());
  }
  return entry.has_value();
}

void adoptShortcutSpelling(LUMAWEngineInfo& engine, std::span<LUMSYMB> word, bool exactCase) {
  const Languages& languages = engine.pShared->languages;
  const SymbView text{word.data(), word.size()};
  if (_LUMAWASDBFindShortcut(engine, text, exactCase, word)) return;
  if (_LUMAWLdbASIsShortcut(engine, languages.dwPrimaryLdbNum, text, exactCase, word)) return;
  if (languages.hasSecondary()) _LUMAWLdbASIsShortcut(engine, languages.dwSecondaryLdbNum, text, exactCase, word);
}

void _LUMAWASDBGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const auto store = SubstitutionImage::attached(engine);
  if (!store || !shared.settings.bAsdbEnabled || length == 0) return;

  int32_t entriesLeft = store->entryCount();
  for (const RingRecord& entry :
       store->regionsFrom(SubstitutionImage::_LUMAWASDBGetBucket(shared.search.wMinWordLength))) {
    if (entry.free) continue;
    LUMAWPrivWordInfo candidate = freshCandidate(store->shortcut(entry).text());
    candidate.setSubstitution(store->text(entry).text());
    candidate.bWordSource = LUMAW_SOURCE_ASDB;
    candidate.bSearchLanguage = anyLanguageSlot(shared);
    candidate.fKeyMatchScore = 1.0f;
    candidate.fWordProb = static_cast<float>(kLastEntryProb + entriesLeft--);
    if (!_LUMAWSelLstQualifyWord(engine, candidate, start, length)) continue;
    if (_LUMAWSelLstModeIs3Or4(shared)) candidate.fWordProb = kStoredWordProb;
    _LUMAWSelLstAddWord(engine, candidate, length, pass);
  }
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWASDBInit(LUMAWEngineInfo* engine, LUMAWASDBInfo* image, uint16_t size, LUMAWDBWriteCallback write) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!isImageWithSize(image, size)) return LUMSTATUS_BAD_POINTER;
  if (image && size < kMinASDBSize) return LUMSTATUS_BAD_SIZE;

  LUMAWSharedInfo& shared = *engine->pShared;
  const LUMStatus outcome = attachOutcome(shared.stores.pASDBInfo, image, size);
  engine->pfASDBWriteCallback = write;
  shared.stores.pASDBInfo = image;
  if (image && !SubstitutionImage::adopt(*engine, size)) reset(*engine, *SubstitutionImage::attached(*engine));
  _LUMAWASDBRefreshLdbLanguage(*engine, shared.languages.dwCurrentLdbNum, /*force=*/false);

  // The databases' own substitutions need no store, so they stay on without one.
  if (image) switchOn(*engine, shared.settings.bUserDefinedAutoSubstitution, LUMAWSetUserDefinedAutoSubstitution);
  switchOn(*engine, shared.settings.bLdbAutoSubstitution, LUMAWSetLDBAutoSubstitution);
  shared.settings.bAsdbEnabled = 1;
  return outcome;
}

LUMStatus LUMAWASDBReset(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  const auto store = SubstitutionImage::attached(*engine);
  if (!store) return LUMSTATUS_NO_ASDB;
  reset(*engine, *store);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWASDBAddEntry(LUMAWEngineInfo* engine, const LUMSYMB* shortcut, const LUMSYMB* substitution,
                            uint16_t shortcutLength, uint16_t substitutionLength) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!shortcut || !substitution) return LUMSTATUS_BAD_POINTER;
  auto store = SubstitutionImage::attached(*engine);
  if (!store) return LUMSTATUS_NO_ASDB;
  if (!engine->pShared->settings.bUserDefinedAutoSubstitution) return LUMSTATUS_USER_AS_OFF;
  if (!isWordLength(shortcutLength) || !isWordLength(substitutionLength)) return LUMSTATUS_BAD_PARAM;
  const SymbView word{shortcut, shortcutLength};
  const SymbView text{substitution, substitutionLength};
  if (_LUM_HasNonWordSymb(word) || isOneOf(u'\0', text)) return LUMSTATUS_INVALID_CHARS;

  if (_LUMAWASDBFindShortcut(*engine, word, /*exactCase=*/false)) return LUMSTATUS_WORD_FOUND;
  if (!store->add(word, text)) return LUMSTATUS_DB_FULL;
  disableLdbShortcut(*engine, engine->pShared->languages.dwCurrentLdbNum, word);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWASDBFindEntry(LUMAWEngineInfo* engine, const LUMSYMB* shortcut, uint16_t shortcutLength,
                             LUMSYMB* substitution, uint16_t capacity, uint16_t* substitutionLength) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!shortcut) return LUMSTATUS_BAD_POINTER;
  if (const LUMStatus status = openSubstitutions(*engine)) return status;
  if (!isWordLength(shortcutLength)) return LUMSTATUS_BAD_PARAM;
  if (substitution && capacity < kMaxWordLength) return LUMSTATUS_BUFFER_TOO_SMALL;

  const auto answer = [&](SymbView text, LUMStatus status) {
    if (substitution && substitutionLength) {
      substitution[0] = 0;
      copyOut(text, substitution, substitutionLength);
    }
    return status;
  };
  const SymbView word{shortcut, shortcutLength};
  if (const auto text = findUserText(*engine, word)) return answer(text->text(), LUMSTATUS_NONE);
  if (!engine->pShared->settings.bLdbAutoSubstitution) return LUMSTATUS_NO_MATCH;

  const LdbNum ldbNum = engine->pShared->languages.dwPrimaryLdbNum;
  LdbSubstitution entry{};
  if (const LUMStatus status = _LUMAWLdbASFindShortcut(*engine, ldbNum, word, entry)) return status;
  if (!_LUMAWASDBIsLdbEntryEnabled(*engine, ldbNum, entry.number)) return answer(u"", LUMSTATUS_NO_MATCH);
  return answer(entry.text.text(), LUMSTATUS_NONE);
}

LUMStatus LUMAWASDBDeleteEntry(LUMAWEngineInfo* engine, const LUMSYMB* shortcut, uint16_t shortcutLength) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!shortcut) return LUMSTATUS_BAD_POINTER;
  if (!isWordLength(shortcutLength)) return LUMSTATUS_BAD_PARAM;
  auto store = SubstitutionImage::attached(*engine);
  if (!store) return LUMSTATUS_NO_ASDB;
  if (const LUMStatus status = openSubstitutions(*engine)) return status;

  const LUMAWSharedInfo& shared = *engine->pShared;
  const SymbView word{shortcut, shortcutLength};
  const bool deleted =
      (shared.settings.bUserDefinedAutoSubstitution && deleteUserEntry(*store, word)) ||
      (shared.settings.bLdbAutoSubstitution && disableLdbShortcut(*engine, shared.languages.dwPrimaryLdbNum, word));
  if (!deleted) return LUMSTATUS_NO_MATCH;
  _LUMAWRUDBDeleteReorderWord(*engine, word);
  return LUMSTATUS_NONE;
}
