// Loading, validation and the column streams, mostly on an image made by hand, which shares nothing with the writer.
#include <algorithm>

#include "ldb/ldb_fixture.h"
#include "ldb/model_load.h"
#include "ldb/substitutions.h"
#include "ldb/word_cursor.h"

namespace zo::test {
namespace {

// The letters of the hand-made images.
enum : uint8_t { kBlank, kA, kB, kEnd, kSkip, kHigh };

// Code 1 stands for 200 a, code 2 for 100 a and code 3 for one b, if `withCodes`.
Bytes handMadeImage(const std::vector<Bytes>& columns, bool withCodes = false) {
  // After a head of 65 bytes come the column count, the visit order, three bytes per column, the
  // alphabet, two code tables, the stream starts and the streams. The damage tests use fixed
  // offsets into this layout for two columns, so both have to change together.
  Bytes image(65);
  image[32] = 3;
  image[33] = 2;
  std::copy_n(Bytes{1, 1, 2, 3, 4, 9, 1}.begin(), 7, &image[52]);
  const auto append = [&](const Bytes& bytes) { image.insert(image.end(), bytes.begin(), bytes.end()); };

  image.push_back(static_cast<uint8_t>(columns.size()));
  for (uint8_t column = 0; column < columns.size(); ++column) image.push_back(column);
  append(Bytes(3 * columns.size()));
  append({0, 6, 0, 0, 0, 'a', 0, 'b', 0x16, 0xFD, 0x16, 0xFE, 0x16, 0xFF});
  for (Bytes table : {Bytes{0, kA, kA, kB}, Bytes{0, 200, 100, 1}}) {
    // Without codes the tables are all zeros. They have 255 entries, for codes 0 to 254, because
    // 255 introduces an explicit item.
    if (!withCodes) table.clear();
    table.resize(255);
    append(table);
  }

  // One start more than there are columns marks the end of the last stream. For the two-word image
  // the list takes 9 bytes from 598 on, so the streams start at 607 and 612 and end at 620.
  size_t offset = image.size() + 3 * (columns.size() + 1);
  for (size_t i = 0; i <= columns.size(); ++i) {
    append({0, static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset)});
    if (i < columns.size()) offset += columns[i].size();
  }
  for (const Bytes& column : columns) append(column);
  return image;
}

// The words "ab" and "a".
Bytes twoWordImage() {
  // A stream runs down one letter position through all words: first a twice, then b and a blank,
  // which makes the second word shorter.
  Bytes image = handMadeImage({{255, kA, 2, 255, kEnd}, {255, kB, 1, 255, kBlank, 1, 255, kEnd}});
  // The stored sum fits exactly these bytes. A change to the image needs a new one, or
  // LUMAWLdbValidate refuses it.
  image[63] = 0x23;
  image[64] = 0x6D;
  return image;
}

writer::Language withEveryModule(LdbNum ldbNum) {
  return {.ldbNum = ldbNum,
          .words = {u"walk", u"."},
          .substitutions = {{u"wlak", u"walk"}},
          .ngrams = writer::NGramModel{.order = 2, .contexts = {{{u"."}, {{0, -1}}}}},
          .compounds = writer::Compounds{.endings = {{u"ing", {{5, 1}}}}}};
}

class Loading : public LdbFixture {
 protected:
  // The capacity has to be at least 100, since the engine refuses a smaller buffer.
  std::u16string version(size_t capacity = 100) {
    std::u16string text(capacity, u'#');
    uint16_t length = 0;
    EXPECT_EQ(LUMAWLdbGetVersion(&engine, text.data(), static_cast<uint32_t>(capacity), &length), LUMSTATUS_NONE);
    return text.substr(0, length);
  }

  // Makes the other language current, so that the next question about English loads it again.
  void turnToFrench() { ASSERT_TRUE(_LUMAWLdbMakeCurrent(engine, kFrench)); }
};

TEST_F(Loading, ReadsAnImageMadeByHand) {
  ASSERT_EQ(twoWordImage().size(), 620U);
  ASSERT_EQ(select(twoWordImage()), LUMSTATUS_NONE);
  EXPECT_EQ(shared.ldb.words.dwWordCount, 2U);
  EXPECT_EQ(find(u"ab").wordIndex(), 0U);
  EXPECT_EQ(find(u"a").wordIndex(), 1U);
  // "b" is merely unlisted, but "aba" is longer than the two columns, which counts as an error and
  // not as a miss.
  EXPECT_EQ(find(u"b").eStatus, LUMSTATUS_NO_MATCH);
  EXPECT_EQ(find(u"aba").eStatus, LUMSTATUS_ERROR);
  EXPECT_EQ(version(), u"KYR LDB T02.03 L09.01 V01.02.03.04");

  EXPECT_TRUE(_LUMAWLdbIsCharInAlphabet(engine, kEnglish, u'7'));
  EXPECT_TRUE(_LUMAWLdbIsCharInAlphabet(engine, kEnglish, u'b'));
  EXPECT_FALSE(_LUMAWLdbIsCharInAlphabet(engine, kEnglish, u'c'));
  EXPECT_TRUE(_LUMAWLdbIsCharInAlphabet(engine, kFrench, u'c')) << "a to z, for want of an image";
}

TEST_F(Loading, OnlyValidationChecksTheSum) {
  images[kEnglish] = twoWordImage();
  EXPECT_EQ(LUMAWLdbValidate(&engine, 9, readImage), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWLdbValidate(&engine, 0x100, readImage), LUMSTATUS_LDB_WRONG_LANG);
  EXPECT_EQ(LUMAWLdbValidate(&engine, kFrench, readImage), LUMSTATUS_READ_DB_FAIL);
  EXPECT_EQ(LUMAWLdbValidate(&engine, 9, nullptr), LUMSTATUS_BAD_POINTER);

  // Flips one bit in the head, in the sum itself, behind the head and in the last byte. Loading
  // accepts all of these images.
  for (const size_t offset : {0, 62, 64, 65 + 5, 619}) {
    images[kEnglish] = twoWordImage();
    images[kEnglish][offset] ^= 1;
    EXPECT_EQ(LUMAWLdbSetLanguage(&engine, 9, 0), LUMSTATUS_NONE) << offset;
    EXPECT_EQ(LUMAWLdbValidate(&engine, 9, readImage), LUMSTATUS_CORRUPT_DB) << offset;
  }
  const int reads = imageReads;
  EXPECT_TRUE(find(u"a").found());
  EXPECT_EQ(imageReads, reads + 1) << "the image is asked for again after a validation";
}

TEST_F(Loading, RefusesDamagedHeads) {
  // In the two-word image the column count is byte 65, the visit order 66 and 67, the alphabet
  // size 74 and 75, the letters start at 76, the first code table at 88 and the stream starts at
  // 598. A 0 at 67 repeats column 0, and a 2 names a column that does not exist.
  const struct {
    size_t offset;
    uint8_t value;
    LUMStatus status;
  } damages[] = {
      {32, 4, LUMSTATUS_LDB_BAD_VERSION},   {33, 1, LUMSTATUS_LDB_BAD_TYPE},
      {52, 4, LUMSTATUS_LDB_BAD_LAYOUT},    {57, 8, LUMSTATUS_LDB_WRONG_LANG},
      {58, 2, LUMSTATUS_LDB_WRONG_LANG},    {35, 4, LUMSTATUS_CORRUPT_DB},   // a module that is not there
      {65, 0, LUMSTATUS_CORRUPT_DB},        {65, 33, LUMSTATUS_CORRUPT_DB},  // column count
      {67, 0, LUMSTATUS_CORRUPT_DB},        {67, 2, LUMSTATUS_CORRUPT_DB},   // visit order
      {75, 137, LUMSTATUS_CORRUPT_DB},                                       // alphabet size
      {80, 0xD8, LUMSTATUS_LDB_BAD_LAYOUT},                                  // a surrogate
      {83, 0xFE, LUMSTATUS_CORRUPT_DB},                                      // no end-of-stream letter
      {88, 6, LUMSTATUS_CORRUPT_DB},                                         // a code beyond the alphabet
      {598, 1, LUMSTATUS_CORRUPT_DB},                                        // a stream beyond the image
  };
  for (const auto& damage : damages) {
    Bytes image = twoWordImage();
    image[damage.offset] = damage.value;
    EXPECT_EQ(select(image), damage.status) << damage.offset;
    EXPECT_FALSE(_LUMAWLdbIsLoaded(engine));
  }
  EXPECT_EQ(LUMAWLdbSetLanguage(&engine, 196, 0), LUMSTATUS_LANG_NOT_SUPPORTED);
}

TEST_F(Loading, RefusesAnImageCutAnywhere) {
  const Bytes whole = writer::writeImage(withEveryModule(kEnglish));
  // Begins with an empty image and stops short of the whole one, so that each length tried is a
  // cut.
  for (size_t size = 0; size < whole.size(); size += 7) {
    ASSERT_EQ(select({whole.begin(), whole.begin() + size}), LUMSTATUS_CORRUPT_DB) << size;
  }
}

TEST_F(Loading, AFaultyModuleLeavesTheWordsUsableAndNothingOfTheLanguageBefore) {
  useLanguages(withEveryModule(kEnglish), withEveryModule(kFrench));
  const Bytes sound = images[kEnglish];
  // moduleAt() reads the current image, so the offsets are taken while the sound English one is
  // loaded. They stay valid because a damage replaces a byte and moves nothing.
  const uint32_t alm = moduleAt(LUMAW_LDB_MODULE_ALM);
  const uint32_t codes = moduleAt(LUMAW_LDB_MODULE_HC);
  const uint32_t block = alm + AlmHeader::kSize;
  // An order block has 21 bytes before its table and the table has 874, so the embedded class
  // bigram follows at block + 895, with its version four bytes on, as in the model and the codes.
  const struct {
    size_t offset;
    uint8_t value;
    LUMStatus status;
    bool modelSurvives;
  } damages[] = {
      {alm + 4, 2, LUMSTATUS_LDB_BAD_VERSION, false},
      {alm + 14, 16, LUMSTATUS_LDB_BAD_VERSION, false},  // values so wide that the scale is 0
      {alm + 16, 0, LUMSTATUS_LDB_BAD_VERSION, false},   // order
      {alm + 16, 8, LUMSTATUS_LDB_BAD_VERSION, false},
      {alm + 24, 1, LUMSTATUS_LDB_BAD_VERSION, false},
      {alm + 25, 4, LUMSTATUS_LDB_BAD_VERSION, false},
      {block + 20, 5, LUMSTATUS_LDB_BAD_VERSION, false},            // table count
      {block + 21 + 6, 1, LUMSTATUS_CORRUPT_DB, false},             // more children than there is room for
      {block + 21 + 874 + 4, 1, LUMSTATUS_LDB_BAD_VERSION, false},  // the embedded class bigram
      {codes + 4, 2, LUMSTATUS_LDB_BAD_VERSION, true},
      {codes + 14, 9, LUMSTATUS_CORRUPT_DB, true},
      {codes + 20, 1, LUMSTATUS_CORRUPT_DB, true},
      {moduleAt(LUMAW_LDB_MODULE_APP), 6, LUMSTATUS_CORRUPT_DB, true},  // codes without endings
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.offset);
    images[kEnglish] = sound;
    images[kEnglish][damage.offset] = damage.value;
    // The status reports the fault although the words have been loaded.
    EXPECT_EQ(LUMAWLdbSetLanguage(&engine, kEnglish, kFrench), damage.status);
    turnToFrench();  // and so every time below: bilingual typing loads each language again and again
    EXPECT_TRUE(find(u"walk").found());
    turnToFrench();
    // A damaged model takes the codes with it, while the model outlives damaged codes or endings.
    // French has both modules, so an answer left over from it would be true.
    EXPECT_FALSE(_LUMAWLdbHasHCModule(engine, kEnglish));
    turnToFrench();
    EXPECT_EQ(_LUMAWIsContextPredictionAvailable(engine), damage.modelSurvives);
  }
}

TEST_F(Loading, ADamagedSubstitutionListIsLeftOutAndTheRestKept) {
  useLanguages(withEveryModule(kEnglish), withEveryModule(kFrench));
  const Bytes sound = images[kEnglish];
  const uint32_t list = moduleAt(LUMAW_LDB_MODULE_AS);
  for (const size_t field : {list + 6, list + 9}) {  // where the first and the last entry start
    SCOPED_TRACE(field);
    images[kEnglish] = sound;
    images[kEnglish][field] = 0xFF;
    EXPECT_EQ(LUMAWLdbSetLanguage(&engine, kEnglish, kFrench), LUMSTATUS_CORRUPT_DB);
    turnToFrench();
    EXPECT_TRUE(find(u"walk").found());
    turnToFrench();
    EXPECT_TRUE(_LUMAWLdbHasHCModule(engine, kEnglish));
    turnToFrench();
    EXPECT_TRUE(_LUMAWIsContextPredictionAvailable(engine));
    turnToFrench();
    LdbSubstitution entry;
    // One bad start discards the list as a whole: entry 0 is gone even when only the last start is
    // damaged.
    EXPECT_EQ(_LUMAWLdbASGetEntry(engine, kEnglish, 0, entry), LUMSTATUS_NO_MATCH);
  }
}

TEST_F(Loading, NothingReadsAReleasedImage) {
  useLanguage(withEveryModule(kEnglish));
  ASSERT_TRUE(LUMAWIsNextWordPredictionSupported(&engine));
  ASSERT_EQ(LUMAWLdbSetLanguage(&engine, 0, 0), LUMSTATUS_NONE);
  // Frees the bytes, so that a pointer kept from before would read released memory.
  images.clear();

  EXPECT_FALSE(LUMAWIsNextWordPredictionSupported(&engine));
  EXPECT_FALSE(_LUMAWAnyLdbHasHCModule(engine));
  IndexedWord first{0, 0};
  LUMAWPrivWordInfo record;
  _LUMAWLdbDecodeWordsByIndex(engine, shared.languages.dwPrimaryLdbNum, {&first, 1}, {&record, 1});
  EXPECT_EQ(record.wWordLen, 0);
  EXPECT_THAT(build(), testing::IsEmpty());
  EXPECT_EQ(version(), u"KYR LDB none");
}

TEST_F(Loading, AJoinedHandleNoticesThatItsImageIsNoLongerCurrent) {
  useLanguages({.ldbNum = kEnglish, .words = {u"one"}}, {.ldbNum = kFrench, .words = {u"un", u"deux"}});
  // A second handle on the same shared state. Once it has made French current, the first handle
  // still has the English image and must switch before it can find "deux" at index 1.
  Handle joined{{}, this};
  ASSERT_EQ(LUMAWSysInit(&joined, &shared, nullptr, 0, 0, 0), LUMSTATUS_NONE);
  ASSERT_EQ(LUMAWLdbInit(&joined, readImage), LUMSTATUS_NONE);
  ASSERT_EQ(_LUMAWLdbEnsureReady(joined, kFrench), LUMSTATUS_NONE);
  EXPECT_EQ(_LUMAWLdbFindWord(engine, kFrench, LookupMode::Listed, u"deux").wordIndex(), 1U);
}

TEST_F(Loading, TheVersionTextNamesEveryModuleAndIsCutToItsBuffer) {
  useLanguages(withEveryModule(kEnglish), withEveryModule(kFrench));
  const std::u16string whole = version(300);
  for (const SymbView part : {u" L09.01 V01.00.00.00", u" L0C.01", u" ASv01", u" ALM3v01.00", u" APPv01", u" HCv01"}) {
    EXPECT_NE(whole.find(part), std::u16string::npos);
  }
  // Makes sure that 100 symbols really cut the text.
  ASSERT_GT(whole.size(), 100U);
  EXPECT_EQ(version(100), whole.substr(0, 100));

  LUMSYMB small[99];
  uint16_t length = 0;
  EXPECT_EQ(LUMAWLdbGetVersion(&engine, small, 99, &length), LUMSTATUS_VERSION_BUFFER_SMALL);
}

using ColumnStream = LdbFixture;

TEST_F(ColumnStream, DecodesEveryKindOfItem) {
  // An item is a code, or 255 with a letter and a length. kHigh adds 256 times its number to the
  // run before it: 44 + 256 = 300. Neighbouring runs of one letter join, as the 200 and 100 of
  // codes 1 and 2 do. A letter beyond the alphabet or a cut item ends the stream, and the runs
  // before it stay.
  const struct {
    const char* what;
    Bytes stream;
    uint32_t wordCount;
    uint32_t firstRunEnd;
  } streams[] = {
      {"empty", {255, kEnd}, 0, 0},
      {"two codes in one step", {1, 2, 3, 255, kEnd}, 301, 300},
      {"long explicit run", {255, kA, 44, 255, kHigh, 1, 3, 255, kEnd}, 301, 300},
      {"two explicit runs", {255, kA, 44, 255, kB, 2, 255, kEnd}, 46, 44},
      {"empty runs", {0, 255, kB, 0, 2, 255, kEnd}, 100, 100},
      {"letter beyond the alphabet", {2, 255, 6, 1, 2, 255, kEnd}, 100, 100},
      {"no end item", {2, 3}, 101, 100},
      {"cut item", {2, 255, kB}, 100, 100},
      {"skip record that leads nowhere", {255, kSkip, 0, 2, 0, 0, 2, 255, kEnd}, 100, 100},
  };
  for (const auto& [what, stream, wordCount, firstRunEnd] : streams) {
    SCOPED_TRACE(what);
    ASSERT_EQ(select(handMadeImage({stream}, true)), LUMSTATUS_NONE);
    EXPECT_EQ(shared.ldb.words.dwWordCount, wordCount);
    WordCursor cursor{engine, shared.ldb.words};
    EXPECT_EQ(cursor.seek(0, 0), wordCount != 0);
    EXPECT_EQ(cursor.runEnd(0), firstRunEnd);
    // The word count is the first index past the last word.
    EXPECT_FALSE(cursor.seek(0, wordCount));
  }
}

TEST_F(ColumnStream, FollowsASkipRecordOnlyPastItsSpan) {
  // The record covers 200 a and two more words. Its span also holds a premature end, which a reader that skips never
  // sees.
  ASSERT_EQ(select(handMadeImage({{255, kSkip, 0, 202, 0, 9, 1, 255, kEnd, 3, 2, 255, kEnd}}, true)), LUMSTATUS_NONE);
  // Word 200 lies within the span of the record, so the reader stays on the items and meets the
  // premature end after 200 words.
  EXPECT_FALSE((WordCursor{engine, shared.ldb.words}.moveTo(200)));

  WordCursor cursor{engine, shared.ldb.words};
  // Word 202 is the first past the span. The record leads to byte 9 of the stream, where code 3
  // gives one b, and code 2 then gives a for 203 to 302. Word 199 still comes from code 1.
  for (const auto& [index, word] : {std::pair{199U, u"a"}, {202U, u"b"}, {302U, u"a"}}) {
    ASSERT_TRUE(cursor.moveTo(index)) << index;
    EXPECT_EQ(cursor.word(), word);
  }
}

}  // namespace
}  // namespace zo::test
