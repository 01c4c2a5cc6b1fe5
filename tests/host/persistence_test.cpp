// The user's data across restarts, damaged files and writes that fail.
#include <algorithm>
#include <chrono>
#include <functional>

#include "host/files.h"
#include "host/host_fixture.h"
#include "host/state.h"
#include "host/system_fixture.h"
#include "host/user_words.h"
#include "learning/model/block.h"
#include "platform/platform.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

class Persistence : public HostFixture {
 protected:
  // Starts while another engine holds the folder, and does `meanwhile`; then that one ends, and the next to hold the
  // folder does `next` and ends too, so that this one takes the folder over at its next save.
  template <typename Meanwhile, typename Next>
  void startBesideOthers(Meanwhile meanwhile, Next next) {
    platform::releaseDataFolder();
    {
      const OtherProcess first{[&] { restart(); }};
      restart();
      meanwhile();
    }
    const OtherProcess second{[&] {
      restart();
      next();
    }};
  }
};

constexpr char kExport[] = "app_db/dlm_export";
constexpr char kDump[] = "app_db/dlm_dump";
constexpr char kTouchDump[] = "app_db/stm_dump";
constexpr char kKeptExport[] = "app_db/dlm_export.bak";
constexpr char kKeptDump[] = "app_db/dlm_dump.bak";
constexpr char kOwedExport[] = "app_db/dlm_export.owed";
constexpr char kOwedDump[] = "app_db/dlm_dump.owed";
constexpr size_t kMaxModelWords = 7000;
constexpr size_t kDumpUpdateCounter = offsetof(LUMAWDLMInfo, updateCounter);
constexpr size_t kDumpWordCount = offsetof(LUMAWDLMInfo, wordCount);

// As a file looks that was written an hour ago.
void backdate(const std::string& path) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours{1});
}

void setLE(Bytes& bytes, size_t offset, uint32_t value, size_t size) {
  for (size_t byte = 0; byte < size; ++byte) bytes[offset + byte] = static_cast<uint8_t>(value >> 8 * byte);
}

// The words of a listing, in its order.
Words wordsOf(const std::u16string& listing) {
  Words words;
  for (size_t start = 0; start < listing.size();) {
    const size_t end = std::min(listing.find(u'|', start), listing.size());
    words.push_back(listing.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void addToModel(SymbView word) {
  ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())), LUMSTATUS_NONE);
}

TEST_F(Persistence, AddedAndDeletedWordsOutliveTheProcess) {
  restart();
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_EQ(get(kExport).size(), 78u);
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
  EXPECT_EQ(addWord(u"zorp"), ZO_ERR_GENERAL);

  restart();
  std::array<LUMSYMB, 65> listing;
  EXPECT_EQ(Zo_DLMGetWordAll(listing.data(), 65), 4);
  EXPECT_EQ(Zo_DLMGetWordAll(listing.data(), 64), -1);
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  restart();
  EXPECT_EQ(Zo_DLMGetWordCount(), 0);
}

TEST_F(Persistence, NeitherAFailedSaveNorADamagedFileCostsAWord) {
  restart();
  addWord(u"zorp");
  Bytes saved = get(kExport);
  EXPECT_EQ(withFileSizeLimit(40, [&] { return addWord(u"blorf"); }), ZO_ERR_FILE_IO);
  EXPECT_EQ(get(kExport), saved);
  EXPECT_FALSE(exists("app_db/dlm_export.tmp"));

  saved[50] ^= 1;
  put(kExport, saved);
  EXPECT_EQ(Zo_DLMReload(), ZO_ERR_ENGINE);
  EXPECT_EQ(Zo_DLMGetWordCount(), 2);

  saved[50] ^= 1;
  put(kExport, saved);
  EXPECT_EQ(Zo_DLMReload(), ZO_OK);
  EXPECT_EQ(userWords(), u"zorp");
}

TEST_F(Persistence, ADamagedExportIsKeptAsideBeforeItIsReplaced) {
  restart();
  for (const SymbView word : {u"zorp", u"blorf", u"quux"}) addWord(word);
  const auto damageThenAdd = [&](size_t offset, SymbView word) {
    Bytes damaged = get(kExport);
    damaged[offset] ^= 1;
    put(kExport, damaged);
    restart();
    EXPECT_EQ(Zo_DLMGetWordCount(), 0);
    EXPECT_EQ(addWord(word), ZO_OK);
    return damaged;
  };

  const Bytes first = damageThenAdd(20, u"plugh");
  EXPECT_TRUE(get(kKeptExport) == first);
  const Bytes second = damageThenAdd(10, u"xyzzy");
  EXPECT_TRUE(get(kKeptExport) == first);
  EXPECT_TRUE(get(kKeptExport + std::string{".1"}) == second);
  restart();
  EXPECT_EQ(userWords(), u"xyzzy");
}

TEST_F(Persistence, AnExportThatCouldNotBeReadIsReadAgainBeforeItIsReplaced) {
  restart();
  addWord(u"zorp");
  size_t exportSize = 0;
  const std::function<int(const SystemRequest&)> faults[] = {
      [](const SystemRequest& request) { return opensToRead(request, "/dlm_export") ? EIO : platform::kAdmit; },
      [&](const SystemRequest& request) {
        return request.kind == Request::Allocate && request.size == exportSize ? ENOMEM : platform::kAdmit;
      },
  };
  int words = 1;
  for (const auto& fault : faults) {
    exportSize = get(kExport).size();
    {
      System system;
      system.refuses = fault;
      restart();
    }
    EXPECT_EQ(Zo_DLMGetWordCount(), 0);
    EXPECT_EQ(addWord(u"word" + std::u16string(words, u'x')), ZO_OK);
    restart();
    EXPECT_EQ(Zo_DLMGetWordCount(), ++words);
  }

  // One that still cannot be read when the model is saved is owed, and the next start reads it.
  const Bytes saved = get(kExport);
  {
    System system;
    system.refuses = faults[0];
    restart();
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
  }
  EXPECT_TRUE(get(kOwedExport) == saved);
  EXPECT_FALSE(exists(kKeptExport));
  restart();
  EXPECT_THAT(wordsOf(userWords()), testing::UnorderedElementsAre(u"plugh", u"wordxx", u"wordx", u"zorp"));
}

// A kill at any moment of the save must leave the file where the next start reads it.
TEST_F(Persistence, AFileKeptAsideStaysAtItsNameUntilTheSaveReplacesIt) {
  restart();
  addWord(u"zorp");
  const Bytes saved = get(kExport);
  const auto unreadable = [](const SystemRequest& request) { return opensToRead(request, "/dlm_export") ? EIO : 0; };
  const auto createsDraft = [](const SystemRequest& request) {
    return request.kind == Request::Create && request.path.ends_with("/dlm_export.tmp");
  };
  {
    System system;
    system.refuses = unreadable;
    restart();
    // The save that fails leaves the file as it was, to be read at the next start.
    system.refuses = [&](const SystemRequest& request) {
      return request.kind == Request::Rename && request.path.ends_with(".tmp") ? EIO : unreadable(request);
    };
    EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FILE_IO);
    EXPECT_TRUE(get(kExport) == saved);

    bool inPlace = false;
    system.refuses = [&](const SystemRequest& request) {
      if (createsDraft(request)) inPlace = get(kExport) == saved;
      return unreadable(request);
    };
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
    EXPECT_TRUE(inPlace);
  }
  EXPECT_TRUE(get(kOwedExport) == saved);
  restart();
  // A change whose save failed stays in memory, and goes with the next save.
  EXPECT_THAT(wordsOf(userWords()), testing::UnorderedElementsAre(u"plugh", u"blorf", u"zorp"));
}

// As on a file system without second names: the file is moved to its owed name, where every start reads it.
TEST_F(Persistence, AFileThatCanHaveNoSecondNameIsMovedWhereItIsReadAgain) {
  restart();
  addWord(u"zorp");
  const Bytes saved = get(kExport);
  System system;
  const auto noSecondNames = [](const SystemRequest& request) {
    if (request.kind == Request::Link) return EPERM;
    return opensToRead(request, "/dlm_export") ? EIO : platform::kAdmit;
  };
  system.refuses = noSecondNames;
  restart();
  system.refuses = [&](const SystemRequest& request) {
    return request.kind == Request::Rename && request.path.ends_with(".tmp") ? EIO : noSecondNames(request);
  };
  EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FILE_IO);
  EXPECT_TRUE(get(kExport) == saved || get(kOwedExport) == saved);

  system.refuses = noSecondNames;
  EXPECT_EQ(addWord(u"plugh"), ZO_OK);
  EXPECT_TRUE(get(kOwedExport) == saved);
  EXPECT_FALSE(exists(kKeptExport));
}

// The second name that a failed save gave the file is the one that the next reuses.
TEST_F(Persistence, AFileThatStillCannotBeReadOutlastsAnyNumberOfFailedSaves) {
  constexpr int kFailedSaves = 12;
  restart();
  addWord(u"zorp");
  {
    System system;
    system.refuses = [](const SystemRequest& request) {
      if (opensToRead(request, "/dlm_export")) return EIO;
      return request.kind == Request::Write && request.path.ends_with(".tmp") ? ENOSPC : platform::kAdmit;
    };
    restart();
    for (int save = 0; save < kFailedSaves; ++save) EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FILE_IO);
  }
  int names = 0;
  for (const auto& entry : std::filesystem::directory_iterator{data / "app_db"}) {
    names += entry.path().filename().string().starts_with("dlm_export.");
  }
  EXPECT_LE(names, 1);
  EXPECT_EQ(addWord(u"plugh"), ZO_OK);
  restart();
  EXPECT_EQ(userWords(), u"plugh|blorf|zorp");
}

TEST_F(Persistence, ADumpAndAnExportJoinWithTheNewerWinning) {
  startTyping();
  addWord(u"zorp");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes dump = get(kDump);
  addWord(u"blorf");
  EXPECT_FALSE(exists(kDump));
  const auto wordsAfterRestart = [&] {
    startTyping();
    return Zo_DLMGetWordCount();
  };
  EXPECT_EQ(wordsAfterRestart(), 2);

  put(kDump, dump);
  EXPECT_EQ(wordsAfterRestart(), 2);
  put(kDump, {dump.begin(), dump.end() - 1});
  EXPECT_EQ(wordsAfterRestart(), 2);
  put(kDump, Bytes(dump.size(), 0xFF));
  EXPECT_EQ(wordsAfterRestart(), 2);

  // What the newer one deleted stays deleted, and what it learned stays learned.
  std::filesystem::remove(data / kDump);
  startTyping();
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  put(kDump, dump);
  backdate(data / kDump);
  EXPECT_EQ(wordsAfterRestart(), 1);
  EXPECT_EQ(userWords(), u"blorf");
  ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, u"quux", 4), LUMSTATUS_NONE);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  EXPECT_EQ(wordsAfterRestart(), 2);
  EXPECT_THAT(userWords(), testing::AnyOf(u"quux|blorf", u"blorf|quux"));
}

TEST_F(Persistence, OnlyADumpThatAttachingChangedIsKeptAside) {
  startTyping();
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes empty = get(kDump);
  const std::u16string text = u"the cat sat on the mat and the zorp sat on the cat";
  ASSERT_EQ(LUMAWDLMScanBuf(&gIMEInfo.engine, text.data(), static_cast<uint32_t>(text.size()), 0,
                            static_cast<uint32_t>(text.size() - 1), 0, 1, 1, 0),
            LUMSTATUS_NONE);
  addToModel(u"blorf");
  ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"cat", 3), LUMSTATUS_NONE);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes learned = get(kDump);

  for (const auto& [dump, keptAside] :
       {std::pair{empty, false}, std::pair{learned, false}, std::pair{Bytes(empty.size(), 0xFF), true}}) {
    std::filesystem::remove(data / kKeptDump);
    std::filesystem::remove(data / kExport);
    put(kDump, dump);
    restart();
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
    EXPECT_FALSE(exists(kDump));
    EXPECT_EQ(exists(kKeptDump), keptAside);
    EXPECT_NE(userWords().find(u"plugh"), std::u16string::npos);
  }
}

TEST_F(Persistence, TheSoundWordsOfAMendedDumpAreUsedAndTheDumpIsKept) {
  restart();
  for (const SymbView word : {u"zorp", u"blorf", u"quux"}) addToModel(word);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes dump = get(kDump);

  // The dump has no checksum: a lower word count, or a unit of a word changed, is seen only by the repair.
  Bytes lowered = dump;
  setLE(lowered, kDumpWordCount, 2, 2);
  Bytes misspelt = dump;
  const Bytes blorf = fromHex("6200 6C00 6F00 7200 6600");
  const auto units = std::search(misspelt.begin(), misspelt.end(), blorf.begin(), blorf.end());
  ASSERT_NE(units, misspelt.end());
  units[2] = 'k';

  for (const Bytes& damaged : {lowered, misspelt}) {
    std::filesystem::remove(data / kExport);
    std::filesystem::remove(data / kKeptDump);
    put(kDump, damaged);
    restart();
    EXPECT_EQ(Zo_DLMGetWordCount(), 2);
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
    EXPECT_FALSE(exists(kDump));
    EXPECT_TRUE(get(kKeptDump) == damaged);
    restart();
    EXPECT_EQ(Zo_DLMGetWordCount(), 3);
  }
}

TEST_F(Persistence, ADumpThatCouldNotBeReadIsReadAgainBeforeItIsReplaced) {
  const auto refusingTheDump = [&](auto action) {
    System system;
    system.refuses = [](const SystemRequest& request) {
      return opensToRead(request, "/dlm_dump") ? EIO : platform::kAdmit;
    };
    return action();
  };
  // Either save: the export's and the dump's own.
  const std::function<ZoStatus()> saves[] = {[&] { return addWord(u"plugh"); }, [] { return Zo_DLMFlush(); }};
  for (const auto& save : saves) {
    for (const char* name : {kExport, kDump}) std::filesystem::remove(data / name);
    restart();
    addWord(u"zorp");
    addToModel(u"blorf");  // only the dump has it
    ASSERT_EQ(Zo_DLMFlush(), ZO_OK);

    refusingTheDump([&] { restart(); });
    EXPECT_EQ(userWords(), u"zorp");
    EXPECT_EQ(save(), ZO_OK);
    EXPECT_FALSE(exists(kKeptDump));
    restart();
    EXPECT_NE(userWords().find(u"blorf"), std::u16string::npos);
  }

  // One that still cannot be read is owed, never kept as damaged, and the next start reads it.
  const Bytes dump = get(kDump);
  refusingTheDump([&] {
    restart();
    EXPECT_EQ(addWord(u"xyzzy"), ZO_OK);
  });
  EXPECT_TRUE(get(exists(kOwedDump) ? kOwedDump : kDump) == dump);
  EXPECT_FALSE(exists(kKeptDump));
  restart();
  EXPECT_NE(userWords().find(u"blorf"), std::u16string::npos);

  // The dump's own save, which must have the dump's name, moves it to its owed name.
  addToModel(u"quux");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes flushed = get(kDump);
  refusingTheDump([&] {
    restart();
    EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
  });
  EXPECT_TRUE(get(kOwedDump) == flushed);
  EXPECT_FALSE(get(kDump) == flushed);
  EXPECT_FALSE(exists(kKeptDump));
  restart();
  EXPECT_NE(userWords().find(u"quux"), std::u16string::npos);
}

// A dump is written after the export that it outdates, so its counter and its time agree on which file is newer.
TEST_F(Persistence, FilesThatDisagreeOnWhichIsNewerJoinWithoutDeletionsAndAreKept) {
  const auto fresh = [&] {
    for (const char* name : {kExport, kDump, kKeptExport, kKeptDump}) std::filesystem::remove(data / name);
    restart();
    addWord(u"zorp");
    EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  };
  const std::function<void()> disagreements[] = {
      // A stale dump, whose deletion of zorp the user took back later, with its counter damaged high.
      [&] {
        fresh();
        addToModel(u"blorf");
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
        Bytes dump = get(kDump);
        EXPECT_EQ(addWord(u"zorp"), ZO_OK);
        setLE(dump, kDumpUpdateCounter, 0xFFFF0000, 4);
        put(kDump, dump);
        backdate(data / kDump);
      },
      // A dump newer than the export that deleted zorp, with its counter damaged low.
      [&] {
        fresh();
        for (const SymbView word : {u"zorp", u"blorf"}) addToModel(word);
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
        Bytes dump = get(kDump);
        setLE(dump, kDumpUpdateCounter, 0, 4);
        put(kDump, dump);
        backdate(data / kExport);
      },
  };
  for (const auto& disagreement : disagreements) {
    disagreement();
    const Bytes exported = get(kExport);
    const Bytes dump = get(kDump);
    restart();
    EXPECT_THAT(userWords(), testing::AnyOf(u"zorp|blorf", u"blorf|zorp"));

    // A save that fails leaves both where they were, to be read again.
    EXPECT_EQ(withFileSizeLimit(40, [&] { return addWord(u"plugh"); }), ZO_ERR_FILE_IO);
    EXPECT_TRUE(get(kExport) == exported);
    EXPECT_TRUE(get(kDump) == dump);
    EXPECT_EQ(Zo_DLMExport(), ZO_OK);
    EXPECT_TRUE(get(kKeptExport) == exported);
    EXPECT_TRUE(get(kKeptDump) == dump);
    restart();
    EXPECT_EQ(Zo_DLMGetWordCount(), 3);
  }
}

// Each learning of a word raises the counter, so a file of a model that learned a word again and again has a counter
// far above what a join gains by laying its few records on another.
void learnOften(SymbView word) {
  for (int time = 0; time < 200; ++time) addToModel(word);
}

bool offers(const std::u16string& listing, SymbView word) {
  return std::ranges::count(wordsOf(listing), std::u16string{word}) > 0;
}

// A join counts as written after every file that it joined, so that a save after it never leaves a pair of files
// that disagree on which is newer, whose deletions the next start would withhold.
TEST_F(Persistence, ADeletionSavedAfterAJoinOfFilesStaysDeleted) {
  const auto deleteLeavingTheDump = [&](System& system) {
    system.refuses = [](const SystemRequest& request) {
      return request.kind == Request::Remove && request.path.ends_with("/dlm_dump") ? EIO : platform::kAdmit;
    };
    EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
    EXPECT_TRUE(exists(kDump));
  };
  const std::function<void()> joinsThenDeletions[] = {
      // The dump outdates the export; the export's save after the deletion cannot remove the dump.
      [&] {
        restart();
        addWord(u"zorp");
        backdate(data / kExport);
        learnOften(u"quux");
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
        restart();
        System system;
        deleteLeavingTheDump(system);
      },
      // The export, unreadable at the start, moves to its owed name at a flush of many changes; the export's save of
      // the deletion cannot remove the flushed dump.
      [&] {
        restart();
        addWord(u"zorp");
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
        backdate(data / kExport);
        System system;
        system.refuses = [](const SystemRequest& request) {
          return opensToRead(request, "/dlm_export") ? EIO : platform::kAdmit;
        };
        restart();
        learnOften(u"quux");
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
        deleteLeavingTheDump(system);
      },
      // An owed copy of an early export joins beneath the export; a flush saves the deletion, with no fault.
      [&] {
        restart();
        addWord(u"zorp");
        const Bytes early = get(kExport);
        learnOften(u"quux");
        ASSERT_EQ(Zo_DLMExport(), ZO_OK);
        backdate(data / kExport);
        put(kOwedExport, early);
        restart();
        ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4), LUMSTATUS_NONE);
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
      },
      // A second engine reads the export of the one that held the folder, once it takes the folder over at a flush.
      [&] {
        restart();
        addWord(u"zorp");
        startBesideOthers([] {},
                          [&] {
                            learnOften(u"quux");
                            ASSERT_EQ(Zo_DLMExport(), ZO_OK);
                          });
        ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4), LUMSTATUS_NONE);
        ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
      },
  };
  for (const auto& joinThenDelete : joinsThenDeletions) {
    SCOPED_TRACE(&joinThenDelete - joinsThenDeletions);
    for (const char* name : {kExport, kDump, kOwedExport}) std::filesystem::remove(data / name);
    joinThenDelete();
    restart();
    const std::u16string listing = userWords();
    EXPECT_FALSE(offers(listing, u"zorp")) << narrow(listing);
    EXPECT_TRUE(offers(listing, u"quux"));
    EXPECT_FALSE(exists(kKeptExport) || exists(kKeptDump));
  }
}

// A file that a start could not read may hold many more changes than the model: a save that wrote the other file
// beside it would leave a pair that is newer by one's time and by the other's counter, and the next start would
// withhold the deletion that the save held. So the unread file moves first to its owed name, or nothing is saved.
TEST_F(Persistence, ASaveBesideAFileItCouldNotReadMovesThatFileFirst) {
  struct Row {
    const char* unread;
    const char* owed;
    ZoStatus (*saveUnread)();
    ZoStatus (*saveOther)();
  };
  for (const Row& row :
       {Row{kExport, kOwedExport, Zo_DLMExport, Zo_DLMFlush}, Row{kDump, kOwedDump, Zo_DLMFlush, Zo_DLMExport}}) {
    for (const char* name : {kExport, kDump, kOwedExport, kOwedDump}) std::filesystem::remove(data / name);
    const std::string unread = std::string{"/"} + std::filesystem::path{row.unread}.filename().string();
    restart();
    addWord(u"zorp");
    addWord(u"blorf");
    ASSERT_EQ(row.saveOther(), ZO_OK);
    learnOften(u"quux");
    {
      System system;
      system.refuses = [](const SystemRequest& request) {
        return request.kind == Request::Remove && request.path.ends_with("/dlm_dump") ? EIO : platform::kAdmit;
      };
      ASSERT_EQ(row.saveUnread(), ZO_OK);
    }
    const Bytes many = get(row.unread);
    for (const char* name : {kExport, kDump}) backdate(data / name);
    {
      System system;
      const auto unreadable = [&](const SystemRequest& request) { return opensToRead(request, unread) ? EIO : 0; };
      system.refuses = unreadable;
      restart();
      ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"blorf", 5), LUMSTATUS_NONE);
      system.refuses = [&](const SystemRequest& request) {
        return request.kind == Request::Rename && request.path.ends_with(unread) ? EIO : unreadable(request);
      };
      EXPECT_EQ(row.saveOther(), ZO_ERR_FILE_IO) << unread;
      EXPECT_TRUE(get(row.unread) == many);
      system.refuses = unreadable;
      EXPECT_EQ(row.saveOther(), ZO_OK);
    }
    EXPECT_TRUE(get(row.owed) == many) << unread;
    const std::string log = logOf([&] { restart(); });
    EXPECT_EQ(log.find("disagree"), std::string::npos) << unread;
    EXPECT_THAT(wordsOf(userWords()), testing::UnorderedElementsAre(u"zorp", u"quux")) << unread;
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
    EXPECT_FALSE(exists(kKeptExport) || exists(kKeptDump)) << unread;
  }
}

// Files that disagree on which is newer have a damaged counter, which the join does not take on: one near the
// counter's end would wrap within a few changes, and the next pair of files would disagree again, so that the next
// start withheld a deletion that they agree on.
TEST_F(Persistence, AJoinInDoubtTakesNoDamagedCounter) {
  restart();
  addWord(u"zorp");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  {
    System system;
    system.refuses = [](const SystemRequest& request) {
      return request.kind == Request::Remove && request.path.ends_with("/dlm_dump") ? EIO : platform::kAdmit;
    };
    EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  }
  Bytes dump = get(kDump);
  setLE(dump, kDumpUpdateCounter, 0xFFFFFFF0, 4);
  put(kDump, dump);
  backdate(data / kDump);
  EXPECT_THAT(logOf([&] { restart(); }), testing::HasSubstr("disagree"));
  EXPECT_EQ(addWord(u"plugh"), ZO_OK);

  for (int time = 0; time < 20; ++time) addToModel(u"quux");
  ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"plugh", 5), LUMSTATUS_NONE);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  backdate(data / kExport);
  EXPECT_EQ(logOf([&] { restart(); }).find("disagree"), std::string::npos);
  EXPECT_THAT(wordsOf(userWords()), testing::UnorderedElementsAre(u"zorp", u"blorf", u"quux"));

  // A dump newer than the export of many changes, with its counter damaged low: the join counts on from the dump, so
  // the export may not stay beside the dumps that follow, which have lower counters.
  for (const char* name : {kExport, kDump, kKeptExport, kKeptDump}) std::filesystem::remove(data / name);
  restart();
  addWord(u"zorp");
  learnOften(u"quux");
  addWord(u"blorf");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  dump = get(kDump);
  setLE(dump, kDumpUpdateCounter, 0, 4);
  put(kDump, dump);
  backdate(data / kExport);
  EXPECT_THAT(logOf([&] { restart(); }), testing::HasSubstr("disagree"));
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4), LUMSTATUS_NONE);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  EXPECT_EQ(logOf([&] { restart(); }).find("disagree"), std::string::npos);
  EXPECT_THAT(wordsOf(userWords()), testing::UnorderedElementsAre(u"blorf", u"quux"));
}

// A join reads the model anew, so an enumeration that runs over it starts again, even where the model had changed
// more often than the file that joined it.
TEST_F(Persistence, AnEnumerationOverAJoinStartsAgain) {
  restart();
  addWord(u"zorp");
  {
    System system;
    system.refuses = [](const SystemRequest& request) {
      return opensToRead(request, "/dlm_export") ? EIO : platform::kAdmit;
    };
    restart();
    learnOften(u"quux");
  }
  std::array<LUMSYMB, 64> word{};
  uint16_t length = 0;
  ASSERT_EQ(LUMAWDLMGetWord(&gIMEInfo.engine, word.data(), word.size(), &length, 1), LUMSTATUS_NONE);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  EXPECT_EQ(Zo_DLMGetWordCount(), 2);
  EXPECT_EQ(LUMAWDLMGetWord(&gIMEInfo.engine, word.data(), word.size(), &length, 1), LUMSTATUS_DB_CHANGED);
}

// Two joins cannot tell which of two changes of a word came later, and take a side whichever kind each is. An owed copy
// joins beneath the model, which wins: the copy's later deletion of zorp is undone, and its later blorf stays deleted.
// And a file that another engine saved while this one could not joins beneath this run's own changes, which win.
TEST_F(Persistence, AJoinThatCannotTellWhichChangeCameLaterTakesASide) {
  restart();
  addWord(u"zorp");
  addWord(u"blorf");
  EXPECT_EQ(Zo_DLMDelWord(u"blorf", 5), ZO_OK);
  const Bytes older = get(kExport);
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  put(kOwedExport, get(kExport));
  put(kExport, older);
  restart();
  EXPECT_EQ(userWords(), u"zorp");

  // This engine deletes zorp while another holds the folder; the next to hold it learns zorp again after that.
  startBesideOthers([] { EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_ERR_FOLDER_IN_USE); },
                    [] {
                      addToModel(u"zorp");
                      ASSERT_EQ(Zo_DLMExport(), ZO_OK);
                    });
  EXPECT_EQ(addWord(u"quux"), ZO_OK);
  restart();
  EXPECT_EQ(userWords(), u"quux");
}

// The language of the words that the model learns while English is in use.
constexpr uint16_t kEnglishWords = 0x0109;

// The model learns a word as a change event from elsewhere teaches it.
void learnByEvent(SymbView word, uint16_t language, int8_t source) {
  LUM_SYNC_EventStruct record{.eType = LUM_SYNC_EVENT_SET_WORD};
  record.word = {.wLanguage = language, .wCount = 1, .bSource = source, .bWordLen = static_cast<uint8_t>(word.size())};
  std::ranges::copy(word, record.word.sWord.begin());
  std::array<uint8_t, 255> event{};
  uint32_t size = 0;
  ASSERT_EQ(LUM_SYNC_ConvertStructToEvent(&record, event.data(), event.size(), &size), LUMSTATUS_NONE);
  ASSERT_EQ(LUMAWDLMHandleEvents(&gIMEInfo.engine, event.data(), size), LUMSTATUS_NONE);
}

// The model learns a word for English, as the events of another device that typed it do. Typing and committing a word
// here does not give it a second record: the model learns it into the record that it holds for every language.
void learnInEnglish(SymbView word) { learnByEvent(word, kEnglishWords, 3); }

// A word held twice, for every language and for English, loses both records to its deletion: a change of this run,
// which the join with the dump read again before the save lays on top, and no word that the join lost.
TEST_F(Persistence, ADeletionAfterAReloadDamagesNoFile) {
  startTyping();
  addWord(u"zorp");
  learnInEnglish(u"zorp");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  ASSERT_EQ(Zo_DLMReload(), ZO_OK);
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  EXPECT_FALSE(exists(kKeptExport) || exists(kKeptDump));
  restart();
  EXPECT_FALSE(offers(userWords(), u"zorp"));
}

TEST_F(Persistence, AnEngineWhoseFolderAnotherProcessOwnsServesItsWordsAndSavesOnceTheOtherEnds) {
  {
    const OtherProcess owner{[&] {
      restart();
      addWord(u"zorp");
    }};
    const Bytes saved = get(kExport);
    const std::string log = logOf([&] { startTyping(); });
    EXPECT_THAT(log, testing::ContainsRegex("in use by another process"));
    EXPECT_EQ(log.find("in use"), log.rfind("in use"));
    EXPECT_EQ(userWords(), u"zorp");

    EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FOLDER_IN_USE);
    tap(u"cat");
    Zo_NoteCandAccept(Zo_GetActiveWordIndex());
    for (const auto save : {Zo_DLMExport, Zo_DLMFlush, Zo_STMFlush, Zo_ExportUDB}) {
      EXPECT_EQ(save(), ZO_ERR_FOLDER_IN_USE);
    }
    EXPECT_TRUE(get(kExport) == saved);
    EXPECT_FALSE(exists(kDump) || exists(kTouchDump) || exists("tudb.dat"));
  }
  // Once the other has ended, the next save takes the folder, and saves the change that waited too.
  EXPECT_EQ(addWord(u"quux"), ZO_OK);
  restart();
  EXPECT_THAT(wordsOf(userWords()), testing::IsSupersetOf({u"zorp", u"blorf", u"quux"}));
}

TEST_F(Persistence, AStartThatCouldNotLockTheFolderAsksAgainBeforeEachSave) {
  {
    System system;
    system.refuses = [](const SystemRequest& request) {
      return request.kind == Request::LockFolder ? EACCES : platform::kAdmit;
    };
    restart();
  }
  const OtherProcess owner{[&] {
    restart();
    addWord(u"zorp");
  }};
  const Bytes saved = get(kExport);
  EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FOLDER_IN_USE);
  EXPECT_TRUE(get(kExport) == saved);
}

TEST_F(Persistence, NothingIsSavedBeforeStartUp) {
  host::clearState(__func__);
  EXPECT_EQ(Zo_DLMFlush(), ZO_ERR_GENERAL);
  EXPECT_EQ(Zo_DLMExport(), ZO_ERR_GENERAL);
  EXPECT_TRUE(std::filesystem::is_empty(data / "app_db"));
}

TEST_F(Persistence, ADumpWhoseWordsDoNotAllFitBesideTheExportIsKeptAside) {
  const auto addWords = [](size_t first, size_t count) {
    for (size_t number = first; number < first + count; ++number) {
      std::u16string word = u"q";
      for (size_t rest = number; word.size() < 5; rest /= 26) word += static_cast<LUMSYMB>(u'a' + rest % 26);
      ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())), LUMSTATUS_NONE);
    }
  };
  restart();
  addWords(0, kMaxModelWords);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes dump = get(kDump);
  addWords(kMaxModelWords, 10);  // which pushes the oldest out of the model, and so out of the export
  ASSERT_EQ(Zo_DLMExport(), ZO_OK);
  put(kDump, dump);
  backdate(data / kDump);

  restart();
  EXPECT_EQ(Zo_DLMGetWordCount(), static_cast<int32_t>(kMaxModelWords));
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_TRUE(get(kKeptDump) == dump);
}

// A full model makes room for each event that it takes by dropping its oldest words, which may be the words of the
// batch's own earlier events: the explicit words of an owed copy stay in front, and the many learned words of the model
// that join it push one another out behind them. The join lost words, so the export is kept aside.
TEST_F(Persistence, AJoinThatDropsTheWordsOfItsOwnEventsKeepsTheFileAside) {
  constexpr size_t kExplicitWords = 6300;  // the most that a new learned word is still placed right behind
  const auto spelled = [](LUMSYMB first, size_t number) {
    std::u16string word(1, first);
    for (size_t rest = number; word.size() < 5; rest /= 26) word += static_cast<LUMSYMB>(u'a' + rest % 26);
    return word;
  };
  restart();
  for (size_t number = 0; number < kMaxModelWords - kExplicitWords + 20; ++number) {
    learnByEvent(spelled(u'q', number), kEnglishWords, 0);
  }
  ASSERT_EQ(Zo_DLMExport(), ZO_OK);
  const Bytes learned = get(kExport);
  std::filesystem::remove(data / kExport);
  restart();
  for (size_t number = 0; number < kExplicitWords; ++number) addToModel(spelled(u'z', number));
  ASSERT_EQ(Zo_DLMExport(), ZO_OK);
  put(kOwedExport, get(kExport));
  put(kExport, learned);

  restart();
  EXPECT_EQ(addWord(u"plugh"), ZO_OK);
  EXPECT_TRUE(get(kKeptExport) == learned);
}

TEST_F(Persistence, TheListingLeavesMarkerWordsOut) {
  restart();
  const std::u16string marker = u"VEL_RUDB_" + std::u16string(17, u'x');
  for (const std::u16string& word : {marker, marker.substr(0, 25), std::u16string{u"zorp"}}) {
    ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())), LUMSTATUS_NONE);
  }
  EXPECT_EQ(Zo_DLMGetWordCount(), 3);
  EXPECT_THAT(userWords(), testing::AnyOf(u"zorp|" + marker.substr(0, 25), marker.substr(0, 25) + u"|zorp",
                                          u"|zorp|" + marker.substr(0, 25), u"|" + marker.substr(0, 25) + u"|zorp"));
}

TEST_F(Persistence, AScanSavesOnlyPlausibleNewWords) {
  startTyping();
  const auto scan = [](SymbView text) {
    return Zo_ScanArticleForCustomWord(text.data(), static_cast<uint16_t>(text.size()));
  };
  EXPECT_EQ(scan(u"the cat zq abc123"), 0);
  EXPECT_FALSE(exists(kExport));
  EXPECT_EQ(scan(SymbView{u"\uFEFFthe zorps"}.substr(0, 9)), 1);
  startTyping();
  EXPECT_EQ(userWords(), u"zorp");

  const auto isValid = [](SymbView word) { return host::isValidWord(word.data(), static_cast<uint16_t>(word.size())); };
  for (const SymbView word : {u"abc", u"e-mail", u"abc12", u"\u00E9t\u00E9"}) EXPECT_TRUE(isValid(word));
  for (const SymbView word : {u"ab", u"e-ma_il", u"abc123", u"don't", u"\u0434\u043E\u043C"}) {
    EXPECT_FALSE(isValid(word));
  }
}

TEST_F(Persistence, AScanWhoseWordsCannotBeSavedSaysSo) {
  const auto scan = [] {
    const SymbView text = u"the zorp";
    return Zo_ScanArticleForCustomWord(text.data(), static_cast<uint16_t>(text.size()));
  };
  startTyping();
  EXPECT_EQ(withFileSizeLimit(40, scan), ZO_ERR_FILE_IO);
  startTyping();
  EXPECT_EQ(Zo_DLMGetWordCount(), 0);
  EXPECT_EQ(scan(), 1);
}

TEST_F(Persistence, TheTouchModelIsSavedOnlyWhileItIsInUse) {
  startTyping();
  ASSERT_EQ(Zo_SetKdb(kQwerty, VEL_KIDNone, 0, 0.5f), ZO_OK);
  EXPECT_EQ(Zo_STMFlush(), ZO_OK);
  EXPECT_FALSE(exists(kTouchDump));

  startTyping();
  const auto flushed = [&] {
    EXPECT_EQ(Zo_STMFlush(), ZO_OK);
    return get(kTouchDump);
  };
  const Bytes untrained = flushed();
  tap(u"cat");
  Zo_NoteCandAccept(Zo_GetActiveWordIndex());
  EXPECT_EQ(withFileSizeLimit(40, Zo_STMFlush), ZO_ERR_FILE_IO);
  EXPECT_TRUE(get(kTouchDump) == untrained);
  const Bytes trained = flushed();
  EXPECT_FALSE(trained == untrained);

  restart();
  EXPECT_TRUE(flushed() == trained);
  put(kTouchDump, {trained.begin(), trained.end() - 1});
  startTyping();
  EXPECT_TRUE(flushed() == untrained);
}

TEST_F(Persistence, APrivateCopyIsUsedWhenItFits) {
  restart();
  const Bytes packaged = readFile(sourcePath("app/assets/kyr_raw/mdb_url"));
  Bytes buffer(packaged.size() + 2, 0xAA);
  int32_t length = -1;
  const auto load = [&](auto loader, const char* name) { return loader(name, buffer.data(), buffer.size(), &length); };

  EXPECT_EQ(load(host::loadDB_NoDef, "mdb_url"), ZO_ERR_FILE_OPEN);
  EXPECT_EQ(buffer.front(), 0xAA);
  put("app_db/mdb_url", Bytes(buffer.size(), 1));
  EXPECT_EQ(load(host::loadDB, "mdb_url"), ZO_OK);
  EXPECT_EQ(buffer, Bytes(buffer.size(), 1));

  put("app_db/mdb_url", Bytes(buffer.size() + 1, 1));
  EXPECT_EQ(load(host::loadDB_NoDef, "mdb_url"), ZO_ERR_GENERAL);
  EXPECT_EQ(load(host::loadDB, "mdb_url"), ZO_OK);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), packaged);
  EXPECT_EQ(buffer.back(), 0);

  EXPECT_EQ(load(host::loadDB, "mdb_none"), ZO_OK);  // empty
  EXPECT_EQ(load(host::loadDB, "nowhere"), ZO_ERR_FILE_IO);
  EXPECT_EQ(length, 0);
}

}  // namespace
}  // namespace zo::test
