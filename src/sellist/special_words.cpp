#include "sellist/special_words.h"

#include <span>

#include "candidates/add_word.h"
#include "core/engine_check.h"
#include "language/one_letter_words.h"
#include "language/punctuation.h"
#include "language/traits.h"

namespace zo {
namespace {

constexpr float kOneLetterWordProbability = 0.8f * kCertainty;
constexpr float kPunctuationProbability = 0.6f * kCertainty;
constexpr float kPunctuationRankStep = 100.0f;
constexpr size_t kMinPositions = 2;
constexpr LUMSYMB kNoBreakSpace = u'\u00A0';

struct SpecialSearch {
  LUMAWEngineInfo& engine;
  size_t start;
  size_t length;
  uint32_t pass;

  void offer(LUMAWPrivWordInfo word) const {
    word.bWordSource = LUMAW_SOURCE_GDB;
    word.bSearchLanguage = engine.wordSymb().bSecondLanguageActive ? kSlotSecondary : kSlotPrimary;
    _LUMAWSelLstQualifyAndAddWord(engine, word, start, length, pass);
  }

  template <size_t N>
  void offerWithSpace(const LUMSYMB (&symbs)[N], float probability) const {
    LUMAWPrivWordInfo word = freshCandidate({symbs, N});
    word.awWord[word.wWordLen++] = u' ';
    word.fWordProb = probability;
    word.bShortWordExempt = true;
    word.bReserved = 1;
    offer(word);
  }
};

void _LUMAWSelLstAddSymbolSpacePairs(const SpecialSearch& search) {
  const LUMAWSharedInfo& shared = *search.engine.pShared;
  const auto positions = search.engine.wordSymb().positions();
  if (_LUMAWCmnCurLangIsGroupB(shared) || positions.back().firstLower() != u' ') return;

  const LdbNum language = preferredLanguage(shared);
  for (const LUMSYMB letter : oneLetterWords(language)) search.offerWithSpace({letter}, kOneLetterWordProbability);

  const bool startsWithSpace = positions.front().firstLower() == u' ';
  const LUMSYMB spaceBefore = _LUMAWCmnCurLangIs12_90(shared) ? kNoBreakSpace : u' ';
  const SymbView marks = _LUMAWGetLangTermPuncts(search.engine, language);
  for (size_t i = 0; i < marks.size(); ++i) {
    const float probability = static_cast<float>(marks.size() - i) * kPunctuationRankStep + kPunctuationProbability;
    search.offerWithSpace({marks[i]}, probability);
    if (startsWithSpace) search.offerWithSpace({spaceBefore, marks[i]}, probability);
  }
}

void _LUMAWGdbAddCandidates(const SpecialSearch& search) {
  const ListState& state = search.engine.pShared->list;
  for (const LUMAWGDBWord& special : std::span{state.pGdbTable, state.wGdbCount}) {
    LUMAWPrivWordInfo word = freshCandidate({special.awWord.data(), special.bWordLen});
    word.wGdbCode = special.wCode;
    search.offer(word);
  }
}

}  // namespace

void _LUMAWGetSpecialCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass) {
  if (!engine.pShared->list.bInputTraced || engine.wordSymb().bSymbCount < kMinPositions) return;
  const SpecialSearch search{engine, start, length, pass};
  _LUMAWSelLstAddSymbolSpacePairs(search);
  _LUMAWGdbAddCandidates(search);
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWGDBInit(LUMAWEngineInfo* engine, const LUMAWGDBWord* table, uint16_t count) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!table) return LUMSTATUS_BAD_POINTER;
  if (count == 0) return LUMSTATUS_BAD_PARAM;
  for (const LUMAWGDBWord& special : std::span{table, count}) {
    if (special.bWordLen == 0 || special.bWordLen > kMaxGdbWordLength || special.wCode == 0) {
      return LUMSTATUS_CORRUPT_DB;
    }
  }
  engine->pShared->list.pGdbTable = table;
  engine->pShared->list.wGdbCount = count;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWGDBReset(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!engine->pShared->list.pGdbTable) return LUMSTATUS_NO_GDB;
  engine->pShared->list.wGdbCount = 0;
  return LUMSTATUS_NONE;
}
