// Every file that holds the user's words, under faults that last, odd objects at its name and a second engine: no word
// is stranded, and saving comes back once the fault passes.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/host_fixture.h"
#include "host/state.h"
#include "host/system_fixture.h"
#include "learning/model/block.h"
#include "platform/platform.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

constexpr char kExport[] = "app_db/dlm_export";
constexpr char kDump[] = "app_db/dlm_dump";
constexpr char kTouch[] = "app_db/stm_dump";
constexpr uint16_t kOldDictionarySize = 20480;
constexpr uint16_t kDictionarySize = 64512;
constexpr int kEvery = -1;

// Whether a request names the file, by its full path or by its name in an open folder.
bool names(std::string_view path, std::string_view name) {
  return path == name || (path.ends_with(name) && path[path.size() - name.size() - 1] == '/');
}

// Refuses the requests of one kind on one file, or allocations of one size, the first `times` times or all of them,
// after admitting the first `skip`.
struct Refusal {
  Request kind;
  std::string file;  // none: any
  int error = EIO;
  int times = kEvery;
  size_t size = 0;  // of an allocation
  int skip = 0;
  int refused = 0;

  int operator()(const SystemRequest& request) {
    if (request.kind != kind || (times != kEvery && refused >= times)) return platform::kAdmit;
    const bool matches = kind == Request::Allocate ? request.size == size : file.empty() || names(request.path, file);
    if (!matches) return platform::kAdmit;
    if (skip > 0) {
      --skip;
      return platform::kAdmit;
    }
    ++refused;
    return error;
  }
};

class UserFiles : public HostFixture {
 protected:
  ~UserFiles() override { platform::releaseDataFolder(); }

  // The user's words, in any order.
  Words listed() {
    Words words;
    const std::u16string listing = userWords();
    for (size_t start = 0; start < listing.size();) {
      const size_t end = std::min(listing.find(u'|', start), listing.size());
      words.push_back(listing.substr(start, end - start));
      start = end + 1;
    }
    return words;
  }

  // Learned, and not saved.
  static void addToModel(SymbView word) {
    ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())), LUMSTATUS_NONE);
  }

  template <typename Action>
  static void refusing(Refusal& refusal, Action action) {
    System system;
    system.refuses = std::ref(refusal);
    action();
  }

  fs::file_type typeOf(const std::string& name) const { return fs::symlink_status(data / name).type(); }
  bool isPrivate(const std::string& name, mode_t type = S_IFREG, mode_t mode = 0600) const {
    struct stat facts;
    return lstat((data / name).c_str(), &facts) == 0 && (facts.st_mode & S_IFMT) == type &&
           (facts.st_mode & 07777) == mode;
  }

  static Bytes dictionaryOf(uint16_t size) { return dictionaryImageOf(size, {u"cat", u"zorp"}); }

  // Once the old dictionary's words are saved, none of its copies is left.
  void expectDictionarySettled() const { EXPECT_FALSE(exists("udb") || exists("udb.owed") || exists("udb.bak")); }

  void clearAppDb() const {
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) fs::remove_all(entry.path());
  }

  // An export that holds only zorp, beside a fresh one that holds only blorf.
  void planOwedExportCopy() {
    restart();
    ASSERT_EQ(addWord(u"zorp"), ZO_OK);
    const Bytes onlyZorp = get(kExport);
    clearAppDb();
    restart();
    ASSERT_EQ(addWord(u"blorf"), ZO_OK);
    put(kExport + std::string{".owed"}, onlyZorp);
  }

  // A trained touch model, saved.
  Bytes trainTouch() {
    startTyping();
    tap(u"cat");
    Zo_NoteCandAccept(Zo_GetActiveWordIndex());
    EXPECT_EQ(Zo_STMFlush(), ZO_OK);
    return get(kTouch);
  }

  ScratchFolder outside;  // where a planted link leads
};

// A fault that outlasts a read and its second try leaves the file owed, never kept aside as damaged, and its words come
// back at the first start after the fault.
TEST_F(UserFiles, AFileThatStaysUnreadableLosesNoWord) {
  struct Row {
    const char* file;  // which holds zorp and blorf
    Request kind;
    int times;
  };
  // Twice is at start-up and at the read before the first save; an allocation is of the file's size.
  const Row rows[] = {
      {kExport, Request::OpenToRead, 2}, {kDump, Request::OpenToRead, 2},      {kExport, Request::OpenToRead, kEvery},
      {kDump, Request::Read, kEvery},    {kExport, Request::Allocate, kEvery},
  };
  for (const auto& [file, kind, times] : rows) {
    SCOPED_TRACE(testing::Message() << file << ", request " << static_cast<int>(kind) << ", times " << times);
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) fs::remove(entry.path());
    restart();
    if (std::string_view{file} == kExport) {
      addWord(u"zorp");
      addWord(u"blorf");
    } else {
      addToModel(u"zorp");
      addToModel(u"blorf");
      ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
    }
    Refusal refusal{.kind = kind, .file = fs::path{file}.filename(), .times = times, .size = get(file).size()};
    if (kind == Request::Allocate) refusal.error = ENOMEM;
    refusing(refusal, [&] {
      restart();
      EXPECT_EQ(addWord(u"quux"), ZO_OK);
    });
    EXPECT_GT(refusal.refused, 0);
    EXPECT_FALSE(exists(file + std::string{".bak"}));

    restart();
    EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf", u"quux"));
    EXPECT_EQ(addWord(u"plugh"), ZO_OK);
    EXPECT_FALSE(exists(file + std::string{".owed"}));
    restart();
    EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf", u"quux", u"plugh"));
  }
}

// As after a restore that gave the file another owner.
TEST_F(UserFiles, AnOldDictionaryUnreadableForAWholeRunHoldsBackNoSave) {
  const Bytes image = dictionaryOf(kDictionarySize);
  put("udb", image);
  Refusal refusal{.kind = Request::OpenToRead, .file = "udb", .error = EACCES};
  refusing(refusal, [&] {
    restart();
    EXPECT_EQ(addWord(u"blorf"), ZO_OK);
    EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
    EXPECT_EQ(addWord(u"quux"), ZO_OK);
  });
  EXPECT_GT(refusal.refused, 0);
  EXPECT_TRUE(get(exists("udb") ? "udb" : "udb.owed") == image);

  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"cat", u"blorf", u"quux"));
  EXPECT_EQ(Zo_DLMExport(), ZO_OK);
  expectDictionarySettled();
  restart();
  EXPECT_EQ(Zo_DLMGetWordCount(), 4);
}

// The dump is newer than the export that the model started from: its deletion of zorp wins, and this run's own changes
// go on top.
TEST_F(UserFiles, ADumpReadLaterJoinsAsAtStartUp) {
  struct Row {
    const char* change;
    std::function<ZoStatus()> save;
    Words left;
  };
  const Row rows[] = {
      {"a word added", [this] { return addWord(u"quux"); }, {u"blorf", u"quux"}},
      {"a word deleted before the read", [] { return Zo_DLMDelWord(u"blorf", 5); }, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    for (const char* name : {kExport, kDump}) fs::remove(data / name);
    restart();
    addWord(u"zorp");
    addWord(u"blorf");
    ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4), LUMSTATUS_NONE);
    ASSERT_EQ(Zo_DLMFlush(), ZO_OK);

    Refusal refusal{.kind = Request::OpenToRead, .file = "dlm_dump", .times = 1};
    refusing(refusal, [&] { restart(); });
    EXPECT_EQ(refusal.refused, 1);
    EXPECT_EQ(row.save(), ZO_OK);
    EXPECT_THAT(listed(), testing::UnorderedElementsAreArray(row.left));
    restart();
    EXPECT_THAT(listed(), testing::UnorderedElementsAreArray(row.left));
  }
}

TEST_F(UserFiles, AReloadLeavesTheDumpToBeRead) {
  restart();
  addWord(u"zorp");
  addToModel(u"blorf");  // only the dump has it
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  restart();
  ASSERT_EQ(Zo_DLMReload(), ZO_OK);
  EXPECT_EQ(addWord(u"quux"), ZO_OK);
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf", u"quux"));
}

// The old dictionary's move writes the transfer file, which must take the folder's place.
TEST_F(UserFiles, AFolderAtTheTransferFileIsMovedAside) {
  for (const bool holdsAFile : {false, true}) {
    SCOPED_TRACE(holdsAFile ? "a folder that holds a file" : "an empty folder");
    for (const char* name : {kExport, "tudb.dat", "tudb.dat.owed"}) fs::remove_all(data / name);
    put("udb", dictionaryOf(kOldDictionarySize));
    fs::create_directory(data / "tudb.dat");
    if (holdsAFile) put("tudb.dat/inside", bytesOf("the user's"));
    restart();
    EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"cat"));
    EXPECT_EQ(addWord(u"blorf"), ZO_OK);
    restart();
    EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"cat", u"blorf"));
    expectDictionarySettled();
    EXPECT_TRUE(isPrivate("tudb.dat"));
    if (holdsAFile) {
      EXPECT_EQ(readFile(data / "tudb.dat.owed/inside"), bytesOf("the user's"));
    }
  }
}

// Every name up to .bak.12 is taken: the damaged file takes a fresh one, no copy is replaced, and the file stays at its
// name until its replacement is written.
TEST_F(UserFiles, KeptNamesNeverRunOut) {
  constexpr int kTaken = 13;
  struct Row {
    const char* file;
    std::function<Bytes()> damage;  // gives the damaged file
    std::function<ZoStatus()> save;
  };
  const Row rows[] = {
      {kExport,
       [this] {
         addWord(u"zorp");
         Bytes damaged = get(kExport);
         damaged[20] ^= 1;
         return damaged;
       },
       [this] { return addWord(u"blorf"); }},
      {kDump,
       [this] {
         addToModel(u"zorp");
         EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
         return Bytes(get(kDump).size(), 0xFF);
       },
       Zo_DLMFlush},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string file = row.file;
    std::vector<std::string> taken{file + ".bak"};
    for (int number = 1; number < kTaken; ++number) taken.push_back(file + ".bak." + std::to_string(number));
    taken.push_back(file + ".bak." + std::to_string(UINT64_MAX));  // no number comes after it
    for (const std::string& name : taken) put(name, bytesOf(name));
    restart();
    const Bytes damaged = row.damage();
    put(file, damaged);
    restart();

    bool inPlace = false;
    {
      System system;
      system.refuses = [&](const SystemRequest& request) {
        if (request.kind == Request::Create && names(request.path, fs::path{file}.filename().string() + ".tmp")) {
          inPlace = get(file) == damaged;
        }
        return platform::kAdmit;
      };
      EXPECT_EQ(row.save(), ZO_OK);
    }
    EXPECT_TRUE(inPlace);
    for (const std::string& name : taken) EXPECT_TRUE(!exists(name) || get(name) == bytesOf(name)) << name;
    bool kept = false;
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) {
      const std::string name = "app_db/" + entry.path().filename().string();
      kept = kept || (name.starts_with(file + ".bak") && readFile(entry.path()) == damaged);
    }
    EXPECT_TRUE(kept);
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) fs::remove_all(entry.path());
  }
}

// The export is damaged before each of many saves, at its own name or in an owed copy: only the newest few damaged
// copies stay, and nothing else goes, neither an owed copy, nor a second name of the export, nor a name that is not
// one of its damaged copies. A removal that fails fails no save.
TEST_F(UserFiles, OnlyTheNewestDamagedCopiesStay) {
  constexpr int kRounds = 6;
  constexpr int kRemovalRefused = 3;  // the round
  const std::string file = kExport;
  struct Row {
    const char* where;
    std::string damagedName;
    std::function<ZoStatus(int round)> save;
  };
  const Row rows[] = {
      {"owed copies, kept aside once a flush holds the model", file + ".owed", [](int) { return Zo_DLMFlush(); }},
      {"the export itself, replaced by the save of a word", file,
       [this](int round) { return addWord(u"word" + std::u16string(round + 1, u'x')); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    clearAppDb();
    restart();
    ASSERT_EQ(addWord(u"zorp"), ZO_OK);
    const Bytes sound = get(file);
    const bool atItsName = row.damagedName == file;
    if (!atItsName) fs::create_hard_link(data / file, data / (file + ".bak"));
    const std::string untouched[] = {file + ".owed.7", file + ".bak.7x", file + ".bak.01", file + ".baker",
                                     kDump + std::string{".bak.1"}};
    for (const std::string& name : untouched) put(name, bytesOf(name));

    std::vector<Bytes> damaged;
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(round);
      damaged.push_back(get(file));
      damaged.back()[20] ^= static_cast<uint8_t>(round + 1);
      put(row.damagedName, damaged.back());
      Refusal unreadable{.kind = Request::OpenToRead, .file = "dlm_export.owed.7", .error = EACCES};
      System system;
      system.refuses = [&](const SystemRequest& request) {
        const bool removal = request.kind == Request::Remove && request.path.find(".bak") != std::string::npos;
        return removal && round == kRemovalRefused ? EACCES : unreadable(request);
      };
      restart();
      EXPECT_EQ(row.save(round), ZO_OK);
    }

    std::vector<long> keptRounds;  // -1 for a copy of none
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) {
      const std::string name = "app_db/" + entry.path().filename().string();
      if (name.starts_with(file + ".bak") && std::ranges::find(untouched, name) == std::end(untouched) &&
          (atItsName || name != file + ".bak")) {
        const auto round = std::ranges::find(damaged, readFile(entry.path()));
        keptRounds.push_back(round == damaged.end() ? -1 : round - damaged.begin());
      }
    }
    EXPECT_THAT(keptRounds, UnorderedElementsAre(kRounds - 3, kRounds - 2, kRounds - 1));
    if (!atItsName) {
      EXPECT_TRUE(fs::equivalent(data / file, data / (file + ".bak")));
      EXPECT_TRUE(get(file) == sound);
    }
    for (const std::string& name : untouched) EXPECT_TRUE(exists(name) && get(name) == bytesOf(name)) << name;
  }
}

// What an older version or anything else left at the lock's name: a fresh private lock takes its place, and keeps a
// second engine out.
TEST_F(UserFiles, TheLockIsAPrivateFileWhateverLayAtItsName) {
  writeFile(outside / "secret", bytesOf("elsewhere"));
  const std::function<void()> plants[] = {
      [&] {
        put("lock", {});
        chmod((data / "lock").c_str(), 0644);
      },
      [&] { fs::create_symlink(outside / "secret", data / "lock"); },
      [&] { fs::create_directory(data / "lock"); },
      [&] {
        fs::create_directory(data / "lock");
        put("lock/inside", bytesOf("inside"));
      },
  };
  for (const auto& plant : plants) {
    for (const char* name : {"lock", "lock.bak", kExport}) fs::remove_all(data / name);
    plant();
    const fs::file_type planted = typeOf("lock");
    SCOPED_TRACE(static_cast<int>(planted));
    {
      const OtherProcess first{[&] {
        restart();
        addWord(u"zorp");
      }};
      EXPECT_TRUE(isPrivate("lock"));
      if (planted != fs::file_type::regular) {
        EXPECT_EQ(typeOf("lock.bak"), planted);
      }
      restart();
      EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FOLDER_IN_USE);
    }
    EXPECT_EQ(readFile(outside / "secret"), bytesOf("elsewhere"));
    EXPECT_EQ(addWord(u"quux"), ZO_OK);
    platform::releaseDataFolder();
  }
}

// The second engine started while another held the folder, and a third wrote zorp since.
TEST_F(UserFiles, ASecondEngineSavesOnceTheOtherHasEnded) {
  std::optional<OtherProcess> first;
  first.emplace([&] { restart(); });
  restart();
  first.reset();
  {
    const OtherProcess next{[&] {
      restart();
      addWord(u"zorp");
    }};
    EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FOLDER_IN_USE);
  }
  EXPECT_EQ(addWord(u"quux"), ZO_OK);
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf", u"quux"));
}

// The folder is asked for before any file, so an old dictionary that cannot be read does not answer for it.
TEST_F(UserFiles, ASaveInAFolderTakenSinceSaysSo) {
  put("udb", dictionaryOf(kDictionarySize));
  Refusal unreadable{.kind = Request::OpenToRead, .file = "udb", .error = EACCES};
  Refusal unlockable{.kind = Request::LockFolder, .error = EACCES};
  System system;
  system.refuses = [&](const SystemRequest& request) {
    return request.kind == Request::LockFolder ? unlockable(request) : unreadable(request);
  };
  restart();
  unlockable.times = 0;
  const OtherProcess owner{[&] { restart(); }};
  EXPECT_EQ(addWord(u"blorf"), ZO_ERR_FOLDER_IN_USE);
  EXPECT_EQ(Zo_DLMFlush(), ZO_ERR_FOLDER_IN_USE);
  EXPECT_EQ(Zo_DLMExport(), ZO_ERR_FOLDER_IN_USE);
}

TEST_F(UserFiles, ALinkAtAppDbIsNeverFollowed) {
  writeFile(outside / "secret", bytesOf("elsewhere"));
  fs::remove(data / "app_db");
  fs::create_directory_symlink(outside.path(), data / "app_db");
  restart();
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);

  std::vector<std::string> outsideNames;
  for (const auto& entry : fs::directory_iterator{outside.path()}) outsideNames.push_back(entry.path().filename());
  EXPECT_THAT(outsideNames, testing::ElementsAre("secret"));
  EXPECT_EQ(readFile(outside / "secret"), bytesOf("elsewhere"));
  EXPECT_TRUE(isPrivate("app_db", S_IFDIR, 0700));
  EXPECT_EQ(typeOf("app_db.owed"), fs::file_type::symlink);
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf"));
}

// Sparse, so that it costs no disk, and far longer than any sound file: neither its bytes nor memory for them are asked
// for, by the start or by the save, and it is kept as damaged.
TEST_F(UserFiles, AFileLongerThanItsFormatHoldsIsNotRead) {
  constexpr uintmax_t kLongFile = uintmax_t{64} << 20;
  constexpr size_t kBeyondAnyExport = size_t{8} << 20;  // several times what a full model writes
  struct Row {
    const char* file;
    size_t longestSound;
  };
  const Row rows[] = {{kExport, kBeyondAnyExport}, {kDump, sizeof(LUMAWDLMInfo)}};
  for (const auto& [file, longestSound] : rows) {
    SCOPED_TRACE(file);
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) fs::remove(entry.path());
    put(file, {});
    fs::resize_file(data / file, kLongFile);
    const std::string name = fs::path{file}.filename();
    size_t asked = 0;
    size_t largestAllocation = 0;
    {
      System system;
      system.refuses = [&](const SystemRequest& request) {
        if (request.kind == Request::Read && names(request.path, name)) asked += request.size;
        if (request.kind == Request::Allocate) largestAllocation = std::max(largestAllocation, request.size);
        return platform::kAdmit;
      };
      restart();
      EXPECT_EQ(Zo_DLMGetWordCount(), 0);
      EXPECT_EQ(addWord(u"blorf"), ZO_OK);
    }
    EXPECT_LE(asked, longestSound);
    EXPECT_LT(largestAllocation, kLongFile);
    const std::string kept = file + std::string{".bak"};
    EXPECT_TRUE(exists(kept) && fs::file_size(data / kept) == kLongFile);
    restart();
    EXPECT_THAT(listed(), UnorderedElementsAre(u"blorf"));
  }
}

// Its open was refused once at start-up, so its words are not in the model yet: the transfer of a dictionary without
// words must not write over them.
TEST_F(UserFiles, TheTransferLeavesAnOldDictionaryNotYetRead) {
  const Bytes image = dictionaryOf(kDictionarySize);
  for (const auto transfer : {Zo_ImportUDB, Zo_ExportUDB}) {
    for (const char* name : {kExport, "udb.owed"}) fs::remove(data / name);
    put("udb", image);
    put("tudb.dat", {});
    Refusal refusal{.kind = Request::OpenToRead, .file = "udb", .times = 1};
    refusing(refusal, [&] { restart(); });
    EXPECT_EQ(refusal.refused, 1);
    static_cast<void>(transfer());
    EXPECT_TRUE(get(exists("udb.owed") ? "udb.owed" : "udb") == image);
    restart();
    EXPECT_THAT(listed(), testing::IsSupersetOf({u"zorp", u"cat"}));
  }
}

// The gatekeeper interrupts the first such call.
TEST_F(UserFiles, AnInterruptedCallIsMadeAgain) {
  struct Row {
    Request kind;
    const char* file;
    bool atStartUp;  // else in the save
  };
  const Row rows[] = {
      {Request::OpenToRead, "dlm_export", true},    {Request::Read, "dlm_export", true},
      {Request::Create, "dlm_export.tmp", false},   {Request::Write, "dlm_export.tmp", false},
      {Request::SyncFile, "dlm_export.tmp", false}, {Request::Rename, "dlm_export.tmp", false},
      {Request::SyncFolder, "app_db", false},
  };
  int words = 0;
  for (const auto& [kind, file, atStartUp] : rows) {
    SCOPED_TRACE(testing::Message() << "request " << static_cast<int>(kind) << " " << file);
    restart();
    const std::u16string before = u"word" + std::u16string(++words, u'x');
    ASSERT_EQ(addWord(before), ZO_OK);
    const std::u16string word = u"word" + std::u16string(++words, u'x');
    Refusal refusal{.kind = kind, .file = file, .error = EINTR, .times = 1};
    refusing(refusal, [&] {
      if (atStartUp) {
        restart();
        EXPECT_THAT(listed(), testing::Contains(before));
      }
      EXPECT_EQ(addWord(word), ZO_OK);
    });
    EXPECT_EQ(refusal.refused, 1);
    restart();
    EXPECT_THAT(listed(), testing::IsSupersetOf({before, word}));
  }
}

// A copy's words stay owed through a reload, until a save holds them.
TEST_F(UserFiles, AReloadBeforeTheSaveKeepsAnOwedCopysWords) {
  planOwedExportCopy();
  restart();
  ASSERT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf"));
  ASSERT_EQ(Zo_DLMReload(), ZO_OK);
  ASSERT_EQ(addWord(u"quux"), ZO_OK);
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf", u"quux"));
}

// The dump could not be read at start-up nor moved by the save of the export that outdates it: a deletion that save
// answered ZO_OK for stays made.
TEST_F(UserFiles, AnOwedDumpLeftAtItsNameDoesNotUndoADeletion) {
  restart();
  ASSERT_EQ(addWord(u"zorp"), ZO_OK);
  ASSERT_EQ(addWord(u"blorf"), ZO_OK);
  addToModel(u"plugh");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  Refusal unreadable{.kind = Request::OpenToRead, .file = "dlm_dump"};
  Refusal unmovable{.kind = Request::Rename, .file = "dlm_dump"};
  ZoStatus deleted = ZO_OK;
  {
    System system;
    system.refuses = [&](const SystemRequest& request) {
      return request.kind == Request::Rename ? unmovable(request) : unreadable(request);
    };
    restart();
    deleted = Zo_DLMDelWord(u"zorp", 4);
  }
  EXPECT_GT(unmovable.refused, 0);
  restart();
  const Words words = listed();
  EXPECT_THAT(words, IsSupersetOf({u"blorf", u"plugh"}));
  if (deleted == ZO_OK) {
    EXPECT_THAT(words, testing::Not(testing::Contains(u"zorp")));
  }
}

// A start-up whose touch dump cannot be judged sound leaves the trained model as it was saved.
TEST_F(UserFiles, TheTrainedTouchModelOutlastsADumpItCannotJudge) {
  struct Row {
    const char* fault;
    bool damaged;  // else owed: no memory to check it
  };
  for (const auto& [fault, damaged] : {Row{"a damaged copy beside it", true}, Row{"no memory to check it", false}}) {
    SCOPED_TRACE(fault);
    clearAppDb();
    const Bytes trained = trainTouch();
    const Bytes garbage(trained.size(), 0xFF);
    if (damaged) {
      put(kTouch + std::string{".owed"}, garbage);
      startTyping();
    } else {
      // The first block of that size is the model, the second the check's copy.
      Refusal refusal{.kind = Request::Allocate, .error = ENOMEM, .times = 1, .size = trained.size(), .skip = 1};
      refusing(refusal, [&] { startTyping(); });
      EXPECT_EQ(refusal.refused, 1);
    }
    EXPECT_EQ(Zo_STMFlush(), ZO_OK);
    startTyping();
    EXPECT_EQ(Zo_STMFlush(), ZO_OK);
    EXPECT_TRUE(get(kTouch) == trained);
    if (damaged) {
      EXPECT_TRUE(get(kTouch + std::string{".bak"}) == garbage);
    } else {
      EXPECT_FALSE(exists(kTouch + std::string{".bak"}));
    }
  }
}

// The second engine read the owed copy at its start; since then others removed it and made a new one by that name,
// which the second engine never read: its save leaves it.
TEST_F(UserFiles, ASecondEngineRemovesOnlyTheCopyItRead) {
  planOwedExportCopy();
  platform::releaseDataFolder();
  {
    std::optional<OtherProcess> first;
    first.emplace([&] { restart(); });
    restart();
    ASSERT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf"));
    first.reset();
    {
      const OtherProcess third{[&] {
        restart();
        addWord(u"xyzzy");
      }};
    }
    {
      const OtherProcess fourth{[&] {
        Refusal refusal{.kind = Request::OpenToRead, .file = "dlm_export"};
        refusing(refusal, [&] {
          restart();
          addWord(u"plugh");
        });
      }};
    }
    ASSERT_TRUE(exists(kExport + std::string{".owed"}));
    EXPECT_EQ(addWord(u"quux"), ZO_OK);
  }
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf", u"xyzzy", u"plugh", u"quux"));
}

// The dump deleted zorp, which the export still holds; whichever look at the dump in the start-up is refused, zorp
// stays deleted.
TEST_F(UserFiles, OneRefusedLookAtTheDumpBringsNoDeletedWordBack) {
  int looks = 0;
  for (int skip = 0; skip < 16; ++skip, ++looks) {
    SCOPED_TRACE(skip);
    clearAppDb();
    restart();
    ASSERT_EQ(addWord(u"zorp"), ZO_OK);
    ASSERT_EQ(addWord(u"blorf"), ZO_OK);
    ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4), LUMSTATUS_NONE);
    ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
    Refusal refusal{.kind = Request::Inspect, .file = "dlm_dump", .times = 1, .skip = skip};
    refusing(refusal, [&] { restart(); });
    if (refusal.refused == 0) break;  // the start looks no more often
    ASSERT_EQ(addWord(u"quux"), ZO_OK);
    restart();
    EXPECT_THAT(listed(), UnorderedElementsAre(u"blorf", u"quux"));
  }
  EXPECT_GT(looks, 0);
}

// An ask for the lock that fails tells nothing of whether the other engine let the folder go.
TEST_F(UserFiles, AFailedAskForTheLockDoesNotLetASecondEngineIn) {
  const OtherProcess first{[&] {
    restart();
    addWord(u"zorp");
  }};
  restart();
  ASSERT_EQ(addWord(u"blorf"), ZO_ERR_FOLDER_IN_USE);
  Refusal refusal{.kind = Request::LockFolder, .times = 1};
  refusing(refusal, [&] { EXPECT_EQ(addWord(u"quux"), ZO_ERR_FOLDER_IN_USE); });
  EXPECT_EQ(refusal.refused, 1);
}

// A dump that start-up had no memory to read is owed: the flush reads it before it writes its own.
TEST_F(UserFiles, ADumpUnreadForWantOfMemoryOutlastsAFlush) {
  restart();
  ASSERT_EQ(addWord(u"zorp"), ZO_OK);
  addToModel(u"blorf");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  Refusal refusal{.kind = Request::Allocate, .error = ENOMEM, .times = 1, .size = get(kDump).size()};
  refusing(refusal, [&] { restart(); });
  EXPECT_EQ(refusal.refused, 1);
  EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp", u"blorf"));
}

// The old dictionary's words are in the export, and only its removal failed: a reload does not read it again.
TEST_F(UserFiles, AReloadAfterAFailedRemovalOfTheOldDictionaryBringsNoDeletedWordBack) {
  put("udb", dictionaryOf(kDictionarySize));
  Refusal refusal{.kind = Request::Remove, .file = "udb"};
  refusing(refusal, [&] {
    restart();
    EXPECT_TRUE(exists("udb"));
    EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
    EXPECT_EQ(Zo_DLMReload(), ZO_OK);
  });
  EXPECT_GT(refusal.refused, 0);
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"cat"));
}

// The lock was refused for a reason that may pass at a first start: app_db is made once the folder is had.
TEST_F(UserFiles, AFolderLockedLateStillGetsItsAppDb) {
  fs::remove_all(data / "app_db");
  Refusal refusal{.kind = Request::LockFolder};
  refusing(refusal, [&] { restart(); });
  EXPECT_GT(refusal.refused, 0);
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_TRUE(isPrivate("app_db", S_IFDIR, 0700));
  restart();
  EXPECT_THAT(listed(), UnorderedElementsAre(u"zorp"));
}

// The export's save could not settle the dump; the flush after it writes a dump of its own, which stays.
TEST_F(UserFiles, AFlushAfterAFailedSettlingOfTheDumpKeepsItsDump) {
  struct Row {
    const char* dump;
    bool damaged;  // else taken in, and so removed
  };
  for (const auto& [dump, damaged] : {Row{"taken in", false}, Row{"damaged", true}}) {
    SCOPED_TRACE(dump);
    clearAppDb();
    restart();
    addToModel(u"blorf");
    ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
    if (damaged) {
      put(kDump, Bytes(get(kDump).size(), 0xFF));
      restart();
    }
    Refusal refusal{.kind = damaged ? Request::Rename : Request::Remove, .file = "dlm_dump"};
    refusing(refusal, [&] { EXPECT_EQ(addWord(u"zorp"), ZO_OK); });
    EXPECT_GT(refusal.refused, 0);
    addToModel(u"quux");
    EXPECT_EQ(Zo_DLMFlush(), ZO_OK);
    restart();
    EXPECT_THAT(listed(), IsSupersetOf({u"zorp", u"quux"}));
  }
}

}  // namespace
}  // namespace zo::test
