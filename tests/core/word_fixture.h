// A word-symbol record on its own, with positions and a page made by hand in place of a keyboard.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "base/symbols.h"
#include "core/editing.h"
#include "lum/word_symb.h"

namespace zo::test {

class WordFixture : public testing::Test {
 protected:
  static constexpr PageId kPage{0x0109, 0};

  struct Alternative {
    SymbView symbs;
    uint8_t weight;
    bool otherKind = false;
  };

  WordFixture() {
    EXPECT_EQ(LUMWordSymbInit(&word, 0), LUMSTATUS_NONE);
    word.apOwners.back() = &owner;
  }

  static LUMSimpleWord simpleWord(SymbView text, uint16_t completion = 0) {
    LUMSimpleWord result{};
    result.setText(text);
    result.wCompLen = completion;
    return result;
  }

  void type(SymbView text) { _LUM_AddExplicitSymbs(word, text); }

  void retype(SymbView text) {
    LUMClearAllSymbs(&word);
    type(text);
  }

  LUMSymbInfo& press(std::initializer_list<Alternative> alternatives, InputKind kind = InputKind::Ambiguous) {
    LUMSymbInfo& position = *beginPosition(word);
    position.eInputKind = kind;
    position.eSymbType = SymbType::Letter;
    for (const Alternative& from : alternatives) {
      LUMSymbAlternative& to = position.sAlternatives[position.bAltCount++];
      to.bWeight = from.weight;
      to.bOtherKind = from.otherKind;
      for (const LUMSYMB symb : from.symbs) {
        to.sLower[to.bSymbCount] = symb;
        to.sUpper[to.bSymbCount++] = _LUM_SymToUpper(symb, 0);
      }
    }
    appendPosition(word);
    return position;
  }

  // Its points are (i + 0.5, i), counted over all traces.
  void trace(SymbView keys, uint8_t id, uint32_t points = 2) {
    for (size_t i = 0; i < keys.size(); ++i) {
      LUMSymbInfo& position = press({{keys.substr(i, 1), 254}}, InputKind::Unambiguous);
      position.bTraceId = id;
      position.wGroupId = id;
      if (i == 0) position.wFirstTracePoint = static_cast<uint16_t>(word.trace.dwPointCount);
    }
    for (; points > 0; --points) {
      const auto at = static_cast<float>(word.trace.dwPointCount);
      word.trace.sPoints[word.trace.dwPointCount++] = {at + 0.5f, at, 0};
    }
  }

  // One row of keys, 30 by 40 each, on a page of 300 by 120. A key's id is its index.
  void showKeys(std::initializer_list<SymbView> keys) {
    LUMKDBPage& page = word.sPage;
    page.bValid = true;
    page.bSmartTouch = SmartTouchSetting::NotGiven;
    page.dwKdbNum = kPage.dwKdbNum;
    word.wDisplayWidth = page.wWidth = 300;
    word.wDisplayHeight = page.wHeight = 120;
    page.dwMedianKeyWidth = 30;
    page.dwMedianKeyHeight = 45;
    page.fKeyDistance = 40;
    for (const SymbView symbs : keys) {
      const auto id = static_cast<uint16_t>(page.dwKeyCount++);
      LUMKDBKey& key = page.sKeys[id];
      key.wKeyId = id;
      key.pSymbs = symbs.data();
      key.dwSymbCount = static_cast<uint32_t>(symbs.size());
      key.sNeighbourhoodRect = Rect::centredOn(15 + 30u * id, 20, 50, 40);
    }
  }

  // Holds `text` as if the keyboard had replayed the current input for it and the list had been rebuilt.
  void reselect(SymbView text) {
    word.reselection.sWord = simpleWord(text);
    word.reselection.bActive = true;
  }

  std::u16string exactWord() {
    LUMSimpleWord exact{};
    LUMGetExactWord(&word, &exact, nullptr, nullptr);
    return std::u16string{exact.text()};
  }

  std::unique_ptr<LUMWordSymbInfo> storage = std::make_unique<LUMWordSymbInfo>();
  LUMWordSymbInfo& word = *storage;
  LUMWordSymbChangeFlags owner{};
};

}  // namespace zo::test
