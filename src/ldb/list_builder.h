// What all candidate searches of the database do with the words that they find.
#pragma once

#include <cstddef>
#include <cstdint>

#include "candidates/search_setup.h"
#include "ldb/prediction.h"
#include "ldb/word_cursor.h"

namespace zo {

struct CandidateRequest {
  size_t start;  // the span of the input
  size_t length;
  uint32_t pass;
  SpellMode spellMode;
};

// A fresh record of the current database, without a word.
LUMAWPrivWordInfo databaseCandidate(const LUMAWSharedInfo& shared, uint32_t pass);

// The search of the request runs for as long as this object lives.
class ListBuilder {
 public:
  ListBuilder(LUMAWEngineInfo& engine, const CandidateRequest& request, uint8_t searchKind);

  // Lays the cursor's word out for a scorer, in a record that serves every word of the search.
  LUMAWPrivWordInfo& present(const WordCursor& found);

  // Both add a word that was scored and given its id and probability.
  void addWord(LUMAWPrivWordInfo candidate, PredictionMarks& marks);
  // An ending is never shown, so neither the input's case nor the context bears on it.
  void addEnding(LUMAWPrivWordInfo ending);

 private:
  void lowerIfWanted(LUMAWPrivWordInfo& candidate) const;

  LUMAWEngineInfo& engine_;
  CandidateRequest request_;
  ScopedSearch search_;
  bool lowerCase_;
  LUMAWPrivWordInfo presented_;
};

}  // namespace zo
