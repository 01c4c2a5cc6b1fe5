// The load sequence. The host keeps the images, so a load is a pointer hand-off and a parse of the heads.
#include "ldb/load.h"

#include "base/record.h"
#include "core/engine_check.h"
#include "core/shift.h"
#include "language/active_language.h"
#include "language/traits.h"
#include "ldb/frequency_codes.h"
#include "ldb/hooks.h"
#include "ldb/image.h"
#include "ldb/model_load.h"
#include "ldb/substitutions.h"
#include "ldb/word_cursor.h"
#include "ldb/word_list.h"

namespace zo {
namespace {

// Loads one language's image at a time and answers questions that need it. A load changes the
// current number, drops the old image, asks the host's callback for the new one, and adopts it
// once the header, the word list and the module bounds have passed. An image counts as loaded
// while the marker is set and its number equals the current one. The questions about modules and
// letters load their language on demand, so asking one may change the current language and the
// parsed tables in `ldb`.
constexpr uint8_t kFormatVersion = 3;
constexpr uint8_t kDatabaseType = 2;
constexpr uint16_t kNewestLayout = 3;

// The second byte of the number: 0x0109 gives 1.
uint8_t subLanguageId(LdbNum ldbNum) { return static_cast<uint8_t>(ldbNum >> 8); }

// The host may free an image as soon as the engine has turned to another number.
void dropImage(LUMAWEngineInfo& engine) {
  engine.wLdbLoadedMarker = 0;
  engine.pLdbData = nullptr;
  engine.dwLdbSize = 0;

  // The word list and alphabet keep their old contents, which the cleared marker puts out of use.
  // The optional parts are reset, or an image that lacks one would inherit it.
  LdbState& ldb = engine.pShared->ldb;
  ldb.substitutions = {};
  ldb.bLdbHasHCModule = false;
  forgetLanguageModel(ldb.lm);
}

LUMStatus requestImage(LUMAWEngineInfo& engine, LUMAWLdbReadCallback callback, ByteView& image) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (const LUMStatus status = callback(&engine, &data, &size)) return status;
  // A callback may succeed without data. The view is then empty, whatever size was given, and a
  // load turns it down as corrupt by its size.
  image = data ? ByteView{data, size} : ByteView{};
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAWLdbCheckHeader(ByteView image, LdbNum ldbNum) {
  if (image.size() < LUMAWLdbHeader::kSize) return LUMSTATUS_CORRUPT_DB;
  if (image.u8(LUMAWLdbHeader::kFormatVersion) != kFormatVersion) return LUMSTATUS_LDB_BAD_VERSION;
  if (image.u8(LUMAWLdbHeader::kType) != kDatabaseType) return LUMSTATUS_LDB_BAD_TYPE;
  const uint16_t layout = image.be16(LUMAWLdbHeader::kLayout);
  if (layout == 0 || layout > kNewestLayout) return LUMSTATUS_LDB_BAD_LAYOUT;
  const bool sameLanguage = image.u8(LUMAWLdbHeader::kLanguage) == languageId(ldbNum) &&
                            image.u8(LUMAWLdbHeader::kSubLanguage) == subLanguageId(ldbNum);
  return sameLanguage ? LUMSTATUS_NONE : LUMSTATUS_LDB_WRONG_LANG;
}

// A faulty language model keeps the frequency codes out as well.
LUMStatus loadModelAndCodes(const LUMAWSharedInfo& shared, ByteView image, const ModuleDirectory& modules,
                            LdbState& ldb) {
  // With the setting off, the model is not parsed and stays forgotten, as `dropImage` left it.
  if (shared.settings.bContextBasedPrediction) {
    if (const LUMStatus status = _LUMAWLdbLoadLMModule(image, modules, ldb.lm)) return status;
  }
  return loadFrequencyCodes(image, modules, ldb);
}

// A fault in a module is reported, the first in load order, but leaves the words usable without that module.
LUMStatus adoptImage(LUMAWEngineInfo& engine, ByteView image, LdbNum ldbNum) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LdbState& ldb = shared.ldb;
  if (const LUMStatus status = _LUMAWLdbCheckHeader(image, ldbNum)) return status;
  if (const LUMStatus status = _LUMAWLdbParseWordList(image, engine.wordSymb().dwLocale, ldb.alphabet, ldb.words)) {
    return status;
  }
  const std::optional<ModuleDirectory> modules = readModuleDirectory(image, ldb.words);
  if (!modules) return LUMSTATUS_CORRUPT_DB;

  // The tests that can refuse the image all lie above, so a refused one is not handed over. The
  // word count below goes through the engine and needs this hand-off first.
  engine.pLdbData = image.data();
  engine.dwLdbSize = static_cast<uint32_t>(image.size());
  engine.dwImageLdbNum = ldbNum;
  engine.wLdbLoadedMarker = kInitMarker;
  // `_LUMAWLdbEnsureReady` refuses to load anything while this is not set.
  shared.settings.bLdbEnabled = 1;
  _LUMAWLdbSetWordCount(ldb.words, _LUMAWLdbCountWords(engine, ldb.words));

  const LUMStatus substitutions = loadSubstitutionList(image, *modules, ldb.substitutions);
  _LUMAWASDBRefreshLdbLanguage(engine, ldbNum, false);
  const LUMStatus others = loadModelAndCodes(shared, image, *modules, ldb);
  return substitutions != LUMSTATUS_NONE ? substitutions : others;
}

}  // namespace

LUMStatus _LUMAWLdbLoadLanguage(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  if (!_LUMAWLdbLangIdIsSupported(ldbNum)) return LUMSTATUS_LANG_NOT_SUPPORTED;

  LdbNum& current = engine.pShared->languages.dwCurrentLdbNum;
  // Loading the current number again may bring in a different image, so the caches start anew; a
  // change to another number leaves them alone.
  if (current == ldbNum) _LUMAWLdbClearCaches(engine);
  current = ldbNum;
  _LUM_SetDefaultLocale(engine.wordSymb(), ldbNum);
  dropImage(engine);

  if (!engine.pfLdbReadCallback) return LUMSTATUS_NOT_READY;
  current = withSubLanguage(ldbNum);
  // Language 0 means none: the load succeeds with nothing loaded, which is why
  // `_LUMAWLdbMakeCurrent` checks for an image as well as for success.
  if (languageId(ldbNum) == 0) return LUMSTATUS_NONE;

  ByteView image;
  if (const LUMStatus status = requestImage(engine, engine.pfLdbReadCallback, image)) return status;
  return adoptImage(engine, image, current);
}

bool _LUMAWLdbIsLoaded(const LUMAWEngineInfo& engine) {
  return engine.wLdbLoadedMarker == kInitMarker && engine.dwImageLdbNum == engine.pShared->languages.dwCurrentLdbNum;
}

LUMStatus _LUMAWLdbEnsureReady(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  if (!engine.pShared->settings.bLdbEnabled) return LUMSTATUS_NO_INIT;
  if (engine.dwImageLdbNum == ldbNum && _LUMAWLdbIsLoaded(engine)) return LUMSTATUS_NONE;
  const LUMStatus status = _LUMAWLdbLoadLanguage(engine, ldbNum);
  // A faulty module was reported when the language was chosen, and leaves the words usable: so they are every time the
  // image comes back, not only while it stays, which with two languages would be hardly ever.
  const bool loaded = _LUMAWLdbIsLoaded(engine) && engine.dwImageLdbNum == withSubLanguage(ldbNum);
  return loaded ? LUMSTATUS_NONE : status;
}

bool _LUMAWLdbMakeCurrent(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  return _LUMAWLdbEnsureReady(engine, ldbNum) == LUMSTATUS_NONE && _LUMAWLdbIsLoaded(engine);
}

void _LUMAWLdbClearCaches(LUMAWEngineInfo& engine) {
  clearRecord(engine.pShared->ldb.lookupCache);
  clearRecord(engine.pShared->ldb.formCache);
}

bool _LUMAWLdbHasHCModule(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  return _LUMAWLdbMakeCurrent(engine, ldbNum) && engine.pShared->ldb.bLdbHasHCModule;
}

bool _LUMAWActiveLdbHasHCModule(LUMAWEngineInfo& engine) {
  return _LUMAWLdbHasHCModule(engine, activeLanguage(*engine.pShared));
}

bool _LUMAWAnyLdbHasHCModule(LUMAWEngineInfo& engine) {
  if (_LUMAWActiveLdbHasHCModule(engine)) return true;
  // This second question may leave the other language current, so a caller cannot count on the
  // active one afterwards.
  return engine.pShared->languages.hasSecondary() && _LUMAWLdbHasHCModule(engine, otherLanguage(*engine.pShared));
}

bool _LUMAWIsContextPredictionAvailable(LUMAWEngineInfo& engine) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  return shared.settings.bContextBasedPrediction && _LUMAWLdbMakeCurrent(engine, shared.languages.dwPrimaryLdbNum) &&
         (shared.ldb.lm.bLMPresent || shared.ldb.lm.bALMPresent);
}

bool _LUMAWLdbHasNextWordPrediction(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  // The order of the tests matters: `shared` is a reference, so the last one sees the model of the
  // language that the second has just made current.
  return shared.settings.bContextBasedPrediction && _LUMAWLdbMakeCurrent(engine, activeLanguage(shared)) &&
         shared.ldb.lm.bALMPresent;
}

bool _LUMAWLdbIsCharInAlphabet(LUMAWEngineInfo& engine, LdbNum ldbNum, LUMSYMB symbol) {
  // Digits need no database. When it cannot be loaded, a to z stand in for its alphabet.
  if (symbol >= u'0' && symbol <= u'9') return true;
  if (!_LUMAWLdbMakeCurrent(engine, ldbNum)) return symbol >= u'a' && symbol <= u'z';
  return _LUMAWLdbFindSymbolIndex(engine.pShared->ldb.alphabet, symbol).has_value();
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWLdbInit(LUMAWEngineInfo* engine, LUMAWLdbReadCallback callback) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  // Cleared before the callback is checked, so the next use fetches its image through the new
  // callback, and passing a null one unloads the image too.
  engine->wLdbLoadedMarker = 0;
  if (!callback) return LUMSTATUS_BAD_PARAM;
  engine->pfLdbReadCallback = callback;
  _LUMAWLdbClearCaches(*engine);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWLdbValidate(LUMAWEngineInfo* engine, uint32_t ldbNum, LUMAWLdbReadCallback callback) {
  if (!callback) return LUMSTATUS_BAD_POINTER;
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (languageId(ldbNum) == 0) return LUMSTATUS_LDB_WRONG_LANG;

  // The callback learns from the current number which image is wanted.
  LdbNum& current = engine->pShared->languages.dwCurrentLdbNum;
  dropImage(*engine);
  current = withSubLanguage(ldbNum);
  ByteView image;
  const LUMStatus status = requestImage(*engine, callback, image);
  // With number 0 no language is current: the image just fetched is not adopted, and the next use
  // of a language has to load it again.
  current = 0;

  if (status != LUMSTATUS_NONE) return status;
  // This tests the checksum alone, while version, type and language are left to a load. An empty
  // image fails here.
  return hasValidChecksum(image) ? LUMSTATUS_NONE : LUMSTATUS_CORRUPT_DB;
}
