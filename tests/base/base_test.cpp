// The small tools that every folder uses: byte views, casts, lists, encodings and symbols.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/encoding.h"
#include "base/fixed_list.h"
#include "base/hash.h"
#include "base/math.h"
#include "base/saturate.h"
#include "base/sort.h"
#include "base/symbols.h"
#include "lum/word_symb.h"
#include "support/files.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

// Checks the base helpers through direct calls, with no engine behind them. Each test builds its
// own inputs and shares no state with the others, so their order does not matter. The two text
// decoders run through one helper that compares both the symbol and the length used, while the
// checks of UTF-8 and of the symbol sets sweep the whole 16-bit range, where a wrong table entry
// could sit at any value.
TEST(ByteView, NeverReadsBeyondItsEnd) {
  const Bytes bytes = fromHex("01 02 03 04 05");
  const ByteView view{bytes};
  EXPECT_EQ(view.be32(1), 0x02030405U);
  EXPECT_EQ(view.le32(1), 0x05040302U);
  // Four bytes from offset 2 would end at 6, one past the five there are, so the answer is 0 and
  // not a partial value.
  EXPECT_EQ(view.be32(2), 0U);
  // An end worked out as offset plus size would wrap around to 1 here and pass a simple bounds
  // check.
  EXPECT_EQ(view.be16(SIZE_MAX), 0U);
  // An empty slice exactly at the end is valid. In the next call 2 + (SIZE_MAX - 1) wraps to 0,
  // which must not count as fitting.
  EXPECT_TRUE(view.slice(5, 0));
  EXPECT_FALSE(view.slice(2, SIZE_MAX - 1));
  EXPECT_TRUE(view.from(9).empty());
}

TEST(Saturate, StopsAtTheEndsOfTheTarget) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The float is 2^32, one above the largest value. The next one, 2^32 - 256, is the largest float
  // below that and must pass unchanged.
  EXPECT_EQ(saturate<uint32_t>(4294967296.0f), UINT32_MAX);
  EXPECT_EQ(saturate<uint32_t>(4294967040.0f), 4294967040U);
  EXPECT_EQ(saturate<uint32_t>(-0.5f), 0U);
  EXPECT_EQ(saturate<int32_t>(std::nanf("")), 0);
  EXPECT_EQ(saturate<int32_t>(-kInfinity), INT32_MIN);
  EXPECT_EQ(saturate<int16_t>(-2.9), -2);
  EXPECT_EQ(saturate<uint8_t>(-1), 0);
  // The sign of the source type counts: read as a signed number, this value would be negative and
  // end at INT16_MIN.
  EXPECT_EQ(saturate<int16_t>(0x80000000U), INT16_MAX);
}

TEST(FixedList, KeepsOrderAndRefusesToOverflow) {
  FixedList<int, 4> list{};
  for (const int item : {21, 12, 11}) list.push(item);
  // The list becomes 21, 22, 12, 11 and is now full, so both further additions must fail and leave
  // it as it is.
  EXPECT_TRUE(list.insert(1, 22));
  EXPECT_FALSE(list.push(5));
  EXPECT_FALSE(list.insert(0, 5));
  // Only the tens are compared, so 12 stays before 11 and 21 before 22; an unstable sort could
  // swap either pair.
  stableSort(list, [](int a, int b) { return a / 10 < b / 10; });
  EXPECT_EQ(std::vector(list.begin(), list.end()), (std::vector{12, 11, 21, 22}));
  list.erase(0);
  // Erasing closes the gap: after the first call the list is 11, 21, 22, so index 1 is now 21.
  list.erase(1);
  EXPECT_EQ(std::vector(list.begin(), list.end()), (std::vector{11, 22}));
}

TEST(Base, PowerOfZeroIsTheLibraryOne) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  for (const float base : {0.0f, -0.0f, 1.0f, -2.5f, 2.7182817f, 1e-45f, kInfinity, -kInfinity, std::nanf(""),
                           std::numeric_limits<float>::signaling_NaN()}) {
    for (const float exponent : {0.0f, -0.0f}) {
      // Through a volatile, so that the library answers at run time rather than the compiler.
      const volatile double widened = exponent;
      // Raising to a zero of either sign gives 1 even for a NaN base. A NaN never equals itself,
      // so the comparison holds only when both sides are numbers.
      EXPECT_EQ(_LUM_Pow(base, exponent), static_cast<float>(std::pow(double{base}, widened))) << base;
    }
  }
}

TEST(Base, HashesAndMathAreTheKnownOnes) {
  // The fold multiplies by 65599 and adds the next symbol: 97 after the a, then 97 * 65599 + 98 =
  // 6363201 after the b.
  EXPECT_EQ(_LUM_HashSymbs(u"ab"), 97U * 65599 + 98);
  EXPECT_EQ(hashLowerCase(u"AB", 9), hashName("ab"));
  EXPECT_EQ(_LUM_PlatformSelfTest(), LUMSTATUS_NONE);
}

// Stored values depend on the hash, so every length and every starting value gives the plain step-by-step fold.
TEST(Base, HashOfSymbolsIsTheStepByStepFold) {
  const std::u16string text = u"\uFFFFz\u00E9Qu\u0131ck-brown" + std::u16string(1, char16_t{0xD83D});
  for (const uint32_t start : {0U, 1U, 0xFFFFFFFFU}) {
    // Length 0 is included: an empty text must return the starting value untouched.
    for (size_t length = 0; length <= text.size(); ++length) {
      const SymbView symbs = SymbView{text}.substr(0, length);
      uint32_t folded = start;
      for (const LUMSYMB symb : symbs) folded = hashStep(folded, symb);
      EXPECT_EQ(_LUM_HashSymbs(symbs, start), folded) << length << " from " << start;
    }
  }
  // Also requires that the hash can be worked out at compile time.
  static_assert(_LUM_HashSymbs(u"abcdefghi") == hashName("abcdefghi"));
}

TEST(Utf8, EverySymbolComesBack) {
  // The counter is wider than a symbol; a 16-bit one would wrap after 0xFFFF and never end the
  // loop. Lone surrogates are part of the sweep and must come back too.
  for (uint32_t symb = 0; symb <= 0xFFFF; ++symb) {
    uint8_t bytes[kMaxUtf8Length];
    const uint32_t length = _LUM_Utf8EncodeChar(static_cast<LUMSYMB>(symb), bytes);
    const DecodedSymb decoded = _LUM_Utf8DecodeChar({bytes, length});
    ASSERT_TRUE(decoded.symb == symb && decoded.length == length) << symb;
  }
}

struct Decoding {
  // The input, the symbol expected from it, and the number of bytes used up. A length of 0 means
  // that nothing was consumed.
  std::string_view text;
  LUMSYMB symb;
  uint32_t length;
};

void expectDecodings(DecodedSymb decode(ByteView), std::initializer_list<Decoding> cases) {
  for (const auto& [text, symb, length] : cases) {
    const Bytes bytes = bytesOf(text);
    const DecodedSymb decoded = decode(ByteView{bytes});
    EXPECT_EQ(decoded.symb, symb) << text;
    EXPECT_EQ(decoded.length, length) << text;
  }
}

TEST(Utf8, DecodesLeniently) {
  // A stray continuation byte stands for itself, a cut-off sequence uses up its bytes but yields
  // 0, and a four-byte sequence, whose symbol does not fit in 16 bits, consumes nothing.
  expectDecodings(
      _LUM_Utf8DecodeChar,
      {{"\xE2\x82\xAC!", 0x20AC, 3}, {"\x80", 0x80, 1}, {"\xE2\x82", 0, 2}, {"\xF0\x9F\x98\x80", 0, 0}, {"", 0, 0}});
}

TEST(XmlEntity, DecodesNumbersAndNames) {
  const std::string longName = "&" + std::string(300, 'z') + ";";
  // 65601 is 2^16 + 65 and 4294967361 is 2^32 + 65, so a number cut to 16 or 32 bits would come
  // out as A. Entities with a closing semicolon are consumed even when unknown; without one
  // nothing is.
  expectDecodings(_LUM_DecodeXmlEntity, {{"&#233;x", 0xE9, 6},
                                         {"&#x41;", u'A', 6},
                                         {"&#xfFfF;", 0xFFFF, 8},
                                         {"&#65601;", 0, 8},
                                         {"&#4294967361;", 0, 13},
                                         {"&apos;", u'\'', 6},
                                         {"&zzz;", 0, 5},
                                         {longName, 0, 302},
                                         {"&ab", 0, 0},
                                         {"a;", 0, 0}});
}

TEST(Symbols, ClassesAreThoseOfUnicode61) {
  // The alpha class is wider than letters: it also takes a combining accent, a private-use symbol,
  // a soft hyphen and the gap U+0378.
  const std::pair<SymbView, LUMSymbClass> cases[] = {
      {u" \t\u3000\u180E", LUM_SYMB_CLASS_WHITE},  // later versions make U+180E a format character
      {u",$\u00A7\u20BF", LUM_SYMB_CLASS_PUNCT},   // U+20BF is still a gap among the currency signs
      {u"7\u0663\u00BD", LUM_SYMB_CLASS_DIGIT},
      {u"a\u4E00\u0301\uE000\u00AD\u200B\u0378", LUM_SYMB_CLASS_ALPHA},
      {u"\xD800\xDFFF\u0860\xFFFF", LUM_SYMB_CLASS_UNASSIGNED},
  };
  for (const auto& [symbs, symbClass] : cases) {
    for (const LUMSYMB symb : symbs) EXPECT_EQ(LUMGetSymbolClass(symb), symbClass) << std::hex << int{symb};
  }
}

TEST(Symbols, CaseFollowsTheLanguage) {
  const struct {
    LUMSYMB symb;
    uint32_t language;
    LUMSYMB lower, upper;
  } cases[] = {
      {u'i', 9, u'i', u'I'}, {u'i', 0x011F, u'i', u'İ'}, {u'I', 71, u'ı', u'I'}, {u'İ', 9, u'i', u'İ'},
      {u'ß', 7, u'ß', u'ß'}, {u'ΐ', 8, u'ΐ', u'Ϊ'},      {u'ǅ', 9, u'ǆ', u'Ǆ'},  {u'ⱥ', 9, u'ⱥ', u'Ⱥ'},
      {u'1', 9, u'1', u'1'}, {u'ა', 9, u'ა', u'ა'},  // Georgian has no capitals yet
  };
  for (const auto& [symb, language, lower, upper] : cases) {
    SCOPED_TRACE(int{symb});
    EXPECT_EQ(LUMSymToLower(symb, language), lower);
    EXPECT_EQ(LUMSymToUpper(symb, language), upper);
    // The title-case ǅ differs from both its forms, so it counts as upper and as lower, and its
    // other form is the small one.
    EXPECT_EQ(LUMSymToOther(symb, language), lower != symb ? lower : upper);
    EXPECT_EQ(LUMSymIsUpper(symb, language), lower != symb);
    EXPECT_EQ(LUMSymIsLower(symb, language), upper != symb);
  }
}

TEST(Symbols, SetsAndScripts) {
  int free = 0;
  int functionKeys = 0;
  for (uint32_t symb = 0; symb <= 0xFFFF; ++symb) {
    free += isFreeChar(static_cast<LUMSYMB>(symb));
    functionKeys += LUMIsFunctionKeySymbol(static_cast<LUMSYMB>(symb));
  }
  // Totals over all symbols notice an entry added to or lost from a set without listing its
  // members.
  EXPECT_EQ(free, 5754);
  EXPECT_EQ(functionKeys, 83);
  EXPECT_TRUE(isFreeChar(u'\'') && isEnclosingChar(u'«') && !isEnclosingChar(u'"'));

  std::vector<int> scripts;
  for (const LUMSYMB symb : SymbView{u"\u0378"
                                     u"1aαяաאب"}) {
    scripts.push_back(scriptOf(symb));
  }
  EXPECT_THAT(scripts, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

TEST(BuildInfo, CorrectsWrongSizes) {
  uint8_t s[] = {1, 2, 4, 4, 1, 2, 4, 4, 2, 1, 4, 4, 4, 4};
  uint16_t position = sizeof(LUMSymbInfo);
  uint32_t word = 1;
  const auto check = [&](uint32_t* wordSize) {
    return LUM_CheckCompileParameters(s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7, s + 8, s + 9, s + 10, s + 11,
                                      s + 12, s + 13, &position, wordSize);
  };
  s[8] = 4;
  // The call without a word size must leave s[8] alone, since the next call still reports it.
  EXPECT_EQ(check(nullptr), 0xFFFFFFFF);
  // One bit per wrong value: 0x100 for s[8] and 0x8000 for the last argument. Both are corrected
  // in place, so the call after this finds nothing.
  EXPECT_EQ(check(&word), 0x8100U);
  EXPECT_EQ(word, sizeof(LUMWordSymbInfo));
  EXPECT_EQ(check(&word), 0U);
}

TEST(BuildInfo, VersionText) {
  LUMSYMB text[100];
  uint16_t length = 0;
  // A room of 99 symbols is refused and 100 accepted, which fixes the limit exactly.
  EXPECT_EQ(LUMGetCodeVersion(text, 99, &length), LUMSTATUS_VERSION_BUFFER_SMALL);
  ASSERT_EQ(LUMGetCodeVersion(text, 100, &length), LUMSTATUS_NONE);
  EXPECT_THAT(std::string(text, text + length),
              testing::MatchesRegex(R"(KYR V09\.04\.05\.01 ..:..:.. [A-Z][a-z]{2} .. [0-9]{4} [0-?]{4})"));
}

}  // namespace
}  // namespace zo::test
