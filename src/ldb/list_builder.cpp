// Makes candidate records of database words and hands them to the list.
#include "ldb/list_builder.h"

#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/input_case.h"
#include "language/traits.h"

namespace zo {
namespace {

// A word that continues a prefix has no use for its capitals.
bool wantsLowerCase(const LUMAWEngineInfo& engine, const CandidateRequest& request) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  // A span that starts at position 0 is lowered by the setting alone; a later start is enough by
  // itself. Either way the alphabet must have capitals and the language must pass the check.
  return shared.ldb.alphabet.bUpperCount != 0 && _LUMAWWordLangIsNot17_18(engine, nullptr) &&
         (shared.settings.bDownshiftAllLdbWords || request.start != 0);
}

}  // namespace

LUMAWPrivWordInfo databaseCandidate(const LUMAWSharedInfo& shared, uint32_t pass) {
  LUMAWPrivWordInfo candidate = freshCandidate();
  candidate.bWordSource = sourceInPass(LUMAW_SOURCE_LDB, pass);
  // The slot follows from the database that is current now, so the wanted one has to be current
  // before a `ListBuilder` is constructed.
  const bool primary = shared.languages.dwCurrentLdbNum == shared.languages.dwPrimaryLdbNum;
  candidate.bSearchLanguage = primary ? kSlotPrimary : kSlotSecondary;
  return candidate;
}

ListBuilder::ListBuilder(LUMAWEngineInfo& engine, const CandidateRequest& request, uint8_t searchKind)
    : engine_{engine},
      request_{request},
      search_{engine, request.start, request.length, request.spellMode, searchKind},
      lowerCase_{wantsLowerCase(engine, request)},
      presented_{databaseCandidate(*engine.pShared, request.pass)} {}

LUMAWPrivWordInfo& ListBuilder::present(const WordCursor& found) {
  found.copyLetters(engine_.pShared->ldb.abWordLetters);
  presented_.setWord(found.word());
  // The record is reused, so letters of a longer earlier word may still follow; the zero ends the
  // word at its own length.
  presented_.awWord[found.length()] = 0;
  // Ids count from 1: the word at index 0 gets id 1, and `addWord` takes the one off again to ask
  // for the rank.
  presented_.dwWordId = found.nextIndex();
  return presented_;
}

void ListBuilder::lowerIfWanted(LUMAWPrivWordInfo& candidate) const {
  if (lowerCase_) _LUM_SymbsToLower(candidate.wordSymbs(), engine_.pShared->languages.dwCurrentLdbNum);
}

void ListBuilder::addWord(LUMAWPrivWordInfo candidate, PredictionMarks& marks) {
  // Lowering comes before the input's case, or it would undo capitals that the case step sets.
  // Both change a copy, as `presented_` serves the next word too.
  lowerIfWanted(candidate);
  _LUMAWSelLstApplyInputCase(engine_, candidate, request_.start, request_.length);
  candidate.wCompletionLen = presented_.wCompletionLen;  // the scorer knew better than the case step
  candidate.bExactRank = marks.rankOf(candidate.dwWordId - 1);
  _LUMAWSelLstAddWord(engine_, candidate, request_.length, request_.pass);
}

void ListBuilder::addEnding(LUMAWPrivWordInfo ending) {
  lowerIfWanted(ending);
  _LUMAWSelLstAddWord(engine_, ending, request_.length, request_.pass);
}

}  // namespace zo
