// Endings are stored backwards, so searching them with the input reversed finds those that fit its end. Each stem that
// fits its start is then offered alone, and with every such ending that it shares a link with.
#include "ldb/compound_search.h"

#include <algorithm>

#include "candidates/compare.h"
#include "candidates/search_setup.h"
#include "candidates/storage.h"
#include "ldb/ending_table.h"
#include "ldb/frequency_codes.h"
#include "ldb/input_search.h"
#include "ldb/scorers.h"

namespace zo {
namespace {

constexpr int kEndingSlack = 2;  // keys by which an ending may fall short of the rest of the input, or overlap the stem
constexpr uint8_t kStandaloneBonus = 7;  // stands in for the attribute of the ending that a lone word lacks
constexpr uint8_t kTopAttribute = 14;
constexpr uint8_t kTopRareAttribute = 10;
constexpr float kRanksPerBand = 392.15686f;

uint8_t _LUMAWLdbCountRequiredPositions(const LUMWordSymbInfo& input, size_t start, size_t count) {
  const auto* first = input.sPositions.data() + start;
  return static_cast<uint8_t>(std::count_if(first, first + count, isRequired));
}

// The second call puts the input back.
void _LUMAWLdbReverseInputSpan(LUMWordSymbInfo& input, size_t start, size_t length) {
  auto* first = input.sPositions.data() + start;
  std::reverse(first, first + length);
  const bool reversed = input.wReversedLength == 0;
  input.wReversedStart = static_cast<uint16_t>(reversed ? start : 0);
  input.wReversedLength = static_cast<uint16_t>(reversed ? length : 0);
}

int _LUMAWLdbCompareAppCandidates(const LUMAWSharedInfo& shared, uint32_t slotA, uint32_t slotB) {
  const LUMAWPrivWordInfo& a = activeList(shared).pRecords[slotA];
  const LUMAWPrivWordInfo& b = activeList(shared).pRecords[slotB];
  if (a.bTypedKeyCount != b.bTypedKeyCount) return a.bTypedKeyCount < b.bTypedKeyCount ? 1 : -1;
  if (a.dwWordId != b.dwWordId) return a.dwWordId < b.dwWordId ? 1 : -1;
  return 0;
}

uint8_t searchKindFor(const LUMAWSharedInfo& shared) {
  return shared.list.bSearchKind != kSearchKindPlain ? shared.list.bSearchKind : kSearchKindFreeChars;
}

// Scores a word that may stop short of the last key if `partial`, and notes how far it gets.
bool scorePart(LUMAWEngineInfo& engine, const CandidateRequest& request, LUMAWPrivWordInfo& word, bool partial) {
  if (!_LUMAWLdbScoreHCCandidate(*engine.pShared, word, {}, request.length, partial)) return false;
  word.bTypedKeyCount = _LUMAWLdbCountRequiredPositions(engine.wordSymb(), request.start, word.bHCListMark);
  return true;
}

void addFittingEndings(LUMAWEngineInfo& engine, const CandidateRequest& request) {
  ListBuilder builder{engine, request, searchKindFor(*engine.pShared)};
  FirstLetterSearch search{engine, engine.pShared->ldb.endings, request.start, request.length, false};
  while (search.next()) {
    LUMAWPrivWordInfo& ending = builder.present(search.found());
    if (scorePart(engine, request, ending, true)) builder.addEnding(ending);
  }
}

// Leaves them, sorted, in the second half of the list's storage.
void collectEndings(LUMAWEngineInfo& engine, const CandidateRequest& request) {
  LUMAWSharedInfo& shared = *engine.pShared;
  _LUMAWSelLstUseSecondHalf(engine);
  LUMAWSelLstInfo& endings = activeList(shared);
  endings.dwBuildMode = BuildMode::Endings;
  _LUMAWSelLstReset(engine);
  endings.bLockOverride = true;

  _LUMAWLdbReverseInputSpan(engine.wordSymb(), request.start, request.length);
  addFittingEndings(engine, request);
  _LUMAWLdbReverseInputSpan(engine.wordSymb(), request.start, request.length);

  _LUMAWSelLstQuickSort(shared, 0, static_cast<int32_t>(endings.dwCount) - 1, _LUMAWLdbCompareAppCandidates);
  _LUMAWSelLstUseFirstHalf(engine);
  returnFromEndings(shared.ldb);
}

// The attribute of a word that stands alone. An own attribute that the bonus takes to kNoAttribute means none too.
uint8_t attributeAlone(std::optional<uint8_t> ownAttribute) {
  return ownAttribute ? static_cast<uint8_t>(*ownAttribute + kStandaloneBonus) : kNoAttribute;
}

// An attribute picks a band of ranks, each twice as wide as the one above; the two word ids pick a rank within it.
float compoundProbability(uint8_t attribute, uint32_t stemId, uint32_t endingId) {
  const float bandWidth =
      static_cast<float>(1U << (kTopAttribute - std::min(attribute, kTopAttribute))) * kRanksPerBand;
  const float bandStart = bandWidth - kRanksPerBand;
  const float depth = 1.0f - (1.0f / static_cast<float>(stemId + 1) + 0.5f / static_cast<float>(endingId + 1));
  return kCertainty / ((bandStart + 1.0f) + depth * bandWidth);
}

class StemSearch {
 public:
  StemSearch(LUMAWEngineInfo& engine, const CandidateRequest& request, PredictionMarks& marks)
      : engine_{engine},
        request_{request},
        marks_{marks},
        endings_{engine, *engine.pShared->storage.pSelLstSecond},
        builder_{engine, request, searchKindFor(*engine.pShared)},
        requiredKeys_{_LUMAWLdbCountRequiredPositions(engine.wordSymb(), request.start, request.length)} {}

  void run() {
    FirstLetterSearch search{engine_, engine_.pShared->ldb.words, request_.start, request_.length, true};
    while (search.next()) examine(search.found());
  }

 private:
  using Ending = LUMAWLdbHCLinkTables::Ending;

  // How many required keys an ending must account for.
  struct KeyRange {
    size_t fewest;
    size_t most;
  };

  LinkBatch nextLinks(LUMAWLdbHCCursor& codes) const {
    return collectLinks(codes, [this](uint16_t value) { return endings_.mayLink(value); });
  }

  void examine(const WordCursor& found) {
    LUMAWLdbHCCursor codes{engine_, engine_.pShared->ldb.codes.sWords, found.nextIndex()};
    const uint8_t alone = attributeAlone(codes.takeOwnAttribute());
    LinkBatch links = nextLinks(codes);
    const bool linked = !links.empty();
    if (!linked && (alone == kNoAttribute || found.length() < requiredKeys_)) return;

    LUMAWPrivWordInfo& stem = builder_.present(found);
    if (!scorePart(engine_, request_, stem, linked)) return;
    const KeyRange keys = keysLeftBy(stem);
    if (keys.fewest > keys.most) return;

    if (keys.fewest == 0 && alone != kNoAttribute) offerAlone(stem, alone, linked);
    for (; !links.empty(); links = nextLinks(codes)) {
      for (const Ending& ending : endings_.withKeys(std::max<size_t>(keys.fewest, 1), keys.most)) {
        if (const auto attribute = bestSharedAttribute(engine_, links, ending.wordId)) {
          offerJoined(stem, ending, *attribute);
        }
      }
    }
  }

  KeyRange keysLeftBy(const LUMAWPrivWordInfo& stem) const {
    const int length = static_cast<int>(request_.length);
    int rest = length - stem.bHCListMark - kEndingSlack;
    for (int position = stem.bHCListMark; position < length && position <= length - rest; ++position) {
      if (!isRequired(engine_.wordSymb().sPositions[request_.start + position])) --rest;
    }
    size_t fewest = std::max(rest, 0);
    if (fewest > 1) fewest -= endings_.stretch(fewest);
    return {fewest, std::min<size_t>(requiredKeys_ - stem.bTypedKeyCount + kEndingSlack, endings_.mostKeys())};
  }

  void offerAlone(LUMAWPrivWordInfo word, uint8_t attribute, bool scoredAsPart) {
    if (scoredAsPart && !_LUMAWLdbScoreHCCandidate(*engine_.pShared, word, {}, request_.length, false)) return;
    offer(word, attribute);
  }

  void offerJoined(LUMAWPrivWordInfo word, const Ending& ending, uint8_t attribute) {
    const std::span<const LdbLetter> letters = endings_.letters(ending);
    if (word.wWordLen + letters.size() > kLdbMaxColumns) return;
    if (!_LUMAWLdbScoreHCCandidate(*engine_.pShared, word, letters, request_.length, false)) return;
    for (const LdbLetter letter : letters)
      word.awWord[word.wWordLen++] = engine_.pShared->ldb.alphabet.awSymbols[letter];
    word.wLinkedEndingId = ending.wordId;
    offer(word, attribute);
  }

  // A shared attribute that adds up to kNoAttribute leaves the word without a probability, which the list supplies.
  void offer(LUMAWPrivWordInfo& word, uint8_t attribute) {
    if (attribute != kNoAttribute) {
      word.fWordProb = compoundProbability(attribute, word.dwWordId, word.wLinkedEndingId);
      word.bForgiveTransposition = attribute > kTopRareAttribute;
    }
    builder_.addWord(word, marks_);
  }

  LUMAWEngineInfo& engine_;
  const CandidateRequest& request_;
  PredictionMarks& marks_;
  const LUMAWLdbHCLinkTables endings_;
  ListBuilder builder_;
  size_t requiredKeys_;
};

}  // namespace

void _LUMAWLdbBuildHCCandidates(LUMAWEngineInfo& engine, const CandidateRequest& request, PredictionMarks& marks) {
  const LUMAWSelLstInfo* secondHalf = engine.pShared->storage.pSelLstSecond;
  if (!secondHalf || secondHalf->dwCapacity == 0) return;
  collectEndings(engine, request);
  StemSearch{engine, request, marks}.run();
}

}  // namespace zo
