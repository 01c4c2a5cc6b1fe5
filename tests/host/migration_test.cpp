// The old user dictionary's move into the learned model, through damaged files and calls that fail.
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "host/dictionary_files.h"
#include "host/host_fixture.h"
#include "host/migration.h"
#include "host/system_fixture.h"
#include "learning/model/block.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

constexpr char kExport[] = "app_db/dlm_export";

std::string utf8(SymbView words) { return {words.begin(), words.end()}; }  // the words here are ASCII

class Migration : public HostFixture {
 protected:
  static constexpr uint16_t kOldSize = 20480;
  static constexpr uint16_t kNewSize = 64512;
  static constexpr size_t kChecksumField = 2;
  static constexpr size_t kUserWordsField = 6;
  static constexpr size_t kReorderedWordsField = 8;
  static constexpr int32_t kMaxModelWords = 7000;
  static constexpr size_t kMoreWordsThanTheModelHolds = kMaxModelWords + 10;

  static Bytes dictionaryOf(uint16_t size, const Words& words = {u"cat", u"zorp"}) {
    return dictionaryImageOf(size, words);
  }

  void expectBackedUp(const Bytes& image) {
    EXPECT_FALSE(exists("udb"));
    EXPECT_TRUE(get("udb.bak") == image);
  }
};

TEST_F(Migration, MovesTheWordsOfEitherSizeIntoTheModel) {
  for (const uint16_t size : {kNewSize, kOldSize}) {
    std::filesystem::remove(data / kExport);
    put("udb", dictionaryOf(size));
    restart();
    EXPECT_FALSE(exists("udb") || exists("udb.bak"));
    EXPECT_EQ(get("tudb.dat").size(), size == kOldSize ? 39u : 0u);
    restart();
    EXPECT_EQ(userWords(), u"zorp|cat");
  }
}

TEST_F(Migration, TakesAnEmptyDictionaryAndRunsOnlyWithoutAModel) {
  put("udb", dictionaryOf(kOldSize, {}));
  restart();
  EXPECT_FALSE(exists("udb") || exists("udb.bak"));

  put("udb", dictionaryOf(kOldSize));
  put(kExport, {});
  restart();
  EXPECT_TRUE(exists("udb"));
  EXPECT_EQ(Zo_DLMGetWordCount(), 0);
}

TEST_F(Migration, KeepsADamagedDictionaryWhateverItsCountsSay) {
  const std::function<void(Bytes&)> damages[] = {
      [](Bytes& image) { image[2] ^= 1; },
      [](Bytes& image) {
        setStoreField(image, kUserWordsField, 0);
        setStoreField(image, kReorderedWordsField, 0);
      },
  };
  for (const uint16_t size : {kOldSize, kNewSize}) {
    for (const auto& damage : damages) {
      std::filesystem::remove(data / "udb.bak");
      Bytes image = dictionaryOf(size);
      damage(image);
      put("udb", image);
      restart();
      expectBackedUp(image);
      EXPECT_EQ(Zo_DLMGetWordCount(), 0);
    }
  }
}

// The update counter, the reserved words and the inside of a free block hold nothing that a word needs.
TEST_F(Migration, MovesADictionaryChangedOnlyWhereNothingIsStored) {
  constexpr size_t kUpdateCounter = 4, kReserved = 14, kInsideTheFirstFreeBlock = 1540;
  for (const uint16_t size : {kOldSize, kNewSize}) {
    for (const size_t offset : {kUpdateCounter, kReserved, kInsideTheFirstFreeBlock}) {
      std::filesystem::remove(data / kExport);
      Bytes image = dictionaryOf(size);
      image[offset] ^= 1;
      put("udb", image);
      restart();
      EXPECT_FALSE(exists("udb") || exists("udb.bak"));
      EXPECT_EQ(userWords(), u"zorp|cat");
    }
  }
}

TEST_F(Migration, TakesTheImageFromTheStartOfALongerFile) {
  Bytes file = dictionaryOf(kNewSize);
  file.resize(file.size() + 100, 0xEE);
  put("udb", file);
  restart();
  EXPECT_FALSE(exists("udb") || exists("udb.bak"));
  EXPECT_EQ(userWords(), u"zorp|cat");
}

TEST_F(Migration, UsesTheWordsThatArriveAndKeepsTheDictionaryAside) {
  // More words than the model has room for: all of two letters, then enough of three, as only so few bytes each leave
  // the dictionary room for them.
  std::u16string letters;
  for (LUMSYMB letter = u'a'; letter <= u'z'; ++letter) letters += letter;
  for (LUMSYMB letter = u'\u00E0'; letter <= u'\u00FE'; ++letter) {
    if (letter != u'\u00F7') letters += letter;  // not the division sign
  }
  Words many;
  for (const LUMSYMB first : letters) {
    for (const LUMSYMB second : letters) many.push_back({first, second});
  }
  for (LUMSYMB first = u'a'; many.size() < kMoreWordsThanTheModelHolds; ++first) {
    for (LUMSYMB second = u'a'; second <= u'z' && many.size() < kMoreWordsThanTheModelHolds; ++second) {
      for (LUMSYMB third = u'a'; third <= u'z' && many.size() < kMoreWordsThanTheModelHolds; ++third) {
        many.push_back({first, second, third});
      }
    }
  }
  // A record that the transfer into the larger image refuses.
  Bytes refused = dictionaryOf(kOldSize);
  const Bytes zorp = fromHex("007A 006F 0072 0070");
  const auto record = std::search(refused.begin(), refused.end(), zorp.begin(), zorp.end());
  ASSERT_NE(record, refused.end());
  record[1] = ' ';
  setStoreField(refused, kChecksumField, dictionaryChecksum(refused));

  const auto migrate = [&](const Bytes& image) {
    std::filesystem::remove(data / kExport);
    std::filesystem::remove(data / "udb.bak");
    put("udb", image);
    restart();
    expectBackedUp(image);
    return Zo_DLMGetWordCount();
  };
  EXPECT_GT(migrate(dictionaryOf(kNewSize, many)), kMaxModelWords - 100);  // what the full model took stays in it
  // The records that the larger image took are used, and the backup keeps every word.
  EXPECT_EQ(migrate(refused), 1);
  EXPECT_EQ(userWords(), u"cat");
}

// Such a failure says nothing of the dictionary: it stays whole where it is, and the next start moves it.
TEST_F(Migration, LeavesTheDictionaryForTheNextStartWhenACallFails) {
  constexpr size_t kListingOfTwoWords = 2 * 65 * sizeof(LUMSYMB);
  struct Fault {
    uint16_t size;
    Request kind;
    std::string_view file;  // the end of its path; none for an allocation
    int error;
    bool onlyOnce;
    bool modelHoldsTheWords;
  };
  const Fault faults[] = {
      {kOldSize, Request::Write, "", ENOSPC, false, false},  // a full disk
      {kNewSize, Request::Write, "", ENOSPC, false, true},
      {kOldSize, Request::OpenToRead, "/udb", EIO, true, false},
      {kNewSize, Request::OpenToRead, "/udb", EIO, true, false},
      {kNewSize, Request::Read, "/udb", EIO, true, false},
      {kOldSize, Request::Create, "/tudb.dat.tmp", ENOSPC, true, false},
      {kOldSize, Request::Write, "/tudb.dat.tmp", ENOSPC, true, false},
      {kOldSize, Request::OpenToRead, "/tudb.dat", EIO, true, false},
      {kOldSize, Request::Read, "/tudb.dat", EIO, true, false},
      {kNewSize, Request::Allocate, "", ENOMEM, true, false},
      {kNewSize, Request::Create, "/dlm_export.tmp", ENOSPC, true, true},
      {kNewSize, Request::Write, "/dlm_export.tmp", EIO, true, true},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(testing::Message() << "size " << fault.size << ", request " << static_cast<int>(fault.kind) << " "
                                    << fault.file << ", errno " << fault.error);
    for (const char* file : {kExport, "udb.bak", "tudb.dat"}) std::filesystem::remove(data / file);
    const Bytes image = dictionaryOf(fault.size);
    put("udb", image);
    {
      System system;
      bool refused = false;
      system.refuses = [&](const SystemRequest& request) {
        const bool matches = request.kind == fault.kind && request.path.ends_with(fault.file) &&
                             (fault.kind != Request::Allocate || request.size == kListingOfTwoWords);
        if (!matches || (refused && fault.onlyOnce)) return platform::kAdmit;
        refused = true;
        return fault.error;
      };
      restart();
      EXPECT_TRUE(refused);
    }
    EXPECT_TRUE(get("udb") == image);
    EXPECT_FALSE(exists("udb.bak"));

    // Once the call goes through, the next save takes the words that the model lacks, and only then lets the file go.
    EXPECT_EQ(Zo_DLMGetWordCount(), fault.modelHoldsTheWords ? 2 : 0);
    EXPECT_EQ(addWord(u"blorf"), ZO_OK);
    EXPECT_FALSE(exists("udb") || exists("udb.bak"));
    restart();
    EXPECT_EQ(Zo_DLMGetWordCount(), 3);
  }
}

// Later in the run, with a language, substitutions, a kind of field and a word being typed, none of which the start
// had.
TEST_F(Migration, ASaveTakesTheOldWordsAsTheStartWouldHave) {
  put("udb", dictionaryOf(kOldSize));
  put("app_db/mdb_normal", fromHex("7A00 6F00 7200 7000 0D00 0A00"));  // zorp
  {
    System system;
    bool refused = false;
    system.refuses = [&](const SystemRequest& request) {
      if (request.kind != Request::OpenToRead || !request.path.ends_with("/udb") || refused) return platform::kAdmit;
      refused = true;
      return EIO;
    };
    restart();
  }
  ASSERT_EQ(setLanguage(english()), ZO_OK);  // which knows "cat"
  ASSERT_EQ(Zo_ASDBAddWord(u"brb", 3, u"be right back", 13), ZO_OK);
  ASSERT_EQ(Zo_SetKdb(kQwerty, VEL_KIDNone, 1, 0.5f), ZO_OK);
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
  tap(u"ca");
  const auto sources = [] {
    const Settings& settings = gIMEInfo.shared.settings;
    return std::array{settings.bLdbEnabled,  settings.bDlmEnabled,  settings.bCdbEnabled,
                      settings.bRudbEnabled, settings.bAsdbEnabled, settings.bMdbEnabled};
  };
  const auto before = sources();

  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  EXPECT_EQ(exactWord(), u"ca");
  EXPECT_EQ(sources(), before);
  EXPECT_EQ(get("tudb.dat").size(), 39u);  // the two words, and no substitution
  EXPECT_FALSE(exists("udb") || exists("udb.bak"));
  restart();
  EXPECT_EQ(userWords(), u"zorp|cat|blorf");
}

// A failed stat is not a missing file, whether of the dictionary or of a model file that would keep it from moving.
// Refused once, the dictionary moves at the next save; refused throughout, the model is saved all the same, and the
// dictionary's words join it at the first start after the fault.
TEST_F(Migration, AFileThatCouldNotBeMeasuredIsNotTakenForNone) {
  for (const std::string_view measured : {"/udb", "/dlm_dump", "/dlm_export"}) {
    for (const bool onlyOnce : {true, false}) {
      SCOPED_TRACE(testing::Message() << measured << (onlyOnce ? " once" : " throughout"));
      for (const char* file : {kExport, "app_db/dlm_dump"}) std::filesystem::remove(data / file);
      put("udb", dictionaryOf(kNewSize));
      {
        System system;
        bool refused = false;
        system.refuses = [&](const SystemRequest& request) {
          if (request.kind != Request::Inspect || !request.path.ends_with(measured) || (refused && onlyOnce)) {
            return platform::kAdmit;
          }
          refused = true;
          return EIO;
        };
        restart();
        EXPECT_EQ(addWord(u"blorf"), ZO_OK);
        EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
      }
      restart();
      EXPECT_EQ(Zo_DLMGetWordCount(), 3);
      EXPECT_EQ(Zo_DLMExport(), ZO_OK);
      EXPECT_FALSE(exists("udb") || exists("udb.owed") || exists("udb.bak"));
    }
  }
}

// A dictionary beside a model file was moved into the model already, and the user may have deleted its words since.
// A start that cannot look at the model's files learns from the listing of their folder only that a name is taken,
// which a folder may take as well as a saved model: it cannot tell whether the dictionary moved. The save that writes
// the model beside it moves it to its owed name, and the first start after the fault reads it beneath the model, so
// that it gives what the model lacks and undoes no deletion.
TEST_F(Migration, ReadsADictionaryBeneathTheModelWhereNoLookCanTellWhetherItMoved) {
  const Bytes image = dictionaryOf(kNewSize);
  struct Row {
    const char* what;
    std::function<void()> plant;  // at the export's name
    bool zorpListed;
  };
  const Row rows[] = {
      {"a saved model that deleted a word of the dictionary",
       [&] {
         restart();
         EXPECT_EQ(addWord(u"zorp"), ZO_OK);
         EXPECT_EQ(addWord(u"blorf"), ZO_OK);
         EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
       },
       false},
      {"a folder that holds a file",
       [&] {
         std::filesystem::create_directory(data / kExport);
         put(std::string{kExport} + "/inside", bytesOf("x"));
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const auto& entry : std::filesystem::directory_iterator{data.path()}) std::filesystem::remove_all(entry);
    std::filesystem::create_directory(data / "app_db");
    row.plant();
    put("udb", image);
    {
      System system;
      system.refuses = [](const SystemRequest& request) {
        return request.kind == Request::Inspect ? EIO : platform::kAdmit;
      };
      restart();
      EXPECT_EQ(addWord(u"quux"), ZO_OK);
    }
    EXPECT_FALSE(exists("udb"));
    EXPECT_TRUE(get("udb.owed") == image);
    restart();
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
    restart();
    const std::u16string words = u"|" + userWords() + u"|";
    for (const SymbView word : {u"|cat|", u"|quux|", u"|plugh|"})
      EXPECT_NE(words.find(word), words.npos) << utf8(words);
    EXPECT_EQ(words.find(u"|zorp|") != words.npos, row.zorpListed) << utf8(words);
    EXPECT_FALSE(exists("udb") || exists("udb.owed") || exists("udb.bak"));
  }
}

// Whatever name they lie under and whenever they are read, old words join beneath the model: a word that the model
// holds as deleted stays deleted, and the dictionary counts as moved.
TEST_F(Migration, OldWordsNeverUndoADeletion) {
  const Bytes image = dictionaryOf(kNewSize);
  const auto clear = [&] {
    for (const auto& entry : std::filesystem::directory_iterator{data.path()}) std::filesystem::remove_all(entry);
    std::filesystem::create_directory(data / "app_db");
  };
  // A copy that an earlier run could not read, read at a start.
  clear();
  restart();
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  put("udb.owed", image);
  restart();
  EXPECT_EQ(userWords(), u"cat");
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  EXPECT_FALSE(exists("udb.owed") || exists("udb.bak"));
  restart();
  EXPECT_EQ(userWords(), u"blorf|cat");

  // A dictionary that the start could not read, read at the save of a deletion made since.
  clear();
  put("udb", image);
  {
    System system;
    system.refuses = [](const SystemRequest& request) { return opensToRead(request, "/udb") ? EIO : platform::kAdmit; };
    restart();
  }
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  EXPECT_FALSE(exists("udb") || exists("udb.owed") || exists("udb.bak"));
  restart();
  EXPECT_EQ(userWords(), u"cat");

  // A copy beside the export that holds the deletion, at a start that could not read the export: the copy waits until a
  // read of the export joins the deletion in, at the save if the fault has passed by then, else at the next start. A
  // save under the fault keeps the unread export as an owed copy, and the copy still waits for the next start.
  for (const int savesUnderFault : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << savesUnderFault << " saves with the export unread");
    clear();
    restart();
    EXPECT_EQ(addWord(u"zorp"), ZO_OK);
    EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
    put("udb.owed", image);
    const std::u16string added[] = {u"blorf", u"plugh"};
    {
      System system;
      system.refuses = [](const SystemRequest& request) {
        return opensToRead(request, "/dlm_export") ? EIO : platform::kAdmit;
      };
      restart();
      for (int save = 0; save < savesUnderFault; ++save) EXPECT_EQ(addWord(added[save]), ZO_OK);
    }
    if (savesUnderFault == 0) {
      EXPECT_EQ(addWord(u"blorf"), ZO_OK);
    }
    restart();
    EXPECT_EQ(addWord(u"quux"), ZO_OK);
    EXPECT_FALSE(exists("udb.owed") || exists("udb.bak"));
    restart();
    const std::u16string words = u"|" + userWords() + u"|";
    for (const SymbView word : {u"|cat|", u"|blorf|", u"|quux|"})
      EXPECT_NE(words.find(word), words.npos) << utf8(words);
    if (savesUnderFault == 2) {
      EXPECT_NE(words.find(u"|plugh|"), words.npos) << utf8(words);
    }
    EXPECT_EQ(words.find(u"|zorp|"), words.npos) << utf8(words);
  }

  // A dictionary that the start moves, beside an owed copy of the model that holds the deletion.
  clear();
  restart();
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  std::filesystem::rename(data / kExport, data / "app_db/dlm_export.owed");
  put("udb", image);
  restart();
  EXPECT_EQ(userWords(), u"cat");
  EXPECT_FALSE(exists("udb"));
}

// A copy of the dump that the engine refuses at every read, as one of another version, is damaged, not owed: it is
// kept aside, and holds back none of the old words that wait for the whole model.
TEST_F(Migration, AnOwedDumpOfAnotherVersionHoldsNoOldWordBack) {
  restart();
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
  Bytes dump = get("app_db/dlm_dump");
  dump[offsetof(LUMAWDLMInfo, version)] = 0x7F;
  std::filesystem::remove(data / "app_db/dlm_dump");
  put("app_db/dlm_dump.owed", dump);
  put("udb.owed", dictionaryOf(kNewSize));
  restart();
  EXPECT_EQ(addWord(u"quux"), ZO_OK);
  restart();
  const std::u16string words = u"|" + userWords() + u"|";
  for (const SymbView word : {u"|cat|", u"|blorf|", u"|quux|"}) EXPECT_NE(words.find(word), words.npos) << utf8(words);
  EXPECT_FALSE(exists("app_db/dlm_dump.owed") || exists("udb.owed"));
  EXPECT_TRUE(get("app_db/dlm_dump.bak") == dump);
}

// Anything but a regular file in a model file's place is no model: it is owed, and the dictionary moves all the same.
TEST_F(Migration, RunsWhatLiesInAModelFilesPlaceIfItIsNoFile) {
  const Bytes image = dictionaryOf(kOldSize);
  for (const char* file : {kExport, "app_db/dlm_dump"}) {
    const std::function<void()> plants[] = {
        [&] { ASSERT_EQ(mkfifo((data / file).c_str(), 0600), 0); },
        [&] { std::filesystem::create_directory(data / file); },
    };
    for (const auto& plant : plants) {
      for (const auto& entry : std::filesystem::directory_iterator{data / "app_db"}) {
        std::filesystem::remove_all(entry.path());
      }
      put("udb", image);
      plant();
      SCOPED_TRACE(testing::Message() << file << " " << static_cast<int>(std::filesystem::status(data / file).type()));
      restart();
      EXPECT_EQ(userWords(), u"zorp|cat");
      EXPECT_EQ(addWord(u"blorf"), ZO_OK);
      restart();
      EXPECT_FALSE(exists("udb") || exists("udb.owed") || exists("udb.bak"));
      EXPECT_EQ(Zo_DLMGetWordCount(), 3);
    }
  }
}

// Such as a folder in its place: it is owed, as what may hold words, and the save that goes without it moves it aside.
TEST_F(Migration, KeepsAsideWhatCannotBeADictionary) {
  std::filesystem::create_directory(data / "udb");
  restart();
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  EXPECT_TRUE(std::filesystem::is_directory(data / "udb.owed"));
  EXPECT_FALSE(exists("udb") || exists("udb.bak"));
  restart();
  EXPECT_EQ(addWord(u"quux"), ZO_OK);
}

// With the dictionary attached, as during an upgrade.
TEST_F(Migration, AFailedWriteOfTheTransferOrTheDictionaryKeepsTheFileBeforeAndSaysSo) {
  const Bytes image = dictionaryOf(kNewSize);
  put("udb", image);
  put(kExport, {});
  restart();
  ASSERT_EQ(host::DLM_UDB_ReZoInit(), LUMSTATUS_NONE);
  ASSERT_EQ(host::UDB_init(), ZO_OK);
  ASSERT_EQ(Zo_ExportUDB(), ZO_OK);
  const Bytes stream = get("tudb.dat");
  ASSERT_EQ(LUMAWUDBAddWord(&gIMEInfo.engine, u"blorf", 5), LUMSTATUS_NONE);

  EXPECT_EQ(withFileSizeLimit(20, Zo_ExportUDB), ZO_ERR_FILE_IO);
  EXPECT_TRUE(get("tudb.dat") == stream);
  EXPECT_EQ(withFileSizeLimit(20, Zo_ImportUDB), ZO_ERR_FILE_IO);
  EXPECT_EQ(withFileSizeLimit(20, host::saveUDBToFile), ZO_ERR_FILE_IO);
  EXPECT_TRUE(get("udb") == image);
  EXPECT_FALSE(exists("udb.tmp") || exists("tudb.dat.tmp"));
}

// A transfer with no dictionary attached has nothing to import into: the request is refused, and nothing is written.
TEST_F(Migration, RefusesATransferImportWithoutADictionary) {
  // An empty transfer file, and the one that an upgrade leaves.
  for (const uint16_t size : {kNewSize, kOldSize}) {
    std::filesystem::remove(data / kExport);
    put("udb", dictionaryOf(size));
    restart();
    if (size == kNewSize) put("tudb.dat", {});
    const Bytes stream = get("tudb.dat");
    EXPECT_EQ(Zo_ImportUDB(), ZO_ERR_GENERAL);
    EXPECT_FALSE(exists("udb") || exists("udb.tmp"));
    EXPECT_TRUE(get("tudb.dat") == stream);
  }
}

// The dictionary could not be read at the start, so its words are in no model yet: an import into the dictionary that
// is attached, as during an upgrade, writes nothing over them, nor beside them.
TEST_F(Migration, ATransferImportLeavesADictionaryNotYetRead) {
  const Bytes image = dictionaryOf(kNewSize);
  put("udb", image);
  {
    TestStores other;
    other.attachDictionary(kNewSize);
    other.addWord(u"blorf");
    put("tudb.dat", other.exported());
  }
  {
    System system;
    system.refuses = [](const SystemRequest& request) { return opensToRead(request, "/udb") ? EIO : platform::kAdmit; };
    restart();
  }
  ASSERT_EQ(host::DLM_UDB_ReZoInit(), LUMSTATUS_NONE);
  gIMEInfo.abRUDBImage.fill(0);
  const LUMStatus attached =
      LUMAWRUDBInit(&gIMEInfo.engine, reinterpret_cast<LUMAWRUDBInfo*>(gIMEInfo.abRUDBImage.data()), kNewSize, nullptr);
  ASSERT_TRUE(attached == LUMSTATUS_NONE || attached == LUMSTATUS_DB_REINIT);
  EXPECT_EQ(Zo_ImportUDB(), ZO_ERR_FILE_IO);
  EXPECT_TRUE(get("udb") == image);
  EXPECT_FALSE(exists("udb.owed") || exists("udb.tmp"));
  restart();
  EXPECT_EQ(userWords(), u"zorp|cat");
}

TEST_F(Migration, IsLeftToTheEngineThatOwnsTheFolder) {
  const Bytes image = dictionaryOf(kOldSize);
  {
    const OtherProcess owner{[&] { restart(); }};
    put("udb", image);
    restart();
    EXPECT_TRUE(get("udb") == image);
    EXPECT_FALSE(exists(kExport) || exists("tudb.dat") || exists("udb.bak"));
  }
  restart();
  EXPECT_FALSE(exists("udb"));
  EXPECT_EQ(userWords(), u"zorp|cat");
}

TEST_F(Migration, ASaveOutlivesAPowerCut) {
  const auto powerCutAfter = [&](auto action) {
    System system;
    action();
    system.cutPower(data / "app_db");
    restart();
  };
  powerCutAfter([&] {
    restart();
    addWord(u"zorp");
    addWord(u"blorf");
  });
  EXPECT_EQ(Zo_DLMGetWordCount(), 2);

  std::filesystem::remove(data / kExport);
  put("udb", dictionaryOf(kNewSize));
  powerCutAfter([&] { restart(); });
  EXPECT_EQ(userWords(), u"zorp|cat");
}

}  // namespace
}  // namespace zo::test
