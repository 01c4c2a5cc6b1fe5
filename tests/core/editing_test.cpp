// Adding, deleting and locking the symbols of the word being entered, and the start of a sentence.
#include <gmock/gmock.h>

#include <numeric>
#include <vector>

#include "core/input_queries.h"
#include "core/sentence.h"
#include "core/shift.h"
#include "core/word_fixture.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

class Editing : public WordFixture {
 protected:
  LUMStatus add(LUMSYMB symb, ShiftState shift = ShiftState::None) {
    return LUMAddExplicitSymb(&word, symb, 0, shift, kNoListIndex);
  }
  LUMStatus addSet(SymbView symbs, const std::vector<uint8_t>& weights) {
    // The count comes from the symbols, so there must be at least as many weights, and an empty
    // symbol string passes a count of 0 even with a weight present.
    const auto count = static_cast<uint32_t>(symbs.size());
    return LUMAddCustomSymbolSet(&word, symbs.data(), weights.data(), count, 0, ShiftState::None, kNoListIndex);
  }
  LUMStatus lock(SymbView text, uint16_t completion = 0) {
    const LUMSimpleWord locked = simpleWord(text, completion);
    return LUMLockWord(&word, &locked);
  }
  // The word must hold at least one position, as back() is undefined on an empty range.
  LUMSymbInfo& last() { return word.positions().back(); }

  // The views point into the word itself, so the result has to be used before its last position
  // changes.
  std::vector<std::pair<SymbView, int>> lastAlternatives() {
    std::vector<std::pair<SymbView, int>> result;
    for (const LUMSymbAlternative& each : last().alternatives()) result.emplace_back(each.lower(), each.bWeight);
    return result;
  }
  // Gives the indexes at which a locked part ends. A locked completion can have two of them: one
  // after the stem and one after the last letter.
  std::vector<size_t> lockedEnds() {
    std::vector<size_t> ends;
    for (size_t i = 0; i < word.bSymbCount; ++i) {
      if (word.sPositions[i].eLockedEnd != LockedEnd::None) ends.push_back(i);
    }
    return ends;
  }
};

TEST_F(Editing, StartsAfreshOnlyWhenForcedAndUnowned) {
  type(u"ab");
  // Without force, a word that is already set up is left as it is and the call still succeeds.
  // With force it is refused while the word has an owner.
  EXPECT_EQ(LUMWordSymbInit(&word, 0), LUMSTATUS_NONE);
  EXPECT_EQ(LUMWordSymbInit(&word, 1), LUMSTATUS_ERROR);
  EXPECT_EQ(exactWord(), u"ab");

  word.apOwners = {};
  EXPECT_EQ(LUMWordSymbInit(&word, 1), LUMSTATUS_NONE);
  EXPECT_EQ(word.bSymbCount, 0);
  EXPECT_EQ(word.dwFreeDoubleLetters, 4u);
}

TEST_F(Editing, RefusesMissingAndUninitialisedRecords) {
  word.wInitMarker = 0;
  for (const auto call : {LUMClearOneSymb, LUMClearAllSymbs, LUMSetShift, LUMSetCapsLock, LUMSetUnShift,
                          LUMSetNextLocking, LUMClearNextLocking, LUMSetCapsGesture, LUMSmartTouchReset}) {
    // Null has to be recognised before the marker is read, and gets a status of its own.
    EXPECT_EQ(call(nullptr), LUMSTATUS_BAD_POINTER);
    EXPECT_EQ(call(&word), LUMSTATUS_NO_INIT);
  }
  EXPECT_EQ(add(u'a'), LUMSTATUS_NO_INIT);
  // An uninitialised record is reported here as a bad pointer, where the calls above answer
  // LUMSTATUS_NO_INIT.
  EXPECT_EQ(addSet(u"a", {1}), LUMSTATUS_BAD_POINTER);
}

TEST_F(Editing, AnExplicitSymbolTakesItsCaseFromTheShiftState) {
  LUMSetLocale(&word, 31);
  // The case comes from the shift state and not from the symbol passed in: a capital A without
  // shift is entered as a. The shifted i then follows the locale and keeps its dot.
  add(u'A');
  add(u'i', ShiftState::Shift);
  EXPECT_EQ(exactWord(), u"aİ");
  EXPECT_EQ(word.eLastShiftState, ShiftState::Shift);
  // The second symbol is marked as changed, and the place after it, which holds nothing, is not.
  EXPECT_TRUE(owner.bInputChanged && owner.abSymbChanged[1] && !owner.abSymbChanged[2]);

  for (const auto& [symb, expected] : {std::pair{u'5', SymbType::Digit},
                                       {u',', SymbType::Punctuation},
                                       {u'x', SymbType::Letter},
                                       {LUMSYMB{0xD800}, SymbType::Unassigned}}) {
    // The last of these symbols is half of a surrogate pair. It is accepted and recorded as
    // unassigned.
    add(symb);
    EXPECT_EQ(last().eSymbType, expected);
  }
}

TEST_F(Editing, RefusedInputLeavesTheWordAlone) {
  for (const LUMSYMB symb : {u' ', u'\0', u'\b', u'\u0FDB'}) {
    // The three ways of entering a symbol refuse the same characters.
    EXPECT_EQ(add(symb), LUMSTATUS_INVALID_CHARS);
    EXPECT_EQ(addSet({&symb, 1}, {1}), LUMSTATUS_INVALID_CHARS);
    EXPECT_EQ(lock({&symb, 1}), LUMSTATUS_INVALID_CHARS);
  }
  // A weight of 0 is invalid even beside a valid one. An empty set, by contrast, counts as out of
  // range.
  EXPECT_EQ(addSet(u"ab", {1, 0}), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addSet(u"", {1}), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(lock(u""), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(lock(u"a", 65), LUMSTATUS_BAD_PARAM);
  // Calls the inner function directly, with the bad character between two good ones, so looking at
  // the ends of the word is not enough.
  EXPECT_EQ(_LUM_LockWordSymbs(word, simpleWord(u"a\u0FDBb")), LUMSTATUS_INVALID_CHARS);
  // Checked before the word is filled below, since that input does count as a change.
  EXPECT_FALSE(owner.bInputChanged);

  type(std::u16string(kMaxWordLength, u'a'));
  EXPECT_EQ(add(u'b'), LUMSTATUS_INPUT_FULL);
  EXPECT_EQ(addSet(u"b", {1}), LUMSTATUS_INPUT_FULL);
  EXPECT_EQ(word.bSymbCount, kMaxWordLength);
}

TEST_F(Editing, ACustomSetIsGroupedByFallingWeight) {
  // The two symbols of weight 5 end up in one alternative although the 255 stood between them, and
  // the capital Y is stored in lower case.
  addSet(u"xYz", {5, 255, 5});
  EXPECT_THAT(lastAlternatives(), ElementsAre(Pair(u"y", 255), Pair(u"xz", 5)));
  EXPECT_EQ(last().eInputKind, InputKind::Ambiguous);

  addSet(u"abcdefghijklmnopqr", std::vector<uint8_t>(18, 7));
  // One alternative takes 16 symbols at most, so 18 of equal weight are split into 16 and 2 that
  // keep the same weight.
  EXPECT_THAT(lastAlternatives(), ElementsAre(Pair(u"abcdefghijklmnop", 7), Pair(u"qr", 7)));
  EXPECT_EQ(last().eInputKind, InputKind::Unambiguous);
  EXPECT_EQ(last().eSymbType, SymbType::Letter);

  // The letter has the seventeenth weight, so only punctuation is left.
  std::vector<uint8_t> rising(17);
  // The weights run from 1 to 17, which asks for 17 alternatives where 16 are kept. The letter a
  // has weight 1 and is the one dropped, leaving 2 as the lowest weight.
  std::iota(rising.begin(), rising.end(), 1);
  addSet(u"a" + std::u16string(16, u'!'), rising);
  EXPECT_EQ(last().bAltCount, 16);
  EXPECT_EQ(last().alternatives().back().bWeight, 2);
  EXPECT_EQ(last().eSymbType, SymbType::Punctuation);
}

TEST_F(Editing, GroupsAreDeletedWhole) {
  type(u"ab.com.org!");
  // Indexes 2 to 5, ".com", form group 1 and indexes 6 to 9, ".org", form group 2.
  for (size_t i = 2; i < 10; ++i) word.sPositions[i].wGroupId = i < 6 ? 1 : 2;
  // In turn: a start inside a group, an end inside a group, a start past the end with a count of
  // 0, a range that runs past the end, and 1 + 255, which would wrap to 0 in eight bits.
  for (const auto& [start, count] : {std::pair<uint8_t, uint8_t>{3, 3}, {2, 3}, {11, 0}, {10, 2}, {1, 255}}) {
    EXPECT_EQ(LUMDeleteSymbs(&word, start, count), LUMSTATUS_BAD_PARAM) << int{start};
  }

  // Clears the flags raised by the typing above, so that what is checked next comes from the
  // deletion alone.
  owner = {};
  EXPECT_EQ(LUMDeleteSymbs(&word, 1, 1), LUMSTATUS_NONE);
  // Deleting b moves everything after it one place down, so places 1 to 9 changed. Place 10 lies
  // beyond the ten symbols that are left.
  EXPECT_TRUE(!owner.abSymbChanged[0] && owner.abSymbChanged[1] && owner.abSymbChanged[9] && !owner.abSymbChanged[10]);
  for (const SymbView left : {u"a.com.org", u"a.com", u"a", u""}) {
    EXPECT_EQ(LUMClearOneSymb(&word), LUMSTATUS_NONE);
    EXPECT_EQ(exactWord(), left);
  }
  EXPECT_EQ(LUMClearOneSymb(&word), LUMSTATUS_NO_SYMBS);
  EXPECT_EQ(LUMDeleteSymbs(&word, 0, 1), LUMSTATUS_NO_SYMBS);
}

TEST_F(Editing, CountsCorrectionsWithinOneWord) {
  type(u"abcd");
  LUMClearOneSymb(&word);
  LUMClearOneSymb(&word);
  // Two deletions in a row count as one correction. The next one counts after a symbol has been
  // added in between.
  EXPECT_EQ(word.bDeletionsAfterAdditions, 1);
  type(u"x");
  LUMClearOneSymb(&word);
  EXPECT_EQ(word.bDeletionsAfterAdditions, 2);
  LUMClearAllSymbs(&word);
  EXPECT_EQ(word.bDeletionsAfterAdditions, 0);
}

TEST_F(Editing, ALockedCompletionUnwindsToTheStemAndThenToTheKeys) {
  type(u"he");
  // The last two letters are the completion, so the stem "Hel" ends at index 2 and the whole word
  // at index 4.
  ASSERT_EQ(lock(u"Hello", 2), LUMSTATUS_NONE);
  EXPECT_EQ(exactWord(), u"Hello");
  EXPECT_THAT(lockedEnds(), ElementsAre(2, 4));
  EXPECT_TRUE(!owner.abSymbLocked[1] && owner.abSymbLocked[2] && owner.abSymbLocked[4]);
  // The completion goes letter by letter. Deleting from the stem gives up the lock and brings back
  // the two typed keys, without the capital.
  for (const SymbView left : {u"Hell", u"Hel", u"he"}) {
    LUMClearOneSymb(&word);
    EXPECT_EQ(exactWord(), left);
  }
}

TEST_F(Editing, ALockFitsTheInputToTheWord) {
  type(u"abcde");
  // Five keys are cut down to the two letters of the word. The completion length of 1 gives no
  // locked end of its own here.
  lock(u"XY", 1);
  EXPECT_EQ(exactWord(), u"XY");
  EXPECT_THAT(lockedEnds(), ElementsAre(1));

  LUMSetCapsLock(&word);
  // The word had two positions, so the third is new and takes over the caps lock set just before.
  lock(u"XYZ");
  EXPECT_EQ(last().eShiftState, ShiftState::CapsLock);
}

TEST_F(Editing, ALockReplacesATraceByTheStem) {
  trace(u"hgfel", 1);
  // The output starts with old content, so the test can tell that a failed call also sets its
  // length to 0.
  LUMSimpleWord exact = simpleWord(u"stale");
  EXPECT_EQ(LUMGetExactWord(&word, &exact, nullptr, nullptr), LUMSTATUS_NO_MATCH);
  EXPECT_EQ(exact.wLen, 0);

  lock(u"help", 1);
  EXPECT_EQ(exactWord(), u"help");
  EXPECT_FALSE(_LUM_HasTraceSymbs(word));
  // The position that ends the stem "hel" remembers that a trace was locked there, although no
  // traced symbols remain.
  EXPECT_TRUE(word.sPositions[2].bTracedLock);
  EXPECT_THAT(lockedEnds(), ElementsAre(2, 3));

  trace(u"ab", 1);
  EXPECT_EQ(lock(u"hi", 9), LUMSTATUS_NONE) << "a completion longer than the word";
  EXPECT_EQ(exactWord(), u"hi");
  EXPECT_THAT(lockedEnds(), ElementsAre(1));
}

TEST_F(Editing, DeletingFromAReselectedWordActsOnItsOwnSymbols) {
  // The keys t and e lie under each reselected word. Tapped input is replaced by the reselected
  // text before its last letter goes, keeping its capitals, while explicit input just loses its
  // own e. The text with a space leaves nothing behind.
  const struct {
    InputKind kind;
    SymbView reselected;
    SymbView left;
    bool restored;
  } cases[] = {
      {InputKind::Ambiguous, u"The", u"Th", true},
      {InputKind::Unambiguous, u"teaM", u"tea", true},
      {InputKind::Explicit, u"team", u"t", false},
      {InputKind::Ambiguous, u"a b", u"", true},
  };
  for (const auto& each : cases) {
    // Each case needs its own two keys, without those of the case before.
    LUMClearAllSymbs(&word);
    press({{u"t", 9}}, each.kind);
    press({{u"e", 9}}, each.kind);
    reselect(each.reselected);
    EXPECT_EQ(LUMClearOneSymb(&word), LUMSTATUS_NONE);
    EXPECT_EQ(exactWord(), each.left);
    EXPECT_EQ(word.reselection.bRestored, each.restored);
    EXPECT_FALSE(word.reselection.bActive);
  }
}

TEST_F(Editing, AReselectedWordHoldsOffEditsAndOptions) {
  type(u"abc");
  reselect(u"abc");
  // While a rebuild is pending, partial deletions and locks are refused. Deleting all three
  // symbols is still allowed, because nothing would be left to rebuild.
  word.reselection.bRebuildPending = true;
  EXPECT_EQ(LUMClearOneSymb(&word), LUMSTATUS_REBUILD_PENDING);
  EXPECT_EQ(LUMDeleteSymbs(&word, 0, 2), LUMSTATUS_REBUILD_PENDING);
  EXPECT_EQ(lock(u"x"), LUMSTATUS_REBUILD_PENDING);
  EXPECT_EQ(LUMSetFreeSymbols(&word, 9), LUMSTATUS_INPUT_IN_PROGRESS);
  EXPECT_EQ(LUMDeleteSymbs(&word, 0, 3), LUMSTATUS_NONE);
  EXPECT_EQ(exactWord(), u"");

  // Now there are no keys beneath the reselected text, so its three letters all count as
  // completion and the option can be set.
  reselect(u"abc");
  LUMSimpleWord exact{};
  EXPECT_EQ(LUMGetExactWord(&word, &exact, nullptr, nullptr), LUMSTATUS_NONE);
  EXPECT_EQ(exact.wCompLen, 3);
  EXPECT_EQ(LUMSetFreeSymbols(&word, 3), LUMSTATUS_NONE);
}

TEST_F(Editing, TheExactWordIsConvertedAndNeverOverlong) {
  // Five positions of 16 symbols would give 80, more than a word can hold, so the result must stop
  // at 64.
  for (int i = 0; i < 5; ++i) press({{u"abcdefghijklmnop", 2}}).eSymbType = SymbType::MultiSymbol;
  const auto next = [](void*, LUMSYMB* symb) { return ++*symb, LUMSTATUS_NONE; };
  LUMSimpleWord exact{};
  EXPECT_EQ(LUMGetExactWord(&word, &exact, next, nullptr), LUMSTATUS_NONE);
  EXPECT_EQ(exact.wLen, kMaxWordLength);
  // The converter moves every symbol on by one. Indexes 14 and 15 are o and p of the first
  // position and become p and q; the next position starts with a and b, which become b and c.
  EXPECT_EQ(exact.text().substr(14, 4), u"pqbc");
}

TEST_F(Editing, TheListsRecasingReachesThePositionsAtTheNextInput) {
  for (const auto& [mode, expected] : {std::pair{PostShiftMode::Default, u"aBCd!"},
                                       {PostShiftMode::Lower, u"abcd!"},
                                       {PostShiftMode::Initial, u"Abcd!"},
                                       {PostShiftMode::Upper, u"ABCD!"}}) {
    // Starts each mode with an empty word, since the input of the previous one would otherwise
    // remain.
    retype(u"");
    lock(u"aB");
    type(u"Cd");
    LUMSetShift(&word);
    // Setting the mode does not touch the positions yet. Adding the exclamation mark applies it to
    // the whole word, locked part included, and sets the mode back to Default.
    word.ePostShiftMode = mode;
    add(u'!');
    EXPECT_EQ(exactWord(), expected);
    EXPECT_EQ(word.ePostShiftMode, PostShiftMode::Default);
    EXPECT_EQ(word.sPositions[2].bLoweredByCaseMode, mode == PostShiftMode::Lower);
    // The pending shift survives in Default mode alone; Upper turns it into caps lock, while Lower
    // and Initial end it.
    EXPECT_EQ(currentShiftState(word) == ShiftState::CapsLock, mode == PostShiftMode::Upper);
    EXPECT_EQ(currentShiftState(word) == ShiftState::Shift, mode == PostShiftMode::Default);
  }
}

TEST_F(Editing, OwnersHearOnlyOfRealChanges) {
  LUMSetCapsLock(&word);
  // Reads the flag and lowers it in one step, so the next check sees a new notification and not
  // this one.
  EXPECT_TRUE(std::exchange(owner.bContextChanged, false));
  LUMSetShift(&word);
  // Shift replaces the caps lock set before it; the two are not combined.
  EXPECT_EQ(word.dwStateBits, kStateShift);
  EXPECT_TRUE(std::exchange(owner.bContextChanged, false));

  // Shift is already set, so repeating this call must not be announced. Neither may the calls that
  // follow it, whether they succeed or are refused.
  LUMSetShift(&word);
  LUMSetNextLocking(&word);
  LUMClearShiftGesture(&word);
  EXPECT_EQ(LUMSetFreeSymbols(&word, 4), LUMSTATUS_NONE);
  EXPECT_EQ(LUMSetFreeSymbols(&word, 5), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(LUMSetFreeDoubleLetters(&word, 1), LUMSTATUS_BAD_PARAM);
  EXPECT_FALSE(owner.bContextChanged || owner.bInputChanged);

  LUMSetShiftGesture(&word);
  EXPECT_TRUE(owner.bInputChanged && word.bShiftGesture && !word.bCapsGesture);
}

TEST_F(Editing, TheHostsLocaleOutranksTheLanguages) {
  uint32_t locale = 0;
  // A default takes effect as long as the host has not chosen a locale.
  _LUM_SetDefaultLocale(word, 9);
  LUMGetLocale(&word, &locale);
  EXPECT_EQ(locale, 9u);
  // The host asks for the value that is already in force. This still has to be recorded as its
  // choice, or the default of 12 set next would win.
  LUMSetLocale(&word, 9);
  _LUM_SetDefaultLocale(word, 12);
  LUMGetLocale(&word, &locale);
  EXPECT_EQ(locale, 9u);
}

using Sentences = WordFixture;

TEST_F(Sentences, ACapitalFollowsTheEndOfASentence) {
  // A closing bracket or quotation mark may stand between the end mark and the spaces, and one
  // opening bracket may start the text.
  for (const SymbView text : {u"", u"Hi. ", u"Hi.) ", u"   ", u"(", u" (", u"Hi?  \"", u"好。\n"})
    EXPECT_TRUE(_LUM_IsAutoCapContext(word, text)) << testing::PrintToString(std::u16string{text});
  // A mark needs white space after it, so "Hi." is not enough, and a bracket opened in
  // mid-sentence or doubled does not begin a new sentence.
  for (const SymbView text : {u"Hi.", u"Hi ", u"a (", u"Hi. ) ", u"((", u"Hi.(", u") ", u"Hi: ", u"1"})
    EXPECT_FALSE(_LUM_IsAutoCapContext(word, text)) << testing::PrintToString(std::u16string{text});

  // The marks depend on the locale: in this one a colon ends a sentence and a full stop does not.
  LUMSetLocale(&word, 0x0100 | 90);
  EXPECT_TRUE(_LUM_IsAutoCapContext(word, u"Hi: "));
  EXPECT_FALSE(_LUM_IsAutoCapContext(word, u"Hi. "));
  EXPECT_TRUE(LUMIsSentenceTermPunct(u';', 8));
  EXPECT_FALSE(LUMIsSentenceTermPunct(u';', 9));
}

TEST_F(Sentences, BreakAtMarksAndLineEnds) {
  // A line end followed by spaces is a break even without a mark, and so is an opening bracket,
  // which does not call for a capital in the test above when it comes in mid-sentence. In "\nHello
  // " the line end comes too early to count.
  for (const SymbView text : {u"", u"  ", u"Hello.  ", u"Hello\n ", u"Hello ("})
    EXPECT_TRUE(_LUM_EndsAtSentenceBreak(text, 9));
  for (const SymbView text : {u"Hello", u"Hello, ", u"\nHello "}) EXPECT_FALSE(_LUM_EndsAtSentenceBreak(text, 9));
}

TEST_F(Sentences, AutoCapitalisationAsksTheHostForTheText) {
  const auto situationAfter = [this](SymbView text) {
    // Plays the host: it writes no more than the capacity allows but reports the full length of
    // its text, so a long text claims more than the buffer holds.
    const auto read = [](void* context, uint32_t capacity, LUMSYMB* buffer, uint16_t* length) {
      const SymbView source = *static_cast<SymbView*>(context);
      source.copy(buffer, capacity);
      *length = static_cast<uint16_t>(source.size());
      return source == u"fail" ? LUMSTATUS_ERROR : LUMSTATUS_NONE;
    };
    // Starts at a value that is no valid answer, so a call that forgot to write its result would
    // show.
    uint8_t capital = 9;
    const LUMStatus status = LUMGetAutoCapSituation(&word, &capital, read, &text);
    return std::pair<LUMStatus, int>{status, capital};
  };
  EXPECT_THAT(situationAfter(u"fail"), Pair(LUMSTATUS_ERROR, 0));
  EXPECT_THAT(situationAfter(u"a host that claims more than it may write"), Pair(LUMSTATUS_NONE, 0));
  // Text that breaks off inside a word turns on lower case, and the space in the next text turns
  // it off again.
  EXPECT_THAT(situationAfter(u"mid"), Pair(LUMSTATUS_NONE, 0));
  EXPECT_EQ(word.bLowerCase, 1);
  EXPECT_THAT(situationAfter(u"mid "), Pair(LUMSTATUS_NONE, 0));
  EXPECT_EQ(word.bLowerCase, 0);

  type(u"a");
  // One symbol has been entered, and the text before it can still call for a capital.
  EXPECT_THAT(situationAfter(u"End. "), Pair(LUMSTATUS_NONE, 1));
  LUMSetShift(&word);
  EXPECT_EQ(word.eAutoCapState, AutoCapState::Applied);

  type(u"b");
  // The host would answer with an error, as it did at the top, so success here shows that it is no
  // longer asked once there are two symbols.
  EXPECT_THAT(situationAfter(u"fail"), Pair(LUMSTATUS_NONE, 0));
  retype(u"");
  LUMSetCapsLock(&word);
  // With caps lock on, no capital is called for even after the end of a sentence.
  EXPECT_THAT(situationAfter(u"End. "), Pair(LUMSTATUS_NONE, 0));
}

}  // namespace
}  // namespace zo::test
