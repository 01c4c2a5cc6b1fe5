// Turns the collected candidates into the list that the host shows: scores, order, default, rules and public types.
#include <algorithm>

#include "base/saturate.h"
#include "candidates/compare.h"
#include "core/word_shapes.h"
#include "language/symbol_rules.h"
#include "sellist/build/score_passes.h"
#include "sellist/build/stages.h"
#include "sellist/rules/arrange.h"
#include "sellist/rules/cleanup.h"
#include "sellist/rules/input_scores.h"
#include "sellist/rules/limits.h"
#include "sellist/rules/ordering.h"
#include "sellist/rules/outputs.h"

namespace zo {
namespace {

void scoreInput(Build& build) {
  // The searches left the flag of their own last key. Without input, the index wraps and names no key.
  _LUMAWSetSymbKindFlag(build.engine, build.length - 1);
  _LUMAWSelLstComputeInputScores(build.engine);
  _LUMAWSelLstTraceRescore(build.engine);
}

// The order matters: the recheck resets and then finds fBestPlainWordProb, the mode pass reads it
// for words without a dictionary id, and the last pass multiplies the settled fWordProb by the
// input score into fRankScore.
void scoreWords(Build& build) {
  _LUMAWSelLstRecheckLdb(build.engine);
  _LUMAWSelLstAdjustModeScores(build.shared);
  _LUMAWSelLstComputeFinalScores(build.shared);
}

void sortEntries(Build& build) {
  // The last index is inclusive, so 5 entries give 0 to 4. The cast comes before the subtraction
  // so that an empty list, which gets here when the last key adds a mark, gives -1 rather than a
  // huge unsigned number.
  sortByRank(build.shared, 0, static_cast<int32_t>(build.list.dwCount) - 1);
  _LUMAWSelLstReorderPass(build.shared);
  _LUMAWSelLstMarkExactEntry(build.shared);
  _LUMAWSelLstRemoveTraceDuplicates(build.engine);
  _LUMAWSelLstOneKeyLettersFirst(build.engine);
}

void applyRules(Build& build) {
  _LUMAWSelLstCleanup(build.engine);
  _LUMAWSelLstInterleaveLanguages(build.engine);
  _LUMAWSelLstKeepFirstSource57(build.engine);
  _LUMAWSelLstArrange(build.engine);
  _LUMAWSelLstPreferReselectedWord(build.engine, build.stemStart);
  _LUMAWSelLstLimitLength(build.engine);
  _LUMAWSelLstPruneByScore(build.engine);
}

// The type of an entry that is all one source's word.
LUMAWWordSrcType typeOfWholeWord(const LUMAWPrivWordInfo& word) {
  switch (word.source()) {
    case LUMAW_SOURCE_DLM:
    case LUMAW_SOURCE_SCANNED_UNCHOSEN: return LUMAW_SRC_TYPE_USER;
    case LUMAW_SOURCE_CDB: return LUMAW_SRC_TYPE_CONTEXT;
    case LUMAW_SOURCE_RUDB: return word.bIsUserWord ? LUMAW_SRC_TYPE_USER : LUMAW_SRC_TYPE_LDB;
    case LUMAW_SOURCE_MDB: return LUMAW_SRC_TYPE_MDB;
    case LUMAW_SOURCE_ASDB:
    // Only an entry that carries a substitution text is reported as a substitution.
    case LUMAW_SOURCE_LDB_AS: return word.wSubstitutionLen ? LUMAW_SRC_TYPE_SUBSTITUTION : LUMAW_SRC_TYPE_CONSTRUCTED;
    case LUMAW_SOURCE_LDB: return LUMAW_SRC_TYPE_LDB;
    case LUMAW_SOURCE_GDB: return LUMAW_SRC_TYPE_GDB;
    default: return LUMAW_SRC_TYPE_CONSTRUCTED;
  }
}

// The sources named here keep their type even behind a prefix. Any other word joined to a prefix
// is no longer one source's word, hence constructed.
LUMAWWordSrcType typeOfSource(const LUMAWPrivWordInfo& word, bool behindPrefix) {
  switch (word.source()) {
    case LUMAW_SOURCE_NONE:
    case LUMAW_SOURCE_EXACT: return LUMAW_SRC_TYPE_EXACT;
    case LUMAW_SOURCE_TERM_PUNCT: return LUMAW_SRC_TYPE_TERM_PUNCT;
    case LUMAW_SOURCE_FALLBACK:
    case LUMAW_SOURCE_STEM: return LUMAW_SRC_TYPE_STEM;
    case LUMAW_SOURCE_AUTO_APPEND: return LUMAW_SRC_TYPE_AUTO_APPEND;
    default: return behindPrefix ? LUMAW_SRC_TYPE_CONSTRUCTED : typeOfWholeWord(word);
  }
}

void describeEntries(Build& build) {
  for (size_t position = 0; position < build.list.dwCount; ++position) {
    LUMAWPrivWordInfo& word = build.list.at(position);
    word.bWordSrcType = typeOfSource(word, /*behindPrefix=*/build.stemStart > 0);
    // A dictionary id outweighs the source, and also the constructed type given behind a prefix: a
    // DLM word with an id turns from user into LDB. Only the GDB type stays.
    if (word.dwWordId != 0 && word.bWordSrcType != LUMAW_SRC_TYPE_GDB) word.bWordSrcType = LUMAW_SRC_TYPE_LDB;
    word.bIsLearnable = (word.bIsUserWord || build.shared.modelInUse()) && !_LUM_HasNonWordSymb(word.word());
  }
}

BuildResult publishList(Build& build) {
  ListState& state = build.state;
  describeEntries(build);
  if (build.exactWanted && state.bExactInListDefault && !state.bReselectedWordInList) state.dwDefaultIndex = 0;

  // The count is held to what a byte can carry, so 300 entries are published as 255. Without input
  // the entries are predictions, which have their own limit.
  uint8_t total = saturate<uint8_t>(build.list.dwCount);
  if (build.length == 0) total = std::min(total, build.shared.settings.bMaxPredictions);
  _LUMAWSelLstCollectWordIndices(build.engine);
  _LUMAWSelLstSendNextLetterProbs(build.engine);
  // The limits above can leave the default outside the published part: index 4 of 3 entries falls
  // back to 0.
  if (total != 0 && state.dwDefaultIndex >= total) state.dwDefaultIndex = 0;
  return {.totalWords = total};
}

}  // namespace

BuildResult rankCandidates(Build& build) {
  if (build.list.dwCount == 0 && build.ending == Ending::None) return {};

  scoreInput(build);
  // A hit ends the build here with totalWords at 0: nothing is sorted or published, and no default
  // is chosen.
  if (uint16_t gdbCode = 0; _LUMAWSelLstCheckGdbHit(build.engine, gdbCode)) return {.gdbCode = gdbCode};
  scoreWords(build);

  const bool typedEntryPinned = build.exactWanted && !build.state.bExactInListAsCandidate;
  const ExactSpelling exact = typedEntryPinned ? markExactSpelling(build.engine) : ExactSpelling{};
  // This must follow scoreWords, which overwrites every fRankScore, and precede the sort.
  demoteWeakEntries(build.list);
  sortEntries(build);
  // The choice looks at the first two entries of the sorted list, so it comes after the sort and
  // before the rules rearrange the entries.
  build.state.dwDefaultIndex = chooseDefault(build, exact);
  applyRules(build);
  return publishList(build);
}

}  // namespace zo
