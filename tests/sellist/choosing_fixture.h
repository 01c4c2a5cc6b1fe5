// An engine with a keyboard and a learned model, on which words are typed, chosen and gone back to.
#pragma once

#include "learning/context_buffer.h"
#include "support/keyboard.h"
#include "support/model_fixture.h"

namespace zo::test {

class ChoosingFixture : public ModelFixture {
 protected:
  struct Reselected {
    int total;
    int defaultIndex;
    bool wasDefault;
    bool fromHistory;
  };

  ChoosingFixture() { LUMAWEnableDBs(&engine, LUMAW_DB_LDB); }

  LUMStatus select(size_t index, uint8_t type = 0) {
    return LUMAWSelLstSelWord(&engine, static_cast<uint8_t>(index), type);
  }

  // Selects an entry of a list of these words, which all fit the input equally well. The first is the default.
  void choose(SymbView input, const Words& words, size_t index = 0) {
    keyboard.tapText(input);
    showList(words);
    for (LUMAWPrivWordInfo& entry : list().records()) entry.fInputScore = 1.0f;
    select(index);
    clearInput();
  }

  Reselected reselect(SymbView word) {
    uint8_t total = 9, wasDefault = 9, fromHistory = 9;
    EXPECT_EQ(LUMAWReselectWord(&engine, keyboard.info(), word.data(), static_cast<uint16_t>(word.size()), &total,
                                &defaultIndex, &wasDefault, &fromHistory),
              LUMSTATUS_NONE);
    return {total, defaultIndex, wasDefault == 1, fromHistory == 1};
  }

  TestKeyboard keyboard{wordSymb};
};

}  // namespace zo::test
