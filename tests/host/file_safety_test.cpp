// The user's files stay private, nothing planted in the data folder leads a save out of it, and each call of the file
// system that fails makes the operation fail, never pass.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/files.h"
#include "host/host_fixture.h"
#include "platform/platform.h"
#include "support/store_fixture.h"
#include "support/system.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr char kExport[] = "app_db/dlm_export";
constexpr uint16_t kOldDictionarySize = 20480;
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;
// Long enough for any start-up; a start-up that blocks is killed by the alarm, and the test with it.
constexpr unsigned kStartUpSeconds = 30;

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : before_{umask(mask)} {}
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  ~ScopedUmask() { umask(before_); }

 private:
  mode_t before_;
};

class FileSafety : public HostFixture {
 protected:
  ~FileSafety() override { platform::releaseDataFolder(); }

  // As at the first start: an empty app_db and nothing else.
  void emptyDataFolder() {
    for (const auto& entry : fs::directory_iterator{data.path()}) fs::remove_all(entry.path());
    mkdir((data / "app_db").c_str(), kPrivateFolder);
  }

  fs::file_status statusOf(const std::string& name) const { return fs::symlink_status(data / name); }
  bool isPrivateFile(const std::string& name) const {
    struct stat facts;
    return lstat((data / name).c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && (facts.st_mode & 07777) == 0600;
  }

  void putOldDictionary() {
    TestStores stores;
    stores.attachDictionary(kOldDictionarySize);
    for (const SymbView word : {u"cat", u"zorp"}) stores.addWord(word);
    put("udb", stores.dictionary.image);
  }

  ScratchFolder outside;  // what a planted link points to
};

// The draft of each file that the host writes, and how to make the host write it.
struct Save {
  const char* draft;
  const char* written;  // a file that the save leaves behind
  std::function<void()> action;
};

enum class Planted { Link, EmptyFolder, FullFolder };

TEST_F(FileSafety, WhatLiesAtADraftsNameIsNeverWrittenThrough) {
  const Save saves[] = {
      {"app_db/dlm_export.tmp", "app_db/dlm_export",
       [this] {
         restart();
         EXPECT_EQ(addWord(u"zorp"), ZO_OK);
         EXPECT_EQ(addWord(u"blorf"), ZO_OK);  // a rewrite
       }},
      {"app_db/stm_dump.tmp", "app_db/stm_dump",
       [this] {
         startTyping();
         EXPECT_EQ(Zo_STMFlush(), ZO_OK);
       }},
      // The migration of an old dictionary writes the transfer file, then the new dictionary, which it removes once
      // the words are in the model.
      {"tudb.dat.tmp", "tudb.dat",
       [this] {
         putOldDictionary();
         restart();
         EXPECT_EQ(userWords(), u"zorp|cat");
       }},
      {"udb.tmp", "tudb.dat",
       [this] {
         putOldDictionary();
         restart();
         EXPECT_EQ(userWords(), u"zorp|cat");
       }},
  };
  const Bytes secret = bytesOf("the user's own file elsewhere");
  for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
    const ScopedUmask umask{mask};
    for (const Save& save : saves) {
      for (const Planted planted : {Planted::Link, Planted::EmptyFolder, Planted::FullFolder}) {
        SCOPED_TRACE(testing::Message() << save.draft << " planted " << static_cast<int>(planted) << " umask " << mask);
        emptyDataFolder();
        writeFile(outside / "secret", secret);
        switch (planted) {
          case Planted::Link: fs::create_symlink(outside / "secret", data / save.draft); break;
          case Planted::EmptyFolder: fs::create_directory(data / save.draft); break;
          case Planted::FullFolder:
            fs::create_directory(data / save.draft);
            put(save.draft + std::string{"/inside"}, secret);
            break;
        }
        save.action();
        EXPECT_EQ(readFile(outside / "secret"), secret);
        EXPECT_TRUE(isPrivateFile(save.written));
        EXPECT_EQ(statusOf(save.draft).type(),
                  planted == Planted::FullFolder ? fs::file_type::directory : fs::file_type::not_found);
      }
    }
  }
}

// More objects at the draft names than any fixed count of names would pass. The rows test both that nothing in the way
// stops a save, whether it can be removed or not, and that nothing is written through, as a link or a second name of a
// file that is not the host's: each save finds a draft name, and its word is there after a restart.
TEST_F(FileSafety, NoObjectAtTheDraftsNamesStopsASave) {
  constexpr int kInTheWay = 12;
  enum class Object { FullFolder, Fifo, Link, ForeignFile, StaleDraft };
  struct Row {
    const char* what;
    std::function<Object(int)> objectAt;  // by the draft name's number
    bool removalRefused;                  // for the run and the next start
  };
  const Row rows[] = {
      {"folders that hold files", [](int) { return Object::FullFolder; }, false},
      {"FIFOs", [](int) { return Object::Fifo; }, false},
      {"links", [](int) { return Object::Link; }, false},
      {"second names of a file not the host's", [](int) { return Object::ForeignFile; }, false},
      {"stale drafts", [](int) { return Object::StaleDraft; }, false},
      {"stale drafts that can not be removed", [](int) { return Object::StaleDraft; }, true},
      {"folders, then a stale draft", [](int n) { return n < kInTheWay - 1 ? Object::FullFolder : Object::StaleDraft; },
       false},
      {"a mix", [](int n) { return static_cast<Object>(n % 4); }, true},
  };
  const Bytes secret = bytesOf("the user's own file elsewhere");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    emptyDataFolder();
    writeFile(outside / "secret", secret);
    restart();
    ASSERT_EQ(addWord(u"zorp"), ZO_OK);
    std::vector<std::string> drafts;
    for (int number = 0; number < kInTheWay; ++number) {
      const std::string draft = kExport + std::string{".tmp"} + (number > 0 ? "." + std::to_string(number) : "");
      drafts.push_back(draft);
      const std::string path = data / draft;
      switch (row.objectAt(number)) {
        case Object::FullFolder:
          fs::create_directory(path);
          put(draft + "/inside", secret);
          break;
        case Object::Fifo: ASSERT_EQ(mkfifo(path.c_str(), kPrivateFile), 0); break;
        case Object::Link: fs::create_symlink(outside / "secret", path); break;
        case Object::ForeignFile: fs::create_hard_link(outside / "secret", path); break;
        case Object::StaleDraft: put(draft, bytesOf("a draft of a save that was cut short")); break;
      }
    }
    {
      System system;
      system.refuses = [&](const SystemRequest& request) {
        return row.removalRefused && request.kind == Request::Remove && request.path.find(".tmp") != std::string::npos
                   ? EACCES
                   : platform::kAdmit;
      };
      EXPECT_EQ(addWord(u"blorf"), ZO_OK);
      EXPECT_EQ(addWord(u"quux"), ZO_OK);
      restart();
      EXPECT_EQ(userWords(), u"quux|blorf|zorp");  // the newest first
    }
    EXPECT_EQ(readFile(outside / "secret"), secret);
    EXPECT_TRUE(isPrivateFile(kExport));
    for (int number = 0; number < kInTheWay; ++number) {
      if (row.objectAt(number) == Object::FullFolder) {
        EXPECT_EQ(readFile(data / (drafts[number] + "/inside")), secret);
      }
    }
  }
}

// Each save whose draft could neither take the file's name nor be removed leaves it behind, and the next passes over
// it. Once a save succeeds, none of them is left, and only their names went: a second name of a file elsewhere leaves
// the file.
TEST_F(FileSafety, ASoundSaveRemovesTheDraftsThatFailedSavesLeft) {
  constexpr int kFailedSaves = 20;
  const Bytes secret = bytesOf("the user's own file elsewhere");
  writeFile(outside / "secret", secret);
  const auto drafts = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) {
      count += entry.path().filename().string().find(".tmp") != std::string::npos;
    }
    return count;
  };
  emptyDataFolder();
  restart();
  ASSERT_EQ(addWord(u"zorp"), ZO_OK);
  {
    System system;
    system.refuses = [](const SystemRequest& request) {
      const bool draft = request.path.find(".tmp") != std::string::npos;
      return draft && (request.kind == Request::Rename || request.kind == Request::Remove) ? EIO : platform::kAdmit;
    };
    for (int save = 0; save < kFailedSaves; ++save) {
      EXPECT_EQ(addWord(u"w" + std::u16string(save + 1, u'q')), ZO_ERR_FILE_IO);
    }
  }
  EXPECT_EQ(drafts(), kFailedSaves);
  fs::create_hard_link(outside / "secret", data / (kExport + std::string{".tmp."} + std::to_string(kFailedSaves)));
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
  EXPECT_EQ(drafts(), 0);
  EXPECT_EQ(readFile(outside / "secret"), secret);
  restart();
  EXPECT_EQ(Zo_DLMGetWordCount(), kFailedSaves + 2);
}

// What is not a regular file may yet come to hold words, and is owed; a file longer than any the format holds is
// damaged.
TEST_F(FileSafety, ADataFileThatIsNotARegularFileIsMovedAsideUnread) {
  restart();
  addWord(u"zorp");
  const Bytes sound = get(kExport);
  writeFile(outside / "dlm_export", sound);
  const std::pair<std::function<void()>, const char*> plants[] = {
      {[&] { ASSERT_EQ(mkfifo((data / kExport).c_str(), 0600), 0); }, ".owed"},
      {[&] { fs::create_symlink(outside / "dlm_export", data / kExport); }, ".owed"},
      {[&] { fs::create_directory(data / kExport); }, ".owed"},
      // Longer than any length the host hands on, yet sparse.
      {[&] {
         put(kExport, {});
         fs::resize_file(data / kExport, uintmax_t{host::kMaxFileSize} + 1);
       },
       ".bak"},
  };
  for (const auto& [plant, keptAs] : plants) {
    emptyDataFolder();
    plant();
    const fs::file_type planted = statusOf(kExport).type();
    SCOPED_TRACE(static_cast<int>(planted));
    alarm(kStartUpSeconds);
    restart();
    alarm(0);
    EXPECT_EQ(Zo_DLMGetWordCount(), 0);
    EXPECT_EQ(addWord(u"blorf"), ZO_OK);
    EXPECT_TRUE(isPrivateFile(kExport));
    EXPECT_EQ(statusOf(kExport + std::string{keptAs}).type(), planted);
    EXPECT_EQ(readFile(outside / "dlm_export"), sound);
  }
}

TEST_F(FileSafety, AnOldDictionaryLongerThanItsImageIsCutNotHeldInMemory) {
  // Far more than the heap spares a file whose image fills its first bytes; sparse, so it costs no disk.
  constexpr uintmax_t kLongFile = uintmax_t{64} << 20;
  putOldDictionary();
  fs::resize_file(data / "udb", kLongFile);
  System system;
  system.refuses = [](const SystemRequest& request) {
    return request.kind == Request::Allocate && request.size >= kLongFile ? ENOMEM : platform::kAdmit;
  };
  restart();
  EXPECT_EQ(userWords(), u"zorp|cat");
  EXPECT_EQ(statusOf("udb").type(), fs::file_type::not_found);
  EXPECT_EQ(addWord(u"blorf"), ZO_OK);
}

TEST_F(FileSafety, MeasuringTellsAMissingFileFromOneThatCannotBeRead) {
  const std::string path = data / "file";
  host::Measure measure = host::measureFile(path.c_str());
  EXPECT_EQ(measure.status, ZO_ERR_FILE_OPEN);
  EXPECT_EQ(measure.error, ENOENT);

  writeFile(path, Bytes(5, 1));
  const timespec times[] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT}, {.tv_sec = 1'700'000'000, .tv_nsec = 123}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  measure = host::measureFile(path.c_str());
  EXPECT_EQ(measure.status, ZO_OK);
  EXPECT_EQ(measure.size, 5u);
  EXPECT_EQ(measure.modified, 1'700'000'000'000'000'123);

  // Read whole or not at all.
  Bytes buffer(4);
  host::FileIo read = host::readFile(path.c_str(), buffer);
  EXPECT_TRUE(read.opened && !read.succeeded);
  EXPECT_EQ(read.error, EFBIG);
  buffer.resize(6);
  read = host::readFile(path.c_str(), buffer);
  EXPECT_TRUE(read.succeeded);
  EXPECT_EQ(read.count, 5u);

  fs::remove(path);
  fs::create_symlink(data / "nowhere", path);
  measure = host::measureFile(path.c_str());
  EXPECT_EQ(measure.status, ZO_ERR_FILE_STAT);
  EXPECT_EQ(measure.error, platform::kNotRegularFile);
  read = host::readFile(path.c_str(), buffer);
  EXPECT_FALSE(read.opened);
  EXPECT_EQ(read.error, platform::kNotRegularFile);
}

TEST_F(FileSafety, ASaveFailsWithAnyRefusedCallButAFolderSyncTheFileSystemCannotDo) {
  struct Fault {
    Request kind;
    int error;
    ZoStatus status;
  };
  const Fault faults[] = {
      {Request::SyncFolder, EINVAL, ZO_OK},       {Request::SyncFolder, ENOTSUP, ZO_OK},
      {Request::SyncFolder, EIO, ZO_ERR_FILE_IO}, {Request::Create, EACCES, ZO_ERR_FILE_IO},
      {Request::Write, ENOSPC, ZO_ERR_FILE_IO},   {Request::SyncFile, EIO, ZO_ERR_FILE_IO},
      {Request::Close, EIO, ZO_ERR_FILE_IO},      {Request::Rename, EIO, ZO_ERR_FILE_IO},
  };
  restart();
  int words = 0;
  for (const auto& [kind, error, status] : faults) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " errno " << error);
    addWord(u"word" + std::u16string(++words, u'x'));
    const Bytes before = get(kExport);
    {
      System system;
      system.refuses = [&](const SystemRequest& request) { return request.kind == kind ? error : platform::kAdmit; };
      EXPECT_EQ(addWord(u"word" + std::u16string(++words, u'x')), status);
    }
    // Only a failed folder sync comes after the file took its name.
    EXPECT_EQ(get(kExport) == before, status != ZO_OK && kind != Request::SyncFolder);
    EXPECT_EQ(statusOf(kExport + std::string{".tmp"}).type(), fs::file_type::not_found);
  }
}

TEST_F(FileSafety, OneProcessAtATimeHoldsADataFolder) {
  const ScratchFolder first, second;
  // What a second process is told; the child inherits the parent's descriptor, but not its lock.
  const auto lockInChild = [](const ScratchFolder& folder) {
    const pid_t child = fork();
    if (child == 0) _exit(static_cast<int>(platform::lockDataFolder(folder.path())));
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<platform::FolderLock>(WEXITSTATUS(status)) : platform::FolderLock::Failed;
  };

  {
    const ScopedUmask umask{0};
    EXPECT_EQ(platform::lockDataFolder(first.path()), platform::FolderLock::Held);
  }
  struct stat facts;
  ASSERT_EQ(lstat((first / platform::kLockFile).c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 07777, kPrivateFile);
  EXPECT_EQ(lockInChild(first), platform::FolderLock::Taken);
  EXPECT_EQ(lockInChild(second), platform::FolderLock::Held);
  {
    System system;
    EXPECT_EQ(platform::lockDataFolder(first.path()), platform::FolderLock::Held);
    EXPECT_EQ(system.requests(), 0u);
  }

  // Moving to another folder lets the first go.
  EXPECT_EQ(platform::lockDataFolder(second.path()), platform::FolderLock::Held);
  EXPECT_EQ(lockInChild(first), platform::FolderLock::Held);
  EXPECT_EQ(lockInChild(second), platform::FolderLock::Taken);

  // A link at the lock's name is not followed, and a refusal is a failure.
  writeFile(outside / "secret", Bytes{1});
  fs::remove(first / platform::kLockFile);
  fs::create_symlink(outside / "secret", first / platform::kLockFile);
  static_cast<void>(platform::lockDataFolder(first.path()));
  EXPECT_EQ(readFile(outside / "secret"), Bytes{1});
  System system;
  system.refuses = [](const SystemRequest& request) {
    return request.kind == Request::LockFolder ? EACCES : platform::kAdmit;
  };
  EXPECT_EQ(platform::lockDataFolder(data.path()), platform::FolderLock::Failed);
  EXPECT_EQ(errno, EACCES);
}

}  // namespace
}  // namespace zo::test
