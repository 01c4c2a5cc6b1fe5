// The dictionary and the substitution store as the host sees them: their images, their entries and their transfer.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "learning/stores/dictionary.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

constexpr size_t kChecksum = 2;
constexpr size_t kFirstMarker = 20;

std::u16string randomWord(std::mt19937& random, size_t minLength, size_t maxLength) {
  std::u16string word(minLength + random() % (maxLength - minLength + 1), u'a');
  for (char16_t& symb : word) symb = static_cast<char16_t>((random() % 8 ? u'a' : u'а') + random() % 26);
  return word;
}

template <typename Container>
Container reversed(Container items) {
  std::reverse(items.begin(), items.end());
  return items;
}

class Dictionary : public StoreFixture {
 protected:
  static constexpr size_t kFreeBytes = 10;

  Dictionary() { EXPECT_EQ(attachDictionary(), LUMSTATUS_NONE); }

  void addReorder(SymbView text, uint16_t frequency, uint8_t language = 9) {
    LUMAWPrivWordInfo word = freshCandidate(text);
    EXPECT_EQ(_LUMAWRUDBAddReorderWord(engine, word, frequency, language, false), LUMSTATUS_NONE);
  }

  void expectKeptOnAttach() {
    EXPECT_TRUE(dictionary.mirror == dictionary.image);
    EXPECT_EQ(dictionary.field(kChecksum), dictionaryChecksum(dictionary.image));
    const Bytes before = dictionary.image;
    attachDictionary();
    EXPECT_TRUE(dictionary.image == before);
  }
};

TEST_F(Dictionary, StoresWordsInTheFileFormat) {
  EXPECT_EQ(dictionary.field(kChecksum), 6268);
  EXPECT_EQ(dictionary.bytesAt(40, 3), (Bytes{0xA0, 0x83, 0xFB}));
  EXPECT_EQ(addWord(u"cat"), LUMSTATUS_NONE);
  EXPECT_EQ(dictionary.bytesAt(40, 12), (Bytes{0xA0, 3, 0, 160, 0, 'c', 0, 'a', 0, 't', 0x83, 0xF2}));
  EXPECT_EQ(dictionary.field(kFreeBytes), 10181);
  EXPECT_EQ(dictionary.field(kChecksum), 6726);
  addWord(u"cat");
  EXPECT_EQ(dictionary.field(kChecksum), 6790);
  addReorder(u"at", 54);
  EXPECT_EQ(dictionary.bytesAt(50, 8), (Bytes{0xC2, 0, 54, 9, 0, 'a', 0, 't'}));
}

TEST_F(Dictionary, ChecksWhatItIsGiven) {
  auto* image = reinterpret_cast<LUMAWRUDBInfo*>(dictionary.image.data());
  EXPECT_EQ(LUMAWRUDBInit(&engine, image, 0, nullptr), LUMSTATUS_BAD_POINTER);
  EXPECT_EQ(LUMAWRUDBInit(&engine, image, kMinRUDBSize - 1, nullptr), LUMSTATUS_BAD_SIZE);
  EXPECT_EQ(LUMAWRUDBInit(&engine, image, kMinRUDBSize, nullptr), LUMSTATUS_NONE);
  Bytes other(kMinRUDBSize);
  EXPECT_EQ(LUMAWRUDBInit(&engine, reinterpret_cast<LUMAWRUDBInfo*>(other.data()), kMinRUDBSize, nullptr),
            LUMSTATUS_DB_REINIT);

  EXPECT_EQ(addWord(u"a"), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addWord(u"a b"), LUMSTATUS_INVALID_CHARS);
  EXPECT_EQ(addWord(std::u16string(70, u'x')), LUMSTATUS_NONE);
  addReorder(std::u16string(64, u'y'), 54);
  EXPECT_EQ(records(), (DictionaryWords{{std::u16string(64, u'x'), 160}, {std::u16string(63, u'y'), 54, 9}}));
  EXPECT_EQ(LUMAWUDBOnlyReset(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(records().size(), 1U);
  EXPECT_EQ(LUMAWUDBOnlyReset(&engine), LUMSTATUS_NO_MATCH);

  LUMAWRUDBInit(&engine, nullptr, 0, nullptr);
  EXPECT_EQ(addWord(u"cat"), LUMSTATUS_NO_RUDB);
}

TEST_F(Dictionary, KeepsCaseVariantsApartButDeletesInAnyCase) {
  addWord(u"Rose");
  addWord(u"rose");
  EXPECT_FALSE(hasWord(u"ROSE"));
  EXPECT_EQ(deleteWord(u"ROSE"), LUMSTATUS_NONE);
  EXPECT_EQ(userWords(), Words{u"rose"});
  EXPECT_EQ(deleteWord(u"rise"), LUMSTATUS_NO_MATCH);
}

TEST_F(Dictionary, BumpsAndAgesFrequencies) {
  const struct {
    uint16_t start, bumped, aged;
  } cases[] = {{0, 64, 0},          {1, 65, 0},         {32, 96, 31}, {63990, 64000, 61991}, {64000, 64000, 62000},
               {64001, 224, 64001}, {64010, 224, 64009}};
  for (const auto& [start, bumped, aged] : cases) {
    LUMAWRUDBReset(&engine);
    _LUMAWRUDBAddUserWord(engine, u"old", start);
    for (int update = 2; update < 1000; ++update) _LUMAWRUDBAdvanceUpdateCounter(engine);
    EXPECT_EQ(records()[0].frequency, start);
    _LUMAWRUDBAddUserWord(engine, u"used", start);  // the thousandth update
    addWord(u"used");
    EXPECT_EQ(records(), (DictionaryWords{{u"old", aged}, {u"used", bumped}}));
    expectKeptOnAttach();
  }
}

TEST_F(Dictionary, EnumeratesConfirmedWordsAndNoticesChanges) {
  for (const SymbView word : {u"longest", u"ab", u"cd"}) addWord(word);
  _LUMAWRUDBAddUserWord(engine, u"scanned", kUnconfirmedFrequency);
  addReorder(u"the", 54);
  EXPECT_EQ(userWords(), (Words{u"ab", u"cd", u"longest"}));
  EXPECT_EQ(userWords(false), (Words{u"longest", u"cd", u"ab"}));
  uint16_t count = 0;
  LUMAWUDBGetWordCount(&engine, &count);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(hasWord(u"scanned"));

  LUMSimpleWord word{};
  const auto next = [&] { return LUMAWUDBGetWord(&engine, word.sString.data(), 64, &word.wLen, 1); };
  next();
  next();
  deleteWord(u"cd");
  EXPECT_EQ(next(), LUMSTATUS_DB_CHANGED);
  EXPECT_EQ(word.text(), u"ab");
}

TEST_F(Dictionary, PurgesTheCheapestKindFirst) {
  for (const uint16_t userFrequency : {uint16_t{26}, uint16_t{27}}) {  // twice that, against the threshold of 54
    LUMAWRUDBReset(&engine);
    _LUMAWRUDBAddUserWord(engine, u"scanned", kUnconfirmedFrequency);
    addWord(u"dear");
    std::mt19937 random{1};
    size_t pairs = 0;
    for (; hasWord(u"scanned"); ++pairs) {
      _LUMAWRUDBAddUserWord(engine, randomWord(random, 20, 20), userFrequency);
      addReorder(randomWord(random, 20, 20), 54);
    }
    EXPECT_EQ(dictionary.field(userFrequency == 26 ? 8 : 6), userFrequency == 26 ? pairs : pairs + 1);
    EXPECT_TRUE(hasWord(u"dear"));
    EXPECT_NEAR(dictionary.field(kFreeBytes), 10200 / 8 + 10, 90);
  }
}

TEST_F(Dictionary, LosesNothingWhileItsRegionsTravelRoundTheRing) {
  std::mt19937 random{2};
  std::set<std::u16string> expected;
  std::set<uint16_t> firstMarkers;
  for (int step = 1; step <= 4000; ++step) {
    const size_t length = 2 + step / 250 * 7 % 16;  // the demand moves from region to region
    const std::u16string word = randomWord(random, length, length + 1);
    ASSERT_EQ(addWord(word), LUMSTATUS_NONE);
    expected.insert(word);
    while (dictionary.field(kFreeBytes) < 600) {  // stops short of a purge
      const auto victim = std::next(expected.begin(), random() % expected.size());
      ASSERT_EQ(deleteWord(*victim), LUMSTATUS_NONE);
      expected.erase(victim);
    }
    firstMarkers.insert(dictionary.field(kFirstMarker));
    if (step % 250 != 0) continue;
    const Words words = userWords();
    ASSERT_EQ(std::multiset(words.begin(), words.end()), std::multiset(expected.begin(), expected.end()));
    expectKeptOnAttach();
  }
  EXPECT_GT(firstMarkers.size(), 10U);

  for (int i = 0; i < 1000; ++i) ASSERT_EQ(addWord(randomWord(random, 2, 64)), LUMSTATUS_NONE);
  expectKeptOnAttach();
}

TEST_F(Dictionary, PlacesAWordInAOneByteFreeBlock) {
  // Region 0 has 1,019 free bytes behind its marker: five words of 9 bytes and 139 of 7 leave one.
  for (char16_t last = u'a'; last < u'a' + 5; ++last) {
    ASSERT_EQ(addWord(std::u16string{u'a', u'a', last}), LUMSTATUS_NONE);
  }
  for (int i = 0; i < 139; ++i) {
    const auto letter = [](int index) { return static_cast<char16_t>(u'a' + index); };
    ASSERT_EQ(addWord(std::u16string{letter(1 + i / 26), letter(i % 26)}), LUMSTATUS_NONE);
  }
  EXPECT_EQ(dictionary.bytesAt(40 + 1019, 2), (Bytes{0xA0, 0xA0})) << "a free byte, then region 1's marker";

  // Unlike a substitution, the next word starts there, and region 1's marker moves on by the rest.
  EXPECT_EQ(addWord(u"zz"), LUMSTATUS_NONE);
  EXPECT_EQ(dictionary.bytesAt(40 + 1019, 8), (Bytes{2, 0, 160, 0, 'z', 0, 'z', 0xA0}));
  EXPECT_EQ(dictionary.field(kFirstMarker + 2), 1026);
  expectKeptOnAttach();
}

TEST_F(Dictionary, RebuildsADamagedImageEvenIfItsChecksumFits) {
  addWord(u"cat");
  const Bytes sound = dictionary.image;
  const std::pair<size_t, uint16_t> damages[] = {
      {kFirstMarker, 10200},        // beyond the ring
      {kFirstMarker + 2, 1021},     // not on a marker
      {kFirstMarker + 4, 1020},     // two regions in one place
      {kFirstMarker + 18, 0xFFFF},  // never met
      {50, 0x0080},                 // a free block without a size
      {40 + 9 * 1020 + 1, 0xFC83},  // the last block overlaps the first marker
  };
  for (const auto& [offset, value] : damages) {
    dictionary.image = sound;
    setStoreField(dictionary.image, offset, value);
    setStoreField(dictionary.image, kChecksum, dictionaryChecksum(dictionary.image));
    EXPECT_EQ(attachDictionary(), LUMSTATUS_NONE);
    EXPECT_EQ(dictionary.field(kChecksum), 6268) << offset;
  }
}

TEST_F(Dictionary, GivesUpPurgingWhenItsHeaderLies) {
  addWord(u"cat");
  setStoreField(dictionary.image, kFreeBytes, 0);
  setStoreField(dictionary.image, kChecksum, dictionaryChecksum(dictionary.image));
  attachDictionary();
  EXPECT_EQ(addWord(u"elephant"), LUMSTATUS_ERROR);
}

class Substitutions : public StoreFixture {
 protected:
  Substitutions() { EXPECT_EQ(attachSubstitutions(), LUMSTATUS_NONE); }

  void useList(std::vector<writer::Substitution> builtIn, LdbNum ldbNum = kEnglish) {
    useLanguage({.ldbNum = ldbNum, .words = {u"the"}, .substitutions = std::move(builtIn)});
  }

  uint16_t entryCount() {
    uint16_t count = 0;
    EXPECT_EQ(LUMAWASDBGetEntryCount(&engine, &count), LUMSTATUS_NONE);
    return count;
  }

  void TearDown() override {
    EXPECT_TRUE(substitutions.mirror == substitutions.image);
    EXPECT_EQ(substitutions.field(kChecksum), substitutionChecksum(substitutions.image));
  }
};

TEST_F(Substitutions, StoresEntriesInTheImageFormat) {
  attachSubstitutions(20480);
  EXPECT_EQ(substitutions.field(kChecksum), 26028);
  EXPECT_EQ(substitutions.bytesAt(472, 3), (Bytes{0x40, 0x6D, 0x05}));
  EXPECT_EQ(addEntry(u"brb", u"be right back"), LUMSTATUS_NONE);
  EXPECT_EQ(substitutions.bytesAt(3807, 6), (Bytes{0x80, 0, 3, 13, 0, 'b'}));
  EXPECT_EQ(substitutions.bytesAt(3843, 2), (Bytes{0x6C, 0xE1}));
  EXPECT_EQ(substitutions.field(6), 19966);
  EXPECT_EQ(substitutions.field(kChecksum), 27872);
}

TEST_F(Substitutions, PlacesEntriesInFreeBlocksButNeverInAFiller) {
  attachSubstitutions(20480);
  // Bucket 1 has 3,333 free bytes behind its marker. All but one are taken, and the last becomes a filler.
  const std::u16string longText(64, u'x');
  for (char16_t last = u'a'; last < u'a' + 24; ++last) {
    ASSERT_EQ(addEntry(std::u16string{u'a', u'a', last}, longText), LUMSTATUS_NONE);  // 138 bytes each
  }
  ASSERT_EQ(addEntry(u"abc", u"12345"), LUMSTATUS_NONE);  // 20 bytes
  EXPECT_EQ(substitutions.bytesAt(7139, 2), (Bytes{0x40, 0x40})) << "the filler, then bucket 2's marker";

  // So the next entry joins the end of its bucket, which pushes the following marker on.
  EXPECT_EQ(addEntry(u"abd", u"1"), LUMSTATUS_NONE);
  EXPECT_EQ(substitutions.bytesAt(7139, 2), (Bytes{0x40, 0x80}));
  EXPECT_EQ(substitutions.field(kFirstMarker + 4), 6680);
  EXPECT_EQ(substitutions.bytesAt(472 + 6680, 1), (Bytes{0x40}));
  EXPECT_EQ(substitutionOf(u"abd"), u"1");
}

TEST_F(Substitutions, AttachingAndResettingSwitchBothListsOnEvenBesideAReselectedWord) {
  for (const bool reset : {false, true}) {
    LUMAWClearUserDefinedAutoSubstitution(&engine);
    LUMAWClearLDBAutoSubstitution(&engine);
    type(u"a");
    wordSymb.reselection.bActive = true;
    EXPECT_EQ(reset ? LUMAWASDBReset(&engine) : attachSubstitutions(), LUMSTATUS_NONE);
    EXPECT_EQ(shared.settings.bUserDefinedAutoSubstitution, 1) << reset;
    EXPECT_EQ(shared.settings.bLdbAutoSubstitution, 1) << reset;
    EXPECT_TRUE(wordSymb.reselection.bActive) << reset;
    clearInput();
  }
}

// A list built while both were off is asked for again once attaching or resetting switches them on. The user's entry
// hides the built-in one until a reset empties the store.
TEST_F(Substitutions, AttachingAndResettingAskForTheListAgainWithBothLists) {
  useList({{u"brb", u"be right back"}});
  for (const bool reset : {false, true}) {
    addEntry(u"brb", u"be right round");
    LUMAWClearUserDefinedAutoSubstitution(&engine);
    LUMAWClearLDBAutoSubstitution(&engine);
    type(u"brb");
    build();
    ASSERT_FALSE(findListed(u"be right round")) << reset;
    ASSERT_FALSE(findListed(u"be right back")) << reset;

    EXPECT_EQ(reset ? LUMAWASDBReset(&engine) : attachSubstitutions(), LUMSTATUS_NONE);
    LUMAWWordInfo* shown = nullptr;
    EXPECT_EQ(LUMAWSelLstGetWord(&engine, &shown, 0), LUMSTATUS_REBUILD_PENDING) << reset;
    build();
    EXPECT_TRUE(findListed(reset ? u"be right back" : u"be right round")) << reset;
    clearInput();
  }
}

TEST_F(Substitutions, FindsInAnyCaseButDeletesExactly) {
  addEntry(u"teh", u"the");
  EXPECT_EQ(addEntry(u"Teh", u"The"), LUMSTATUS_WORD_FOUND);
  EXPECT_EQ(addEntry(u"t h", u"the"), LUMSTATUS_INVALID_CHARS);
  EXPECT_EQ(addEntry(std::u16string(65, u'x'), u"the"), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(substitutionOf(u"TEH"), u"the");
  EXPECT_EQ(deleteEntry(u"Teh"), LUMSTATUS_NO_MATCH);
  EXPECT_EQ(deleteEntry(u"teh"), LUMSTATUS_NONE);
  EXPECT_EQ(substitutionOf(u"teh"), u"");
  LUMAWClearUserDefinedAutoSubstitution(&engine);
  EXPECT_EQ(addEntry(u"teh", u"the"), LUMSTATUS_USER_AS_OFF);
}

TEST_F(Substitutions, FillsEveryByteOfAnyImageSize) {
  for (const uint16_t size : {uint16_t{10240}, uint16_t{49605}, uint16_t{65535}}) {
    attachSubstitutions(size);
    std::mt19937 random{size};
    std::map<std::u16string, std::u16string> expected;
    for (int refusals = 0; refusals < 60;) {
      const std::u16string shortcut = randomWord(random, 1, 3 + refusals / 6);
      const std::u16string text = randomWord(random, 1, 64);
      const LUMStatus status = addEntry(shortcut, text);
      if (status == LUMSTATUS_NONE) expected[shortcut] = text;
      if (status != LUMSTATUS_DB_FULL) continue;
      ASSERT_LT(substitutions.field(6), 4 + 2 * (shortcut.size() + text.size()));
      ++refusals;
      for (int i = 0; i < 8; ++i) {
        const auto victim = std::next(expected.begin(), random() % expected.size());
        ASSERT_EQ(deleteEntry(victim->first), LUMSTATUS_NONE);
        expected.erase(victim);
      }
    }
    EXPECT_TRUE(substitutions.mirror == substitutions.image);
    attachSubstitutions(size);
    const Entries found = entries();
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_TRUE((std::map{found.begin(), found.end()}) == expected);
  }
}

TEST_F(Substitutions, ResetsADamagedImage) {
  useList({{u"im", u"I'm"}});
  addEntry(u"ab", u"cd");
  const Bytes sound = substitutions.image;
  // A symbol; a marker beyond the ring; a shortcut of 65 symbols.
  for (const auto& [offset, value] : {std::pair{477, 0x7800}, {kFirstMarker + 2, 60000}, {475, 0x0241}}) {
    substitutions.image = sound;
    setStoreField(substitutions.image, offset, value);
    if (offset != 477) setStoreField(substitutions.image, kChecksum, substitutionChecksum(substitutions.image));
    attachSubstitutions();
    EXPECT_EQ(entries(), (Entries{{u"im", u"I'm"}})) << offset;
  }
}

TEST_F(Substitutions, ListsTheUsersEntriesThenTheEnabledBuiltInOnes) {
  addEntry(u"im", u"instant message");  // hides its twin once the language comes
  useList({{u"im", u"I'm"}, {u"u", u"you"}, {u"r", u"are"}, {u"y", u"why"}, {u"k", u"okay"}});
  addEntry(u"brb", u"be right back");
  addEntry(u"y", u"yes");
  EXPECT_EQ(deleteEntry(u"y"), LUMSTATUS_NONE);  // its twin stays hidden
  EXPECT_EQ(deleteEntry(u"r"), LUMSTATUS_NONE);
  EXPECT_EQ(deleteEntry(u"r"), LUMSTATUS_NO_MATCH);

  const Entries expected{{u"im", u"instant message"}, {u"brb", u"be right back"}, {u"u", u"you"}, {u"k", u"okay"}};
  EXPECT_EQ(entries(), expected);
  EXPECT_EQ(entries(false), reversed(expected));
  EXPECT_EQ(entryCount(), 4);
  EXPECT_EQ(substitutionOf(u"U"), u"you");
  EXPECT_EQ(substitutionOf(u"r"), u"");

  LUMSimpleWord shortcut{};
  LUMSimpleWord text{};
  const auto next = [&] {
    return LUMAWASDBGetEntry(&engine, shortcut.sString.data(), 64, &shortcut.wLen, text.sString.data(), 64, &text.wLen,
                             1);
  };
  next();
  deleteEntry(u"im");
  EXPECT_EQ(next(), LUMSTATUS_DB_CHANGED);
  EXPECT_EQ(shortcut.text(), u"brb");
  EXPECT_EQ(next(), LUMSTATUS_NONE);
  EXPECT_EQ(shortcut.text(), u"u");
  shortcut.setText(u"zz");
  EXPECT_EQ(next(), LUMSTATUS_DB_CHANGED) << "a place in the built-in list is checked as well";
  EXPECT_EQ(shortcut.text(), u"brb");

  LUMAWASDBInit(&engine, nullptr, 0, nullptr);
  EXPECT_EQ(entryCount(), 5);
  EXPECT_EQ(substitutionOf(u"r"), u"are");
  EXPECT_EQ(LUMAWASDBFindEntry(&engine, u"zz", 2, nullptr, 0, nullptr), LUMSTATUS_NO_MATCH);
}

TEST_F(Substitutions, CannotSwitchOffEntriesBeyondTheBitmap) {
  std::vector<writer::Substitution> builtIn;
  for (char16_t i = 0; i < 300; ++i) builtIn.push_back({{u'x', static_cast<char16_t>(u'一' + i)}, u"text"});
  useList(builtIn);
  EXPECT_EQ(deleteEntry(builtIn[255].shortcut), LUMSTATUS_NONE);
  EXPECT_EQ(deleteEntry(builtIn[256].shortcut), LUMSTATUS_NO_MATCH);
  EXPECT_EQ(entries().size(), 299U);
}

TEST_F(Substitutions, SwitchesBuiltInEntriesOnAgainAfterAResetOrAnImageWithoutThem) {
  const std::vector<writer::Substitution> builtIn{{u"u", u"you"}, {u"r", u"are"}};
  useList(builtIn);
  deleteEntry(u"u");
  addEntry(u"brb", u"be right back");
  EXPECT_EQ(LUMAWASDBReset(&engine), LUMSTATUS_NONE);
  EXPECT_EQ(entries(), (Entries{{u"u", u"you"}, {u"r", u"are"}}));

  deleteEntry(u"u");
  useWords({u"the"});
  EXPECT_EQ(entryCount(), 0);
  useList(builtIn);
  EXPECT_EQ(entryCount(), 2);
}

TEST_F(Substitutions, ForgetsTheLanguageUsedLongestAgo) {
  const auto use = [&](LdbNum language) { useList({{u"u", u"you"}, {u"r", u"are"}}, 0x100 + language); };
  for (const LdbNum language : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) {
    use(language);
    deleteEntry(u"u");
  }
  use(1);
  use(12);
  for (const auto& [language, enabled] : {std::pair{1, 1}, {3, 1}, {2, 2}}) {
    use(language);
    EXPECT_EQ(entryCount(), enabled) << language;
  }
}

class Transfer : public StoreFixture {
 protected:
  struct Outcome {
    LUMStatus status;
    uint16_t accepted;
    uint16_t rejected;

    bool operator==(const Outcome&) const = default;
  };

  Transfer() {
    attachDictionary();
    attachSubstitutions();
  }

  static Outcome importInto(TestStores& target, const Bytes& stream, LUMAWTUDBReadCallback read = nullptr) {
    Outcome outcome{};
    outcome.status = LUMAWTUDBImport(&target.engine, stream.data(), static_cast<uint32_t>(stream.size()), read,
                                     &outcome.accepted, &outcome.rejected);
    return outcome;
  }

  // A record from its fields, each given as the tag and the value.
  static Bytes record(uint8_t type, const std::vector<Bytes>& fields) {
    Bytes bytes{type, 0, 0};
    for (const Bytes& field : fields) {
      bytes.insert(bytes.end(), {field[0], 0, static_cast<uint8_t>(field.size() - 1)});
      bytes.insert(bytes.end(), field.begin() + 1, field.end());
    }
    bytes[2] = static_cast<uint8_t>(bytes.size() - 3);
    return bytes;
  }
};

TEST_F(Transfer, WritesEachTypeOfRecord) {
  uint32_t size = 1;
  uint32_t count = 1;
  LUMAWTUDBGetSize(&engine, &size, &count);
  EXPECT_EQ(size + count, 0U);

  useLanguage({.words = {u"the"}, .substitutions = {{u"u", u"you"}, {u"r", u"are"}}});
  deleteEntry(u"u");
  addWord(u"cat");
  LUMAWPrivWordInfo the = freshCandidate(u"the");
  _LUMAWRUDBAddReorderWord(engine, the, 54, 9, false);
  addEntry(u"é", u"€5");

  Bytes bitmap(33, 0xFF);
  bitmap[0] = 4;
  bitmap[1] = 0xFE;
  Bytes expected;
  for (const Bytes& bytes : {record(3, {{1, 0, 3}, {2, 0, 160}, {3, 'c', 'a', 't'}}),
                             record(4, {{1, 3}, {2, 0, 54}, {3, 0, 9}, {4, 't', 'h', 'e'}}),
                             record(5, {{1, 0, 9}, {2, 0, 2}, {3, 0, 1}, bitmap}),
                             record(6, {{1, 0, 1}, {2, 0xC3, 0xA9}, {3, 0, 2}, {4, 0xE2, 0x82, 0xAC, '5'}})}) {
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(exported(), expected);
  LUMAWTUDBGetSize(&engine, &size, &count);
  EXPECT_EQ(size, 256U);
}

TEST_F(Transfer, ResumesThroughCallbacksAndRestoresEverything) {
  std::mt19937 random{3};
  for (const LdbNum language : {5, 6, 7, 8, 9, 10}) {
    useLanguage({.ldbNum = 0x100 + language, .words = {u"the"}, .substitutions = {{u"u", u"you"}}});
  }
  for (int i = 0; i < 600; ++i) addWord(randomWord(random, 16, 20));  // moves the first marker
  for (int i = 0; i < 50; ++i) addEntry(randomWord(random, 1, 9), randomWord(random, 1, 40));
  ASSERT_NE(dictionary.field(kFirstMarker), 0);

  const auto write = [](const uint8_t* bytes, uint16_t count, void* handle, uint32_t offset) {
    std::copy_n(bytes, count, static_cast<uint8_t*>(handle) + offset);
    return LUMSTATUS_NONE;
  };
  Bytes joined;
  std::set<int> phases;
  for (LUMAWTUDBExportState state{}, before{1, 0};
       state.bPhase != before.bPhase || state.wPosition != before.wPosition;) {
    before = state;
    Bytes piece(256);
    uint32_t written = 0;
    uint16_t count = 0;
    ASSERT_EQ(LUMAWTUDBExport(&engine, piece.data(), 256, &written, write, &state, &count), LUMSTATUS_NONE);
    joined.insert(joined.end(), piece.begin(), piece.begin() + written);
    phases.insert(state.bPhase);
  }
  EXPECT_EQ(phases, (std::set{1, 2, 3}));
  EXPECT_TRUE(joined == exported());

  TestStores other;
  other.attachDictionary(64512);
  other.attachSubstitutions(20480);
  const auto read = [](uint8_t* bytes, uint16_t count, const void* handle, uint32_t offset) {
    std::copy_n(static_cast<const uint8_t*>(handle) + offset, count, bytes);
    return LUMSTATUS_NONE;
  };
  EXPECT_EQ(importInto(other, joined, read).rejected, 0);
  const auto sorted = [](auto items) { return std::multiset(items.begin(), items.end()); };
  EXPECT_TRUE(sorted(other.records()) == sorted(records()));
  EXPECT_EQ(other.exported().size(), joined.size());
}

TEST_F(Transfer, RefusesWhatItCannotExport) {
  addWord(u"cat");
  addEntry(std::u16string(64, u'€'), std::u16string(64, u'€'));
  const auto exportFrom = [&](LUMAWTUDBExportState state, uint32_t capacity = 256) {
    Bytes buffer(capacity);
    uint32_t written = 0;
    uint16_t count = 0;
    return LUMAWTUDBExport(&engine, buffer.data(), capacity, &written, nullptr, &state, &count);
  };
  EXPECT_EQ(exportFrom({}, 255), LUMSTATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(exportFrom({3, 0}, 402), LUMSTATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(exportFrom({3, 0}, 403), LUMSTATUS_NONE);
  EXPECT_EQ(exportFrom({4, 0}), LUMSTATUS_ERROR);
  EXPECT_EQ(exportFrom({1, 10240}), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(exportFrom({2, 10}), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(exportFrom({3, 10240 - 472}), LUMSTATUS_BAD_PARAM);
}

TEST_F(Transfer, RejectsMalformedRecordsOneByOne) {
  const Bytes malformed[] = {
      record(7, {{1, 0}}),
      record(3, {{3, 'a', 'b'}, {1, 0, 2}}),                            // the length comes too late
      record(3, {{1, 0, 2}, {3, 'a', 'b', 'c'}}),                       // too many symbols
      record(3, {{1, 0, 3}, {3, 'a', 'b'}}),                            // too few
      record(3, {{1, 0, 2}, {3, 'a', 'b'}, {1, 0, 60}}),                // the length changes
      record(3, {{1, 2}, {3, 'a', 'b'}}),                               // a field of the wrong size
      record(3, {{1, 0, 2}, {0, 0}, {3, 'a', 'b'}}),                    // tag 0
      record(3, {{1, 0, 2}, {3, 'a', 0xF0, 0x9F, 0x98, 0x80}}),         // beyond U+FFFF
      record(4, {{1, 2}, {2, 0, 9}, {3, 0, 9}, {4, 'a', 0xE2, 0x82}}),  // cut off
      record(4, {{1, 2}, {2, 0, 9}, {3, 0, 0}, {4, 'a', 'b'}}),         // no language
      record(4, {{1, 2}, {2, 0, 0}, {3, 0, 9}, {4, 'a', 'b'}}),         // no frequency
      record(5, {{1, 0, 9}, {2, 0, 2}, Bytes(34, 4)}),                  // a bitmap of 33 bytes
      record(6, {{1, 0, 1}, {2, 'a'}}),
      {3, 0, 4, 3, 0, 9, 'a'},  // a field longer than its record
  };
  const Bytes sound = record(1, {{9, 1}, {1, 0, 2}, {3, 0}, {4, 'o', 'k'}});
  for (Bytes stream : malformed) {
    LUMAWRUDBReset(&engine);
    stream.insert(stream.end(), sound.begin(), sound.end());
    stream.insert(stream.end(), {6, 0, 64, 1});  // runs past the end
    EXPECT_EQ(importInto(*this, stream), (Outcome{LUMSTATUS_NONE, 1, 2})) << testing::PrintToString(stream);
    EXPECT_EQ(records(), (DictionaryWords{{u"ok", 0}}));
  }
}

TEST_F(Transfer, MergesFrequenciesOfKnownWords) {
  const struct {
    uint16_t current, imported, merged;
  } cases[] = {{160, 500, 500},   {500, 160, 500},       {160, 64010, 160},
               {64010, 500, 500}, {64005, 64010, 64010}, {64010, 64005, 64010}};
  for (const auto& [current, imported, merged] : cases) {
    LUMAWRUDBReset(&engine);
    _LUMAWRUDBAddUserWord(engine, u"ab", current);
    const Bytes frequency{2, static_cast<uint8_t>(imported >> 8), static_cast<uint8_t>(imported)};
    EXPECT_EQ(importInto(*this, record(3, {{1, 0, 2}, frequency, {3, 'a', 'b'}})).accepted, 1);
    EXPECT_EQ(records(), (DictionaryWords{{u"ab", merged}}));
  }

  LUMAWRUDBReset(&engine);
  importInto(*this, record(4, {{1, 2}, {2, 0, 54}, {3, 0, 12}, {4, 'a', 'b'}}));
  importInto(*this, record(4, {{1, 2}, {2, 0, 99}, {3, 0, 9}, {4, 'a', 'b'}}));
  EXPECT_EQ(records(), (DictionaryWords{{u"ab", 99, 12}}));
}

TEST_F(Transfer, TakesABitmapOnlyForTheSameList) {
  useLanguage({.words = {u"the"}, .substitutions = {{u"u", u"you"}, {u"r", u"are"}}});
  EXPECT_EQ(importInto(*this, record(5, {{1, 0, 9}, {2, 0, 3}, {3, 0, 0}, {4, 0}})).rejected, 1);
  EXPECT_EQ(importInto(*this, record(5, {{1, 0, 9}, {2, 0, 2}, {3, 0, 1}, {4, 2}})).accepted, 1);
  EXPECT_EQ(entries(), (Entries{{u"r", u"are"}}));
}

}  // namespace
}  // namespace zo::test
