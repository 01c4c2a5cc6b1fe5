// A started word engine on records of its own, and the host's side of it: databases, a word list and input.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ldb_writer/language.h"
#include "lum/engine.h"
#include "lum/word_engine.h"
#include "support/text.h"

namespace zo::test {

// Also serves fuzzers, and tests that need a second engine.
class TestEngine {
 public:
  static constexpr LdbNum kEnglish = 0x0109;
  static constexpr LdbNum kFrench = 0x010C;

  struct WeightedSymb {
    LUMSYMB symb;
    uint8_t weight;
  };

  // A handle through which the callbacks find their way back here.
  struct Handle : LUMAWEngineInfo {
    TestEngine* host;
  };

  // Default settings and a list of 32; the read callback is registered, but no language is selected.
  TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  // Languages. Each `use` writes the images and selects them.
  void useWords(const Words& words) { useLanguage({.ldbNum = kEnglish, .words = words}); }
  void useLanguage(const writer::Language& language);
  void useLanguages(const writer::Language& primary, const writer::Language& secondary);
  static LUMStatus readImage(LUMAWEngineInfo* handle, const uint8_t** data, uint32_t* size);

  void useHostWords(Words words);

  // Input; capitals arrive shifted. `shown` is the list entry that the host shows at that moment.
  void type(SymbView text, uint8_t shown = kNoListIndex);  // explicit symbols
  void press(const std::vector<WeightedSymb>& symbs, ShiftState shift = ShiftState::None, uint8_t shown = kNoListIndex);
  void tap(SymbView text);  // each letter with its two neighbours in a QWERTY row as unlikely alternatives
  void clearInput() { LUMClearAllSymbs(&wordSymb); }
  LUMStatus setContext(SymbView text) { return LUMAWFillContextBuffer(&engine, text.data(), lengthOf<uint32_t>(text)); }
  std::u16string exactWord();

  // Builds the list, sets `defaultIndex`, and returns the words that the host may show.
  Words build() {
    uint8_t total = 0;
    uint16_t gdbCode = 0;
    LUMAWSelLstBuild(&engine, &total, &defaultIndex, &gdbCode);
    Words words = listWords();
    words.resize(total);
    return words;
  }

  // Puts these words in the list as if a build had, with the first as the default. The trees stay empty.
  void showList(const Words& words);
  LUMAWSelLstInfo& list() { return *shared.storage.pSelLst; }
  Words listWords();                                   // in display order
  const LUMAWPrivWordInfo* findListed(SymbView word);  // or null
  const LUMAWPrivWordInfo& entry(SymbView word);       // a word that is not listed fails the test

 private:
  std::unique_ptr<LUMAWSharedInfo> sharedStorage_ = std::make_unique<LUMAWSharedInfo>();
  std::unique_ptr<LUMWordSymbInfo> wordSymbStorage_ = std::make_unique<LUMWordSymbInfo>();

 public:
  Handle engine{{}, this};
  LUMAWSharedInfo& shared = *sharedStorage_;
  LUMWordSymbInfo& wordSymb = *wordSymbStorage_;

  std::map<LdbNum, writer::Bytes> images;  // what readImage hands out
  int imageReads = 0;
  Words hostWords;
  uint8_t defaultIndex = 0;
};

class EngineFixture : public testing::Test, public TestEngine {};

}  // namespace zo::test
