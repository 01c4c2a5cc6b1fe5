// An engine whose database is asked directly, without a list build around it.
#pragma once

#include <gmock/gmock.h>

#include "base/byte_view.h"
#include "candidates/storage.h"
#include "ldb/candidate_search.h"
#include "ldb/image.h"
#include "ldb/load.h"
#include "ldb/lookup.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace zo::test {

class LdbFixture : public EngineFixture {
 protected:
  LUMStatus select(writer::Bytes image) {
    images[kEnglish] = std::move(image);
    return LUMAWLdbSetLanguage(&engine, kEnglish, 0);
  }

  // Where a module of the current image starts.
  uint32_t moduleAt(LUMAWLdbModuleType type) {
    const ByteView image = currentImage(engine);
    return _LUMAWLdbFindModule(image, readModuleDirectory(image, shared.ldb.words).value(), type).value();
  }

  LdbLookup find(SymbView word, LookupMode mode = LookupMode::Compounds) {
    return _LUMAWLdbFindWord(engine, kEnglish, mode, word);
  }

  void startList() {
    _LUMAWSelLstInitStorage(engine, 0, shared.ldb.bLdbHasHCModule);
    _LUMAWSelLstReset(engine);
    list().dwBuildMode = BuildMode::ByScore;
    shared.list.wMaxCandLength = kMaxWordLength;
    shared.list.bInputTraced = 0;
    shared.settings.bDBStems = 0;
  }

  // The words that the database offers for the input from `start` on, in the order in which it does.
  Words candidates(SpellMode mode = SpellMode::Off, size_t start = 0) {
    startList();
    _LUMAWLdbGetCandidates(engine, kEnglish, start, wordSymb.bSymbCount - start, 0, mode, true);
    return listWords();
  }
};

// The `number`-th of all five-letter words.
inline std::u16string fiveLetterWord(size_t number) {
  std::u16string word(5, u'a');
  for (size_t i = word.size(); i-- > 0; number /= 26) word[i] = static_cast<char16_t>(u'a' + number % 26);
  return word;
}

}  // namespace zo::test
