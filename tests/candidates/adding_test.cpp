// A candidate's way into the list: its case, its score, and merging with an equal entry.
#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>

#include "candidates/candidate_fixture.h"
#include "candidates/input_case.h"
#include "candidates/list_word.h"
#include "candidates/scoring.h"
#include "candidates/store_word.h"

namespace zo::test {
namespace {

using Word = LUMAWPrivWordInfo;

// Feeds candidate records to the list against tapped keys and checks the case, score, source and
// order that come out. Most tests call searchFor first, which leaves an empty list and a search
// set up for the keys. They then use offer for the full path with its scoring, or store to place a
// word with a chosen rank score, and read the outcome through entry or ranked. All of them work on
// the fixture's keys and list, so a change to the keys must follow searchFor, which clears them.
class Adding : public CandidateFixture {
 protected:
  void searchFor(SymbView keys) {
    clearInput();
    tap(keys);
    _LUMAWSelLstReset(engine);
    // Comes last because the setup takes the number of keys from the input.
    startSearch();
  }

  // The word is what the user types and the substitution the text it expands to.
  static Word shortcut(SymbView word, SymbView substitution) {
    Word record = candidate(word, LUMAW_SOURCE_ASDB);
    record.setSubstitution(substitution);
    return record;
  }

  static Word fromDatabase(SymbView word, uint32_t id, uint8_t slot = kSlotPrimary) {
    // The probability falls as the id grows: id 5 is a hundred times as likely as id 500. The id
    // must not be 0, as it divides.
    Word record = candidate(word, LUMAW_SOURCE_LDB, kCertainty / static_cast<float>(id));
    record.dwWordId = id;
    record.bSearchLanguage = slot;
    return record;
  }

  // Goes straight to the storing step with the test's own rank score, so that list order can be
  // tested without the scoring that offer brings, and hands back the status.
  LUMStatus store(SymbView text, uint8_t source, float score = 1.0f) {
    Word word = candidate(text, source);
    word.bExactLength = 1;
    word.fRankScore = score;
    return _LUMAWSelLstStoreWord(engine, word, 0);
  }

  // Works on a copy of the record, though the case rules still see the fixture's own keys. For a
  // shortcut the expansion is the text of interest, so it is returned in place of the word.
  std::u16string recased(Word word) {
    _LUMAWSelLstApplyInputCase(engine, word, 0, wordSymb.bSymbCount);
    return std::u16string{word.wSubstitutionLen != 0 ? word.substitution() : word.word()};
  }
};

TEST_F(Adding, WordsTakeTheCaseOfTheKeys) {
  // One shifted key raises only its own letter, so C gives Cart and cA gives cArt. With two keys,
  // both shifted, the letters still to come are raised as well: CA gives CART. A shortcut's
  // expansion follows the same pattern, but unshifted keys leave its own capitals alone.
  const struct {
    SymbView keys;
    Word word;
    SymbView expected;
  } cases[] = {
      {u"ca", candidate(u"Cart"), u"Cart"},
      {u"cA", candidate(u"cart"), u"cArt"},
      {u"C", candidate(u"cart"), u"Cart"},
      {u"CA", candidate(u"cart"), u"CART"},
      {u"Ty", shortcut(u"ty", u"thanks"), u"Thanks"},
      {u"TY", shortcut(u"ty", u"thanks"), u"THANKS"},
      {u"ny", shortcut(u"ny", u"NY"), u"NY"},
  };
  for (const auto& [keys, word, expected] : cases) {
    searchFor(keys);
    EXPECT_EQ(recased(word), expected);
  }

  searchFor(u"ny");
  // Now even the word's own capitals go, including those beyond the keys: NYC becomes nyc, not
  // nyC.
  wordSymb.bLowerCase = 1;
  EXPECT_EQ(recased(candidate(u"NYC")), u"nyc");
  EXPECT_EQ(recased(shortcut(u"ny", u"New York")), u"new york");  // the keys now remember that they were lowered

  clearInput();
  // Digits have no case to pass on, so the expansion stays as it was stored.
  type(u"10");
  EXPECT_EQ(recased(shortcut(u"10", u"Downing Street")), u"Downing Street");
}

TEST_F(Adding, CapsLockAndLoweredKeysRecaseAWordTypedWithoutShift) {
  searchFor(u"ny");
  // Caps lock acts on what is still to come: the two typed letters stay small and the completed c
  // is raised.
  wordSymb.eLastShiftState = ShiftState::CapsLock;
  EXPECT_EQ(recased(candidate(u"nyc")), u"nyC");

  searchFor(u"ny");
  // Marks on the single keys lower only the letters under them, so the C of NYC survives. An
  // expansion has no letter-by-letter match with the keys and is lowered whole.
  for (LUMSymbInfo& key : wordSymb.positions()) key.bLoweredByCaseMode = true;
  EXPECT_EQ(recased(candidate(u"NYC")), u"nyC");
  EXPECT_EQ(recased(shortcut(u"ny", u"New York")), u"new york");
}

TEST_F(Adding, WordsMarkTheCapitalsThatTheKeysDidNotAskFor) {
  // The first mark is about words all in capitals, the second about words with only a leading one;
  // no case here sets both.
  const struct {
    SymbView keys;
    SymbView word;
    bool unshiftedCapitals;
    bool unshiftedInitialCap;
  } cases[] = {
      {u"ny", u"NYC", true, false},
      {u"Ny", u"NYC", true, false},   // fewer shifted keys than capitals
      {u"NY", u"NYC", false, false},  // every key shifted
      {u"ny", u"Nyc", false, true},
      {u"nyC", u"Nyc", false, true},  // the keys beyond the first small letter do not count
      {u"nY", u"Nyc", false, false},  // the key of the first small letter does
      {u"Ny", u"Nyc", false, false},
      {u"ny", u"nyc", false, false},
      {u"n", u"NYC", false, false},  // too few keys to tell
  };
  for (const auto& [keys, text, unshiftedCapitals, unshiftedInitialCap] : cases) {
    searchFor(keys);
    Word word = candidate(text);
    _LUMAWSelLstApplyInputCase(engine, word, 0, wordSymb.bSymbCount);
    EXPECT_EQ(word.bUnshiftedCapitals, unshiftedCapitals)
        << testing::PrintToString(keys) << " " << testing::PrintToString(text);
    EXPECT_EQ(word.bUnshiftedInitialCap, unshiftedInitialCap)
        << testing::PrintToString(keys) << " " << testing::PrintToString(text);
  }
}

TEST_F(Adding, LockedSymbolsAndASkippedSpaceKeepTheirCase) {
  searchFor(u"cart");
  // The locked c and a are small and win over the word's capitals; the letters after them keep the
  // case of the word.
  lockFirst(2);
  EXPECT_EQ(recased(candidate(u"CART")), u"caRT");

  searchFor(u"inRome");
  Word word = candidate(u"in rome");
  // The 2 is the place of the space that was not typed. After it each letter takes its case from
  // the key one place earlier: letter 3, the r, from key 2, the R, counting from 0.
  _LUMAWSelLstApplyInputCase(engine, word, 0, word.wWordLen, 2);
  EXPECT_EQ(word.word(), u"in Rome");
}

TEST_F(Adding, ErrorsCostPoints) {
  // The bonus of 9 is written out so that each error's own cost stays visible: crat costs 16 and,
  // having one letter per key, ends at 7, while cat gets no bonus and stays at 6.
  const struct {
    SymbView word;
    int points;
    float divisor;
  } cases[] = {
      {u"cart", -9, 0.1f},       // the bonus for one letter per key
      {u"vart", 3 - 9, 1.1f},    // a neighbouring key
      {u"mart", 16 - 9, 43.1f},  // a substitution, which counts as three inexact keys too
      {u"crat", 16 - 9, 12.1f},  // a swap, as two
      {u"cat", 6, 211.0f},       // a dropped key
      {u"carton", 1, 4.0f},      // a completion
      {u"CART", 4 - 9, 0.1f},    // capitals that were not typed
  };
  for (const auto& [text, points, divisor] : cases) {
    // A new search for each word keeps the earlier candidates from merging or competing with it.
    searchFor(u"cart");
    offer(candidate(text));
    const Word& word = entry(text);
    EXPECT_EQ(word.iErrorPoints, points) << testing::PrintToString(text);
    // The raw score depends on the keys, so only its ratio to the final score is checked.
    EXPECT_FLOAT_EQ(word.fKeyMatchScore, word.fRawKeyMatchScore / divisor) << testing::PrintToString(text);
  }
}

TEST_F(Adding, TracedErrorsHaveTheirOwnCosts) {
  const struct {
    SymbView word;
    int points;
    float divisor;
  } cases[] = {
      {u"cart", 0, 1.0f},          // no bonus
      {u"carrt", 1, 2.0f},         // a doubled letter
      {u"mart", 12 + 18, 431.0f},  // a substitution
      {u"cat", 4 + 6, 211.0f},     // a dropped key
      {u"carts", 4 + 12, 211.0f},  // a completion within the edit limit counts as an insertion
      {u"carton", 1001, 1004.0f},  // a longer one ranks far behind
  };
  trace(u"cart", "1111");
  for (const auto& [text, points, divisor] : cases) {
    // searchFor would clear the traced keys, so only its last two steps are repeated here.
    _LUMAWSelLstReset(engine);
    startSearch();
    offer(candidate(text));
    const Word& word = entry(text);
    EXPECT_EQ(word.iErrorPoints, points) << testing::PrintToString(text);
    EXPECT_FLOAT_EQ(word.fKeyMatchScore, word.fRawKeyMatchScore / divisor) << testing::PrintToString(text);
  }
}

TEST_F(Adding, EachPointDividesTheRankScore) {
  Word word = candidate(u"a", LUMAW_SOURCE_LDB, 2.0f);
  word.bExactLength = 0;
  word.fRawKeyMatchScore = 1.0f;
  // With no keys typed the error points play no part and the score is the probability alone.
  EXPECT_EQ(rankScore(shared, word), 2.0f);
  tap(u"a");
  for (word.iErrorPoints = -70; word.iErrorPoints < 200; ++word.iErrorPoints) {
    // Each point divides by 1.3, starting from 1.3^64 at 0 points. The exponent stops at 128 for
    // -64 points and below, and at -128 for 192 and above; the loop runs past both ends.
    const int exponent = std::clamp(64 - word.iErrorPoints, -128, 128);
    ASSERT_EQ(rankScore(shared, word), 2 * static_cast<float>(std::pow(1.3, exponent))) << exponent;
  }
}

TEST_F(Adding, ACompletionLeavesAStemButAnApostropheDoesNot) {
  searchFor(u"dont");
  offer(candidate(u"don't"));
  EXPECT_EQ(ranked(), Words{u"don't"});
  // The apostrophe makes the word longer than the keys, yet it does not count as a completion.
  EXPECT_EQ(entry(u"don't").wCompletionLen, 0);

  searchFor(u"cart");
  offer(candidate(u"carton"));
  EXPECT_EQ(ranked(), (Words{u"carton", u"cart"}));
  EXPECT_TRUE(isWeakFallback(entry(u"cart")));

  // Once stems are allowed the listed one rises past the other weak fallbacks, and can still be merged into.
  store(u"weak", LUMAW_SOURCE_FALLBACK, INFINITY);
  shared.list.bAllowStems = 1;
  offer(candidate(u"cartel", LUMAW_SOURCE_MDB, 0.5f));
  EXPECT_EQ(ranked(), (Words{u"carton", u"cartel", u"cart", u"weak"}));
  // The database word merges with the listed stem, which takes over its source and moves from
  // third place to first.
  offer(fromDatabase(u"cart", 7));
  EXPECT_EQ(ranked(), (Words{u"cart", u"carton", u"cartel", u"weak"}));
  EXPECT_EQ(entry(u"cart").bWordSource, LUMAW_SOURCE_LDB);
}

TEST_F(Adding, AWordBeyondTheWindowIsCutToAFallback) {
  shared.list.wMaxCandLength = 4;
  searchFor(u"cart");
  Word doubtful = candidate(u"varts");
  // A long word that carries a correction mark is dropped rather than cut, so no vart appears. The
  // unmarked carton is cut to its first four letters.
  doubtful.bCorrectionMark3 = true;
  offer(doubtful);
  offer(candidate(u"carton"));
  EXPECT_EQ(ranked(), Words{u"cart"});
  EXPECT_EQ(entry(u"cart").bWordSource, LUMAW_SOURCE_FALLBACK);
  // Both offers are counted, though only one of them left an entry.
  EXPECT_EQ(list().iAddCount, 2);
}

TEST_F(Adding, ShortcutsAreExpandedOnlyWhenTypedInFull) {
  // The limit applies to the typed word and not to its expansion: teh fits in 3, and the end is
  // listed in full.
  shared.list.wMaxCandLength = 3;
  searchFor(u"teh");
  offer(shortcut(u"teh", u"the end"));
  // One key differs from what was typed, so the expansion is dropped and the shortcut itself is
  // listed as a plain word.
  offer(shortcut(u"tzh", u"never mind"));
  EXPECT_EQ(ranked(), (Words{u"the end", u"tzh"}));
  EXPECT_EQ(entry(u"tzh").wSubstitutionLen, 0);

  searchFor(u"the");
  // The shortcut is a swap away from the keys, but its expansion is exactly what was typed, so the
  // entry shows no edits.
  offer(shortcut(u"teh", u"the"));
  EXPECT_EQ(ranked(), Words{u"the"});
  EXPECT_EQ(entry(u"the").bEditCount, 0);
}

TEST_F(Adding, RareShortWordsYieldToTheKeysAsPressed) {
  shared.list.bInputAmbiguous = 1;
  searchFor(u"s");
  // Neither word is the pressed key. The helper makes d a hundred times rarer than a, and only d
  // is demoted.
  offer(fromDatabase(u"a", 5));
  offer(fromDatabase(u"d", 500));
  EXPECT_EQ(entry(u"a").bWordSource, LUMAW_SOURCE_LDB);
  EXPECT_EQ(entry(u"d").bWordSource, LUMAW_SOURCE_SHORT_WORD);

  searchFor(u"of");
  // Both words have the same source and probability here, so what spares the first is that it
  // matches the keys.
  offer(candidate(u"of"));
  offer(candidate(u"if"));
  EXPECT_EQ(entry(u"of").bWordSource, LUMAW_SOURCE_MDB);
  EXPECT_EQ(entry(u"if").bWordSource, LUMAW_SOURCE_SHORT_WORD);
}

TEST_F(Adding, ThePrefixGoesInFrontAndThePassIntoTheSource) {
  searchFor(u"cart");
  list().sPrefixWord = freshCandidate(u"go-");
  // The edit in the prefix makes the whole completed word a spelling correction, but the stem left
  // beside it does not take over the mark.
  list().sPrefixWord.bEditCount = 1;
  offer(candidate(u"carton"), 2);
  EXPECT_EQ(ranked(), (Words{u"go-carton", u"go-cart"}));
  const Word& word = entry(u"go-carton");
  EXPECT_EQ(word.bWordSource, LUMAW_SOURCE_MDB + kSecondPassOffset);
  EXPECT_EQ(word.wPrefixLen, 3);
  EXPECT_TRUE(word.bIsSpellCorrection);
  EXPECT_FALSE(entry(u"go-cart").bIsSpellCorrection);

  Word cut = candidate(u"carton");
  cut.wCompletionLen = 2;
  // 59 symbols and the 6 of carton make 65, one too many. The last letter is cut, and the
  // completion shrinks with it from 2 to 1.
  const std::u16string prefix(59, u'x');
  EXPECT_TRUE(_LUMAWSelLstPrependPrefix(cut, freshCandidate(prefix), prefix.size()));
  EXPECT_EQ(cut.word(), prefix + u"carto");
  EXPECT_EQ(cut.wCompletionLen, 1);

  // A prefix that fills the whole word leaves no room for even one letter, so storing fails.
  list().sPrefixWord = freshCandidate(std::u16string(kMaxWordLength, u'x'));
  EXPECT_EQ(store(u"cart", LUMAW_SOURCE_LDB), LUMSTATUS_ERROR);
}

TEST_F(Adding, TheHostConvertsSymbolsAndMayRefuseAnyWordButTheTypedOne) {
  // The hook changes the symbol in place and reports through its status, so one function covers
  // both conversion and refusal.
  engine.pfConvertSymb = [](void*, LUMSYMB* symb) {
    if (*symb == u'a') *symb = u'ä';
    return *symb == u'x' ? LUMSTATUS_SYMB_REFUSED : LUMSTATUS_NONE;
  };
  searchFor(u"xart");
  EXPECT_EQ(store(u"cart", LUMAW_SOURCE_LDB), LUMSTATUS_NONE);
  EXPECT_EQ(store(u"xart", LUMAW_SOURCE_LDB), LUMSTATUS_ERROR);
  EXPECT_EQ(store(u"xart", kTypedEntryFlag), LUMSTATUS_NONE);
  EXPECT_EQ(ranked(), (Words{u"xart", u"cärt"}));
}

TEST_F(Adding, AFullListGivesUpItsWorstOrdinaryEntry) {
  _LUMAWSelLstInitStorage(engine, 3, false);
  searchFor(u"cart");
  store(u"two", LUMAW_SOURCE_LDB, 2);
  store(u"four", LUMAW_SOURCE_LDB, 4);
  store(u"appended", LUMAW_SOURCE_AUTO_APPEND);
  // Scores below the worst ordinary entry, two at 2, so it is not kept. The appended entry scores
  // 1 as well but is not given up.
  store(u"one", LUMAW_SOURCE_LDB, 1);
  store(u"stem", LUMAW_SOURCE_STEM);  // displaces nothing but a completion
  EXPECT_EQ(ranked(), (Words{u"four", u"two", u"appended"}));
  // An equal word is merged even when the list is full, and its score rises from 2 to 6. That
  // leaves four as the worst ordinary entry, which five then replaces.
  EXPECT_EQ(store(u"two", LUMAW_SOURCE_LDB, 6), LUMSTATUS_WORD_FOUND);
  store(u"five", LUMAW_SOURCE_LDB, 5);
  EXPECT_EQ(ranked(), (Words{u"two", u"five", u"appended"}));
  // Gets in despite a score of only 1: the worst ordinary entry, five, has to go, while the
  // appended one stays again.
  store(u"exact", LUMAW_SOURCE_EXACT);
  EXPECT_EQ(ranked(), (Words{u"two", u"appended", u"exact"}));
}

TEST_F(Adding, EntriesAreFoundAfterTheRankingHasChanged) {
  searchFor(u"cart");
  for (LUMSYMB symb = u'a'; symb <= u'z'; ++symb) {
    Word word = candidate(std::u16string(4, symb));
    word.bSecondaryAltCount = symb % 2;
    word.fRankScore = symb;
    _LUMAWSelLstStoreWord(engine, word, 0);
  }
  // Changes the ranking after the entries took their places under the old one. Finding an equal
  // word must therefore not depend on where its rank would put it now.
  shared.list.bLastKeyNonLetter = 1;
  for (LUMSYMB symb = u'a'; symb <= u'z'; ++symb) {
    EXPECT_EQ(store(std::u16string(4, symb), LUMAW_SOURCE_LDB), LUMSTATUS_WORD_FOUND);
  }
  const Words words = ranked();
  // The set asks only whether all 26 spellings are still there, in whatever order the new ranking
  // gives.
  EXPECT_EQ(std::set(words.begin(), words.end()).size(), 26U);
}

TEST_F(Adding, AMergedEntryKeepsTheBestOfBoth) {
  searchFor(u"cart");
  Word predicted = fromDatabase(u"cart", 7);
  predicted.bContextOrder = 2;
  offer(candidate(u"cart", LUMAW_SOURCE_MDB));
  offer(predicted);
  ASSERT_EQ(list().dwCount, 1U);
  // The reference is used again after the next merge, which works because an equal word updates
  // the entry where it is.
  const Word& word = entry(u"cart");
  EXPECT_EQ(word.bWordSource, LUMAW_SOURCE_MDB);
  EXPECT_EQ(word.dwWordId, 7U);
  EXPECT_EQ(word.bContextOrder, 2);
  EXPECT_EQ(word.fWordProb, predicted.fWordProb);

  Word learned = candidate(u"cart", LUMAW_SOURCE_DLM, 42.0f);
  learned.bContextOrder = 3;
  offer(learned);
  EXPECT_EQ(word.bWordSource, LUMAW_SOURCE_DLM);
  // The learned record brought no id of its own, so the one from the database stays.
  EXPECT_EQ(word.dwWordId, 7U);
  EXPECT_EQ(word.fWordProb, 42.0f);
}

TEST_F(Adding, TheTypedEntryLearnsThatItIsAWord) {
  searchFor(u"cart");
  store(u"cart", kTypedEntryFlag);
  store(u"cart", LUMAW_SOURCE_AUTO_APPEND);
  // An appended copy is no proof that the typed text is a word: the source and the list flags stay
  // as they were.
  EXPECT_EQ(entry(u"cart").bWordSource, kTypedEntryFlag);
  EXPECT_EQ(list().dwListFlags, 0U);
  offer(fromDatabase(u"cart", 7));
  // The database source is added beside the typed flag, so the entry is still recognised as the
  // typed one.
  EXPECT_EQ(entry(u"cart").bWordSource, kTypedEntryFlag | LUMAW_SOURCE_LDB);
  EXPECT_EQ(entry(u"cart").dwWordId, 7U);
  EXPECT_EQ(list().dwListFlags, kListTypedWordKnown);
}

TEST_F(Adding, ATypedDigitIsAWordOnlyWhereTheKeyLeftAChoiceOfDigits) {
  const std::pair<std::vector<WeightedSymb>, uint8_t> cases[] = {
      {{{u'1', 200}}, LUMAW_SOURCE_NONE},
      {{{u'1', 200}, {u'q', 50}}, LUMAW_SOURCE_NONE},
      {{{u'1', 200}, {u'2', 50}}, LUMAW_SOURCE_DIGIT},
  };
  for (const auto& [key, source] : cases) {
    searchFor(u"");
    // Pressed only after the empty search has cleared the input, since the key needs its weighted
    // symbols and not a plain tap.
    press(key);
    store(u"1", kTypedEntryFlag);
    store(u"1", LUMAW_SOURCE_DIGIT);
    EXPECT_EQ(entry(u"1").bWordSource, kTypedEntryFlag | source);
  }
}

TEST_F(Adding, ATentativeWordThatTheDatabaseKnowsIsNoCorrectionAndKeepsItsProbability) {
  searchFor(u"cart");
  Word tentative = candidate(u"cart", LUMAW_SOURCE_DLM, 42.0f);
  // The first mark makes the word count as a correction and is lifted by the database; the second
  // is unrelated and stays.
  tentative.bCorrectionMark3 = tentative.bInexactDrop = true;
  offer(tentative);
  offer(fromDatabase(u"cart", 7));
  const Word& word = entry(u"cart");
  EXPECT_EQ(word.bWordSource, LUMAW_SOURCE_DLM);
  EXPECT_EQ(word.dwWordId, 7U);
  EXPECT_EQ(word.fWordProb, 42.0f);
  EXPECT_FALSE(word.hasCorrectionMark());
  EXPECT_TRUE(word.bInexactDrop);  // the database has no say in this mark
}

TEST_F(Adding, AWordOfBothLanguagesKeepsTheIdOfTheActiveOne) {
  shared.languages.dwSecondaryLdbNum = kFrench;
  for (const auto& [active, id] : {std::pair{kEnglish, 7U}, {kFrench, 9U}}) {
    // Both rounds make the same offers in the same order, so the id that is kept follows the
    // active language and not the order of arrival.
    shared.languages.dwActiveLdbNum = active;
    searchFor(u"cart");
    offer(fromDatabase(u"cart", 7));
    offer(fromDatabase(u"cart", 9, kSlotSecondary));
    offer(fromDatabase(u"carton", 10, kSlotSecondary));  // the other language offers no completions
    EXPECT_EQ(ranked(), Words{u"cart"});
    EXPECT_EQ(entry(u"cart").bLanguage, kSlotBoth);
    EXPECT_EQ(entry(u"cart").dwWordId, id);
  }
}

TEST_F(Adding, ASuppressionMarksAListedWordAndAddsNone) {
  searchFor(u"cart");
  offer(fromDatabase(u"cart", 7));
  for (const SymbView text : {u"cart", u"vart"}) {
    Word suppression = candidate(text, LUMAW_SOURCE_DLM);
    // This mark turns the learned record into a suppression. It is passed on to cart, which is
    // listed, while vart is not and gains no entry.
    suppression.bInexactDrop2 = true;
    offer(suppression);
  }
  EXPECT_EQ(ranked(), Words{u"cart"});
  EXPECT_TRUE(entry(u"cart").bInexactDrop2);
}

TEST_F(Adding, AnUnconfirmedUserWordIsWeakUntilTheDatabaseKnowsIt) {
  searchFor(u"cart");
  // The 2^30 on top marks the word as unconfirmed and is taken off again, leaving 1024. Floats of
  // this size are 128 apart, so the 1024 survives the sum.
  offer(candidate(u"cart", LUMAW_SOURCE_RUDB, 0x1p30f + 1024));
  EXPECT_EQ(entry(u"cart").bPriorityClass, LUMAW_CLASS_WEAK);
  EXPECT_EQ(entry(u"cart").fWordProb, 1024.0f);
  offer(candidate(u"cart", LUMAW_SOURCE_LDB, 6.0f));
  EXPECT_EQ(entry(u"cart").bPriorityClass, LUMAW_CLASS_DICTIONARY);
  // The probabilities add up: 1024 from the user word and 6 from the database.
  EXPECT_EQ(entry(u"cart").fWordProb, 1030.0f);
}

// A reset clears only what the list has used since the last one, which must come to the same as clearing it all: each
// step lays the pool out, resets the list, and leaves it full and then cut short as the rules cut a long list.
TEST_F(Adding, AResetLeavesTheListAsIfItHadNeverBeenUsed) {
  // Gives 676 different words before repeating, more than any step needs: 28 becomes wbc, from 28
  // / 26 = 1 and 28 % 26 = 2.
  const auto spelled = [](uint32_t n) {
    return std::u16string{u'w', static_cast<char16_t>(u'a' + n / 26 % 26), static_cast<char16_t>(u'a' + n % 26)};
  };
  // Looks at each byte of the record and not at chosen fields, so anything left behind shows.
  const auto isBlank = [](const auto& record) {
    const auto bytes = std::as_bytes(std::span{&record, 1});
    return std::all_of(bytes.begin(), bytes.end(), [](std::byte byte) { return byte == std::byte{}; });
  };
  // The order of the steps matters, since each starts on what the one before left in the pool,
  // such as 64 slots after a list filled by 300 words.
  const struct {
    const char* layout;
    uint32_t capacity;
    bool split;
    bool secondHalf;
    uint32_t words;
  } steps[] = {
      {"the whole pool", kFullCapacity, false, false, 300},  // more than fit: the worst give way
      {"fewer slots", 64, false, false, 20},
      {"the whole pool again", kFullCapacity, false, false, 5},
      {"the second half", 64, true, true, 250},
      {"the first half", 64, true, false, 100},
      {"a second half that moved", kFullCapacity, true, true, 10},
      {"one list again", kFullCapacity, false, false, 0},
  };
  searchFor(u"wa");
  for (const auto& step : steps) {
    _LUMAWSelLstInitStorage(engine, step.capacity, step.split);
    // Must come after the pool is laid out and before the reset, so that the half in use is the
    // one that gets cleared.
    if (step.secondHalf) _LUMAWSelLstUseSecondHalf(engine);
    _LUMAWSelLstReset(engine);
    const LUMAWSelLstInfo& emptied = list();
    for (uint32_t slot = 0; slot < emptied.dwCapacity; ++slot) {
      // An emptied order array holds each slot's own number, not zeros, so it is checked by
      // itself.
      ASSERT_TRUE(isBlank(emptied.pRecords[slot]) && emptied.pdwOrder[slot] == slot) << step.layout << ": " << slot;
    }
    EXPECT_TRUE(isBlank(emptied.sDedupIndex) && isBlank(emptied.sRankTree)) << step.layout;

    // Scores that repeat every 7 words produce ties and a ranking unlike the order of arrival.
    for (uint32_t n = 0; n < step.words; ++n) store(spelled(n), LUMAW_SOURCE_LDB, static_cast<float>(n % 7));
    // Fills the order array with a ranking, which gives the next reset something to restore.
    _LUMAWSelLstTreeToIndexArray(shared);
    // Leaves used records beyond the count, so a reset that cleared only as many as dwCount says
    // would miss them.
    list().dwCount = std::min(list().dwCount, 3U);
  }
}

}  // namespace
}  // namespace zo::test
