// An engine in the state in which a list build leaves it for its searches.
#pragma once

#include <string>

#include "candidates/add_word.h"
#include "candidates/search_setup.h"
#include "candidates/storage.h"
#include "candidates/trees.h"
#include "core/match_table.h"
#include "support/engine_fixture.h"

namespace zo::test {

// Sets the languages, limits and build mode that a search reads, and gives tests the means to
// shape the keys, start a search, offer records and read the ranked words. Keys come first, then
// startSearch, as the search covers the keys present when it is called.
class CandidateFixture : public EngineFixture {
 protected:
  CandidateFixture() {
    shared.languages.dwPrimaryLdbNum = kEnglish;
    shared.list.bInputTraced = 0;
    shared.list.bOtherLangSlot = kSlotSecondary;
    shared.list.wMaxCandLength = kMaxWordLength;
    list().dwBuildMode = list().dwBuildModeBase = BuildMode::ByScore;
  }

  // Taps that pass for a trace. A digit in `anchors` is 0 for a key that the trace merely crossed.
  void trace(SymbView keys, std::string_view anchors) {
    tap(keys);
    // Needs at least as many anchor characters as keys, since the index is not checked.
    for (size_t i = 0; i < keys.size(); ++i) {
      wordSymb.sPositions[i].bTraceId = 1;
      wordSymb.sPositions[i].bAnchor = anchors[i] == '0' ? 0 : kFullAnchor;
    }
    shared.list.bInputTraced = 1;
    // startSearch passes this kind on, so a trace has to be set up before the search.
    shared.list.bSearchKind = kSearchKindTrace;
  }

  void lockFirst(size_t count) {
    // The count must be at least 1, as the end of the lock goes on position count - 1.
    for (LUMSymbInfo& position : wordSymb.positions().first(count)) position.sLockedSymb = position.firstLower();
    wordSymb.sPositions[count - 1].eLockedEnd = LockedEnd::Word;
    _LUM_PrepareLockedSymbs(wordSymb, {}, kEnglish);
  }

  void startSearch(SpellMode mode = SpellMode::Regional) {
    _LUMAWSearchSetup(engine, 0, wordSymb.bSymbCount, mode, shared.list.bSearchKind);
  }

  static LUMAWPrivWordInfo candidate(SymbView word, uint8_t source = LUMAW_SOURCE_MDB, float probability = 1.0f) {
    LUMAWPrivWordInfo record = freshCandidate(word);
    record.bWordSource = source;
    record.bSearchLanguage = kSlotPrimary;
    record.fWordProb = probability;
    return record;
  }

  // Takes a copy, so the caller's record stays as built and can be compared with the entry later.
  void offer(LUMAWPrivWordInfo word, uint32_t pass = 0) {
    _LUMAWSelLstQualifyAndAddWord(engine, word, 0, wordSymb.bSymbCount, pass);
  }

  Words ranked() {
    // Writes the ranking out of the tree first, so that the words are read in their current order.
    _LUMAWSelLstTreeToIndexArray(shared);
    return listWords();
  }
};

}  // namespace zo::test
