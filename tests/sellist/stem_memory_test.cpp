// The stems, prefixes and recent words that one build leaves for the next.
#include "sellist/stem_memory.h"

#include "sellist/recent_stems.h"
#include "sellist/typed_input.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

using std::u16string;

LUMAWPrivWordInfo wordOf(SymbView text, uint16_t completion = 0) {
  LUMAWPrivWordInfo word = freshCandidate(text);
  word.wCompletionLen = completion;
  return word;
}

// A stem is filed under a key count one above the keys that it covers: carton with a completion of
// 5 covers one key and is stored for count 2.
class StemMemory : public EngineFixture {
 protected:
  StemMemory() {
    type(u"abcdefghijkl");
    _LUMAWStemReset(shared);
  }

  void store(size_t keyCount, SymbView text, uint16_t completion = 0, size_t builtLength = 0) {
    _LUMAWStemStoreWord(shared.stems, wordOf(text, completion), keyCount, builtLength);
  }

  u16string stem(size_t keyCount) {
    LUMAWPrivWordInfo word;
    return _LUMAWStemFetch(shared, word, keyCount) ? u16string{word.word()} : u"(none)";
  }

  // Takes the memory to an input of `keyCount` keys, as a build does.
  void moveTo(uint8_t keyCount) {
    // The count is set directly, so the twelve positions typed by the constructor stay in place.
    // The built length is written last: until then it still holds the length of the previous
    // build, while the key count is already the new one.
    wordSymb.bSymbCount = keyCount;
    _LUMAWStemUndoKeys(shared);
    _LUMAWStemSyncToLength(shared);
    shared.list.bListBuiltLength = keyCount;
  }

  void push(size_t keyCount, SymbView text, uint16_t completion = 0) {
    moveTo(static_cast<uint8_t>(keyCount + 1));
    _LUMAWStemRecentPush(shared, wordOf(text, completion), keyCount);
  }

  u16string recent(size_t start, size_t length, bool allowCompletion = true) {
    LUMAWPrivWordInfo word;
    return _LUMAWStemRecentLookup(shared, word, start, length, allowCompletion) ? u16string{word.word()} : u"(none)";
  }
};

TEST_F(StemMemory, StemsShareThePoolWithoutOverwritingEachOther) {
  store(2, u"carton", 5);
  store(3, u"ca");
  store(4, u"cat");  // starts like "ca", which lies inside "carton"
  store(5, u"cats");
  EXPECT_EQ((Words{stem(1), stem(2), stem(3), stem(4), stem(5)}),
            (Words{u"(none)", u"carton", u"ca", u"cat", u"cats"}));
  // Equal offsets show that a longer stem may be stored over a shorter one that it extends. The
  // fetches above show that no other text suffered from it.
  EXPECT_EQ(shared.stems.awPoolOffset[4], shared.stems.awPoolOffset[3]);
  EXPECT_EQ(_LUMAWStemCutLength(shared, 2), 1U);
  EXPECT_EQ(_LUMAWStemCutLength(shared, 7), 6U);
}

TEST_F(StemMemory, AFullPoolStartsOverAndLosesOnlyWhatItCovers) {
  // Nine stems of 64 symbols are stored. The ninth takes the place of the first, and the other
  // eight, 512 symbols, remain.
  for (size_t keyCount = 2; keyCount <= 10; ++keyCount) store(keyCount, u16string(64, LUMSYMB(u'a' + keyCount)));
  EXPECT_EQ(stem(2), u"(none)");
  for (size_t keyCount = 3; keyCount <= 10; ++keyCount) {
    EXPECT_EQ(stem(keyCount), u16string(64, LUMSYMB(u'a' + keyCount)));
  }
}

TEST_F(StemMemory, ARebuildKeepsAStemAndCutsANewOneToItsKeys) {
  // With a built length of 4, vat does not replace the carton that count 4 already has. Count 3
  // has no stem yet, so carton is taken there, but cut to the two keys which that count covers.
  store(4, u"carton", 3);
  store(4, u"vat", 0, 4);
  store(3, u"carton", 3, 4);
  EXPECT_EQ(stem(4), u"carton");
  EXPECT_EQ(stem(3), u"ca");
}

TEST_F(StemMemory, StemsFollowTheLocksAndCaseOfTheKeysThatAreHeld) {
  store(3, u"carton", 4);
  store(2, u"carton", 5);
  // Count 3 covers two keys: the lock gives V, the shift gives A, and rton is the completion. The
  // shift at index 4 lies beyond the three held keys and must not raise the o. For count 2 the one
  // covered key is locked, and the completion is dropped.
  wordSymb.sPositions[0].sLockedSymb = u'V';
  wordSymb.sPositions[1].eShiftState = wordSymb.sPositions[4].eShiftState = ShiftState::Shift;
  wordSymb.bSymbCount = 3;
  shared.list.wLockedLength = 1;
  EXPECT_EQ(stem(3), u"VArton");
  EXPECT_EQ(stem(2), u"V");
}

TEST_F(StemMemory, APrefixCountsFromTheNextKeyUntilItsKeyIsDeleted) {
  moveTo(6);
  _LUMAWStemSetPrefix(shared, 4, wordOf(u"don't"));
  EXPECT_EQ(_LUMAWStemGetCurrentStart(shared), 0U);

  moveTo(7);
  LUMAWPrivWordInfo prefix;
  _LUMAWStemGetPrefix(shared, prefix);
  EXPECT_EQ(_LUMAWStemGetCurrentStart(shared), 4U);
  EXPECT_EQ(prefix.word(), u"don't");
  shared.list.wLockedLength = 4;
  EXPECT_EQ(_LUMAWStemGetLength(shared, PrefixLength::InEffect), 4U);
  EXPECT_EQ(_LUMAWStemGetLength(shared, PrefixLength::AsMarked), 5U);

  // Going back to six keys drops the prefix for good: the seventh key does not bring it back.
  moveTo(6);
  moveTo(7);
  EXPECT_EQ(_LUMAWStemGetCurrentStart(shared), 0U);
}

TEST_F(StemMemory, DeletingKeysTakesBackTheirRecentWords) {
  push(2, u"carton", 4);
  push(3, u"carton", 3);
  push(4, u"vase");
  EXPECT_EQ(recent(0, 4, false), u"vase");
  // The keys asked for must end one short of the key count, which is five here: 1 + 3 = 4 finds
  // ase in vase, but 0 + 3 = 3 finds nothing. Each move back then uncovers the word pushed before.
  EXPECT_EQ(recent(1, 3), u"ase");
  EXPECT_EQ(recent(0, 3), u"(none)");

  moveTo(4);
  EXPECT_EQ(recent(0, 3), u"car");
  EXPECT_EQ(recent(0, 3, false), u"(none)");
  moveTo(3);
  EXPECT_EQ(recent(0, 2), u"ca");
  moveTo(2);
  EXPECT_EQ(recent(0, 2), u"(none)");
}

TEST_F(StemMemory, AWordPushedAfterTheRingWentRoundKeepsNothingOfTheOldOne) {
  for (size_t keyCount = 1; keyCount <= 8; ++keyCount) push(keyCount, u16string(keyCount, LUMSYMB(u'a' + keyCount)));
  moveTo(3);
  // The word pushed for this count the first time was ddd, so a leftover of it would show in the
  // answer.
  push(3, u"new");
  EXPECT_EQ(recent(0, 3), u"new");
}

// One character for each key: a letter, an explicit '.', a punctuation key ',', a non-letter key '#', a lock '|' and a
// punctuation key that the trace with this digit passes.
TEST_F(StemMemory, TheTrailingSegmentEndsAtTheLastBoundaryThatWasAimedAt) {
  struct Case {
    std::string_view keys;
    size_t start;
    Boundary boundary;
    size_t length;
  };
  // Lengths count from the start and include the boundary key. A dot as the last key does not end
  // a segment, so a.b. gives 2, while a punctuation key in last place does, so ab, gives 3. In
  // a1122 the first key of trace 2 is included and its second is left over.
  for (const Case& row : std::initializer_list<Case>{{"abc", 0, Boundary::None, 0},
                                                     {"a.b.c", 0, Boundary::FixedSymb, 4},
                                                     {"a.b.", 0, Boundary::FixedSymb, 2},
                                                     {"a.bc", 1, Boundary::FixedSymb, 1},
                                                     {"a.bc", 2, Boundary::None, 0},
                                                     {"ab,", 0, Boundary::PunctuationKey, 3},
                                                     {"a#b", 0, Boundary::NonLetterKey, 2},
                                                     {"a,|b", 0, Boundary::Lock, 3},
                                                     {"111", 0, Boundary::None, 0},
                                                     {"a1122", 0, Boundary::PunctuationKey, 4}}) {
    clearInput();
    for (const char key : row.keys) {
      // The lock sign has a higher character code than the letter a, so it is typed as a letter
      // here and gets its lock below. Digits and the hash sign start out as punctuation keys.
      if (key == '.' || key >= 'a') {
        type(key == '.' ? u"." : u"a");
      } else {
        press({{u',', 200}, {u';', 100}});
      }
      LUMSymbInfo& position = wordSymb.positions().back();
      if (key == '#') position.eSymbType = SymbType::NonLetterKey;
      if (key == '|') position.eLockedEnd = LockedEnd::Word;
      if (key == '1' || key == '2') position.bTraceId = static_cast<uint8_t>(key);
    }
    const Segment segment = _LUMAWGetTrailingSegment(wordSymb, row.start);
    EXPECT_EQ(segment.boundary, row.boundary) << row.keys;
    EXPECT_EQ(segment.length, row.length) << row.keys;
  }
}

}  // namespace
}  // namespace zo::test
