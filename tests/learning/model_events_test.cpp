// Change events: their codec, what the model reports, and what it makes of the events of another copy.
#include <cmath>

#include "base/encoding.h"
#include "learning/events/fields.h"
#include "support/model_fixture.h"

namespace zo::test {
namespace {

// Pairs of hexadecimal digits, spaced at will; the result is exactly sized, so that the sanitizer sees an overrun.
Bytes zeroPadded(std::string_view digits, size_t size) {
  Bytes bytes = fromHex(digits);
  // Besides padding with zeros, resize() would cut off surplus digits, so size must cover the
  // bytes written out.
  bytes.resize(size);
  return bytes;
}

LUMStatus decode(const Bytes& bytes, LUM_SYNC_EventStruct& event) {
  return LUM_SYNC_ConvertEventToStruct(bytes.data(), static_cast<uint32_t>(bytes.size()), &event);
}

TEST(EventFields, FloatsArePackedDecimals) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, "00 F9 989680"},  {0.0f, "00 C4 000000"}, {-2.5f, "01 FA 2625A0"},    {16777215.0f, "00 00 FFFFFF"},
      {0.75f, "00 F9 7270E0"}, {NAN, "00 00 000000"},  {-INFINITY, "01 3C FFFFFF"}};
  for (const auto& [value, packed] : cases) {
    Bytes bytes(kPackedFloatSize);
    _LUM_SYNC_WriteFloat(bytes.data(), value);
    EXPECT_EQ(bytes, fromHex(packed)) << value;
    // NaN is written as a plain zero, so it cannot come back, and it would not compare equal to
    // itself either.
    if (!std::isnan(value)) {
      EXPECT_EQ(_LUM_SYNC_ReadFloat(bytes.data()), value);
    }
  }
  // Any non-zero sign byte means negative. The sign bit is checked because -0.0 and 0.0 compare
  // equal.
  EXPECT_TRUE(std::signbit(_LUM_SYNC_ReadFloat(fromHex("07 00 000000").data())));
}

TEST(EventFields, NumbersBecomeDecimalText) {
  for (const uint32_t value : {0U, 10U, UINT32_MAX}) {
    const auto digits = _LUM_U32ToDecimal(value);
    EXPECT_EQ(narrow({digits.data(), digits.size()}), std::to_string(value));
  }
}

TEST(EventCodec, PutsEachFieldInItsPlace) {
  // The three parts have different values, so swapped fields would show in the bytes.
  const WordKey key{0x11223344, 0x0102, 0x0109};
  const std::pair<LUM_SYNC_EventStruct, const char*> cases[] = {
      {{.eType = LUM_SYNC_EVENT_BATCH, .batch = {2, {40, 2}}}, "01 04 2802"},
      {{.eType = LUM_SYNC_EVENT_CATEGORY_INFO, .category = {0x101, 0.1f, 7, 2.5f, 1, 3, 1, 1, {u'A'}, {u'x'}}},
       "14 1D 0101 00F8989680 00000007 00FA2625A0 00000001 03 01 0041 01 0078"},
      {{.eType = LUM_SYNC_EVENT_ADD_WORD, .word = {3, 0x109, 1, -2, 2, {u'h', u'i'}}},
       "15 0E 0003 0109 0001 FE 02 0068 0069"},
      {{.eType = LUM_SYNC_EVENT_DELETE_WORD, .deletedWord = {}}, "16 03 00"},
      {{.eType = LUM_SYNC_EVENT_REMOVE_NGRAM, .nGram = {3, 0xAABBCCDD, key, 5, 1}},
       "18 12 03 AABBCCDD 11223344 0102 0109 0005 01"},
      {{.eType = LUM_SYNC_EVENT_DEMOTE_WORD, .demotedWord = key}, "19 0A 11223344 0102 0109"},
      {{.eType = LUM_SYNC_EVENT_SET_WORD_SOURCE, .wordSource = {key, -15}}, "1A 0B 11223344 0102 0109 F1"},
      {{.eType = LUM_SYNC_EVENT_RESET, .batch = {}}, "28 02"},
      {{.eType = LUM_SYNC_EVENT_DELETE_CATEGORY, .wCategory = 300}, "29 04 012C"},
      {{.eType = LUM_SYNC_EVENT_DELETE_CATEGORY_WORDS, .wLanguage = 0x109}, "2A 04 0109"},
      {{.eType = LUM_SYNC_EVENT_DELETE_CATEGORY_LANGUAGE, .categoryLanguage = {300, 9}}, "2B 06 012C 0009"},
      {{.eType = LUM_SYNC_EVENT_ADD_WORD_EX, .wordWithData = {1, 2, 3, 4, 5, 1, 2, {u'a'}, {8, 9}}},
       "3C 10 0001 0002 0003 04 05 01 02 0061 0809"},
      {{.eType = LUM_SYNC_EVENT_SCANNED_TEXT, .dwTextHash = 0x47FB8E54}, "50 06 47FB8E54"}};
  for (const auto& [record, wire] : cases) {
    const Bytes bytes = fromHex(wire);
    EXPECT_EQ(encodeEvent(record), bytes) << wire;
    LUM_SYNC_EventStruct decoded{};
    EXPECT_EQ(decode(bytes, decoded), LUMSTATUS_NONE) << wire;
    EXPECT_EQ(encodeEvent(decoded), bytes) << wire;
    // The size byte still claims the full length while the last byte is missing. Bare headers are
    // left out, because a single byte gives a different status.
    if (bytes.size() > kEventHeaderSize) {
      EXPECT_EQ(decode({bytes.begin(), bytes.end() - 1}, decoded), LUMSTATUS_ERROR) << wire;
    }
  }
}

TEST(EventCodec, RefusesMalformedEvents) {
  // A size that does not match the content is an error, while a consistent event with too large a
  // field is out of range. The two words of 70 symbols show this: they need 10 + 2 * 70 = 150
  // bytes, so the event of 20 bytes breaks off, and the one of 150 is refused for its word length
  // alone.
  const std::pair<Bytes, LUMStatus> cases[] = {
      {fromHex("28"), LUMSTATUS_BAD_PARAM},
      {fromHex("02 02"), LUMSTATUS_ERROR},
      {fromHex("28 03 00"), LUMSTATUS_ERROR},
      {fromHex("50 02"), LUMSTATUS_ERROR},
      {fromHex("3C 02"), LUMSTATUS_ERROR},
      {fromHex("01 01"), LUMSTATUS_ERROR},
      {zeroPadded("17 11", 18), LUMSTATUS_ERROR},
      {zeroPadded("15 14 0000 0000 0000 00 46", 20), LUMSTATUS_ERROR},
      {zeroPadded("15 96 0000 0000 0000 00 46", 150), LUMSTATUS_OUT_OF_RANGE},
      {zeroPadded("14 5B 0100 0000000000 00000000 0000000000 00000000 01 21", 91), LUMSTATUS_OUT_OF_RANGE},
      {zeroPadded("14 1A", 26), LUMSTATUS_OUT_OF_RANGE},
      {fromHex("3C 0C 0000 0000 0000 00 00 01 A1"), LUMSTATUS_OUT_OF_RANGE},
      {fromHex("50 02 00000001"), LUMSTATUS_NONE}};  // this type's size byte is not looked at
  for (const auto& [bytes, status] : cases) {
    LUM_SYNC_EventStruct event{};
    EXPECT_EQ(decode(bytes, event), status) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(LUM_SYNC_GetEventType(fromHex("28").data(), 1), 203U);
  EXPECT_EQ(LUM_SYNC_GetEventSize(nullptr, 2), 0U);
}

TEST(EventCodec, RefusesRecordsWithoutWritingAnything) {
  Bytes out(kMaxEventSize);
  const auto encode = [&out](const LUM_SYNC_EventStruct& event, uint32_t capacity = kMaxEventSize) {
    uint32_t size = 0;
    return LUM_SYNC_ConvertStructToEvent(&event, out.data(), capacity, &size);
  };
  // A reset takes 2 bytes, yet 254 are refused: the room is judged by the largest possible event,
  // not by this one.
  EXPECT_EQ(encode({.eType = LUM_SYNC_EVENT_RESET, .batch = {}}, 254), LUMSTATUS_BAD_PARAM);
  // The low byte of 0x128 is the type of a reset, so narrowing the value before the check would
  // write a valid event.
  EXPECT_EQ(encode({.eType = static_cast<LUM_SYNC_EventType>(0x128), .batch = {}}), LUMSTATUS_ERROR);
  // With its header this batch would need 256 bytes, one more than the size byte can express.
  EXPECT_EQ(encode({.eType = LUM_SYNC_EVENT_BATCH, .batch = {254, {}}}), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(encode({.eType = LUM_SYNC_EVENT_SET_WORD, .word = {1, 1, 1, 1, 65, {}}}), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(out, Bytes(kMaxEventSize));
}

TEST(EventCodec, KnowsWhichEventsAreUrgent) {
  // Deletions are urgent, as are words added or moved to certain levels, here 1 and 3, in category
  // 0. The same level in another category is not, nor is setting a word instead of adding it. A
  // batch is not searched, so the deletion inside it does not count.
  const std::pair<Bytes, bool> cases[] = {{fromHex("16 02"), true},
                                          {wordEvent(u"a", 1, 1), true},
                                          {wordEvent(u"a", 1, 2), false},
                                          {wordEvent(u"a", 1, 1, 5), false},
                                          {wordEvent(u"a", 1, 1, 0, 9, LUM_SYNC_EVENT_SET_WORD), false},
                                          {fromHex("1A 0B 11223344 0000 0109 03"), true},
                                          {fromHex("1A 0B 11223344 0100 0109 F1"), false},
                                          {zeroPadded("3C 0C", 12), true},
                                          {batchEvent(fromHex("16 03 00")), false}};
  for (const auto& [bytes, urgent] : cases) {
    EXPECT_EQ(LUM_SYNC_IsHighPriorityEvent(bytes.data(), static_cast<uint32_t>(bytes.size())), urgent)
        << testing::PrintToString(bytes);
  }
}

TEST(EventCodec, RewritesBetweenAddingAndSetting) {
  // The types are rewritten in place: 15 becomes 1B and 17 becomes 1C, while the removal 18 stays.
  // The contents of a batch are not converted, so its inner 15 survives both ways.
  const Bytes additive = fromHex("1502 1802 170300 01041502");
  Bytes bytes = additive;
  EXPECT_EQ(LUM_SYNC_ConvertEventsFromAdditiveToNonAdditive(bytes.data(), 11), LUMSTATUS_NONE);
  EXPECT_EQ(bytes, fromHex("1B02 1802 1C0300 01041502"));
  EXPECT_EQ(LUM_SYNC_ConvertEventsFromNonAdditiveToAdditive(bytes.data(), 11), LUMSTATUS_NONE);
  EXPECT_EQ(bytes, additive);
  // A size of 0 would never move on to the next event, a size of 3 runs past the end, and the last
  // case ends in half a header.
  for (Bytes broken : {fromHex("1500"), fromHex("1503"), fromHex("1502 17")}) {
    EXPECT_EQ(LUM_SYNC_ConvertEventsFromAdditiveToNonAdditive(broken.data(), static_cast<uint32_t>(broken.size())),
              LUMSTATUS_ERROR);
  }
}

using ModelEvents = ModelFixture;

TEST_F(ModelEvents, ReportAddingAndDeletingOnce) {
  recordEvents();
  addWord(u"zorp");
  addWord(u"zorp");
  deleteWord(u"ZORP");
  EXPECT_EQ(events, (std::vector{fromHex("15 12 0000 FFFF 0001 0F 04 007A 006F 0072 0070"),
                                 fromHex("16 0B 04 005A 004F 0052 0050")}));
  // A deleted word stays as a record at level -15, in the case used for the deletion. The second
  // addition changed nothing and so was not reported.
  EXPECT_EQ(words(), "ZORP:1:-15");
}

TEST_F(ModelEvents, KeepAnotherCopyAlike) {
  recordEvents();
  scan(u"we go, we go. We stay");
  learn(u"we go", LearnOrigin::TypedDelayed);
  learn(u"We stay", LearnOrigin::Edit, -1);
  addWord(u"zorp");
  deleteWord(u"blip");

  TestModel copy;
  copy.recordEvents();
  ASSERT_EQ(copy.apply(joined(events)), LUMSTATUS_NONE);
  EXPECT_EQ(copy.words(), words());
  for (const Words& context : {Words{u"we"}, {u"go"}, {u"."}, {u"go", u"we"}}) {
    // Without this check, two empty results would pass as equal.
    EXPECT_NE(successorsAfter(context), "");
    EXPECT_EQ(copy.successorsAfter(context), successorsAfter(context));
  }
  EXPECT_EQ(copy.block.scannedHashes[0], block.scannedHashes[0]);
  // Applying events must not report them again, or two copies would keep sending each other the
  // same changes.
  EXPECT_TRUE(copy.events.empty());
}

TEST_F(ModelEvents, ExportRebuildsTheModelOrOneCategory) {
  // Exporting needs a receiver for the events, and none is set until recordEvents() is called.
  // Calling that after the model is filled keeps the filling out of the exported list.
  EXPECT_EQ(LUMAWDLMExportAsEvents(&engine, 0, 0), LUMSTATUS_ERROR);
  scan(u"a b a c a b a d");
  deleteWord(u"gone");
  apply(joined({categoryEvent(300), wordEvent(u"host", 9, 3, 300), bigramEvent(7, wordKey(u"host", 300), 4),
                bigramEvent(7, wordKey(u"a"))}));
  recordEvents();

  ASSERT_EQ(LUMAWDLMExportAsEvents(&engine, 0, 0), LUMSTATUS_NONE);
  TestModel copy;
  copy.apply(joined(events));
  EXPECT_EQ(copy.words(), words());
  EXPECT_EQ(copy.successorsAfter({u"a"}), "d:1 b:2 c:1");
  EXPECT_EQ(copy.successors(7), "a:1 host:4");
  EXPECT_EQ(copy.block.categoryCount, 2);
  EXPECT_EQ(copy.block.scannedCount, 1);

  events.clear();
  LUMAWDLMExportAsEvents(&engine, 1, 300);
  // Context 7 is shared with the word a, whose n-gram is left out because it belongs to another
  // category. The events set counts rather than add to them, so importing them again does not
  // double anything.
  EXPECT_EQ(events, (std::vector{categoryEvent(300), wordEvent(u"host", 9, 3, 300, kEnglish, LUM_SYNC_EVENT_SET_WORD),
                                 bigramEvent(7, wordKey(u"host", 300), 4, LUM_SYNC_EVENT_SET_NGRAM)}));
}

TEST_F(ModelEvents, AreAppliedUpToABadSizeByte) {
  // Incomplete and unknown events are stepped over as long as their size byte leads to the next
  // one. The final reset claims 3 bytes but has 2, so it ends the run without being carried out,
  // and the words applied before it remain.
  const Bytes nested = batchEvent(joined({wordEvent(u"b"), batchEvent(wordEvent(u"c")), wordEvent(u"d")}));
  EXPECT_EQ(apply(joined({wordEvent(u"a"), fromHex("50 02"), fromHex("63 03 00"), nested, fromHex("28 03")})),
            LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(words(), "d:1:0 c:1:0 b:1:0 a:1:0");
  // A bad size inside a batch stops the outer run as well, so the valid reset behind it is not
  // reached.
  EXPECT_EQ(apply(joined({batchEvent(fromHex("28")), fromHex("28 02")})), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(block.wordCount, 4);
  EXPECT_EQ(apply(fromHex("28 02")), LUMSTATUS_NONE);
  EXPECT_EQ(words(), "");
  EXPECT_FALSE(shared.model.bDLMApplyingEvents);
}

TEST_F(ModelEvents, ChangeWordsByTheirType) {
  const auto set = [](uint16_t count) { return wordEvent(u"w", count, -3, 0, kEnglish, LUM_SYNC_EVENT_SET_WORD); };
  const auto source = [](int8_t level) {
    return encodeEvent({.eType = LUM_SYNC_EVENT_SET_WORD_SOURCE, .wordSource = {wordKey(u"w"), level}});
  };
  // The last argument makes the event change the word's own count along with the n-gram.
  const auto remove = [](uint16_t count, uint16_t category = 0) {
    return bigramEvent(7, wordKey(u"w", category), count, LUM_SYNC_EVENT_REMOVE_NGRAM, true);
  };
  const Bytes demote = encodeEvent({.eType = LUM_SYNC_EVENT_DEMOTE_WORD, .demotedWord = wordKey(u"w")});
  const Bytes marker = wordEvent(u"w", 1, -15, 0, dlm::kAnyLanguage);

  // Adding sums the counts, 2 + 3 = 5, and keeps the higher level; setting does not lower a count,
  // so 4 stays 4. Host words take the larger count instead of the sum, and their levels are
  // limited to between -14 and 3. A marker in any language replaces each form of the word.
  // Removing 9 from 4 leaves 1, while removing exactly 4 erases the word, unless it belongs to a
  // host. Demotion moves -9 to -10, erases at -10 and ignores -13.
  const std::pair<std::vector<Bytes>, const char*> cases[] = {
      {{wordEvent(u"w", 0)}, "w:1:0"},
      {{wordEvent(u"a b"), wordEvent(u"")}, ""},
      {{wordEvent(u"w", 2, -5), wordEvent(u"w", 3, -2)}, "w:5:-2"},
      {{set(4), set(2)}, "w:4:-3"},
      {{wordEvent(u"w", 2, 15, 300), wordEvent(u"w", 3, 0, 300), wordEvent(u"x", 1, -15, 300)}, "x:1:-14 w:3:3"},
      {{wordEvent(u"W"), wordEvent(u"w"), marker}, "w:1:-15"},
      {{marker, wordEvent(u"W")}, "W:1:0"},
      {{set(1), wordEvent(u"x"), bigramEvent(7, wordKey(u"w"), 2, LUM_SYNC_EVENT_ADD_NGRAM, true)}, "w:3:-3 x:1:0"},
      {{set(4), remove(1)}, "w:3:-3"},
      {{set(4), remove(9)}, "w:1:-3"},
      {{set(4), bigramEvent(7, wordKey(u"w"), 9), remove(4)}, ""},
      {{wordEvent(u"w", 4, 3, 300), remove(4, 300)}, "w:4:3"},
      {{set(1), source(-1), source(-2), source(16)}, "w:1:-1"},
      {{marker, source(0)}, "w:1:0"},
      {{wordEvent(u"w", 1, -9), demote}, "w:1:-10"},
      {{wordEvent(u"w", 1, -10), bigramEvent(7, wordKey(u"w")), demote}, ""},
      {{wordEvent(u"w", 1, -13), demote}, "w:1:-13"}};
  for (const auto& [history, expected] : cases) {
    LUMAWDLMReset(&engine);
    apply(joined(history));
    EXPECT_EQ(words(), expected) << testing::PrintToString(history);
    EXPECT_EQ(fault(), "") << expected;
  }
}

TEST_F(ModelEvents, DeleteTheWordsOfHostCategories) {
  apply(joined({categoryEvent(300), categoryEvent(301), wordEvent(u"own"), wordEvent(u"a", 1, 3, 300),
                wordEvent(u"b", 1, 3, 300, kFrench), wordEvent(u"c", 1, 3, 301), wordEvent(u"d", 1, 3, 301, kFrench),
                bigramEvent(7, wordKey(u"a", 300))}));
  // Language 000C covers the French words, and just those of category 301, so d goes while b in
  // category 300 stays.
  apply(fromHex("2B 06 012D 000C"));
  EXPECT_EQ(words(), "c:1:3 b:1:3 a:1:3 own:1:0");
  // This one names a language without a category. It removes the English words a and c from both
  // host categories, but not own, which the user's category holds.
  apply(fromHex("2A 04 0109"));
  EXPECT_EQ(words(), "b:1:3 own:1:0");
  // The ids 0 and 0999 are passed over without harm to the built-in category. After 300 is gone,
  // 301 moves up into its place.
  apply(fromHex("29 04 012C  29 04 0000  29 04 0999"));
  EXPECT_EQ(words(), "own:1:0");
  EXPECT_EQ(block.categoryCount, 2);
  EXPECT_EQ(block.categories[1].id, 301);
  // The n-gram that pointed to a must have gone with the word.
  EXPECT_EQ(fault(), "");
  EXPECT_EQ(LUMAWDLMDeleteCategory(&engine, 255), LUMSTATUS_NO_CATEGORY);
}

}  // namespace
}  // namespace zo::test
