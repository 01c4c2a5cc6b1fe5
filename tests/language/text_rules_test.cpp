// The rules that differ by language: spacing, punctuation, one-letter words and traits.
#include <functional>

#include "language/one_letter_words.h"
#include "language/punctuation.h"
#include "language/spacing.h"
#include "language/symbol_rules.h"
#include "language/traits.h"
#include "support/engine_fixture.h"

namespace zo::test {
namespace {

using TextRules = EngineFixture;

// Each row pairs an id with its whole list of marks and the single mark allowed inside a word. The
// two are separate: 196 lists only U+104F and U+104D, yet its embedded mark is a full stop.
TEST_F(TextRules, PunctuationFollowsTheLanguageId) {
  const struct {
    LdbNum language;
    SymbView terminal;
    LUMSYMB embedded;
  } cases[] = {
      {0, u".?!,-'\"@:/", u'.'},
      {197, u".?!,-'\"@:/", u'.'},
      {0x0203, u".?!,-'\"@:/¿¡·", u'-'},
      {43, u" .?!,-'\"@:/", u' '},
      {133, u".?!,-'\"@:/\u0964\u0965", u'.'},
      {90, u"\u0589\u055E\u055D\u055B\u055C.?:!,", u'\u055E'},
      {196, u"\u104F\u104D", u'.'},
  };
  for (const auto& [language, terminal, embedded] : cases) {
    SCOPED_TRACE(language);
    EXPECT_EQ(_LUMAWGetLangTermPuncts(engine, language), terminal);
    EXPECT_EQ(_LUMAWGetLangTermPunct(engine, language, terminal.size() - 1), terminal.back());
    // An index past the end falls back to the first mark. For 196, with two marks, index 1 gives
    // U+104D and index 2 gives U+104F again.
    EXPECT_EQ(_LUMAWGetLangTermPunct(engine, language, terminal.size()), terminal.front());
    EXPECT_EQ(_LUMAWGetLangEmbeddedPunct(engine, language), embedded);
  }
}

TEST(OneLetterWords, AreHandedOutInOrderAndMatchedByCase) {
  EXPECT_EQ(_LUMAWGetOneLetterWordCount(0x0102), 9U);
  EXPECT_EQ(_LUMAWGetOneLetterWord(2, 8), u'\u044F');
  // Index 9 is one past the nine words counted above, and still yields a letter rather than 0.
  EXPECT_EQ(_LUMAWGetOneLetterWord(2, 9), u'\u0435');
  EXPECT_EQ(_LUMAWGetOneLetterWord(4, 0), 0);
  EXPECT_TRUE(_LUMAWIsOneLetterWord(9, u'I'));
  EXPECT_FALSE(_LUMAWIsOneLetterWord(9, u'i'));
  // 0 is also what a language without such words hands out, as 4 does above, so it must not be
  // matched as a word itself.
  EXPECT_FALSE(_LUMAWIsOneLetterWord(4, 0));
}

// `removed` tells whether the space between `previous` and `word` is dropped. The same ending can
// go either way: "st" closes up after "21" but not after "main".
TEST_F(TextRules, SpaceGoesWhereAWordAttaches) {
  constexpr LdbNum kBasque = 45;
  constexpr LdbNum kTurkish = 31;
  const struct {
    LdbNum language;
    SymbView previous;
    SymbView word;
    bool removed;
  } cases[] = {
      // Single marks.
      {kEnglish, u"so", u",", true},
      {kEnglish, u"so", u"?", true},
      {kEnglish, u"so", u"(", false},
      {kFrench, u"oui", u",", true},
      {kFrench, u"oui", u"?", false},
      {kFrench, u"l'", u"?", false},
      // Marks that bring their own spaces.
      {kEnglish, u"so", u". ", true},
      {kFrench, u"oui", u" ! ", true},
      {kEnglish, u"so", u"; ", false},
      {kEnglish, u"so", u"a. ", false},
      {kEnglish, u"so", u".\u00A0", false},
      // Endings, in any case.
      {0, u"so", u"...", true},
      {kEnglish, u"do", u"N'T", true},
      {kFrench, u"do", u"n't", false},
      {kFrench, u"dit", u"-t-elle", true},
      {kTurkish, u"ANKARA", u"'NIN", true},
      {kEnglish, u"the", u"cat", false},
      {kEnglish, u"the", u"", false},
      // Endings of numbers.
      {kEnglish, u"21", u"st", true},
      {kEnglish, u"1/4", u"th", true},
      {kEnglish, u"main", u"st", false},
      {kBasque, u"12", u"A", true},
      {kBasque, u"ab", u"A", false},
      {kEnglish, u"12", u"a", false},
      // Words that pull the next one to them.
      {kFrench, u"L'", u"eau", true},
      {kFrench, u"jusqu'", u"à", true},
      {kEnglish, u"l'", u"eau", false},
  };
  for (const auto& [language, previous, word, removed] : cases) {
    shared.languages.dwPrimaryLdbNum = language;
    // The previous word is read from slot 0 of the context, while the word under test is entry 1
    // of the list, so "other" only fills entry 0.
    shared.context.asWords[0].setText(previous);
    showList({u"other", std::u16string{word}});
    EXPECT_EQ(LUMAWShouldRemoveSpaceBeforeWord(&engine, 1), removed)
        << testing::PrintToString(previous) << testing::PrintToString(word);
  }
}

TEST_F(TextRules, SpaceStaysForAnEntryThatCannotBeRead) {
  showList({u",", u","});
  // Both entries hold a comma, so entry 1 gives 0 only because the count now ends before it.
  list().dwCount = 1;
  EXPECT_EQ(LUMAWShouldRemoveSpaceBeforeWord(&engine, 0), 1);
  EXPECT_EQ(LUMAWShouldRemoveSpaceBeforeWord(&engine, 1), 0);
  EXPECT_EQ(LUMAWShouldRemoveSpaceBeforeWord(nullptr, 0), 0);
  // Entry 0 gave 1 above; once a key is typed after the list was shown, the same index gives 0.
  type(u"a");
  EXPECT_EQ(LUMAWShouldRemoveSpaceBeforeWord(&engine, 0), 0);
}

// The previous word passed in decides number endings, as in "1" with "er". Whether a word pulls
// the next one to it is decided by the context: "l'" has no effect as an argument, but joins "eau"
// once it is in slot 0, even though "de" is passed.
TEST_F(TextRules, AGivenPreviousWordCountsOnlyAsANumber) {
  shared.languages.dwPrimaryLdbNum = kFrench;
  EXPECT_TRUE(_LUMAWShouldRemoveSpaceBetween(engine, u"1", u"er"));
  EXPECT_FALSE(_LUMAWShouldRemoveSpaceBetween(engine, u"l'", u"eau"));
  shared.context.asWords[0].setText(u"l'");
  EXPECT_TRUE(_LUMAWShouldRemoveSpaceBetween(engine, u"de", u"eau"));
}

// A slash needs a digit on both sides and may occur once; digits outside ASCII count too, here the
// Arabic-Indic ones.
TEST(Numbers, MayHoldOneInnerSlash) {
  for (const SymbView number : {u"1", u"123", u"1/2", u"\u0661\u0662"}) EXPECT_TRUE(_LUMAWIsDigitsWithOneSlash(number));
  for (const SymbView other : {u"", u"/", u"/1", u"1/", u"1//2", u"1/2/3", u"1a"}) {
    EXPECT_FALSE(_LUMAWIsDigitsWithOneSlash(other)) << testing::PrintToString(other);
  }
}

TEST_F(TextRules, ConversionCoversWordAndSubstitutionUpToTheFirstFailure) {
  LUMAWPrivWordInfo record = freshCandidate(u"ab");
  record.setSubstitution(u"c!d");
  // With no converter set the call succeeds and leaves the text alone; the "bc" expected below is
  // "ab" moved on just once.
  EXPECT_EQ(_LUMAWConvertWordSymbs(engine, record), LUMSTATUS_NONE);

  // Its address is handed over as the callback's context and read during the conversion, so it
  // must outlive that call.
  LUMSYMB refused = u'!';
  const auto next = [](void* context, LUMSYMB* symb) {
    if (*symb == *static_cast<LUMSYMB*>(context)) return LUMSTATUS_INVALID_CHARS;
    ++*symb;
    return LUMSTATUS_NONE;
  };
  ASSERT_EQ(LUMAWSetConvertSymb(&engine, next, &refused), LUMSTATUS_NONE);
  // The word is converted first, then the substitution: a, b and c each move on by one, then the
  // "!" is refused and the final d is never reached. What was converted before the failure stays
  // converted.
  EXPECT_EQ(_LUMAWConvertWordSymbs(engine, record), LUMSTATUS_INVALID_CHARS);
  EXPECT_EQ(record.word(), u"bc");
  EXPECT_EQ(record.substitution(), u"d!d");
}

TEST_F(TextRules, OnlyTypedKeysCountAsNonLetters) {
  type(u".a5.");
  wordSymb.sPositions[3].bTraceId = 1;
  wordSymb.sPositions[4].eSymbType = SymbType::Digit;  // beyond the input
  std::string flags;
  for (size_t position = 0; position < 5; ++position) {
    // The answer is left in a shared flag that each call overwrites, so it is collected at once.
    // The full stop and the 5 give y, the letter n, the traced full stop n, and position 4 n
    // although it is marked as a digit.
    _LUMAWSetSymbKindFlag(engine, position);
    flags += shared.list.bLastKeyNonLetter ? 'y' : 'n';
  }
  EXPECT_EQ(flags, "ynynn");
}

class Traits : public EngineFixture {
 protected:
  // The ids for which `test` holds while `field` is set to them; "224+" stands for all from there on.
  static std::string idsWhere(LdbNum& field, const std::function<bool()>& test) {
    std::string ids;
    for (LdbNum id = 0; id <= 224; ++id) {
      // The high byte is set so that a test passes only if it looks at the low byte: 18 is tried
      // as 0x0112 and still listed as 18.
      field = 0x0100 | id;
      if (test()) ids += std::to_string(id) + (id == 224 ? "+" : " ");
    }
    field = 255;
    // Ids from 225 to 254 are not tried; 255 stands in for them and must agree with the result for
    // 224.
    EXPECT_EQ(test(), ids.ends_with('+'));
    // The field is left at 0, so a test that needs a certain language afterwards has to set it
    // again.
    field = 0;
    return ids;
  }

  LdbNum& primary = shared.languages.dwPrimaryLdbNum;
  LdbNum& secondary = shared.languages.dwSecondaryLdbNum;
  LdbNum& inUse = shared.languages.dwActiveLdbNum;
};

// Wraps the expression in a lambda so that it is evaluated anew for each id; passed as a plain
// argument it would be evaluated once, before the field changes.
#define IDS_WHERE(field, test) idsWhere(field, [&] { return test; })

TEST_F(Traits, SingleOutTheirLanguages) {
  EXPECT_EQ(IDS_WHERE(primary, _LUMAWIsPrimaryLang0_9_12(engine)), "0 9 12 ");
  EXPECT_EQ(IDS_WHERE(primary, !_LUMAWPrimaryLangIsNot17_18(engine)), "17 18 224+");
  // Unlike the check for 17 and 18 together, this one does not single out the ids from 224 on.
  EXPECT_EQ(IDS_WHERE(primary, !_LUMAWPrimaryLangIsNot17(engine)), "17 ");
  EXPECT_EQ(IDS_WHERE(primary, !_LUMAWPrimaryLangIsBelow224(engine)), "224+");
  EXPECT_EQ(IDS_WHERE(inUse, _LUMAWCurLangIs17_18(engine)), "17 18 224+");
  EXPECT_EQ(IDS_WHERE(inUse, !_LUMAWCurLangIsNot17_18(engine)), "17 18 224+");
  EXPECT_EQ(IDS_WHERE(inUse, !_LUMAWCurLangIsNot18(engine)), "18 ");
  EXPECT_EQ(IDS_WHERE(inUse, _LUMAWCmnCurLangIsGroupA(shared)), "17 18 30 43 44 110 196 224+");
  EXPECT_EQ(IDS_WHERE(inUse, _LUMAWCmnCurLangIsGroupB(shared)), "30 43 44 110 196 224+");
  EXPECT_EQ(IDS_WHERE(inUse, _LUMAWCmnCurLangIs12_90(shared)), "12 90 ");
  // These functions take the id as an argument, so a local variable serves as the field that is
  // varied.
  LdbNum id = 0;
  EXPECT_EQ(IDS_WHERE(id, !_LUMAWLangIdIsLearnable(id)), "17 30 43 44 110 196 224+");
  EXPECT_EQ(IDS_WHERE(id, !_LUMAWLdbLangIdIsSupported(id)), "196 ");
  EXPECT_EQ(IDS_WHERE(id, _LUMAWLangIdIs11_37(id)), "11 37 ");
}

// The secondary slot leads to the secondary language, both slots together to the primary one, and
// a null word to the language in use.
TEST_F(Traits, AWordsLanguageComesFromItsSlot) {
  LUMAWPrivWordInfo word = freshCandidate();
  word.bSearchLanguage = kSlotSecondary;
  EXPECT_EQ(IDS_WHERE(secondary, !_LUMAWWordLangIsNot7_17_18(engine, &word)), "7 17 18 224+");
  word.bSearchLanguage = kSlotBoth;
  EXPECT_EQ(IDS_WHERE(primary, !_LUMAWWordLangIsNot17_18(engine, &word)), "17 18 224+");
  EXPECT_EQ(IDS_WHERE(inUse, !_LUMAWWordLangIsNot17(engine, nullptr)), "17 224+");
}

TEST_F(Traits, ShortTypedKoreanUsesTwoAlternatives) {
  shared.list.bInputTraced = 0;
  EXPECT_EQ(IDS_WHERE(primary, _LUMAWLang18SearchMode(engine, 5) == 2), "18 ");
  // Set again because the line above leaves it at 0. With 18 in place, 255 can come only from the
  // length of 6 or, below, from the traced input.
  primary = 18;
  EXPECT_EQ(_LUMAWLang18SearchMode(engine, 6), 255);
  shared.list.bInputTraced = 1;
  EXPECT_EQ(_LUMAWLang18SearchMode(engine, 5), 255);
}

}  // namespace
}  // namespace zo::test
