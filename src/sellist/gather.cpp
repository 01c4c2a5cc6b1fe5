#include "sellist/gather.h"

#include <array>

#include "base/saturate.h"
#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/host_word_list.h"
#include "candidates/list_word.h"
#include "candidates/search_setup.h"
#include "candidates/storage.h"
#include "language/traits.h"
#include "ldb/substitutions.h"
#include "learning/model/model.h"
#include "learning/stores/context_store.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/substitutions.h"
#include "sellist/special_words.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

constexpr uint32_t kFirstDigitProbability = 1000;
constexpr float kFirstDomainProbability = 99.0f;
constexpr size_t kDomainLength = 4;
constexpr std::array<SymbView, 3> kDomains{u".com", u".net", u".org"};

// The running search.
struct Gathering {
  LUMAWEngineInfo& engine;
  size_t start;
  size_t length;
  uint32_t pass;

  LUMStatus ask(LUMStatus (*source)(LUMAWEngineInfo&, size_t, size_t, uint32_t)) const {
    return source(engine, start, length, pass);
  }
};

void _LUMAWSelLstAddStringWord(const Gathering& search, SymbView text, uint8_t source, float probability) {
  LUMAWPrivWordInfo word = ownCandidate(*search.engine.pShared, text, sourceInPass(source, search.pass), probability);
  _LUMAWSelLstQualifyAndAddWord(search.engine, word, search.start, search.length, search.pass);
}

// The digits keep their order on the key. Where probability counts, they stay far below any word.
void addDigitsOfKey(const Gathering& search, const LUMSymbInfo& key) {
  uint32_t probability = kFirstDigitProbability;
  if (_LUMAWSelLstModeIs3Or4(*search.engine.pShared)) {
    probability = 0;
    for (const LUMSymbAlternative& alternative : key.alternatives()) probability += alternative.bSymbCount;
  }
  for (const LUMSymbAlternative& alternative : key.alternatives()) {
    for (const LUMSYMB& symb : alternative.lower()) {
      if (!_LUM_IsDigitSymb(symb)) continue;
      _LUMAWSelLstAddStringWord(search, {&symb, 1}, LUMAW_SOURCE_DIGIT, static_cast<float>(probability--));
    }
  }
}

// A single letter is always offered, whether or not it is a word.
void addLetterOfKey(const Gathering& search, const LUMSymbInfo& key) {
  const LUMSYMB symb = typedSymb(key);
  const bool letterKey = key.eSymbType == SymbType::Letter || key.eSymbType == SymbType::Unassigned;
  if (letterKey && !_LUM_IsPunctOrDigitSymb(symb)) {
    _LUMAWSelLstAddStringWord(search, {&symb, 1}, LUMAW_SOURCE_LDB, 0.0f);
  }
}

void _LUMAWGetDomainCompletions(const Gathering& search) {
  if (search.length == 1) {
    const LUMSymbInfo& key = search.engine.wordSymb().sPositions[search.start];
    addDigitsOfKey(search, key);
    addLetterOfKey(search, key);
  }
  if (search.length == 0 || search.engine.pShared->search.wMinWordLength > kDomainLength) return;
  float probability = kFirstDomainProbability;
  for (const SymbView domain : kDomains) _LUMAWSelLstAddStringWord(search, domain, LUMAW_SOURCE_LDB, probability--);
}

// The stores that a learned model replaces.
LUMStatus askOlderStores(const Gathering& search) {
  if (_LUMAWPrimaryLangIsNot17(search.engine) && search.engine.pShared->context.asWords.front().wLen != 0) {
    if (const LUMStatus status = search.ask(_LUMAWCDBPredict)) return status;
  }
  _LUMAWRUDBGetCandidates(search.engine, search.start, search.length, search.pass);
  return LUMSTATUS_NONE;
}

LUMStatus askStores(const Gathering& search) {
  if (!search.engine.pShared->modelInUse()) {
    if (const LUMStatus status = askOlderStores(search)) return status;
  }
  if (const LUMStatus status = search.ask(_LUMAW_DLM_GetCandidates)) return status;
  _LUMAWMdbGetCandidates(search.engine, search.start, search.length, search.pass);
  if (_LUMAWPrimaryLangIsNot17_18(search.engine)) _LUMAWGetDomainCompletions(search);
  return LUMSTATUS_NONE;
}

void askSubstitutions(const Gathering& search) {
  if (search.start != 0 || search.length == 0) return;
  const LUMAWSharedInfo& shared = *search.engine.pShared;
  if (shared.settings.bUserDefinedAutoSubstitution) {
    _LUMAWASDBGetCandidates(search.engine, search.start, search.length, search.pass);
  }
  if (shared.settings.bLdbAutoSubstitution) {
    _LUMAWLdbASGetCandidates(search.engine, shared.languages.dwActiveLdbNum, search.start, search.length, search.pass);
  }
}

}  // namespace

uint8_t _LUMAWGetWordsFromSources(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass, uint8_t groups,
                                  SpellMode spellMode) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const int32_t addsBefore = activeList(shared).iAddCount;
  const ScopedSearch scope{engine, start, length, spellMode, shared.list.bSearchKind};
  const Gathering search{engine, start, length, pass};

  const bool storesFailed = (groups & LUMAW_GATHER_STORES) && askStores(search) != LUMSTATUS_NONE;
  if ((groups & LUMAW_GATHER_SUBSTITUTIONS) && !storesFailed) askSubstitutions(search);
  if (groups & LUMAW_GATHER_NEXT_WORDS) search.ask(_LUMAW_DLM_GetSuppressionEntries);
  if ((groups & LUMAW_GATHER_SPECIAL) && length > 0) _LUMAWGetSpecialCandidates(engine, start, length, pass);
  return saturate<uint8_t>(static_cast<uint32_t>(activeList(shared).iAddCount - addsBefore));
}

void setSearchWindow(LUMAWSharedInfo& shared, size_t keyCount) {
  const Settings& settings = shared.settings;
  const bool completes = settings.bDBCompletion && keyCount >= settings.wWordCompletionPoint &&
                         !shared.pWordSymbInfo->reselection.bRestoredUntilInput;
  shared.list.bAllowStems = settings.bDBStems && keyCount >= settings.wWordStemsPoint;
  shared.list.wMaxCandLength = static_cast<uint16_t>(keyCount == 0 || completes ? kMaxWordLength : keyCount);
}

void openSearchWindow(LUMAWSharedInfo& shared) {
  shared.list.bAllowStems = true;
  shared.list.wMaxCandLength = kMaxWordLength;
}

LUMAWPrivWordInfo ownCandidate(const LUMAWSharedInfo& shared, SymbView word, uint8_t source, float probability) {
  LUMAWPrivWordInfo candidate = freshCandidate(word);
  candidate.bWordSource = source;
  candidate.fWordProb = probability;
  candidate.bSearchLanguage = anyLanguageSlot(shared);
  return candidate;
}

}  // namespace zo
