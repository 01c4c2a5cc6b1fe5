// What the keyboard tests share: a word, a keyboard that types into it, and short ways to read the word back.
#pragma once

#include <gmock/gmock.h>

#include "support/keyboard.h"
#include "support/text.h"

namespace zo::test {

// Six keys of 40 by 50:    a     b      c
//                        .com   def   backspace
enum SmallPageKey : uint16_t { kKeyA, kKeyB, kKeyC, kKeyCom, kKeyDef, kKeyBackspace };

inline TestPage smallPage(const std::u16string& topRow = u"abc") {
  TestPage page = pageOfRows({topRow, u".d\b"}, 40, 50);
  page.keys[kKeyCom].type = KeyType::Sequence;
  page.keys[kKeyCom].symbs = u".com";
  page.keys[kKeyDef].type = KeyType::Exact;
  page.keys[kKeyDef].symbs = u"def";
  return page;
}

// Distinct letters without case.
inline std::u16string ideographs(size_t count, size_t first = 0) {
  std::u16string symbs;
  while (symbs.size() < count) symbs += static_cast<LUMSYMB>(0x4E00 + first + symbs.size());
  return symbs;
}

class KeyboardTest : public testing::Test {
 protected:
  // Selects the page as a keyboard of its own.
  void usePage(const TestPage& page) {
    keyboard.define(++lastKdbNum, {page});
    ASSERT_EQ(keyboard.select(lastKdbNum), LUMSTATUS_NONE);
  }

  void press(std::initializer_list<uint16_t> keyIds) {
    for (const uint16_t keyId : keyIds) ASSERT_EQ(keyboard.press(keyId), LUMSTATUS_NONE);
  }

  std::string typed() {
    LUMSimpleWord exact{};
    LUMGetExactWord(word.get(), &exact, nullptr, nullptr);
    return narrow(exact.text());
  }

  const LUMSymbInfo& last() const { return word->positions().back(); }

  // The last position's alternatives with their weights; "!" marks those of another kind: "b:96 def:52 1:38!".
  std::string alternatives() const {
    std::string text;
    for (const LUMSymbAlternative& alternative : last().alternatives()) {
      text += (text.empty() ? "" : " ") + narrow(alternative.lower()) + ":" + std::to_string(alternative.bWeight) +
              (alternative.bOtherKind ? "!" : "");
    }
    return text;
  }

  std::unique_ptr<LUMWordSymbInfo> word = std::make_unique<LUMWordSymbInfo>();
  TestKeyboard keyboard{*word, smallPage()};
  LUMKDBInfo* kdb = keyboard.info();
  uint32_t lastKdbNum = 0x0200;
};

}  // namespace zo::test
