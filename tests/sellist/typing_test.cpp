// Whole lists as the user sees them, from the keys to the last rule.
#include <random>

#include "learning/model/block.h"
#include "learning/model/model.h"
#include "list_fixture.h"
#include "support/keyboard.h"

namespace zo::test {
namespace {

class Typing : public ListFixture {
 protected:
  std::string listFor(SymbView text) {
    clearInput();
    enter(text);
    return shown();
  }

  // Each key is a likely letter and an unlikely one.
  std::string listForKeys(const Words& keys) {
    clearInput();
    for (const std::u16string& key : keys) {
      press({{key[0], 200}, {key[1], 50}});
      build();
    }
    return shown();
  }

  // The likely letters spell cat. Reading vat or car takes one unlikely letter, and vsr takes
  // three.
  std::string listForCat() { return listForKeys({u"cv", u"as", u"tr"}); }

  // Explicit symbols, built one by one.
  std::string spell(SymbView text) {
    // The input is not cleared, so a test can add symbols to what enter() left.
    for (const LUMSYMB& symb : text) {
      type({&symb, 1});
      build();
    }
    return shown();
  }

  // The numbers in the contexts are indexes into words: after "the", 6 is cat at -1 and 7 is dog
  // at -2, and the value nearer to 0 is the likelier. A word inserted in front would shift them,
  // so new words belong at the end.
  static writer::Language english() {
    return {.words = {u"the", u"to", u"and", u"then", u"they", u"than", u"cat", u"dog", u"don't", u".", u"a", u"x",
                      u"well", u"known"},
            .ngrams = writer::NGramModel{.order = 2,
                                         .contexts = {{{u"the"}, {{6, -1.0f}, {7, -2.0f}}},
                                                      {{u"cat"}, {{4, -0.25f}}},
                                                      {{u"a"}, {{7, -1.0f}}},
                                                      {{u"x"}, {{7, -1.0f}}},
                                                      {{u"."}, {{4, -1.0f}}}}}};
  }

  std::string predictionsAfter(SymbView text) {
    clearInput();
    setContext(text);
    build();
    return shown();
  }

  void learn(SymbView text, int times) {
    // The model is made on the first call and belongs to the fixture, because later calls and
    // builds go on using it. A failed assertion leaves only this function, not the test.
    if (!model_) {
      model_ = std::make_unique<LUMAWDLMInfo>();
      ASSERT_EQ(LUMAWDLMInit(&engine, model_.get(), sizeof *model_), LUMSTATUS_NONE);
    }
    while (times-- > 0) {
      _LUMAW_DLM_ScanSpan(engine, text, {.change = 1, .origin = LearnOrigin::Chosen, .withContext = true});
    }
  }

 private:
  std::unique_ptr<LUMAWDLMInfo> model_;
};

TEST_F(Typing, TheTypedTextLeadsAndIsTheDefaultUnlessANearWordIsBetter) {
  useHostWords({u"cat", u"vat", u"car"});
  EXPECT_EQ(listForCat(), "*cat vat car");
  EXPECT_EQ(typeOf(u"cat"), LUMAW_SRC_TYPE_MDB);
  // One unlikely letter is near enough for vat to become the default, though cat keeps the first
  // place. The three of vsr are too many.
  useHostWords({u"vat"});
  EXPECT_EQ(listForCat(), "cat *vat");
  useHostWords({u"vsr"});
  EXPECT_EQ(listForCat(), "*cat vsr");

  useHostWords({u"the", u"don't"});
  // Swapped letters count as a spelling correction. A left-out apostrophe counts neither as that
  // nor as a completion.
  EXPECT_EQ(listFor(u"teh"), "teh *the");
  EXPECT_TRUE(findListed(u"the")->bIsSpellCorrection);
  EXPECT_EQ(listFor(u"dont"), "dont *don't");
  EXPECT_FALSE(findListed(u"don't")->bIsSpellCorrection || findListed(u"don't")->wCompletionLen);
}

TEST_F(Typing, ACapitalisedDefaultIsOfferedInLowerCaseToo) {
  useHostWords({u"Vat"});
  EXPECT_EQ(listForCat(), "cat *Vat vat");
  LUMClearDownshiftDefault(&engine);
  EXPECT_EQ(listForCat(), "cat *Vat");

  LUMSetDownshiftDefault(&engine);
  LUMAWSetExactInList(&engine, LUMAW_EXACT_IN_LIST_CANDIDATE);
  // As a candidate the typed cat stands behind the others, so locking index 2 locks the typed text
  // and marks it as an exact word.
  EXPECT_EQ(listForCat(), "*Vat vat cat");
  EXPECT_EQ(LUMAWLockWord(&engine, 2), LUMSTATUS_NONE);
  EXPECT_EQ(wordSymb.positions().back().eLockedEnd, LockedEnd::ExactWord);
}

TEST_F(Typing, TheListIsCutToItsSizeAndEqualWordsKeepTheirOrder) {
  Words words{u"cart"};
  // This gives cartaa to cartaz, then cartba to cartbn. The first element, cart, is only the typed
  // text, so a full list of 32 holds it and 31 of the forty words.
  for (char16_t i = 0; i < 40; ++i) words.push_back(words[0] + char16_t(u'a' + i / 26) + char16_t(u'a' + i % 26));
  useHostWords({words.begin() + 1, words.end()});
  EXPECT_EQ(enter(u"cart"), Words(words.begin(), words.begin() + 32));
  shared.settings.dwListSizeLimit = 16;
  EXPECT_EQ(build(), Words(words.begin(), words.begin() + 16));
}

TEST_F(Typing, TheLongestWordIsMatchedAndRanked) {
  const std::u16string longest(kMaxWordLength, u'a');
  useHostWords({longest});
  EXPECT_EQ(listFor(u"aa"), "*aa");
  clearInput();
  EXPECT_EQ(enter(longest.substr(1) + u's').at(defaultIndex), longest);
  EXPECT_GT(findListed(longest)->fRankScore, 0.0f);
}

TEST_F(Typing, ALongerWordIsACorrectionUntilTheCompletionPoint) {
  useWords(english().words);
  spell(u"the");
  ASSERT_TRUE(findListed(u"then")) << shown();
  // The word then is one letter longer than the input. Here it counts as a correction with no
  // completion; once the completion point is 3, the three keys suffice and the extra letter
  // becomes a completion of 1.
  EXPECT_EQ(std::tuple(findListed(u"then")->wCompletionLen, findListed(u"then")->bIsSpellCorrection), std::tuple(0, 1));
  LUMAWSetWordCompletionPoint(&engine, 3);
  EXPECT_EQ(build(), (Words{u"the", u"then", u"they"}));
  EXPECT_EQ(std::tuple(findListed(u"then")->wCompletionLen, findListed(u"then")->bIsSpellCorrection), std::tuple(1, 0));

  clearInput();
  spell(u"dont");
  ASSERT_TRUE(findListed(u"don't")) << shown();
  EXPECT_EQ(std::tuple(findListed(u"don't")->wCompletionLen, findListed(u"don't")->bIsSpellCorrection),
            std::tuple(0, 0));
}

TEST_F(Typing, TheContextPredictsAndOutweighsANearMiss) {
  useLanguage(english());
  EXPECT_EQ(predictionsAfter(u"The "), "*cat dog and to the");
  LUMAWSetNextWordPrediction(&engine, 0, 1);
  EXPECT_EQ(predictionsAfter(u"the "), "*cat dog");

  EXPECT_EQ(defaultFor(u"thew"), u"then");
  // After cat the model gives they a value of -0.25, which turns the default for the same keys
  // from then to they.
  predictionsAfter(u"cat ");
  EXPECT_EQ(defaultFor(u"thew"), u"they");
}

TEST_F(Typing, AMissingSpaceIsPutBackBetweenAKnownPair) {
  useLanguage(english());
  EXPECT_EQ(defaultFor(u"thecat"), u"the cat");
  EXPECT_EQ(typeOf(u"the cat"), LUMAW_SRC_TYPE_LDB);
  EXPECT_EQ(defaultFor(u"Thecat"), u"The cat");
  EXPECT_EQ(defaultFor(u"thecst"), u"the cat");
  EXPECT_EQ(defaultFor(u"adog"), u"a dog");
  for (const SymbView text : {u"xdog", u"dogcat"}) {  // no word by itself, and no known pair
    // The comma empties the input before each text, and the loop then runs over the list that
    // enter() returns.
    for (const std::u16string& word : (clearInput(), enter(text))) EXPECT_EQ(word.find(u' '), word.npos) << shown();
  }

  listFor(u"thebdog");
  // The b stands between the two words, and it may be read as a space only once a space is among
  // its alternatives.
  EXPECT_FALSE(findListed(u"the dog"));
  wordSymb.sPositions[3].sAlternatives[1].sLower[0] = u' ';  // the tap was near the space bar
  build();
  EXPECT_TRUE(findListed(u"the dog")) << shown();

  LUMAWClearSpaceSegmentation(&engine);
  EXPECT_EQ(defaultFor(u"thecat"), u"thecat");
}

TEST_F(Typing, AMissingSpaceIsPutBackBetweenALearnedPairAsItWasSpelled) {
  useLanguage(english());
  learn(u"dog cat", 5);
  learn(u"zorb Quill", 5);
  EXPECT_EQ(defaultFor(u"dogcat"), u"dog cat");
  EXPECT_EQ(typeOf(u"dog cat"), LUMAW_SRC_TYPE_USER);
  // The capital of Quill comes from the learned text, not from the keys.
  EXPECT_EQ(defaultFor(u"zorbquill"), u"zorb Quill");
  EXPECT_EQ(defaultFor(u"thecat"), u"the cat");
  EXPECT_EQ(typeOf(u"the cat"), LUMAW_SRC_TYPE_LDB);
  learn(u"x dog", 5);  // a lone letter that is no word by itself
  listFor(u"xdog");
  EXPECT_TRUE(findListed(u"x dog")) << shown();

  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  EXPECT_NE(defaultFor(u"dogcat"), u"dog cat");
}

// An apostrophe costs nothing on tapped input, so being a word does not protect the typed text from its twin.
TEST_F(Typing, TheContextDecidesBetweenAWordAndItsTwinWithAnApostrophe) {
  // The contexts name were as 2 and we're as 3. After they the values are -1 and -2, so were is
  // the default; after now they are swapped and the default moves, while the typed text keeps the
  // first place.
  useLanguage(
      {.words = {u"they", u"now", u"were", u"we're"},
       .ngrams = writer::NGramModel{
           .order = 2, .contexts = {{{u"they"}, {{2, -1.0f}, {3, -2.0f}}}, {{u"now"}, {{2, -2.0f}, {3, -1.0f}}}}}});
  predictionsAfter(u"they ");
  EXPECT_EQ(listFor(u"were"), "*were we're");
  predictionsAfter(u"now ");
  EXPECT_EQ(listFor(u"were"), "were *we're");
}

TEST_F(Typing, APairThatWouldNotFitIsNotOffered) {
  const std::u16string half(kMaxWordLength / 2, u'a');
  // With the space, the shorter pair has half + 1 + (half - 1) symbols, twice the half, which
  // fits. One more letter in the second word passes the limit.
  for (const size_t secondLength : {half.size() - 1, half.size()}) {
    const std::u16string second(secondLength, u'o');
    useLanguage(
        {.words = {half, second}, .ngrams = writer::NGramModel{.order = 2, .contexts = {{{half}, {{1, -1.0f}}}}}});
    clearInput();
    tap(half + second);
    build();
    EXPECT_EQ(findListed(half + u' ' + second) != nullptr, secondLength < half.size()) << shown();
  }
}

TEST_F(Typing, WordsOnBothSidesOfABoundaryAreCorrected) {
  useLanguage(english());
  enter(u"wrll");
  spell(u"-");
  enter(u"knpwn");
  EXPECT_EQ(typeOf(u"well-known"), LUMAW_SRC_TYPE_LDB) << shown();

  clearInput();
  enter(u"cst");
  // The lock settles cst as cat and ends the first word there, so only dpg is left to correct, and
  // the words join without a space.
  ASSERT_EQ(LUMAWLockWord(&engine, defaultIndex), LUMSTATUS_NONE);
  enter(u"dpg");
  EXPECT_TRUE(findListed(u"catdog")) << shown();
}

TEST_F(Typing, ABoundaryKeyMayEndTheFirstWordOrStartTheSecond) {
  useWords({u"cat", u"cat.cpms", u"qu'", u"elle"});
  enter(u"qy");
  spell(u"'");
  enter(u"ellr");
  EXPECT_EQ(typeOf(u"qu'elle"), LUMAW_SRC_TYPE_LDB) << shown();

  // While a longer word fits all the keys, the text up to the dot is not settled as a prefix.
  clearInput();
  enter(u"cat");
  spell(u".");
  enter(u"cpm");
  EXPECT_TRUE(findListed(u"cat.com")) << shown();
}

TEST_F(Typing, OnlyASingleTraceWithoutAnExpandedShortcutIsRescored) {
  writer::Language language = english();
  language.substitutions = {{u"ct", u"court"}};
  useLanguage(language);
  TestKeyboard keyboard{wordSymb};
  keyboard.traceText(u"cat");
  EXPECT_EQ(build().at(defaultIndex), u"cat");
  EXPECT_TRUE(shared.list.bListTraceScored);

  // The comma adds a key outside the trace, which is enough to rule rescoring out.
  spell(u",");
  EXPECT_EQ(build().at(defaultIndex), u"cat,");
  EXPECT_FALSE(shared.list.bListTraceScored);

  clearInput();
  LUMAWEnableDBs(&engine, LUMAW_DB_ASDB);
  LUMAWSetLDBAutoSubstitution(&engine);
  keyboard.traceText(u"ct");
  build();
  // This input is a single trace too, but the expanded shortcut in the list keeps it from being
  // rescored.
  EXPECT_TRUE(findListed(u"court")) << shown();
  EXPECT_FALSE(shared.list.bListTraceScored);
}

TEST_F(Typing, OnAKeypadTheLettersOfAKeyAreAppendedToTheLastDefault) {
  useLanguage(english());
  // The three letters pressed for a key weigh the same. Building after each key makes cat the
  // default for three keys, and the fourth key then adds its own letters to it, x among them.
  for (const SymbView key : {u"abc", u"abc", u"tuv", u"wxyz"}) {
    press({{key[0], 9}, {key[1], 9}, {key[2], 9}});
    wordSymb.positions().back().eInputKind = InputKind::Unambiguous;
    build();
  }
  EXPECT_EQ(typeOf(u"catx"), LUMAW_SRC_TYPE_AUTO_APPEND) << shown();
  LUMAWClearAutoAppendInList(&engine);
  build();
  EXPECT_FALSE(findListed(u"catx"));
}

TEST_F(Typing, TheTouchModelIsToldWhichLettersMayFollow) {
  const TestKeyboard keyboard{wordSymb};
  const auto model = std::make_unique<LUMSmartTouchInfo>();
  ASSERT_EQ(LUMSmartTouchInit(&wordSymb, model.get(), sizeof *model), LUMSTATUS_NONE);
  useWords({u"carts", u"carton", u"carry", u"cart"});
  enter(u"cart");
  // The s comes from carts and the o from carton. The word cart has no letter left, and carry
  // parts from the keys at its fourth letter.
  EXPECT_EQ(SymbView(wordSymb.touch.sNextLetters.data(), wordSymb.touch.dwNextLetterCount), u"so") << shown();
}

TEST_F(Typing, AShortcutGivesWayToTheWordThatItStandsFor) {
  writer::Language language = english();
  language.substitutions = {{u"teh", u"the"}, {u"brb", u"be right back"}};
  useLanguage(language);
  LUMAWEnableDBs(&engine, LUMAW_DB_ASDB);
  LUMAWSetLDBAutoSubstitution(&engine);
  EXPECT_EQ(listFor(u"brb"), "brb *be right back");
  LUMAWClearExpandAutoSubstitutions(&engine);
  // The full word is a candidate itself, so teh gives up its substitution. For brb the long text
  // is not offered as an entry, so the shortcut stays the default and carries the text along.
  EXPECT_EQ(defaultFor(u"teh"), u"the");
  EXPECT_EQ(findListed(u"teh")->wSubstitutionLen, 0);
  EXPECT_EQ(defaultFor(u"brb"), u"brb");
  EXPECT_EQ(findListed(u"brb")->substitution(), u"be right back");
}

TEST_F(Typing, AShortcutWhoseTextIsListedLeavesOnlyThatWord) {
  useLanguage({.words = {u"vat", u"car"}, .substitutions = {{u"var", u"car"}, {u"vst", u"vest"}}});
  LUMAWEnableDBs(&engine, LUMAW_DB_ASDB);
  LUMAWSetLDBAutoSubstitution(&engine);
  LUMAWClearExpandAutoSubstitutions(&engine);
  listForCat();
  // The keys can be read as car, var and vst. The text behind var is car, which is listed, so var
  // goes; vest is not listed, so vst stays.
  EXPECT_TRUE(findListed(u"car") && findListed(u"vst")) << shown();
  EXPECT_FALSE(findListed(u"var")) << shown();
}

TEST_F(Typing, AnyEditingInTwoLanguagesLeavesASoundList) {
  writer::Language first = english();
  first.substitutions = {{u"te", u"the"}, {u"ta", u"a cat"}};
  useLanguages(first, {.ldbNum = kFrench, .words = {u"de", u"thé", u"chat", u"Tête", u"d'", u"a-t"}});
  useHostWords({u"TAD", u"Dot", u"the"});
  LUMAWSetPostSort(&engine);
  LUMAWEnableDBs(&engine, LUMAW_DB_ASDB);
  LUMAWSetLDBAutoSubstitution(&engine);
  // The fixed seed repeats the same steps on each run, so the step number in a failure leads back
  // to the same input.
  std::mt19937 random{11};
  for (int step = 0; step < 1500; ++step) {
    const auto pick = [&](SymbView symbs) { return symbs.substr(random() % symbs.size(), 1); };
    // Past eight symbols the input is cleared. Otherwise 12 of 20 draws tap a letter, with t twice
    // as likely as each other one.
    switch (wordSymb.bSymbCount > 8 ? 0 : random() % 20) {
      case 0: clearInput(); break;
      case 1: LUMClearOneSymb(&wordSymb); break;
      case 2: LUMAWLockWord(&engine, defaultIndex); break;
      case 3: LUMAWSetExactInList(&engine, random() % 4); break;
      case 4:
        LUMAWSetAltMode(&engine, random() % 2);
        shared.settings.bExpandAutoSubstitutions = random() % 2;
        break;
      case 5: type(pick(u"-'.2")); break;
      case 6: tap(pick(u"T'")); break;
      case 7: enter(u"the"); break;
      default: tap(pick(u"ttheacdog"));
    }
    const Words words = build();
    ASSERT_TRUE(words.empty() || defaultIndex < words.size()) << step;
    ASSERT_LE(words.size(), 32U) << step;
    for (const std::u16string& word : words) ASSERT_FALSE(word.empty()) << step;
    // The typed text may stand anywhere in the list, but its record must be the first in storage.
    // An index at or past the count means that it is not listed, and there is nothing to compare.
    if (shared.list.dwExactWordIndex < list().dwCount) {
      ASSERT_EQ(&list().at(shared.list.dwExactWordIndex), list().pRecords) << step << ": " << shown();
    }
  }
}

}  // namespace
}  // namespace zo::test
