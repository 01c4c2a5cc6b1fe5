// The export stream, the blocks of older versions, and the check of a whole block.
#include <gmock/gmock.h>

#include <functional>
#include <random>

#include "learning/model/validate.h"
#include "support/model_stream.h"

namespace zo::test {
namespace {

using namespace dlm;

// Finds the bytes as one unbroken run anywhere in the stream, so a match fixes the order of
// neighbouring fields but not where the run starts.
bool holds(const Bytes& stream, const std::string& digits) {
  const Bytes part = fromHex(digits);
  return std::search(stream.begin(), stream.end(), part.begin(), part.end()) != stream.end();
}

class ModelExport : public ModelFixture {
 protected:
  // Something in every section, with a chain of two links and slots that differ from their record indexes.
  void learnALittle() {
    // Eight words follow "a", but "b" comes both first and last, so there are seven distinct
    // successors. A link holds six, so the seventh opens a second link.
    scan(u"a b a c a d a e a f a g a h a b");
    addCategory(300, 0.5f);
    addCategoryWord(300, u"host", 3, LUMAW_DLM_WORD_PLAIN, u"b");
    // The word was never learned. Deleting it still leaves a record behind and sets
    // hasDeletedWords, which the import test looks for.
    deleteWord(u"gone");
  }
};

TEST_F(ModelExport, WritesAnEmptyModelAndClearsTheRestOfTheBuffer) {
  EXPECT_EQ(LUMAWDLMGetExportMaxDataSize(&engine), 2048U);
  Bytes buffer(2048, 0xEE);
  // Starts at a value that is neither 0 nor a likely size, so the 0 after the refused call must
  // have been written by the export.
  uint32_t written = 7;
  EXPECT_EQ(LUMAWDLMExport(&engine, buffer.data(), 2047, &written), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(written, 0U);
  EXPECT_EQ(LUMAWDLMExport(&engine, nullptr, 2048, &written), LUMSTATUS_BAD_POINTER);
  ASSERT_EQ(LUMAWDLMExport(&engine, buffer.data(), 2048, &written), LUMSTATUS_NONE);
  EXPECT_EQ(written, 61U);
  EXPECT_EQ(loadBE32(&buffer[57]), 0x36C94245U);
  // Passes all 2048 bytes, not just the 61 written. Import accepts zeros after the end but no
  // other bytes, so this fails if the export leaves any 0xEE of the fill in place.
  EXPECT_EQ(import(buffer), LUMSTATUS_NONE);

  block.magic = 0;
  EXPECT_EQ(LUMAWDLMGetExportMaxDataSize(&engine), 0U);
  EXPECT_EQ(LUMAWDLMExport(&engine, buffer.data(), 2048, &written), LUMSTATUS_CORRUPT_DB);
  detach();
  EXPECT_EQ(import(buffer), LUMSTATUS_NO_DLM);
}

// A word takes nine bytes plus two for each unit. Eight words with 7 * 58 + 38 = 444 units need 72
// + 888 = 960 bytes, and with the 61 of an empty model that makes 1021. The two spare bytes of the
// one category give 1023, still below 1024. One more unit gives 1025, and the bound rises by 1024.
// Without the spare bytes the second stream would count as 1023 and the bound would not move.
TEST_F(ModelExport, BoundCountsTwoSpareBytesForEachCategory) {
  for (size_t word = 0; word < 7; ++word) addWord(numberedWord(word, 58));
  addWord(numberedWord(7, 38));
  ASSERT_EQ(exported().size(), 1021U);
  EXPECT_EQ(LUMAWDLMGetExportMaxDataSize(&engine), 2048U);
  LUMAWDLMReset(&engine);
  for (size_t word = 0; word < 7; ++word) addWord(numberedWord(word, 58));
  addWord(numberedWord(7, 39));
  EXPECT_EQ(LUMAWDLMGetExportMaxDataSize(&engine), 3072U);
}

// The newest word comes first, so "go" has place 0 and "we" place 1. The first bigram entry reads
// as context hash, one successor, place 0, count 2: "go" came after "we" two times. The other two
// entries name place 1 with count 1.
TEST_F(ModelExport, NamesSuccessorsByTheirPlaceInTheStream) {
  scan(u"we go we go");
  EXPECT_EQ(health(), "DLM V+ UC.6 WC.2 PC2.3 PC3.3 ");
  EXPECT_TRUE(holds(exported(),
                    "0002 0002 0000 0109 02 FF 00 0067 006F 0002 0000 0109 02 FF 00 0077 0065"
                    "02 0003 5A9432E5 01 0000 0002 5A842EFF 01 0001 0001 00B72D37 01 0001 0001"));
  EXPECT_TRUE(holds(exported(), "0001 0001 47FB8E54"));
}

TEST_F(ModelExport, ImportReplacesTheModelSilently) {
  learnALittle();
  TestModel other;
  other.addWord(u"former");
  other.recordEvents();
  // The other model already holds a word and records events, so this shows both that the old
  // content goes and that no event is sent for the change.
  ASSERT_EQ(other.import(exported()), LUMSTATUS_NONE);
  EXPECT_EQ(other.fault(), "");
  EXPECT_EQ(other.words(), words());
  EXPECT_EQ(other.successorsAfter({u"a"}), "b:2 h:1 g:1 f:1 e:1 d:1 c:1");
  EXPECT_EQ(other.exported(), exported());
  EXPECT_TRUE(other.block.hasDeletedWords);
  EXPECT_TRUE(other.events.empty());
}

TEST_F(ModelExport, ADamagedStreamLeavesAnEmptyModel) {
  learnALittle();
  const Bytes sound = exported();
  // Only versions 1 to 3 are accepted, so 0 and 4 fail on the first byte. The other damages keep
  // the version and must be noticed in the content or the length.
  const std::pair<std::function<void(Bytes&)>, LUMStatus> damages[] = {
      {[](Bytes& stream) { stream[0] = 0; }, LUMSTATUS_DLM_BAD_VERSION},
      {[](Bytes& stream) { stream[0] = 4; }, LUMSTATUS_DLM_BAD_VERSION},
      {[](Bytes& stream) { stream[stream.size() / 2] ^= 1; }, LUMSTATUS_CORRUPT_DB},
      {[](Bytes& stream) { stream.pop_back(); }, LUMSTATUS_CORRUPT_DB},
      {[](Bytes& stream) { stream.resize(stream.size() / 2); }, LUMSTATUS_CORRUPT_DB},
      {[](Bytes& stream) {
         // Zeros alone would pass as the cleared rest of a buffer. The final 1 makes these
         // trailing bytes an error.
         stream.insert(stream.end(), {0, 0, 1});
       },
       LUMSTATUS_CORRUPT_DB},
  };
  for (const auto& [damage, status] : damages) {
    // Fills the model again before each damage. Otherwise the model emptied by the previous case
    // would satisfy the size check below, whatever this import did.
    ASSERT_EQ(import(sound), LUMSTATUS_NONE);
    Bytes stream = sound;
    damage(stream);
    EXPECT_EQ(import(stream), status);
    EXPECT_EQ(exported().size(), 61U);
  }
}

TEST_F(ModelExport, ImportPacksCategoriesBehindTheBuiltInOne) {
  StreamBuilder stream;
  // Four categories are announced. The entry for 0 gives way to the built-in category and the
  // second 300 is a repeat, so three remain. The 40 units of the first name are cut to 32.
  stream.u8(2).u32(9).u16(4).category(300, std::u16string(40, u'n')).category(0).category(300).category(301);
  ASSERT_EQ(import(stream.u16(0).u8(0).sealed()), LUMSTATUS_NONE);
  std::vector<uint16_t> ids;
  for (const auto& category : categoriesOf(block)) ids.push_back(category.id);
  EXPECT_THAT(ids, testing::ElementsAre(0, 300, 301));
  EXPECT_EQ(block.categories[0].weight, 1.0f);
  EXPECT_EQ(block.categories[1].weight, 2.0f);
  EXPECT_EQ(block.categories[1].nameLength, 32);
  EXPECT_EQ(block.updateCounter, 9U);
}

TEST_F(ModelExport, ImportDropsWhatDoesNotFit) {
  StreamBuilder stream;
  stream.u8(3).u32(0).u16(0).u16(767);
  // 765 words of 64 units take 48,960 units of the pool and fit, while the next would bring them
  // to 49,024 and does not. Every word after the first one dropped is dropped too, even one as
  // small as "short".
  for (size_t word = 0; word < 766; ++word) stream.word(numberedWord(word, 64));
  stream.word(u"short").u8(3);
  // The arguments are the context, the place of the first successor and the number of successors.
  // Context 1 names only the dropped words 765 and 766 and disappears. Context 2 keeps just 764,
  // and a single successor is stored inline without a link.
  stream.u16(604).entry(1, 765, 2).entry(2, 764, 2).entry(3, 0, 2);
  // Each of these 600 contexts is cut from 121 successors to 120, which is 20 links. With the one
  // link of context 3, 599 of them use 11,981 of the 12,000 links, and the last finds no room.
  // Context 604 needs only two links and is still stored, so unlike a word, a dropped entry does
  // not end the section.
  for (size_t context = 4; context <= 603; ++context) stream.entry(context, 0, 121);
  stream.entry(604, 0, 7);
  stream.u16(20'001);
  for (size_t context = 0; context <= 20'000; ++context) stream.entry(context, 0, 1);
  // The block has two tables. The third must still be read to its end, because the scanned hashes
  // come after it in the stream.
  stream.u16(1).entry(0, 0, 1).u16(20'001).u16(5);
  for (size_t hash = 0; hash <= 20'000; ++hash) stream.u32(hash);

  ASSERT_EQ(import(stream.sealed()), LUMSTATUS_NONE);
  EXPECT_EQ(fault(), "");
  EXPECT_EQ(block.wordCount, 765) << "the short word follows a dropped one";
  const LUMAWDLMNGramTable& bigrams = block.nGramTables[0];
  EXPECT_EQ(bigrams.entries[0].contextHash, 2U);
  EXPECT_TRUE(bigrams.entries[0].isInline());
  EXPECT_EQ(bigrams.entries[2].successorCount, 120);
  EXPECT_EQ(bigrams.entryCount, 2 + 599 + 1);
  EXPECT_EQ(bigrams.linksUsed, 1 + 599 * 20 + 2);
  EXPECT_EQ(block.nGramTables[1].entryCount, 20'000);
  EXPECT_EQ(block.scannedCount, 20'000);
}

TEST_F(ModelExport, ImportDeletesImpossibleWordsWithTheirNGrams) {
  StreamBuilder stream;
  // The first word is one unit over the limit of 64 and the second is empty. The entry for context
  // 7 names all three words and must lose two successors, not be dropped whole.
  stream.u8(2).u32(0).u16(0).u16(3).word(std::u16string(65, u'x')).word(u"").word(u"fine");
  ASSERT_EQ(import(stream.u8(1).u16(1).entry(7, 0, 3).sealed()), LUMSTATUS_NONE);
  EXPECT_EQ(words(), "fine:1:0");
  EXPECT_EQ(successors(7), "fine:1");
  EXPECT_EQ(block.charPool[0], 0) << "compaction can reclaim its units";
}

TEST_F(ModelExport, CarriesBlocksOfEveryVersionForward) {
  EXPECT_EQ(exportOld(blockOfVersion(block, 1)).bound, 2048U);
  learnALittle();
  EXPECT_EQ(exportOld(blockOfVersion(block, 3)).stream, exported());
  for (const uint8_t version : {uint8_t{1}, uint8_t{2}}) {
    const OldExport old = exportOld(blockOfVersion(block, version));
    ASSERT_EQ(old.status, LUMSTATUS_NONE);
    EXPECT_EQ(old.stream[0], version);
    TestModel other;
    ASSERT_EQ(other.import(old.stream), LUMSTATUS_NONE);
    EXPECT_EQ(other.words(), words());
    EXPECT_EQ(other.successorsAfter({u"a"}), successorsAfter({u"a"}));
    EXPECT_EQ(other.successorsAfter({u"b", u"a"}), successorsAfter({u"b", u"a"}));
    EXPECT_EQ(other.block.updateCounter + 0, block.updateCounter + 0);
    // The two numbers agree because of what each version can carry: version 1 leaves just the
    // built-in category, version 2 adds category 300.
    EXPECT_EQ(other.block.categoryCount, version);
    // Without its category the host's word falls back to category 0, but it is not lost.
    EXPECT_EQ(other.record(u"host")->category, version == 1 ? 0 : 300);
    EXPECT_EQ(other.block.scannedCount, 0);
  }
}

TEST_F(ModelExport, RefusesDamagedOldBlocks) {
  learnALittle();
  const Bytes sound = blockOfVersion(block, 1);
  // The marker, a capacity, the entry count, a first link, the word count, a pool offset.
  for (const size_t offset : {1, 7, 19, 25, 1'002'030, 1'002'036}) {
    Bytes damaged = sound;
    storeLE16(&damaged[offset], 60'000);
    // For a corrupt block the bound call returns the status code in place of a size. For an
    // unknown version, further down, it returns 0.
    EXPECT_EQ(exportOld(damaged).bound, uint32_t{LUMSTATUS_CORRUPT_DB}) << offset;
    EXPECT_EQ(exportOld(damaged).status, LUMSTATUS_CORRUPT_DB) << offset;
  }
  Bytes other = sound;
  other.resize(1'169'852);
  EXPECT_EQ(exportOld(other).status, LUMSTATUS_BAD_SIZE);
  // The size is still wrong here, yet the answer changes to the bad version, so the version is
  // judged before the size.
  other[0] = 4;
  EXPECT_EQ(exportOld(other).bound, 0U);
  EXPECT_EQ(exportOld(other).status, LUMSTATUS_DLM_BAD_VERSION);
  EXPECT_EQ(exportOld({}).status, LUMSTATUS_BAD_POINTER);
}

class ModelCheck : public ModelExport {
 protected:
  using Faults = std::map<int, uint32_t>;

  // Runs the check and keeps only the kinds with a count above zero, so an empty map means no
  // fault. The returned total must equal the sum of all counters, or the subtraction does not end
  // at 0.
  Faults check(bool repair = false) {
    FaultCounters counters;
    int32_t total = _LUMAW_DLM_ValidateAllContent(&engine, counters.data(), repair, &repaired);
    Faults faults;
    for (int kind = 0; const uint32_t count : counters) {
      if (count != 0) faults[kind] = count;
      total -= count;
      ++kind;
    }
    EXPECT_EQ(total, 0);
    return faults;
  }

  // The entry of the context "a", which has seven successors.
  NGramEntry& longEntry() {
    const auto entries = entriesOf(bigrams);
    return *std::find_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.successorCount == 7; });
  }
  NGramLink& firstLink() { return bigrams.links[longEntry().firstLink]; }

  // Refers into the fixture's block, so it stays valid when a test assigns a whole new content to
  // that block.
  LUMAWDLMNGramTable& bigrams = block.nGramTables[0];
  uint8_t repaired = 0;
};

TEST_F(ModelCheck, CountsEachKindOfFault) {
  learnALittle();
  // Old blocks already measure over a million bytes, so the copy is kept on the heap and not on
  // the stack.
  const auto sound = std::make_unique<LUMAWDLMInfo>(block);
  LUMAWDLMWordRecord& user = *record(u"c");
  LUMAWDLMWordRecord& host = *record(u"host");
  // Kinds 0 to 2 are a user's word with language 0, 0xFFFF or an unknown id, and kinds 3 to 5 the
  // same for a host's word. A successor count of 10 passes and 11 does not. The expected number
  // for kind 18 is computed here, before any damage, so it is 20,000 less the sound entry count:
  // the walk stops at the capacity, not at 20,001. In the last case the chain returns to its first
  // link, so the seventh successor is the first again and also counts as a repeat.
  const std::pair<std::function<void()>, Faults> cases[] = {
      {[] {}, {}},
      {[&] { user.language = 0, host.language = 0xFFFF; }, {{0, 1}, {4, 1}}},
      {[&] { user.language = 0xFFFF, host.language = 0x0209; }, {{1, 1}, {5, 1}}},
      {[&] { user.language = 0x019D, host.language = 0; }, {{2, 1}, {3, 1}}},
      {[&] { block.charPool[host.poolOffset + 3] = u' '; }, {{6, 1}}},
      {[&] { user.poolOffset = 65'000; }, {{7, 2}}},
      {[&] { firstLink().successors[1] = firstLink().successors[0]; }, {{8, 1}}},
      {[&] { firstLink().successors[1].slotId = firstLink().successors[2].slotId = host.slotId; }, {{9, 1}}},
      {[&] { firstLink().successors[1].count = 10; }, {}},
      {[&] { firstLink().successors[1].count = 11; }, {{10, 1}}},
      {[&] { host.count = 0; }, {{11, 1}, {14, 1}}},
      {[&] { block.slotTable[6999] = 100, user.slotId = 7000; }, {{12, 2}}},
      {[&] { user.length = 0, user.source = -12, host.source = 1; }, {{13, 1}, {15, 2}}},
      {[&] { bigrams.entryCount = 20'001, bigrams.linksUsed = 12'001; },
       {{16, 1}, {17, 1}, {18, 20'000 - bigrams.entryCount}}},
      {[&] { longEntry().firstLink = 12'000; }, {{19, 1}}},
      {[&] { firstLink().nextLink = 12'000, firstLink().successors[5].slotId = 6999; }, {{20, 1}, {21, 1}}},
      {[&] { firstLink().nextLink = longEntry().firstLink; }, {{8, 1}, {22, 1}}},
  };
  for (const auto& [damage, faults] : cases) {
    // Restores the content in place, so the references to the two records still point at the same
    // words.
    block = *sound;
    damage();
    EXPECT_EQ(check(), faults);
  }
}

TEST_F(ModelCheck, RepairsRepeatsAndDistortedCountsOnlyWhenAsked) {
  learnALittle();
  // The order is b, h, g and so on, so this writes "h" over "g". The repair removes the second
  // "h", and "g" is missing from the list afterwards.
  firstLink().successors[2] = firstLink().successors[1];
  check();
  EXPECT_FALSE(repaired);
  EXPECT_EQ(check(true), (Faults{{8, 1}}));
  EXPECT_TRUE(repaired);
  EXPECT_EQ(successorsAfter({u"a"}), "b:2 h:1 f:1 e:1 d:1 c:1");

  // Gives "b" a count of 500 and then sets how often it follows "a". The check reports no fault on
  // either side of the limit, so the repaired flag is the only sign that counts were reduced.
  const auto countAfterA = [&](uint16_t count) {
    record(u"b")->count = 500;
    apply(bigramEvent(_LUM_HashSymbs(u"\u00B7a"), wordKey(u"b"), count, LUM_SYNC_EVENT_SET_NGRAM));
    EXPECT_EQ(check(true), Faults{});
  };
  countAfterA(1498);  // with the host's word, an excess of 1000
  EXPECT_FALSE(repaired);
  countAfterA(1499);
  EXPECT_TRUE(repaired);
  EXPECT_EQ(successorsAfter({u"a"}), "b:1 h:1 f:1 e:1 d:1 c:1");
  EXPECT_EQ(successorsAfter({u"b"}), "host:3 a:1");
  EXPECT_EQ(record(u"b")->count, 2);
  EXPECT_EQ(record(u"g")->count, 1);
}

TEST_F(ModelCheck, AnImportedModelPassesTheCheckButForLanguagesItDoesNotKnow) {
  StreamBuilder stream;
  // Writes the fields one by one, since the language has to vary. The length is a single byte, and
  // the two bytes after it are left at zero.
  const auto word = [&stream](SymbView text, uint16_t language) {
    stream.u16(1).u16(0).u16(language).u8(text.size()).u16(0).units(text);
  };
  stream.u8(2).u32(0).u16(0).u16(5);
  word(u"fine", kEnglish);
  word(u"odd", 0x019D);
  word(u"none", 0);
  word(u"any", kAnyLanguage);
  word(u"tab\t", kEnglish);
  // After 7: fine twice, odd and the word with a tab. After 8 in the trigrams: fine twice.
  stream.u8(2).u16(1).u32(7).u8(4).u16(0).u16(2).u16(1).u16(1).u16(4).u16(1).u16(0).u16(1);
  stream.u16(1).u32(8).u8(2).u16(0).u16(1).u16(0).u16(1);
  ASSERT_EQ(import(stream.sealed()), LUMSTATUS_NONE);
  EXPECT_EQ(check(), (Faults{{2, 1}}));
  // Only "odd" keeps its place, with its unknown language reported as kind 2. The words with
  // language 0, with any language and with a tab are gone.
  EXPECT_EQ(words(), "fine:1:0 odd:1:0");
  // "fine" comes with 2 and again with 1. The result is 2 and not 3, so a repeated successor is
  // dropped and its count is not added.
  EXPECT_EQ(successors(7), "fine:2 odd:1");
  EXPECT_EQ(successors(8, 1), "fine:1");
}

TEST_F(ModelCheck, KeepsWordsOfLanguagesItDoesNotKnowButReportsThem) {
  addCategory(300);
  // A word of the unassigned id 0xA0 that follows another.
  ASSERT_EQ(LUMAWDLMAddCategoryPrediction(&engine, 300, 0x00A0, 2, u"host", 4, u"next", 4, 1, LUMAW_DLM_WORD_PLAIN),
            LUMSTATUS_NONE);
  ASSERT_EQ(apply(joined({wordEvent(u"two", 1, 0, 0, 0x0209), wordEvent(u"three", 1, 0, 0, 0x0309),
                          wordEvent(u"twenty", 1, 0, 0, 0x1409)})),
            LUMSTATUS_NONE);
  const std::string stored = words();
  const Faults faults{{2, 3}, {5, 1}};
  // A failed ASSERT_EQ inside these lambdas returns only from the lambda, so the expectations in
  // the loop still run and name the step.
  const std::pair<std::function<void()>, const char*> steps[] = {
      {[&] { ASSERT_EQ(reattach(), LUMSTATUS_NONE); }, "attach"},
      {[&] { ASSERT_EQ(import(exported()), LUMSTATUS_NONE); }, "import"},
      {[&] { check(true); }, "the check's repair"}};
  for (const auto& [step, name] : steps) {
    step();
    EXPECT_EQ(words(), stored) << name;
    EXPECT_EQ(successorsAfter({u"host"}), "next:1") << name;
    EXPECT_EQ(check(), faults) << name;
  }
}

TEST_F(ModelCheck, StaysInsideABlockOfNoise) {
  std::mt19937 random{1};
  for (uint8_t& byte : std::span{reinterpret_cast<uint8_t*>(&block), sizeof block}) {
    // About a third of the bytes can take any value and the rest stay below 8, so many fields look
    // plausible and lead the check deeper into the block. The fixed seed repeats the same noise in
    // each run.
    byte = static_cast<uint8_t>(random() % 3 == 0 ? random() : random() % 8);
  }
  block.wordCount = bigrams.entryCount = UINT16_MAX;
  EXPECT_FALSE(check(true).empty());
  EXPECT_TRUE(repaired);
}

TEST_F(ModelCheck, SumsUpItsHealthAsFarAsThereIsRoom) {
  EXPECT_EQ(health(), "DLM V+ UC.0 WC.0 PC2.0 PC3.0 ");
  // The full line has 29 characters, yet with room for 30 the V part and PC3 are left out, so the
  // space needed is not judged by the actual length alone.
  EXPECT_EQ(health(30), "DLM UC.0 WC.0 PC2.0 ");
  EXPECT_EQ(health(4), "");
  for (size_t slot = 0; slot < 10; ++slot) block.slotTable[slot] = 0;
  bigrams.entryCount = 101;
  block.nGramTables[1].linksUsed = 12'001;
  // After "V-" stands one character for each kind from 0 to 22. The ten slots show as H at kind
  // 12, the extra link as 1 at kind 17 and the 101 empty entries as T at kind 18.
  EXPECT_EQ(health(), "DLM V-000000000000H00001T0000 UC.0 WC.0 PC2.101 PC3.0 ");

  FaultCounters counters;
  // Asking for a repair without a place to report it is refused with -1, as is any check while the
  // model is disabled.
  EXPECT_EQ(_LUMAW_DLM_ValidateAllContent(&engine, counters.data(), 1, nullptr), -1);
  shared.settings.bDlmEnabled = false;
  EXPECT_EQ(_LUMAW_DLM_ValidateAllContent(&engine, counters.data(), 0, nullptr), -1);
  EXPECT_EQ(health(), "");
}

TEST_F(ModelCheck, AFullModelStaysValidAndSurvivesExportThroughALongLife) {
  // Start where the words, the pool, the trigram entries and the bigram links are all about to run out.
  StreamBuilder full;
  // The stream fills 6990 of 7000 words and 19,990 of 20,000 trigram entries. Each of the 1199
  // bigram contexts has 60 successors in ten links, so 11,990 of 12,000 links are used.
  full.u8(2).u32(0).u16(1).category(300).u16(6990);
  for (size_t word = 0; word < 6990; ++word) full.word(numberedWord(word, 7));
  full.u8(2).u16(1199);
  for (size_t context = 0; context < 1199; ++context) full.entry(context, context, 60);
  full.u16(19'990);
  for (size_t context = 0; context < 19'990; ++context) full.entry(context, context % 3000, 1);
  ASSERT_EQ(import(full.sealed()), LUMSTATUS_NONE);

  std::mt19937 random{2};
  const auto anyWord = [&random] {
    // Half of the picks come from 20 short words, so the same words and contexts return often. The
    // others come from 9000 numbers with lengths from 4 to 12 and keep pushing new words into the
    // full model.
    return random() % 2 == 0 ? numberedWord(random() % 20, 3) : numberedWord(random() % 9000, 4 + random() % 9);
  };
  for (int step = 1; step <= 300; ++step) {
    const std::u16string before = anyWord();
    const std::u16string word = anyWord();
    const std::u16string text = before + u' ' + word + u' ' + anyWord();
    setContext(before);
    switch (random() % 10) {
      case 0: addWord(word); break;
      case 1: deleteWord(word); break;
      case 2: addCategoryWord(300, word, 2, LUMAW_DLM_WORD_PLAIN + step % 3, before); break;
      case 3: replaceWord(text, 0, static_cast<uint16_t>(before.size()), anyWord()); break;
      case 4: scan(text + u'.'); break;
      default: learn(text, static_cast<LearnOrigin>(3 + random() % 4));
    }
    if (step % 100 != 0) continue;
    ASSERT_EQ(check(), Faults{}) << step;
    ASSERT_EQ(fault(), "") << step;
    const Bytes stream = exported();
    // The model goes on from its own export, so the steps after 100 and 200 work on an imported
    // model.
    ASSERT_EQ(import(stream), LUMSTATUS_NONE);
    ASSERT_TRUE(exported() == stream) << step;
  }
  // The stream lists the newest word first, so the last one imported was the oldest and the first
  // to make room.
  EXPECT_EQ(record(numberedWord(6989, 7)), nullptr) << "old words had to go";
}

}  // namespace
}  // namespace zo::test
