// Exact lookups and their caches, compounds, and the database's substitutions.
#include <functional>

#include "candidates/search_setup.h"
#include "ldb/frequency_codes.h"
#include "ldb/ldb_fixture.h"
#include "ldb/substitutions.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Converts one symbol in place, turning é into e and leaving the others as they are. The user
// pointer is not used.
LUMStatus dropAccent(void*, LUMSYMB* symbol) {
  if (*symbol == u'é') *symbol = u'e';
  return LUMSTATUS_NONE;
}

class Lookup : public LdbFixture {
 protected:
  // The order matters, because the tests assert indexes: US is 0, Paris 1, us 2, café 3, and so on
  // up to rwst at 8. Word ids are one higher than indexes, so inserting a word shifts both.
  Lookup() { useWords({u"US", u"Paris", u"us", u"café", u"test", u"rest", u"tear", u"rear", u"rwst"}); }

  // Keeps the raw answer in found, so that a test can look at its status, ids and exact position
  // after comparing the copied texts.
  Words forms(SymbView word, size_t start) {
    found = _LUMAWLdbFindWordFormsCached(engine, kEnglish, word, start);
    Words words;
    for (size_t i = 0; i < found.count; ++i) words.emplace_back(found.forms[i].text());
    return words;
  }
  WordForms found{};
};

// An exact spelling wins wherever it stands. Failing that, a lower-case entry is preferred: "Us"
// gives index 2 although "US" comes first at 0. The lower flag describes the stored word and not
// the asked one, hence true for "CAFÉ" and false for "paris".
TEST_F(Lookup, PrefersTheExactSpelling) {
  const struct {
    SymbView word;
    uint32_t index;
    bool exact;
    bool lower;
  } cases[] = {
      {u"US", 0, true, false},
      {u"us", 2, true, true},
      {u"Us", 2, false, true},
      {u"paris", 1, false, false},
      {u"CAFÉ", 3, false, true},
      {u"Pari", LUMAW_LM_CLASS_UNK, false, false},
      {u"", LUMAW_LM_CLASS_UNK, false, false},
  };
  for (const auto& [word, index, exact, lower] : cases) {
    const LdbLookup answer = find(word);
    EXPECT_EQ(std::tuple(answer.wordIndex(), answer.bExact, answer.bLower), std::tuple(index, exact, lower)) << index;
  }

  // The record's own spelling is replaced by the stored one, and its id becomes the index plus
  // one, here 1 + 1 = 2.
  LUMAWPrivWordInfo record = freshCandidate(u"pARIS");
  EXPECT_TRUE(_LUMAWLdbFindListWord(engine, kEnglish, LookupMode::Compounds, record, true).found());
  EXPECT_EQ(record.word(), u"Paris");
  EXPECT_EQ(record.dwWordId, 2U);

  shared.languages.dwActiveLdbNum = 18;
  EXPECT_FALSE(find(u"PARIS").found()) << "in Korean another case is another word";
}

TEST_F(Lookup, SeesLettersAsTheHostConvertsThem) {
  // The conversion has to reach the stored letters too: "Cafe" has no accent to drop, so it can
  // only meet "café" once the list's é is read as e.
  ASSERT_EQ(LUMAWSetConvertSymb(&engine, dropAccent, nullptr), LUMSTATUS_NONE);
  EXPECT_EQ(find(u"Cafe").wordIndex(), 3U);
}

TEST_F(Lookup, RemembersAnswersAcrossLanguagesButNotAcrossImages) {
  // The same word has index 0 in one language and 1 in the other, so a cache keyed by the word
  // alone would give a wrong answer here.
  useLanguages({.ldbNum = kEnglish, .words = {u"pain"}}, {.ldbNum = kFrench, .words = {u"le", u"pain"}});
  EXPECT_EQ(find(u"pain").wordIndex(), 0U);
  EXPECT_EQ(_LUMAWLdbFindWord(engine, kFrench, LookupMode::Compounds, u"pain").wordIndex(), 1U);
  // The repeated question must be answered without touching the image, even though the other
  // language was asked in between.
  const int reads = imageReads;
  EXPECT_EQ(find(u"pain").wordIndex(), 0U);
  EXPECT_EQ(imageReads, reads);

  // After the change of image "pain" stands at 2, so a remembered 0 would show that the cache had
  // outlived its list.
  ASSERT_EQ(LUMAWLdbSetLanguage(&engine, 0, 0), LUMSTATUS_NONE);
  ASSERT_EQ(select(writer::writeImage({.words = {u"a", u"b", u"pain"}})), LUMSTATUS_NONE);
  EXPECT_EQ(find(u"pain").wordIndex(), 2U);
}

TEST_F(Lookup, DoesNotRememberThatItCouldNotAsk) {
  type(u"us");
  // A refusal while the database is disabled says nothing about the word. If it were cached as a
  // miss, the same questions after enabling would still fail.
  LUMAWDisableDBs(&engine, LUMAW_DB_LDB);
  EXPECT_EQ(find(u"us").eStatus, LUMSTATUS_NO_MATCH);
  EXPECT_THAT(forms(u"us", 0), IsEmpty());
  LUMAWEnableDBs(&engine, LUMAW_DB_LDB);
  EXPECT_TRUE(find(u"us").found());
  EXPECT_THAT(forms(u"us", 0), ElementsAre(u"US", u"us"));

  // French has no image yet, so the read fails. Once an image is there, the identical question
  // must be asked afresh and succeed.
  EXPECT_EQ(_LUMAWLdbFindWord(engine, kFrench, LookupMode::Listed, u"le").eStatus, LUMSTATUS_READ_DB_FAIL);
  images[kFrench] = writer::writeImage({.ldbNum = kFrench, .words = {u"le"}});
  EXPECT_TRUE(_LUMAWLdbFindWord(engine, kFrench, LookupMode::Listed, u"le").found());
}

TEST_F(Lookup, FormsFitTheKeysAndDifferLittle) {
  // The forms are asked from position 1, so the leading "a" is left aside and the keys r, e, s, t
  // are held against the word. The second pass repeats the question and must give the same forms,
  // position and ids.
  tap(u"arest");
  for (int asked = 0; asked < 2; ++asked) {
    // "tear" differs three times, and "rear" twice within its first four letters, which is just allowed.
    EXPECT_THAT(forms(u"rest", 1), ElementsAre(u"test", u"rest", u"rear", u"rwst"));
    EXPECT_TRUE(found.exactFound);
    EXPECT_EQ(found.exactPos, 1);
    // "rest" has index 5, hence id 6, and it is the second form in list order.
    EXPECT_EQ(found.wordIds[1], 6U);
  }
  // From position 0 the keys are the five of "arest", which do not line up with the four letters
  // of "rest".
  EXPECT_THAT(forms(u"rest", 0), IsEmpty());
  EXPECT_EQ(found.status, LUMSTATUS_NO_MATCH);
}

TEST_F(Lookup, FormsThatTheRingHasOverwrittenAreSearchedAgain) {
  Words words;
  for (size_t i = 0; i < 1100; ++i) words.push_back(fiveLetterWord(i));
  useWords(words);
  // The first word is asked once more after 1099 others, when its earlier forms can no longer be
  // relied on.
  words.push_back(words[0]);
  for (const std::u16string& word : words) {
    clearInput();
    type(word);
    ASSERT_THAT(forms(word, 0), ElementsAre(word));
  }
}

class Compounds : public LdbFixture {
 protected:
  // Each code is a link value with an attribute. A stem takes an ending when both hold the same
  // value, and their attributes are added; value 0 lets a word stand alone. So walk + ing meets at
  // 5 (1 + 2 = 3) and at 300 (2 + 3 = 5), talk + ed shares nothing, happi needs an ending, and
  // wall takes none.
  static writer::Language language() {
    return {.words = {u"walk", u"talk", u"happi", u"wall"},
            .compounds =
                writer::Compounds{
                    .wordCodes = {{{0, 3}, {5, 1}, {300, 2}}, {{0, 4}, {300, 7}}, {{8000, 0}, {9000, 1}}, {{0, 7}}},
                    .endings = {{u"ing", {{5, 2}, {300, 3}}}, {u"ed", {{5, 0}}}, {u"ness", {{7000, 0}, {9000, 1}}}}},
            .layout = {.columns = 10}};
  }
  Compounds() { useLanguage(language()); }

  Words candidatesFor(SymbView text, SpellMode mode = SpellMode::Off) {
    clearInput();
    tap(text);
    return candidates(mode);
  }

  // The expected probability, from one-based ids, with ending 0 for a word alone. A higher
  // attribute halves the band and so raises the result; lower ids raise it too. For (14, 1, 2) the
  // band is 392.16, its first part cancels out, and the divisor is 1 + (1 - 0.667) * 392.16, about
  // 131.7.
  static float probability(int attribute, float stemId, float endingId) {
    const float band = static_cast<float>(1 << (14 - attribute)) * 392.15686f;
    return kCertainty / (band - 392.15686f + 1 + (1 - (1 / (stemId + 1) + 0.5f / (endingId + 1))) * band);
  }
};

TEST_F(Compounds, AStepFromTheThresholdUpTakesASecondByte) {
  // Two three-byte offsets, 0 and 3, enclose the three data bytes that start at 6. With two
  // attribute bits, 0x05 is step 1 with attribute 1. 0xC1 is step 48 with attribute 1, which
  // reaches the threshold, so the next byte adds 2 * 16 and the step is 80. Steps accumulate,
  // giving the values 1 and 81.
  const uint8_t bytes[] = {0, 0, 0, 0, 0, 3, 0x05, 0xC1, 0x02};
  engine.pLdbData = bytes;
  engine.dwLdbSize = sizeof bytes;
  shared.ldb.codes = {.bAttributeBits = 2, .bEscapeThreshold = 48, .bEscapeMultiplier = 16};
  LUMAWLdbHCCursor cursor{engine, {.dwEntryCount = 1, .dwDataLength = 3, .dwEntryStarts = 0, .dwData = 6}, 1};
  for (const int value : {1, 81}) {
    const FrequencyCode code = cursor._LUMAWLdbHCNextValue().value();
    EXPECT_EQ(code.value, value);
    EXPECT_EQ(code.attribute, 1);
  }
  EXPECT_FALSE(cursor._LUMAWLdbHCNextValue());
}

TEST_F(Compounds, AreLookedUpUnderTheirStem) {
  EXPECT_EQ(find(u"walking").wordIndex(), 0U);
  EXPECT_EQ(find(u"Talking").wordIndex(), 1U);
  EXPECT_EQ(find(u"happiness").wordIndex(), 2U);
  // In turn: no shared link, no code for standing alone, a stem without links, an ending in
  // another case, an ending without a stem, and letters left over after a compound.
  for (const SymbView word : {u"talked", u"happi", u"walling", u"walkING", u"ing", u"walkingwalking"}) {
    EXPECT_EQ(find(word).eStatus, LUMSTATUS_NO_MATCH) << word.size();
  }
  // The mode decides what counts: a compound does not stand alone, while Listed accepts a stem
  // even if it needs an ending.
  EXPECT_FALSE(find(u"walked", LookupMode::Standalone).found());
  EXPECT_TRUE(find(u"Happi", LookupMode::Listed).found());
  // Of the two links that walk and ing share, the one with the higher sum counts: 5 by way of 300,
  // not 3 by way of 5.
  EXPECT_EQ(_LUMAWLdbGetBestHCAttribute(engine, 1, 1), 5);
}

TEST_F(Compounds, AreOfferedWhereStemAndEndingShareALink) {
  EXPECT_THAT(candidatesFor(u"walking"), ElementsAre(u"walking"));
  EXPECT_EQ(entry(u"walking").wLinkedEndingId, 1);
  EXPECT_FLOAT_EQ(entry(u"walking").fEntryWordProb, probability(5, 1, 1));
  EXPECT_EQ(exactWord(), u"walking") << "the input is back in its order";
  EXPECT_EQ(wordSymb.wReversedLength, 0);

  EXPECT_THAT(candidatesFor(u"walk"), ElementsAre(u"walk", u"wall"));
  // A word alone gets a bonus of 7 on the attribute of its code 0, so walk has 3 + 7 = 10.
  EXPECT_FLOAT_EQ(entry(u"walk").fEntryWordProb, probability(10, 1, 0));
  EXPECT_FALSE(entry(u"walk").bForgiveTransposition);
  EXPECT_TRUE(entry(u"wall").bForgiveTransposition);

  EXPECT_THAT(candidatesFor(u"Happiness"), ElementsAre(u"Happiness")) << "its link lies beyond the bitmap";
  EXPECT_THAT(candidatesFor(u"happi"), IsEmpty());
  EXPECT_THAT(candidatesFor(u"talked"), IsEmpty());
  EXPECT_THAT(candidatesFor(u"talkng", SpellMode::Regional), testing::Contains(u"talking"));
}

// Both stems hold links 1 to 50, "ing" and "d" hold 1 to 49, and "ed" holds just 50. The sum 15 +
// 15 = 30 for "walked" counts as 14. The ending "d" also fits the input but leaves "walke", which
// must not hide "ed".
TEST_F(Compounds, SurviveManyLinksHighAttributesAndLongWords) {
  writer::Language many{.words = {u"walk", std::u16string(30, u'w')}, .compounds = writer::Compounds{}};
  many.compounds->attributeBits = 4;
  many.compounds->endings = {{u"ing", {}}, {u"ed", {{50, 15}}}};
  std::vector<writer::FrequencyCode> links;
  for (uint16_t value = 1; value < 50; ++value) links.push_back({value, 0});
  many.compounds->endings[0].codes = links;
  many.compounds->endings.push_back({u"d", links});
  links.push_back({50, 15});
  many.compounds->wordCodes = {links, links};
  useLanguage(many);

  EXPECT_THAT(candidatesFor(u"walked"), ElementsAre(u"walked"));
  EXPECT_FLOAT_EQ(entry(u"walked").fEntryWordProb, probability(14, 1, 2));
  EXPECT_TRUE(find(u"walked").found());
  // With "ed" the long word has 32 letters and is offered. With "ing" it has 33 and is not,
  // although the two share 49 links.
  EXPECT_THAT(candidatesFor(many.words[1] + u"ed"), ElementsAre(many.words[1] + u"ed"));
  EXPECT_THAT(candidatesFor(many.words[1] + u"ing"), IsEmpty());
}

TEST_F(Compounds, CountTheMainListByItsColumnsUntilASearchOfTheEndings) {
  // Cuts the last word's entry off the table of the main list: the offsets before it stay, the data moves up by one.
  writer::Bytes image = images[kEnglish];
  const ByteView view{image.data(), image.size()};
  const uint32_t endings = moduleAt(LUMAW_LDB_MODULE_HC) + 20;
  // A list is a three-byte count n, then n + 1 three-byte offsets, then the data. That makes 6 +
  // 3n bytes before the data, whose length is the last offset.
  const uint32_t words = endings + 6 + 3 * view.be24(endings) + view.be24(endings + 3 + 3 * view.be24(endings));
  const uint32_t count = view.be24(words);
  const uint32_t data = words + 6 + 3 * count;
  // The start of the last word is also the length of the data before it, so with the table one
  // entry shorter it serves as the closing offset.
  std::copy_n(&image[data], view.be24(words + 3 * count), &image[data - 3]);
  --image[words + 2];

  // The image is selected again for each search, because the corrected count would otherwise
  // remain from the one before.
  for (const auto& search : {std::function([&] { find(u"walking"); }), std::function([&] { candidatesFor(u"wa"); })}) {
    ASSERT_EQ(select(image), LUMSTATUS_NONE);
    EXPECT_EQ(shared.ldb.words.dwWordCount, 4U);
    search();
    EXPECT_EQ(shared.ldb.words.dwWordCount, 3U);
  }
}

// The bonus is 7 and the sum is kept in eight bits. So walk gets 248 + 7 = 255 and is not offered,
// talk gets 255 + 7 = 262, which wraps to 6, and talking gets 200 + 55 = 255.
TEST_F(Compounds, TakeAnAttributeOf255ForNone) {
  // With eight attribute bits, 255 can be stored or summed; it still means none, and so does 248 with the bonus of a
  // word that stands alone.
  useLanguage({.words = {u"walk", u"talk"},
               .compounds = writer::Compounds{.wordCodes = {{{0, 248}}, {{0, 255}, {5, 200}}},
                                              .endings = {{u"ing", {{5, 55}}}},
                                              .attributeBits = 8},
               .layout = {.columns = 10}});
  EXPECT_TRUE(find(u"walk").found());
  EXPECT_THAT(candidatesFor(u"walk"), IsEmpty());

  EXPECT_FALSE(find(u"talk").found());
  EXPECT_THAT(candidatesFor(u"talk"), ElementsAre(u"talk"));
  EXPECT_FLOAT_EQ(entry(u"talk").fEntryWordProb, probability(6, 2, 0)) << "255 and the bonus make 6";

  EXPECT_FALSE(find(u"talking").found());
  EXPECT_THAT(candidatesFor(u"talking"), ElementsAre(u"talking"));
  EXPECT_FLOAT_EQ(entry(u"talking").fEntryWordProb, 1e-10f) << "the list's least probability, for want of one";
  EXPECT_FALSE(entry(u"talking").bForgiveTransposition);
}

class Substitutions : public LdbFixture {
 protected:
  Substitutions() {
    // Entries are numbered in this order from 0, and the tests ask for them by these numbers.
    useLanguage({.words = {u"the"}, .substitutions = {{u"teh", u"the"}, {u"BRB", u"be right back"}, {u"é", u"e"}}});
    shared.settings.bAsdbEnabled = shared.settings.bLdbAutoSubstitution = 1;
  }
  LdbSubstitution found{};
};

TEST_F(Substitutions, AreFoundByNumberAndByShortcut) {
  ASSERT_EQ(_LUMAWLdbASGetEntry(engine, kEnglish, 1, found), LUMSTATUS_NONE);
  EXPECT_EQ(found.shortcut.text(), u"BRB");
  EXPECT_EQ(found.text.text(), u"be right back");
  EXPECT_EQ(_LUMAWLdbASGetEntry(engine, kEnglish, 3, found), LUMSTATUS_NO_MATCH);

  ASSERT_EQ(_LUMAWLdbASFindShortcut(engine, kEnglish, u"TEH", found), LUMSTATUS_NONE);
  EXPECT_EQ(found.number, 0);
  EXPECT_EQ(found.text.text(), u"the");
  EXPECT_EQ(_LUMAWLdbASFindShortcut(engine, kEnglish, u"te", found), LUMSTATUS_NO_MATCH);

  // The flag asks for the exact case. Without it "brb" matches, and the stored spelling is written
  // back into the very string that held the question.
  std::u16string word = u"brb";
  EXPECT_FALSE(_LUMAWLdbASIsShortcut(engine, kEnglish, word, true));
  EXPECT_TRUE(_LUMAWLdbASIsShortcut(engine, kEnglish, word, false, word));
  EXPECT_EQ(word, u"BRB");

  LUMAWSetConvertSymb(&engine, dropAccent, nullptr);
  // The stored shortcut é is converted as well, so a plain "e" now matches it even when the case
  // must be exact.
  EXPECT_TRUE(_LUMAWLdbASIsShortcut(engine, kEnglish, u"e", true));
  shared.settings.bLdbAutoSubstitution = 0;
  EXPECT_FALSE(_LUMAWLdbASIsShortcut(engine, kEnglish, u"BRB", true));
}

TEST_F(Substitutions, AreOfferedToTheRunningSearch) {
  LUMAWClearExpandAutoSubstitutions(&engine);
  tap(u"teh");
  // The call adds to the list and search already under way, so both must be set up first. The
  // entry is listed under its shortcut and carries the replacement text with it.
  startList();
  const ScopedSearch search{engine, 0, 3, SpellMode::Off, kSearchKindPlain};
  ASSERT_EQ(_LUMAWLdbASGetCandidates(engine, kEnglish, 0, 3, 0), LUMSTATUS_NONE);
  EXPECT_THAT(listWords(), ElementsAre(u"teh"));
  EXPECT_EQ(entry(u"teh").substitution(), u"the");
  EXPECT_EQ(entry(u"teh").source(), LUMAW_SOURCE_LDB_AS);
}

TEST_F(Substitutions, EndAtAnOverlongEntryAndServeOnlyTheirLanguage) {
  writer::Bytes& image = images[kEnglish];
  // The spare bytes keep a longer last entry inside the image, so that its length alone is what
  // ends the table. The image is selected again because resizing may move its bytes.
  image.resize(image.size() + 200);
  ASSERT_EQ(select(image), LUMSTATUS_NONE);
  image[shared.ldb.substitutions.dwLastEntry] = 65;
  EXPECT_EQ(_LUMAWLdbASGetEntry(engine, kEnglish, 1, found), LUMSTATUS_NONE);
  EXPECT_EQ(_LUMAWLdbASGetEntry(engine, kEnglish, 2, found), LUMSTATUS_NO_MATCH);

  // This byte of the module names the language it serves. With another number there, even the
  // sound entry 0 is refused.
  image[moduleAt(LUMAW_LDB_MODULE_AS) + 5] = 12;
  ASSERT_EQ(select(image), LUMSTATUS_NONE);
  EXPECT_EQ(_LUMAWLdbASGetEntry(engine, kEnglish, 0, found), LUMSTATUS_NO_MATCH);
}

}  // namespace
}  // namespace zo::test
