// A language database image. Whatever it holds, it is refused or it is searched to the end without a stray read.
#include <cmath>

#include "candidates/search_setup.h"
#include "candidates/storage.h"
#include "fuzz/fuzzer.h"
#include "ldb/candidate_search.h"
#include "ldb/language_model.h"
#include "ldb/load.h"
#include "ldb/lookup.h"
#include "ldb/search_index.h"
#include "ldb/substitutions.h"
#include "ldb/word_cursor.h"
#include "support/engine_fixture.h"

namespace zo::fuzz {
namespace {

// Each run puts the input into a fresh engine as its English image and lets the engine validate
// it. An image that does not load, or whose words or endings are too many, ends the run. Otherwise
// an index is attached, next words are predicted from a fixed context, and four fixed texts are
// searched for, both plain and as a trace. The prediction and each search start an empty list,
// fill it, and pass it to scoreList, which checks the candidates.
constexpr LdbNum kEnglish = TestEngine::kEnglish;

// Six bytes can repeat a word 65,535 times. Searching such a list ends, but takes too long to be worth it here.
constexpr uint32_t kMaxSearchedWords = 2000;

// A list with a column count of zero is never huge, and no cursor is made for it.
bool isHuge(const LUMAWEngineInfo& engine, const LdbWordList& list) {
  return list.bColumnCount != 0 && WordCursor{engine, list}.seek(0, kMaxSearchedWords);
}

void startList(TestEngine& host) {
  _LUMAWSelLstInitStorage(host.engine, 0, host.shared.ldb.bLdbHasHCModule);
  _LUMAWSelLstReset(host.engine);
  host.list().dwBuildMode = BuildMode::ByScore;
}

void scoreList(TestEngine& host) {
  // Each record is copied, so scoring leaves the list itself as the search filled it.
  for (LUMAWPrivWordInfo word : host.list().records()) {
    require(word.wWordLen <= kMaxWordLength, "a candidate fits its record");
    _LUMAWLdbLMScoreListWord(host.engine, kEnglish, word);
    require(std::isfinite(word.fWordProb) && word.fWordProb >= 0, "a probability can be ranked");
  }
}

void predict(TestEngine& host) {
  host.shared.context.asWords[0].setText(u"the");
  host.shared.context.asWords[1].setText(u"Walk,");
  startList(host);
  _LUMAWLdbGetNextWordPredictions(host.engine, kEnglish);
  scoreList(host);
  _LUMAWLdbIsLMEntriesByIndexTwin(host.engine, u"walk", u"the");
}

void search(TestEngine& host, SymbView text) {
  host.clearInput();
  host.tap(text);
  for (const uint8_t kind : {kSearchKindPlain, kSearchKindTrace}) {
    host.shared.list.bSearchKind = kind;
    startList(host);
    _LUMAWLdbGetCandidates(host.engine, kEnglish, 0, text.size(), 0, SpellMode::Regional, true);
    // Has a name so that it lives to the end of the loop body; a temporary would be gone before
    // the search below.
    const ScopedSearch limits{host.engine, 0, text.size(), SpellMode::Regional, kind};
    _LUMAWLdbASGetCandidates(host.engine, kEnglish, 0, text.size(), 0);
    scoreList(host);
  }

  // A copy, so that the lookups after it still get the text as it was typed.
  std::u16string word{text};
  _LUMAWLdbAdoptSpelling(host.engine, kEnglish, LookupMode::Compounds, word);
  _LUMAWLdbFindWordFormsCached(host.engine, kEnglish, text, 0);
  LdbSubstitution entry{};
  _LUMAWLdbASFindShortcut(host.engine, kEnglish, text, entry);
}

}  // namespace

std::vector<Input> seeds() {
  writer::Language plain{.words = {u"the", u"walk", u".", u",", u"They", u"don't", u"wal\u0142", u"walkingly"},
                         .substitutions = {{u"teh", u"the"}, {u"w", u"with"}},
                         .layout = {.codeCount = 3, .runsPerSkip = 2, .skipsPerOuterSkip = 2}};
  const writer::ClassModel classes{.classCount = 2, .wordBits = 4};

  // The models build on each other: bigrams adds classes to plain, and trigrams adds n-grams to
  // bigrams. The compounds start from plain again and have neither.
  writer::Language bigrams = plain;
  bigrams.classModel = classes;

  writer::Language trigrams = bigrams;
  trigrams.ngrams = {
      .contexts = {{{u",", u"the"}, {{1, -1}, {4, -2}}, -1}, {{u"the"}, {{5, -1}}}, {{u"walk"}, {{0, -1}}}},
      .minFlagArrays = 2,
      .denseCounts = {2},
      .segmentSpan = 1};

  writer::Language compounds = plain;
  compounds.compounds = {.wordCodes = {{{0, 1}}, {{0, 3}, {5, 1}, {900, 2}}},
                         .endings = {{u"ing", {{5, 2}}}, {u"ed", {{900, 0}}}}};
  return {writeImage(plain), writeImage(bigrams), writeImage(trigrams), writeImage(compounds)};
}

void run(std::span<const uint8_t> input) {
  TestEngine host;
  host.images[kEnglish].assign(input.begin(), input.end());
  LUMAWLdbValidate(&host.engine, kEnglish, TestEngine::readImage);
  LUMAWLdbSetLanguage(&host.engine, kEnglish, 0);
  if (!_LUMAWLdbIsLoaded(host.engine)) return;
  // Has to come before the index and the searches, whose work grows with the lists.
  if (isHuge(host.engine, host.shared.ldb.words) || isHuge(host.engine, host.shared.ldb.endings)) return;
  // The searches read the first columns from the index wherever the image let it be made.
  std::vector<uint8_t> index(SearchIndex::sizeFor(host.shared.ldb));
  LUMAWLdbAttachIndex(&host.engine, kEnglish, index.data(), static_cast<uint32_t>(index.size()));

  host.shared.languages.dwPrimaryLdbNum = kEnglish;  // even if a module was refused
  host.shared.settings.bAsdbEnabled = 1;
  host.shared.list.wMaxCandLength = kMaxWordLength;
  host.shared.list.bCtxPredictionAvailable = host.shared.list.bLdbNextWordReady = 1;

  std::array<LUMSYMB, 100> version;
  uint16_t length = 0;
  LUMAWLdbGetVersion(&host.engine, version.data(), version.size(), &length);
  predict(host);
  // With the seeds, "teh" is a substitution for "the", "Walking" can be made of "walk" and the
  // ending "ing", and "walkingky" is one letter away from "walkingly".
  for (const SymbView text : {u"t", u"teh", u"Walking", u"walkingky"}) search(host, text);
}

}  // namespace zo::fuzz
