// The model as the user's own word list: adding, deleting, finding and enumerating words on purpose.
#include "core/word_shapes.h"
#include "learning/model/access.h"
#include "learning/model/emit.h"
#include "learning/model/learn_word.h"
#include "learning/model/model.h"
#include "learning/model/room.h"
#include "learning/model/word_search.h"
#include "learning/model/word_store.h"

namespace zo {

using namespace dlm;

namespace {

constexpr size_t kMinAddedWordLength = 2;

// The marker of a word that some database may still offer has more to do than that of a word only the model knew.
// Its higher count keeps it longer.
constexpr uint16_t kLastingMarkerCount = 5;

LUMStatus checkWord(SymbView word, size_t minLength) {
  if (word.size() < minLength || word.size() > kMaxWordLength) return LUMSTATUS_BAD_PARAM;
  return _LUM_HasNonWordSymb(word) ? LUMSTATUS_INVALID_CHARS : LUMSTATUS_NONE;
}

LUMStatus checkWordCall(const LUMAWEngineInfo* engine, const LUMSYMB* word) {
  if (const LUMStatus status = checkModel(engine)) return status;
  return word ? LUMSTATUS_NONE : LUMSTATUS_BAD_POINTER;
}

bool isOwnWord(const LUMAWDLMWordRecord& word, SelectedLanguages languages) {
  return word.category == kBuiltInCategory && isVisibleLevel(word.source) && languages.include(word.language);
}

// Moves the cursor on to the next of the user's words, or off either end of the records.
const LUMAWDLMWordRecord* nextOwnWord(const LUMAWEngineInfo& engine, bool fromStart, bool forward) {
  ModelState& model = modelOf(engine);
  const auto words = wordsOf(*model.pDLM);
  const int step = forward ? 1 : -1;
  uint32_t& cursor = model.dwDLMEnumCursor;
  if (words.empty() || (!fromStart && cursor >= words.size())) return nullptr;

  if (fromStart) {
    model.dwDLMEnumUpdateCount = model.pDLM->updateCounter;
    cursor = forward ? 0 : static_cast<uint32_t>(words.size() - 1);
  } else {
    cursor += step;
  }
  for (const SelectedLanguages languages = selectedLanguages(engine); cursor < words.size(); cursor += step) {
    if (isOwnWord(words[cursor], languages)) return &words[cursor];
  }
  return nullptr;
}

}  // namespace

LUMStatus _LUMAW_DLM_AddWordInternal(LUMAWEngineInfo& engine, SymbView word, bool forLanguageInUse) {
  if (!isAttached(engine)) return LUMSTATUS_NONE;
  if (const LUMStatus status = checkWord(word, kMinAddedWordLength)) return status;
  add(blockOf(engine).updateCounter, 1);
  _LUMAW_DLM_MakeRoom(modelOf(engine), /*additions=*/1);
  _LUMAW_DLM_LearnWord(engine, word, {.change = 0, .origin = LearnOrigin::Explicit}, /*atSentenceStart=*/false,
                       /*forAnyLanguage=*/!forLanguageInUse);
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAW_DLM_DeleteWordInternal(LUMAWEngineInfo& engine, SymbView word) {
  if (!isAttached(engine)) return LUMSTATUS_NONE;
  if (const LUMStatus status = checkWord(word, /*minLength=*/1)) return status;
  ModelState& model = modelOf(engine);
  LUMAWDLMInfo& block = blockOf(engine);
  _LUMAW_DLM_EmitDeleteWord(model, word);
  add(block.updateCounter, 1);

  const WordPattern pattern = WordPattern::anyCase(word, primaryLanguage(engine));
  uint16_t markerCount = kLastingMarkerCount;
  deleteWordsIf(model, [&](const LUMAWDLMWordRecord& record) {
    if (isHostCategory(record.category) || !pattern.matches(block, record)) return false;
    if (record.source != kLevelListed && record.source > kLevelDeleted) markerCount = 1;
    return true;
  });

  _LUMAW_DLM_MakeRoom(model, /*additions=*/1);
  _LUMAW_DLM_InsertWord(model, {word, kBuiltInCategory, kAnyLanguage, markerCount, kLevelDeleted, CountMode::Additive});
  return LUMSTATUS_NONE;
}

bool _LUMAW_DLM_FindWordEx(const LUMAWEngineInfo& engine, SymbView word, bool includeDatabaseWords, bool exactCase) {
  if (!engine.pShared->modelInUse() || !isWordLength(word.size())) return false;
  const SelectedLanguages languages = selectedLanguages(engine);
  const WordPattern pattern = exactCase ? WordPattern::exactly(word) : WordPattern::anyCase(word, languages.first);
  return findRecord(blockOf(engine), pattern, [=](const LUMAWDLMWordRecord& record) {
    const bool counts = includeDatabaseWords ? record.source >= kLevelTrusted : isVisibleLevel(record.source);
    return counts && languages.include(record.language);
  });
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWDLMAddWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length) {
  if (const LUMStatus status = checkWordCall(engine, word)) return status;
  return _LUMAW_DLM_AddWordInternal(*engine, {word, length});
}

LUMStatus LUMAWDLMDeleteWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length) {
  if (const LUMStatus status = checkWordCall(engine, word)) return status;
  return _LUMAW_DLM_DeleteWordInternal(*engine, {word, length});
}

LUMStatus LUMAWDLMFindWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length) {
  if (const LUMStatus status = checkWordCall(engine, word)) return status;
  if (length < kMinAddedWordLength || length > kMaxWordLength) return LUMSTATUS_BAD_PARAM;
  const bool found = _LUMAW_DLM_FindWordEx(*engine, {word, length}, /*includeDatabaseWords=*/false, /*exactCase=*/true);
  return found ? LUMSTATUS_NONE : LUMSTATUS_NO_MATCH;
}

LUMStatus LUMAWDLMGetWordCount(LUMAWEngineInfo* engine, uint16_t* count) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!count) return LUMSTATUS_BAD_POINTER;
  const SelectedLanguages languages = selectedLanguages(*engine);
  *count = 0;
  for (const LUMAWDLMWordRecord& word : wordsOf(blockOf(*engine))) {
    if (isOwnWord(word, languages)) ++*count;
  }
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWDLMGetWord(LUMAWEngineInfo* engine, LUMSYMB* buffer, uint16_t bufferLength, uint16_t* length,
                          uint8_t forward) {
  if (const LUMStatus status = checkWordCall(engine, buffer)) return status;
  if (!length) return LUMSTATUS_BAD_POINTER;
  if (bufferLength < kMaxWordLength) return LUMSTATUS_BUFFER_TOO_SMALL;
  if (*length > kMaxWordLength) return LUMSTATUS_BAD_PARAM;

  const LUMAWDLMInfo& block = blockOf(*engine);
  const bool restarts = *length != 0 && block.updateCounter != modelOf(*engine).dwDLMEnumUpdateCount;
  const LUMAWDLMWordRecord* word = nextOwnWord(*engine, *length == 0 || restarts, forward != 0);
  if (!word) return LUMSTATUS_NO_MATCH;
  const auto units = unitsOf(block, *word);
  std::copy(units.begin(), units.end(), buffer);
  *length = static_cast<uint16_t>(units.size());
  return restarts ? LUMSTATUS_DB_CHANGED : LUMSTATUS_NONE;
}
