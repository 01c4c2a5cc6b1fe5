// The user dictionary and the selection list: the words it offers, and what it concludes from the user's choice.
#include "candidates/add_word.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/stored_words.h"

namespace zo {
namespace {

using Kind = LUMAWRUDBRecordKind;

constexpr float kUnconfirmedProb = 1.0f;
// Equal to the step by which a bump raises a frequency, so the quotient counts uses.
constexpr float kFrequencyPerUse = 64.0f;

// Nothing for a reorder record of a language that is not selected.
std::optional<LUMAWPrivWordInfo> makeCandidate(const LUMAWSharedInfo& shared, const DictionaryImage& dictionary,
                                               const RingRecord& record, bool startsInput) {
  const Languages& languages = shared.languages;
  const bool userWord = dictionary._LUMAWRUDBGetRecordKind(record) == Kind::UserWord;
  const uint8_t primary = languageId(languages.dwPrimaryLdbNum);
  // A user word has no language byte. It is given the primary language, so the filter below never
  // drops it.
  const uint8_t language = userWord ? primary : dictionary.language(record);
  if (language != primary && language != languageId(languages.dwSecondaryLdbNum)) return std::nullopt;

  const uint16_t frequency = dictionary.frequency(record);
  LUMAWPrivWordInfo candidate = freshCandidate(dictionary.word(record).text());
  // The source marks the entry as unconfirmed in the selection list, where isUnconfirmedEntry
  // looks for it once the user has chosen.
  candidate.bWordSource = userWord && isUnconfirmed(frequency) ? LUMAW_SOURCE_SCANNED_UNCHOSEN : LUMAW_SOURCE_RUDB;
  candidate.bIsUserWord = userWord;
  const uint8_t ownSlot = language == primary ? kSlotPrimary : kSlotSecondary;
  candidate.bSearchLanguage = userWord ? anyLanguageSlot(shared) : ownSlot;
  candidate.fWordProb = frequency;
  candidate.fKeyMatchScore = 1.0f;
  // Stored capitals survive only at the start of the input. There, too, a reorder word is lowered
  // if the setting asks for it, while a user word keeps its spelling.
  if (!startsInput || (!userWord && shared.settings.bDownshiftAllLdbWords)) {
    _LUM_SymbsToLower(candidate.wordSymbs(), language);
  }
  return candidate;
}

// For a list that weighs the word against the language model's probabilities.
float scaledProbability(const LUMAWPrivWordInfo& matched, uint16_t frequency) {
  // An unconfirmed frequency is a marker far above real counts, so it must not reach the formula
  // below.
  if (matched.bIsUserWord && isUnconfirmed(frequency)) return kUnconfirmedProb;
  if (matched.bFreeLetterCount != 0) return kStoredWordProb;
  // A frequency of 128 adds the bonus twice, one of 96 one and a half times.
  return kStoredWordProb + kStoredWordBonus * (frequency / kFrequencyPerUse);
}

void demote(DictionaryImage& dictionary, SymbView word) {
  const auto found = dictionary.find(Kind::UserWord, word.size(), [&](const RingRecord& record) {
    return isUnconfirmed(dictionary.frequency(record)) && dictionary.word(record).text() == word;
  });
  if (!found) return;
  // Unconfirmed frequencies lie just above kMaxFrequency. One step below the lowest of them would
  // read as the highest confirmed count, so the word is removed at that point.
  const auto lowered = static_cast<uint16_t>(dictionary.frequency(*found) - 1);
  if (isUnconfirmed(lowered)) {
    dictionary._LUMAWRUDBSetFrequency(*found, lowered);
  } else {
    dictionary.remove(*found);
  }
}

}  // namespace

void _LUMAWRUDBGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass) {
  const auto dictionary = DictionaryImage::enabled(engine);
  if (!dictionary || length == 0) return;
  const LUMAWSharedInfo& shared = *engine.pShared;

  // Starts at the region of the shortest wanted length. Regions mix lengths, so the list still has
  // to qualify each word: a minimum of 10 starts at region 6, which is also that of length 9.
  for (const RingRecord& record :
       dictionary->regionsFrom(DictionaryImage::_LUMAWRUDBGetRegion(shared.search.wMinWordLength))) {
    if (record.free) continue;
    auto candidate = makeCandidate(shared, *dictionary, record, /*startsInput=*/start == 0);
    if (!candidate || !_LUMAWSelLstQualifyWord(engine, *candidate, start, length)) continue;
    const uint16_t frequency = dictionary->frequency(record);
    // Set after the word has qualified, because the scaled value depends on how it matched the
    // input.
    candidate->fWordProb = _LUMAWSelLstModeIs3Or4(shared) ? scaledProbability(*candidate, frequency) : frequency;
    _LUMAWSelLstAddWord(engine, *candidate, length, pass);
  }
}

void _LUMAWRUDBDemoteUnselectedWords(LUMAWEngineInfo& engine, size_t selectedIndex) {
  auto dictionary = DictionaryImage::enabled(engine);
  if (!dictionary) return;
  const LUMAWSelLstInfo& list = activeList(*engine.pShared);
  for (size_t position = 0; position < list.dwCount; ++position) {
    const LUMAWPrivWordInfo& entry = list.at(position);
    // Only a word offered exactly as typed counts as turned down. A completion or a correction
    // that was passed over says little about whether the word exists.
    const bool offeredAsTyped = !entry.bIsSpellCorrection && entry.wCompletionLen == 0;
    if (position != selectedIndex && isUnconfirmedEntry(entry) && offeredAsTyped) demote(*dictionary, entry.word());
  }
}

}  // namespace zo
