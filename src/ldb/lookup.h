// Whether a word is in a language database, and under which index.
#pragma once

#include <array>
#include <span>

#include "lum/candidate.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

// What counts as a word of a database with frequency codes. Other databases have listed words only.
enum class LookupMode : uint8_t {
  Standalone = 0,  // a listed word that may stand alone
  Compounds = 1,   // also a listed word followed by an ending linked to it
  Listed = 2,      // any listed word
};

// False when no database could hold the word, or none may be asked. Such a question is never cached.
bool canLookUp(const LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word);

// Finds `word` in any letter case, preferring its own. Recent answers are remembered, whatever their mode.
LdbLookup _LUMAWLdbFindWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LookupMode mode, SymbView word);

// The same without the cache, and `word` takes the database's spelling.
LdbLookup _LUMAWLdbAdoptSpelling(LUMAWEngineInfo& engine, LdbNum ldbNum, LookupMode mode, std::span<LUMSYMB> word);

// Looks a candidate up and stores the resulting word id in it; with `adopt`, the database's spelling too.
LdbLookup _LUMAWLdbFindListWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LookupMode mode, LUMAWPrivWordInfo& word,
                                bool adopt = false);

struct WordForms {
  static constexpr size_t kCapacity = 10;

  LUMStatus status;  // LUMSTATUS_WORD_FOUND when there is a form
  uint8_t count;
  bool exactFound;   // a form equals the word but for letter case
  uint8_t exactPos;  // the first such form, else 0
  std::array<LUMSimpleWord, kCapacity> forms;
  std::array<uint32_t, kCapacity> wordIds;  // word index + 1
};

// The listed words that fit the input positions from `start` on and differ little from `word`, which was typed there.
WordForms _LUMAWLdbFindWordFormsCached(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, size_t start);

}  // namespace zo
