// The learned model's block: attaching and repairing it, its n-gram tables, and how it stays within its capacities.
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include "learning/model/categories.h"
#include "learning/model/room.h"
#include "learning/model/validate.h"
#include "learning/model/word_store.h"
#include "support/model_fixture.h"

namespace zo::test {
namespace {

using namespace dlm;

// The helpers write tables directly to reach states near capacity, so they must keep by hand the
// invariants that fault() is later asked about. They check no limits; callers choose counts that
// fit.
class ModelBlock : public ModelFixture {
 protected:
  // Appends numbered words behind all others, far faster than learning them would.
  void fillWords(size_t count, Level level = 0, uint16_t category = 0, size_t length = 4) {
    // Position, slot and number in the text are all the same index here, which holds as long as no
    // word was removed or moved before the call. Tests rely on it when they name words by slot.
    for (; count > 0; --count) {
      const uint16_t index = block.wordCount;
      const std::u16string text = numberedWord(index, length);
      LUMAWDLMWordRecord& word = block.words[index];
      word.hash = word.foldedHash = _LUM_HashSymbs(text);
      // The used part of the pool ends at capacity minus free units, so the offset must be taken
      // before freeChars shrinks. With words of four units the offsets run 0, 4, 8.
      word.poolOffset = static_cast<uint16_t>(kPoolCapacity - block.freeChars);
      word.count = 1;
      word.slotId = block.slotTable[index] = index;
      word.category = category;
      word.language = kEnglish;
      word.length = static_cast<uint8_t>(length);
      word.source = level;
      std::copy(text.begin(), text.end(), unitsOf(block, word).begin());
      add(block.freeChars, -word.length);
      add(block.wordCount, 1);
    }
  }

  // Appends bigram entries, each with its index as its context, that lead to the first words, each seen twice. An entry
  // of no successors has one inline successor, slot 0.
  void fillEntries(size_t count, size_t successors) {
    for (; count > 0; --count) {
      NGramEntry& entry = bigrams.entries[bigrams.entryCount];
      entry.contextHash = bigrams.entryCount;
      entry.firstLink = successors > 0 ? uint16_t{bigrams.linksUsed} : uint16_t{0};
      entry.successorCount = static_cast<uint8_t>(successors);
      add(bigrams.entryCount, 1);
      for (size_t index = 0; index < successors; ++index) {
        // A link holds six successors. With seven, index 6 opens a second link and the first is
        // chained to it; each new link is marked as the end until another follows.
        if (index % kSuccessorsPerLink == 0) {
          const uint16_t link = bigrams.linksUsed;
          if (index > 0) bigrams.links[link - 1].nextLink = link;
          bigrams.links[link].nextLink = kEndOfChain;
          add(bigrams.linksUsed, 1);
        }
        LUMAWDLMSuccessor& successor = bigrams.links[bigrams.linksUsed - 1].successors[index % kSuccessorsPerLink];
        successor.slotId = static_cast<Slot>(index);
        successor.count = 2;
      }
    }
  }

  void follow(uint32_t context, Slot slot, int change = 1, CountMode mode = CountMode::Additive) {
    _LUMAW_DLM_UpdateNGram(shared.model, kBigramTable, context, {slot, change, mode});
  }

  std::vector<uint32_t> contexts() const {
    std::vector<uint32_t> hashes;
    for (const NGramEntry& entry : entriesOf(bigrams)) hashes.push_back(entry.contextHash);
    return hashes;
  }

  // Pool units that two words hold, or that are not free though no word holds them.
  size_t strayUnits() const {
    // Counts the holders of each unit. A unit with two holders is stray, and so is a non-zero unit
    // with none, since freed units must be blanked. Offsets index the array directly, so the block
    // must already be repaired.
    std::vector<int> holders(kPoolCapacity);
    for (const LUMAWDLMWordRecord& word : wordsOf(block)) {
      for (size_t unit = word.poolOffset; unit < word.poolOffset + word.length; ++unit) ++holders[unit];
    }
    size_t stray = 0;
    for (size_t unit = 0; unit < kPoolCapacity; ++unit) {
      stray += holders[unit] > 1 || (holders[unit] == 0 && block.charPool[unit] != 0);
    }
    return stray;
  }

  LUMAWDLMNGramTable& bigrams = block.nGramTables[kBigramTable];
};

TEST_F(ModelBlock, ZeroedMemoryBecomesAnEmptyModel) {
  const ByteView bytes{reinterpret_cast<const uint8_t*>(&block), LUMAWDLMGetDataSize()};
  // The last three bytes are the first bigram entry's link, 0xFFFE, and its successor count of 0.
  // A zero link would not do for an unused entry, because with count 0 it reads as an inline
  // successor in slot 0.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 30),
            (Bytes{3,    0x28, 0x14, 0x40, 0x12, 0x13, 0, 32, 0, 0x58, 0x1B, 0x68, 0xBF, 0x20, 0x4E,
                   0xE0, 0x2E, 0,    0,    0,    0,    0, 0,  0, 0,    0,    0,    0xFE, 0xFF, 0}));
  EXPECT_EQ(bytes.le16(904'030), 49'000);
  EXPECT_EQ(bytes.le16(1'163'034), 1);
  EXPECT_EQ(bytes.le16(1'163'036 + 3), u'U');
  EXPECT_EQ(bytes.le32(1'163'036 + 204), 0x3F800000U);
  EXPECT_EQ(fault(), "");
  LUMAWDLMReset(&engine);
  EXPECT_EQ(block.updateCounter, 1U);
}

TEST_F(ModelBlock, EveryRecordLiesWhereStoredDumpsHaveIt) {
  LUMAWDLMAddCategoryInfoFull(&engine, 0x12C, 2.0f, 7, 0.5f, 1, 9, u"N", 1, u"tx", 2);
  apply(joined({wordEvent(u"a"), wordEvent(u"Hi", 0x203, -1, 0x12C), bigramEvent(0x11223344, wordKey(u"Hi", 0x12C), 5),
                Bytes{LUM_SYNC_EVENT_SCANNED_TEXT, 6, 1, 2, 3, 4}}));
  // Integers are stored low byte first. "a" got slot 0 and "Hi" slot 1, but the newer "Hi" moved
  // to the front, so the slot table reads 1, 0. The three units of both words leave 49,000 - 3 =
  // 48,997 free, stored as 0x65, 0xBF.
  const std::pair<size_t, Bytes> expected[] = {
      {21, {1, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 1}},                           // the bigram's entry
      {140'023, {1, 0, 1, 0, 5, 0, 0xFE, 0xFF, 0, 0}},                         // its link
      {140'049, {0xFF, 0xFF}},                                                 // which ends the chain
      {904'029, {0, 0x65, 0xBF, 'a', 0, 'H', 0, 'i', 0}},                      // the pool
      {1'002'032, {2, 0, 0x21, 0x12, 0x48, 0x00, 0x01, 0x1A, 0x68, 0x00}},     // the newest word's hashes
      {1'002'042, {1, 0, 3, 2, 1, 0, 0x2C, 1, 9, 1, 2, 0xFF, 1}},              // and its other fields
      {1'149'034, {1, 0, 0, 0, 0xFE, 0xFF}},                                   // the slots
      {1'163'249, {0x2C, 1, 1, 'N', 0}},                                       // the second category
      {1'163'316, {2, 't', 0, 'x', 0}},                                        // its text
      {1'163'445, {0, 0, 0, 0x40, 7, 0, 0, 0, 0, 0, 0, 0x3F, 1, 0, 0, 0, 9}},  // and its numbers
      {1'169'852, {1, 0, 1, 0, 4, 3, 2, 1}}};                                  // the scanned texts
  for (const auto& [offset, bytes] : expected) {
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(&block) + offset;
    EXPECT_EQ(Bytes(stored, stored + bytes.size()), bytes) << offset;
  }
}

// Each call also shows which check wins: a size of 0 is reported even while a model is attached,
// and the three-byte block gets the version error although it is too short as well. Without a
// model, adding a word fails but learning quietly succeeds.
TEST_F(ModelBlock, AttachingChecksInOrder) {
  std::array<uint8_t, 3> old{2, 0x28, 0x14};
  EXPECT_EQ(LUMAWDLMInit(&engine, old.data(), 0), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWDLMInit(&engine, old.data(), 3), LUMSTATUS_DB_REINIT);
  block.magic = 0;
  EXPECT_EQ(addWord(u"zorp"), LUMSTATUS_CORRUPT_DB);
  EXPECT_EQ(detach(), LUMSTATUS_NONE);
  EXPECT_FALSE(shared.settings.bDlmEnabled);
  EXPECT_EQ(addWord(u"zorp"), LUMSTATUS_NO_DLM);
  EXPECT_EQ(learn(u"zorp"), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWDLMInit(&engine, old.data(), 3), LUMSTATUS_DLM_BAD_VERSION);
  EXPECT_EQ(LUMAWDLMInit(&engine, &old[2], 1), LUMSTATUS_BAD_SIZE);
  shared.stores.pCDBInfo = reinterpret_cast<LUMAWCDBInfo*>(old.data());
  EXPECT_EQ(attach(), LUMSTATUS_STORE_EXCLUSIVE);
}

TEST_F(ModelBlock, ADamagedDumpIsRepairedOrReset) {
  constexpr const char* kIntact = "top:1:15 c:1:-1 a:2:-1 b:1:-1";
  constexpr const char* kWithoutA = "top:1:15 c:1:-1 b:1:-1";
  constexpr const char* kWithoutB = "top:1:15 c:1:-1 a:2:-1";
  // The scan and the added word leave the order top, c, a, b, so these references hit the same two
  // words after each reset. The second bigram entry is the one for "a", whose successors b and c
  // share one link.
  LUMAWDLMWordRecord& a = block.words[2];
  LUMAWDLMWordRecord& b = block.words[3];
  NGramEntry& chained = bigrams.entries[1];
  // Damage falls into three groups. What can be derived again, such as slots, free units and
  // links, is rebuilt without loss; a bad word record costs that word alone; counts beyond
  // capacity or broken chains reset the model. So slot 99, unused but within the table, is
  // repaired, while slot 7000 lies outside it and resets. Where two words share units, dropping
  // one must not blank the units the other still holds.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { block.categoryCapacity = 0; }, kIntact},
      {[&] { _LUMAW_DLM_MoveWordRecord(block, block.words[0].slotId, 2); }, kIntact},
      {[&] { block.slotTable[99] = 1; }, kIntact},
      {[&] { block.freeChars = kPoolCapacity; }, kIntact},
      {[&] { bigrams.linksUsed = 0, bigrams.links[0].nextLink = kUnused, bigrams.links[9].nextLink = 0; }, kIntact},
      {[&] { bigrams.links[0].successors[0].slotId = 99; }, kIntact},
      {[&] { a.count = 0; }, kWithoutA},
      {[&] { a.source = -12; }, kWithoutA},
      {[&] { a.length = 200; }, kWithoutA},
      {[&] { block.charPool[a.poolOffset] = 0; }, kWithoutA},
      {[&] { a.language = kAnyLanguage; }, kWithoutA},
      {[&] { a.poolOffset = 65'000; }, kWithoutA},
      {[&] { a.slotId = block.words[3].slotId; }, kWithoutA},
      {[&] { a.slotId = 60'000; }, kWithoutA},
      {[&] { a.language = 0x019D; }, kIntact},
      {[&] { a.language = 0; }, kWithoutA},
      {[&] { block.charPool[a.poolOffset] = u' '; }, kWithoutA},
      {[&] { block.charPool[a.poolOffset] = u'z'; }, kWithoutA},
      {[&] { b.poolOffset = a.poolOffset, b.count = 0; }, kWithoutB},
      {[&] { a.poolOffset = b.poolOffset, a.count = 0; }, kWithoutA},
      {[&] { b.poolOffset = a.poolOffset, b.hash = a.hash; }, kWithoutB},
      {[&] { block.poolCapacity = 1; }, ""},
      {[&] { block.wordCount = 7001; }, ""},
      {[&] { block.freeChars = 49'001; }, ""},
      {[&] { block.categoryCount = 33; }, ""},
      {[&] { block.categories[0].textLength = 65; }, ""},
      {[&] { block.scannedCount = 20'001; }, ""},
      {[&] { block.nGramTables[1].entryCount = 20'001; }, ""},
      {[&] { chained.firstLink = 12'000; }, ""},
      {[&] { chained.successorCount = 7; }, ""},
      {[&] { bigrams.entries[0] = chained; }, ""},
      {[&] { bigrams.links[0].successors[1].slotId = 7000; }, ""}};
  for (size_t index = 0; const auto& [damage, expected] : cases) {
    SCOPED_TRACE(index++);
    LUMAWDLMReset(&engine);
    scan(u"a b a c");
    addWord(u"top");
    damage();
    ASSERT_EQ(reattach(), LUMSTATUS_NONE);
    EXPECT_EQ(words(), expected);
    EXPECT_EQ(strayUnits(), 0U);
    // Adding a word after the repair shows that the rebuilt slots and pool can be used again, not
    // just that they read correctly.
    addWord(u"more");
    EXPECT_EQ(fault(), "");
  }
}

// The deletion of "keep" reaches "Keep" through the folded hash, so it would miss the word if
// repair had left the damaged value in place.
TEST_F(ModelBlock, RepairTakesADamagedFoldedHashAgainFromTheUnits) {
  addWord(u"Keep");
  LUMAWDLMWordRecord& word = *record(u"Keep");
  word.foldedHash = word.foldedHash + 1;
  ASSERT_EQ(reattach(), LUMSTATUS_NONE);
  EXPECT_EQ(findWord(u"Keep"), LUMSTATUS_NONE);
  EXPECT_EQ(deleteWord(u"keep"), LUMSTATUS_NONE);
  EXPECT_EQ(findWord(u"Keep"), LUMSTATUS_NO_MATCH);
  EXPECT_EQ(words(), "keep:1:-15") << "a deleted word is marked as the user spelled it";
}

TEST_F(ModelBlock, RepairKeepsOnlyWordsThatWereStored) {
  scan(u"the cat sat on the mat, and then the dog ran after the cat to the mat");
  addCategory(300);
  addCategoryWord(300, u"host", 3, LUMAW_DLM_WORD_PLAIN, u"the");
  deleteWord(u"gone");
  std::set<std::string> stored;
  // The snapshot is taken after "gone" was deleted without ever being learned, so its marker
  // counts as stored too. Any spelling outside this set after a repair was made up from damaged
  // data.
  for (const LUMAWDLMWordRecord& word : wordsOf(block)) stored.insert(spelling(word));
  const auto sound = std::make_unique<LUMAWDLMInfo>(block);

  // Damage lands in the words in use, their units and their slots, and in the bigrams.
  const auto spanOf = [](auto& items, size_t count) {
    return std::span{reinterpret_cast<uint8_t*>(items.data()), count * sizeof items[0]};
  };
  // Spans cover only the parts in use, measured on the sound block, so each damaged byte falls on
  // data that repair has to judge.
  const std::span<uint8_t> targets[] = {
      spanOf(block.words, block.wordCount), spanOf(block.charPool, kPoolCapacity - block.freeChars),
      spanOf(block.slotTable, block.wordCount), spanOf(bigrams.entries, bigrams.entryCount),
      spanOf(bigrams.links, bigrams.linksUsed)};
  // The fixed seed makes each round repeatable, and the number in the trace identifies a failing
  // one.
  std::mt19937 random{17};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::memcpy(&block, sound.get(), sizeof block);
    for (auto damages = 1 + random() % 3; damages > 0; --damages) {
      const std::span<uint8_t> target = targets[random() % std::size(targets)];
      // About half of the writes are drawn from 0 to 3 alone, since small values often still look
      // like valid slots, links or lengths and so get past plain range checks.
      target[random() % target.size()] = static_cast<uint8_t>(random() % 2 ? random() : random() % 4);
    }
    ASSERT_EQ(reattach(), LUMSTATUS_NONE);
    FaultCounters faults{};
    _LUMAW_DLM_ValidateAllContent(&engine, faults.data(), 0, nullptr);
    // Damaged counts distort scores but spell no word; the check's own repair is for them. A word of a language that
    // the check does not know is kept.
    faults[kFaultSuccessorCount] = faults[kFaultHostSuccessorCount] = 0;
    faults[kFaultUnknownLanguage] = faults[kFaultHostUnknownLanguage] = 0;
    EXPECT_EQ(faults, FaultCounters{});
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(strayUnits(), 0U);
    for (const LUMAWDLMWordRecord& word : wordsOf(block)) {
      EXPECT_TRUE(stored.contains(spelling(word))) << words();
      EXPECT_EQ(word.foldedHash, _LUMAW_DLM_HashWordFolded(spellingOf(block, word).text())) << spelling(word);
    }
  }
}

// Category 0 must come first after attaching: it is swapped back when misplaced, and created when
// absent, with the category found in its place moved to the end. The repeated event for 300 adds
// no second entry.
TEST_F(ModelBlock, TheBuiltInCategoryComesFirst) {
  apply(joined({categoryEvent(300), categoryEvent(301), categoryEvent(300)}));
  const auto idsAfterAttach = [this] {
    reattach();
    std::vector<int> ids;
    for (const auto& category : categoriesOf(block)) ids.push_back(category.id);
    return ids;
  };
  std::swap(block.categories[0], block.categories[2]);
  EXPECT_EQ(idsAfterAttach(), (std::vector{0, 300, 301}));
  block.categories[0].id = 400;
  EXPECT_EQ(idsAfterAttach(), (std::vector{0, 300, 301, 400}));
  block.categoryCount = 0;
  EXPECT_EQ(idsAfterAttach(), (std::vector{0}));

  const std::u16string name(40, u'n');
  const auto set = [&](uint16_t id, float weight) {
    return _LUMAW_DLM_SetCategoryInfo(shared.model, {id, name, {}, weight, 0, 1, 0, 1});
  };
  // These 31 categories and the built-in one fill all 32 places, and the name of 40 units is cut
  // to 32. The next new id is refused for lack of room, whereas 256 already exists, so its error
  // comes from the weight.
  for (uint16_t id = 256; id < 256 + 31; ++id) EXPECT_EQ(set(id, 1), LUMSTATUS_NONE);
  EXPECT_EQ(block.categories[31].nameLength, 32);
  EXPECT_EQ(set(999, 1), LUMSTATUS_DLM_CATEGORIES_FULL);
  EXPECT_EQ(set(256, NAN), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(set(0, 1), LUMSTATUS_NO_CATEGORY);
}

TEST_F(ModelBlock, SuccessorsAreCountedAndOrderedByUse) {
  fillWords(2, 0, 0, 1);
  fillWords(1, 3, 300, 1);
  follow(7, 0);
  follow(7, 0, 0);
  follow(7, 0, 1, CountMode::AtLeast);
  follow(8, 0, -1);
  // A successor seen once is stored inline and needs no link. A change of 0 or a floor of 1 leaves
  // it so, and taking away from an unknown context creates no entry.
  EXPECT_EQ(bigrams.linksUsed, 0);
  EXPECT_EQ(bigrams.entryCount, 1);
  follow(7, 0);
  follow(7, 1, 0);
  follow(7, 2, 5);
  follow(7, 0, 4, CountMode::AtLeast);
  follow(7, 2, 6);
  // The host's word c takes the new count, 6, instead of 5 + 6. Raising a to at least 4 does not
  // move it, so b stays ahead of it.
  EXPECT_EQ(successors(7), "c:6 b:1 a:4");
  follow(7, 0, -9);
  follow(7, 1, -1);
  // Taking 9 from a count of 4 leaves 1 and brings a to the front, while b, at 1 - 1, is removed.
  // Context 8 goes with its last successor, at 3 - 3.
  EXPECT_EQ(successors(7), "a:1 c:6");
  follow(8, 1, 3);
  follow(8, 1, -3);
  EXPECT_EQ(contexts(), (std::vector<uint32_t>{7}));
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelBlock, EntriesMoveAheadOfTheirKind) {
  fillWords(3);
  for (const uint32_t context : {1, 2, 3, 4}) follow(context, 0);
  follow(1, 0);
  follow(5, 0);
  // Entries with a link precede the inline ones, and a used entry moves to the front of its own
  // kind. Context 1 gained a link at its second use, so the new inline entry 5 lands behind it.
  EXPECT_EQ(contexts(), (std::vector<uint32_t>{1, 5, 4, 3, 2}));
  follow(3, 1);  // with two successors it stays
  follow(4, 0, 0);
  follow(2, 0, 1, CountMode::AtLeast);
  follow(6, 0, 2);
  EXPECT_EQ(contexts(), (std::vector<uint32_t>{6, 1, 2, 5, 4, 3}));
}

TEST_F(ModelBlock, EachClassKeepsItsSixtyLatestSuccessors) {
  fillWords(61);
  fillWords(61, 3, 300);
  // The order is 0, 61, 1, 62 and so on, alternating between the user's words and the host's. Each
  // class receives 61 and loses its own oldest, slots 0 and 61, so neither crowds out the other.
  for (Slot slot = 0; slot < 122; ++slot) follow(7, static_cast<Slot>(slot % 2 * 61 + slot / 2));
  const Successors kept{bigrams, bigrams.entries[0]};
  ASSERT_EQ(kept.size(), 120U);
  EXPECT_EQ(kept[0].slotId, 121);
  EXPECT_EQ(kept[118].slotId, 62);
  EXPECT_EQ(kept[119].slotId, 1);
  LUMAWDLMDeleteCategory(&engine, 300);
  // The 120 successors took 20 links of six; the 60 that remain must be packed into 10.
  EXPECT_EQ(bigrams.linksUsed, 10);
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelBlock, AnOverflowHalvesWhatTheUserTaught) {
  apply(joined({wordEvent(u"once"), wordEvent(u"host", 9, 3, 300), wordEvent(u"big", 65'535),
                bigramEvent(7, wordKey(u"big"), 9), bigramEvent(7, wordKey(u"host", 300), 9), wordEvent(u"big", 2)}));
  // 65,535 + 2 does not fit in 16 bits, so the user's counts are halved first: 32,767 + 2 =
  // 32,769. Successor counts follow, 9 becoming 4, but the host's stay at 9, and "once" does not
  // drop below 1.
  EXPECT_EQ(words(), "big:32769:0 host:9:3 once:1:0");
  EXPECT_EQ(successors(7), "host:9 big:4");
  apply(wordEvent(u"big", 65'535));
  // Halving to 16,384 is not enough for another 65,535, so the sum is capped at the maximum.
  EXPECT_EQ(block.words[0].count, 65'535);
}

TEST_F(ModelBlock, AFullWordTableLosesItsOldestWords) {
  fillWords(6400, kLevelExplicit);
  fillWords(598);
  follow(7, 6988);
  follow(7, 6987);
  learn(u"zorp");
  // Room is made ten words at a time from the end: 6998 - 10 + 1 = 6989. Slot 6988 is the first to
  // go, and its bigram successor with it, while 6987 just survives.
  EXPECT_EQ(block.wordCount, 6989);
  // A learned word does not go to the very front here: it enters at position 6300, ahead of the
  // last 100 explicit words.
  EXPECT_EQ(record(u"zorp"), &block.words[6300]);
  EXPECT_EQ(successors(7), narrow(numberedWord(6987)) + ":1");
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelBlock, AFullPoolIsCompactedBeforeWordsAreLost) {
  fillWords(765, 0, 0, 64);
  const NewWord longWord{u"a word that is longer than the forty units left", 0, kEnglish, 1, 0, CountMode::Additive};
  // 765 words of 64 units leave 49,000 - 48,960 = 40 free. Insertion makes no room by itself but
  // reports failure, which is why callers ask for room beforehand.
  EXPECT_EQ(_LUMAW_DLM_InsertWord(shared.model, longWord), kNoWord);
  for (Slot slot = 0; slot < 20; slot += 2) _LUMAW_DLM_DeleteWordBySlot(block, slot);
  _LUMAW_DLM_MakeRoom(shared.model, 1);
  EXPECT_EQ(block.wordCount, 755);
  // Ten deletions leave holes of 640 units. Compaction joins them to the 40 at the end without
  // dropping a word.
  EXPECT_EQ(block.freeChars, 680);

  for (size_t i = 0; i < 11; ++i) apply(wordEvent(numberedWord(1000 + i, 64)));
  // Ten of the eleven words fit into 680 units. The last forces out the ten oldest, numbers 755 to
  // 764, so 765 - 10 + 1 = 756 remain.
  EXPECT_EQ(block.wordCount, 756);
  EXPECT_EQ(record(numberedWord(755, 64)), nullptr);
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelBlock, SurplusMarkersGoLeastLastingFirst) {
  fillWords(1450, kLevelDeleted);
  for (size_t index = 50; index < 1450; ++index) block.words[index].count = 5;
  learn(u"counts");
  EXPECT_EQ(block.wordCount, 1451);
  _LUMAW_DLM_MakeRoom(shared.model, 1);
  // Sixty markers go: first the 50 seen once, although they are the newest, then ten from the end
  // of those with count 5. That leaves slots 50 to 1439, followed by the learned word.
  EXPECT_EQ(block.wordCount, 1391);
  EXPECT_EQ(block.words[0].slotId, 50);
  EXPECT_EQ(block.words[1389].slotId, 1439);
}

TEST_F(ModelBlock, FullNGramTablesLoseTheirStalestEntries) {
  fillWords(2);
  // 12,000 entries with one link each use up the links, and 8000 inline ones bring the entries to
  // their limit of 20,000.
  fillEntries(12'000, 1);
  fillEntries(8000, 0);
  follow(77'777, 0);
  follow(19'000, 1);
  follow(5, 1);
  EXPECT_EQ(successors(77'777), "") << "no entry is free";
  EXPECT_TRUE(bigrams.entries[19'000].isInline() && bigrams.entries[12'000].contextHash == 19'000U) << "nor is a link";
  // This succeeds although both tables are full, because the entry's own link still has five free
  // places.
  EXPECT_EQ(bigrams.entries[5].successorCount, 2);

  _LUMAW_DLM_MakeRoom(shared.model, 1);
  // Each kind gives up its ten stalest entries. The ten with links free ten links, so 11,990
  // linked entries remain and a new inline entry lands right behind them.
  EXPECT_EQ(bigrams.entryCount, 19'980);
  EXPECT_EQ(bigrams.linksUsed, 11'990);
  EXPECT_EQ(bigrams.entries[11'989].contextHash, 11'989U);
  follow(77'777, 0);
  EXPECT_EQ(bigrams.entries[11'990].contextHash, 77'777U);
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelBlock, TrimmingFreesAWholeBatchOfLinks) {
  // Ten links go: those of the four stalest entries, which hold two each, and of two entries more.
  fillWords(7);
  fillEntries(11'990, 1);
  // Seven successors need two links each, so 11,990 + 8 = 11,998 of 12,000 links are taken and the
  // request for three cannot be met without trimming.
  fillEntries(4, 7);
  _LUMAW_DLM_MakeRoom(shared.model, 3);
  EXPECT_EQ(bigrams.linksUsed, 11'988);
  EXPECT_EQ(bigrams.entryCount, 11'988);
  EXPECT_EQ(fault(), "");
}

TEST_F(ModelBlock, FullHostCategoriesAskTheHostForRoom) {
  // One more than the categories may take: what the host frees need not bring them below their limit.
  fillWords(3500, 3, 300);
  fillWords(1, 3, 301);
  apply(wordEvent(u"late", 1, 3, 300));
  EXPECT_EQ(record(u"late"), nullptr);
  const auto makeRoom = [](uintptr_t handle, LUMAWDLMRequest* request) -> uint32_t {
    EXPECT_EQ(request->eType, LUMAW_DLM_REQUEST_ROOM);
    // The request names category 300, but the callback deletes 301, which holds a single word.
    // That is just enough for "late"; for "later" the callback has nothing left to free, so the
    // word is refused.
    return LUMAWDLMDeleteCategory(reinterpret_cast<LUMAWEngineInfo*>(handle), request->wCategory + 1);
  };
  LUMAWDLMRegisterForRequests(&engine, makeRoom, reinterpret_cast<uintptr_t>(&engine));
  apply(joined({wordEvent(u"late", 1, 3, 300), wordEvent(u"later", 1, 3, 300)}));
  EXPECT_NE(record(u"late"), nullptr);
  EXPECT_EQ(record(u"later"), nullptr);
}

TEST_F(ModelBlock, StaysSoundThroughALongLife) {
  // 740 words of 64 units leave 1640 free, so the run soon has to compact the pool and drop words.
  fillWords(740, 0, 0, 64);
  std::mt19937 random{1};
  const auto anyWord = [&random] {
    // Two of three picks come from 40 short words, so that words and pairs recur and their counts
    // grow; the others vary in length from 4 to 64 units and strain the pool.
    const bool common = random() % 3 != 0;
    return common ? numberedWord(random() % 40, 3) : numberedWord(random() % 900, 4 + random() % 61);
  };
  for (int step = 0; step < 1500; ++step) {
    const std::u16string word = anyWord();
    const std::u16string before = anyWord();
    setContext(before);
    switch (random() % 8) {
      case 0: addWord(word); break;
      case 1: deleteWord(word); break;
      case 2: learn(word, LearnOrigin::Edit, -1); break;
      case 3: scan(before + u", " + word + u'.'); break;
      default: learn(word, static_cast<LearnOrigin>(3 + random() % 4));
    }
    if (step % 250 == 0) {
      ASSERT_EQ(fault(), "") << step;
    }
  }
  // The block is larger than a megabyte, so the copy goes on the heap. Comparing all bytes shows
  // that repair leaves a sound block exactly as it was, order and unused space included.
  const auto before = std::make_unique<LUMAWDLMInfo>(block);
  reattach();
  EXPECT_EQ(std::memcmp(before.get(), &block, sizeof block), 0) << "there was nothing to repair";
}

}  // namespace
}  // namespace zo::test
