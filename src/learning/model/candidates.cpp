// The model's words as candidates of the selection list, and what the list's outcome tells the model about them.
#include "candidates/add_word.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "core/match_table.h"
#include "language/punctuation.h"
#include "language/traits.h"
#include "learning/model/back_off.h"
#include "learning/model/categories.h"
#include "learning/model/model.h"
#include "learning/model/word_search.h"
#include "learning/model/word_store.h"

namespace zo {

using namespace dlm;

namespace {

constexpr uint32_t kReliableNGramSum = 50;
constexpr uint32_t kReliableUnigramSum = 500;
constexpr uint8_t kWithoutContext = 0;  // as an n-gram order

// One pass of the list over the model.
struct LUMAWDLMCandidateSearch {
  LUMAWEngineInfo& engine;
  const LUMAWSharedInfo& shared;
  const LUMAWDLMInfo& block;
  size_t start;
  size_t inputLength;  // 0: the next word is to be predicted
  uint32_t pass;
  SelectedLanguages languages;
  uint8_t anyLanguageSlot;
  bool firstUnshifted;
  bool otherLanguageOk;
  const LUMAWDLMCategory* category;
};
using Search = LUMAWDLMCandidateSearch;

// Nothing when the model has no part in this pass.
std::optional<Search> _LUMAW_DLM_InitCandidateSearch(LUMAWEngineInfo& engine, size_t start, size_t length,
                                                     uint32_t pass) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  if (!shared.modelInUse() || (length == 0 && !shared.settings.bNextWordPrediction)) return std::nullopt;
  LUMAWDLMInfo& block = blockOf(engine);
  _LUMAW_DLM_EnsureUserCategory(block);
  return Search{.engine = engine,
                .shared = shared,
                .block = block,
                .start = start,
                .inputLength = length,
                .pass = pass,
                .languages = selectedLanguages(engine),
                .anyLanguageSlot = anyLanguageSlot(shared),
                .firstUnshifted = length > 0 && !engine.wordSymb().sPositions[start].isShifted(),
                .otherLanguageOk = _LUMAWCurLangIsNot18(engine),
                .category = &block.categories.front()};
}

// Rules out most words by their first letter, long before the matcher would.
bool mayFitInput(const Search& search, const LUMAWDLMWordRecord& word) {
  if (search.inputLength == 0 || word.source == kLevelDeleted) return true;
  const auto units = unitsOf(search.block, word);
  if (units.empty() || units.size() < search.shared.search.wMinWordLength) return false;
  const LUMSYMB first = units.front();
  if (isFreeChar(first)) return true;

  const size_t strayKeys = search.shared.list.bInputTraced ? 0 : search.shared.search.bMaxEdits;
  const size_t end = std::min<size_t>(search.start + strayKeys + 1, kMaxWordLength);
  for (size_t position = search.start; position < end; ++position) {
    if (_LUM_SymbMatchesChar(*search.shared.pWordSymbInfo, position, first).weight != 0) return true;
  }
  return false;
}

std::optional<uint8_t> languageSlotOf(const Search& search, const LUMAWDLMWordRecord& word) {
  if (word.language == kAnyLanguage) return search.anyLanguageSlot;
  if (word.language == search.languages.first) return kSlotPrimary;
  if (word.language == search.languages.second) return kSlotSecondary;
  if (word.source == kLevelTrusted && search.otherLanguageOk) return search.anyLanguageSlot;
  return std::nullopt;
}

bool mayPredictMark(const Search& search, LUMSYMB mark, uint8_t order, uint8_t slot) {
  if (order != orderOf(kTrigramTable) || !search.shared.settings.bPredictPunctuation) return false;
  return (slot != kSlotSecondary && isStandaloneMark(search.engine, search.languages.first, mark)) ||
         (slot != kSlotPrimary && isStandaloneMark(search.engine, search.languages.second, mark));
}

bool isLongEnough(const Search& search, std::span<const Unit> units, uint8_t order, uint8_t slot) {
  if (search.inputLength > 0) return units.size() > 1 && units.size() >= search.shared.search.wMinWordLength;
  if (units.size() == 1 && _LUM_IsPunctSymb(units.front())) return mayPredictMark(search, units.front(), order, slot);
  return !units.empty();
}

LUMAWPrivWordInfo makeCandidate(const Search& search, const LUMAWDLMWordRecord& word, float probability, uint8_t order,
                                uint8_t slot) {
  LUMAWPrivWordInfo candidate = freshCandidate();
  for (const LUMSYMB symb : unitsOf(search.block, word)) candidate.awWord[candidate.wWordLen++] = symb;
  candidate.bWordSource = LUMAW_SOURCE_DLM;
  candidate.bSearchLanguage = slot;
  candidate.bRankFirst = candidate.bContextOrder = candidate.bExactRank = order;
  candidate.bCorrectionMark = !search.languages.include(word.language);
  candidate.bInexactDrop = isFilter(*search.category);
  candidate.bInexactDrop2 = word.source == kLevelDeleted;
  candidate.bCorrectionMark2 = word.source == kLevelScanned || word.source == kLevelSentenceStart;
  candidate.bCorrectionMark3 = word.source > kLevelSentenceStart && word.source <= kLevelTentative;
  const bool isDoubtful = candidate.hasCorrectionMark() || candidate.bInexactDrop2;
  candidate.fWordProb = search.category->weight * (isDoubtful ? 1.0f : probability * kCertainty);
  return candidate;
}

// Matching gives the candidate the input's case.
void addToList(const Search& search, LUMAWPrivWordInfo& candidate) {
  if (search.inputLength == 0 || _LUMAWSelLstQualifyWord(search.engine, candidate, search.start, search.inputLength)) {
    _LUMAWSelLstAddWord(search.engine, candidate, search.inputLength, search.pass);
  }
}

void offer(const Search& search, const LUMAWDLMWordRecord& word, float probability, uint8_t order) {
  const std::optional<uint8_t> slot = languageSlotOf(search, word);
  if (!slot || !isLongEnough(search, unitsOf(search.block, word), order, *slot)) return;
  LUMAWPrivWordInfo candidate = makeCandidate(search, word, probability, order, *slot);
  addToList(search, candidate);
  if (word.source != kLevelDeleted) return;

  // The word may have been deleted at the start of a sentence, with a capital that the databases do not have.
  LUMAWPrivWordInfo lowered = makeCandidate(search, word, probability, order, *slot);
  _LUM_SymbsToLower(lowered.wordSymbs(), search.languages.first);
  if (lowered.word() != spellingOf(search.block, word).text()) addToList(search, lowered);
}

void offerSuccessors(const Search& search, BackOff& backOff) {
  const ContextWords context =
      _LUMAW_DLM_GetContextWords(search.engine, search.languages.first, /*markSentenceStart=*/true);
  for (const size_t table : kTablesLongestFirst) {
    const bool adaptsFast = table == kTrigramTable && search.shared.settings.bFastAdaptation;
    const Smoothing smoothing{.reliableSum = kReliableNGramSum,
                              .backoff = search.category->backoff,
                              .pads = search.category->noSmoothing == 0 && !adaptsFast};
    for (const auto& [word, count, probability] : backOff.predict(context, table, smoothing)) {
      if (mayFitInput(search, *word)) offer(search, *word, probability, orderOf(table));
    }
  }
}

void offerUnigrams(const Search& search, const BackOff& backOff) {
  const uint16_t category = search.category->id;
  const Distribution unigrams =
      backOff.unigrams({.reliableSum = kReliableUnigramSum, .pads = search.category->noSmoothing == 0});
  for (const LUMAWDLMWordRecord& word : wordsOf(search.block)) {
    if (word.category != category || word.source <= kLevelDeleted || !mayFitInput(search, word)) continue;
    // Without shift the user means the word as the database has it.
    if (word.source == kLevelOtherCase && word.initialCap && search.firstUnshifted) continue;
    offer(search, word, unigrams.probabilityOf(word.count), kWithoutContext);
  }
}

void _LUMAW_DLM_BuildCategoryCandidates(const Search& search) {
  const bool hasInput = search.inputLength > 0;
  BackOff backOff{modelOf(search.engine), {search.category->id, search.languages, /*includeUntrusted=*/hasInput}};
  if (search.start == 0 && search.shared.settings.bContextBasedPrediction) offerSuccessors(search, backOff);
  if (hasInput) offerUnigrams(search, backOff);
}

// True when that deleted a record.
bool demoteWord(LUMAWEngineInfo& engine, SymbView word) {
  const LUMAWDLMInfo& block = blockOf(engine);
  const SelectedLanguages languages = selectedLanguages(engine);
  const WordPattern pattern = WordPattern::anyCase(word, languages.first);
  bool anyDeleted = false;
  for (size_t index = 0; index < wordsOf(block).size();) {
    const LUMAWDLMWordRecord& record = block.words[index];
    const bool applies = pattern.matches(block, record) && record.count <= 1 && !isHostCategory(record.category) &&
                         languages.include(record.language);
    if (applies && _LUMAW_DLM_DemoteWord(modelOf(engine), record.slotId)) {
      anyDeleted = true;  // and the next record has moved here
    } else {
      ++index;
    }
  }
  return anyDeleted;
}

}  // namespace

LUMStatus _LUMAW_DLM_GetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass) {
  std::optional<Search> search = _LUMAW_DLM_InitCandidateSearch(engine, start, length, pass);
  if (!search) return LUMSTATUS_NONE;
  for (const LUMAWDLMCategory& category : categoriesOf(search->block)) {
    search->category = &category;
    if (category.state != 0) _LUMAW_DLM_BuildCategoryCandidates(*search);
  }
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAW_DLM_GetSuppressionEntries(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass) {
  const std::optional<Search> search = _LUMAW_DLM_InitCandidateSearch(engine, start, length, pass);
  if (!search || search->category->state == 0 || !search->block.hasDeletedWords) return LUMSTATUS_NONE;
  for (const LUMAWDLMWordRecord& word : wordsOf(search->block)) {
    if (word.source == kLevelDeleted) offer(*search, word, 0.0f, kWithoutContext);
  }
  return LUMSTATUS_NONE;
}

void _LUMAW_DLM_DemoteUnselectedWords(LUMAWEngineInfo& engine, size_t selectedIndex) {
  if (!isAttached(engine)) return;
  const LUMAWSelLstInfo& list = activeList(*engine.pShared);
  bool anyDeleted = false;
  for (size_t position = 0; position < list.dwCount; ++position) {
    // Only a word that was offered just as it was typed counts as turned down.
    const LUMAWPrivWordInfo& entry = list.at(position);
    if (position == selectedIndex || !entry.bCorrectionMark3) continue;
    if (!entry.bIsSpellCorrection && entry.wCompletionLen == 0) anyDeleted |= demoteWord(engine, entry.word());
  }
  if (anyDeleted) _LUMAW_DLM_CleanNGramTables(modelOf(engine));
}

}  // namespace zo
