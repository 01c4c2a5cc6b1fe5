// The text before the cursor, and the context words that are cut from it.
#include "learning/context_buffer.h"

#include "base/hash.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

using std::u16string;

class ContextBuffer : public EngineFixture {
 protected:
  u16string text() const { return {shared.context.awText.data(), shared.context.wTextLen}; }

  Words words() const {
    Words found;
    for (const LUMSimpleWord& word : shared.context.asWords) {
      if (word.wLen != 0) found.emplace_back(word.text());
    }
    return found;
  }
};

// At most six words are kept. One trailing space is allowed, but a second space or a line break
// ends the context, and so does a word of 65 units, while one of 64 still counts.
TEST_F(ContextBuffer, TakesTheWordsBeforeTheCursorNearestFirst) {
  const u16string longest(64, u'x');
  const std::vector<std::pair<u16string, Words>> cases{
      {u"one two three four five six seven", {u"seven", u"six", u"five", u"four", u"three", u"two"}},
      {u"Hello world ", {u"world", u"Hello"}},
      {u"Hello world  ", {}},
      {u"a  b c", {u"c", u"b"}},
      {u" a b", {u"b", u"a"}},
      {u"first line\nsecond", {u"second"}},
      {u"line\u2028", {}},
      {u"hi, there", {u"there", u"hi,"}},
      {u"a " + longest, {longest, u"a"}},
      {u"a x" + longest, {}},
      {u"a x" + longest + u" and then", {u"then", u"and"}},
      {u"", {}},
  };
  for (const auto& [before, expected] : cases) {
    shared.changes = {};
    ASSERT_EQ(setContext(before), LUMSTATUS_NONE);
    EXPECT_EQ(words(), expected) << testing::PrintToString(before);
    // Only the last 69 units stay. The 76-unit case loses 7, which leaves 60 of its 65 x's; that
    // remainder would be short enough for a word but must not become one.
    EXPECT_EQ(text(), before.substr(before.size() - std::min<size_t>(before.size(), 69)));
    EXPECT_TRUE(shared.changes.bContextChanged);
  }
}

// A null pointer with a length is refused and leaves the old context alone, while null with length
// 0 clears both text and words.
TEST_F(ContextBuffer, ANullTextBreaksTheContextOnlyWhenItIsEmpty) {
  setContext(u"so far");
  EXPECT_EQ(LUMAWFillContextBuffer(&engine, nullptr, 1), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(words(), (Words{u"far", u"so"}));
  EXPECT_EQ(LUMAWFillContextBuffer(&engine, nullptr, 0), LUMSTATUS_NONE);
  EXPECT_EQ(words(), Words{});
  EXPECT_EQ(text(), u"");
}

// In the last case 69 units plus " there" make 75, so the six digits at the front drop out.
TEST_F(ContextBuffer, APushedWordFollowsTheTextAfterOneSpace) {
  const std::vector<std::pair<u16string, u16string>> cases{
      {u"", u"there"},
      {u"hi", u"hi there"},
      {u"hi ", u"hi there"},
      {u"123456" + u16string(63, u'x'), u16string(63, u'x') + u" there"},
  };
  for (const auto& [before, after] : cases) {
    setContext(before);
    _LUMAWContextPushWord(engine, u"there");
    EXPECT_EQ(text(), after);
  }

  setContext(u"a b c d e f");
  shared.changes = {};
  // The pushed word is read from the very list that the push shifts, so it must still arrive as
  // "e" while "a", the seventh, falls out.
  _LUMAWContextPushWord(engine, shared.context.asWords[1].text());
  EXPECT_EQ(words(), (Words{u"e", u"f", u"e", u"d", u"c", u"b"}));
  EXPECT_TRUE(shared.changes.bContextChanged);
}

// A separator precedes each word, nearest word first and case kept. An empty context hashes as the
// separator alone, U+00B7 or 183, and counts of 0 or above six give 0.
TEST_F(ContextBuffer, TheHashSeparatesTheWordsItCovers) {
  EXPECT_EQ(_LUMAWHashContextWords(engine, 1), 183U);
  setContext(u"far ab C");
  EXPECT_EQ(_LUMAWHashContextWords(engine, 2), _LUM_HashSymbs(u"\u00B7C\u00B7ab"));
  EXPECT_EQ(_LUMAWHashContextWords(engine, 0), 0U);
  EXPECT_EQ(_LUMAWHashContextWords(engine, 7), 0U);
}

}  // namespace
}  // namespace zo::test
