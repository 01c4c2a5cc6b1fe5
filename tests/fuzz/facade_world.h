// What the facade fuzzer's calls happen in: the files of an installation with a few tiny languages and keyboards, an
// engine that each input starts anew on the data folder as it was installed, a folder outside it that nothing may
// change, and a system that refuses the requests that the input chose.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzzer.h"
#include "host/fake_jvm.h"
#include "host/jni/natives.h"
#include "host/smart_editor.h"
#include "ldb_writer/language.h"
#include "learning/model/block.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "support/keyboard_files.h"
#include "support/store_fixture.h"
#include "zo/state.h"

namespace zo::fuzz {

// Every language starts with the first kListedWords of these. The n-grams name them by index.
inline constexpr SymbView kWords[] = {
    u"the",   u"to",      u"cat",   u"car",    u"sat",          u"on",          u"a",     u"I",    u"good",
    u"hood",  u"morning", u"New",   u"York",   u"fork",         u"it's",        u"its",   u"well", u"we'll",
    u"café",  u"US",      u"us",    u"e-mail", u"tomorrow",     u"l'eau",       u"house", u"boat", u"zorp",
    u"Blorf", u"teh",     u"brb",   u"42",     u"a.b@c",        u"houseboat",   u"THE",   u"www.", u"thecat",
    u"İıß",   u"the cat", u"cat's", u"1st",    u"\u0E01\u0E31", u"\u05D0\u05D1"};
// These bring up the diagnostic words. Their 32 keys take as many builds, so they are dealt seldom.
inline constexpr SymbView kDiagnosticWords[] = {u"aaaaabbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                                u"aaaaaaabbbbbbbbbbbbbbbbbbbbbbbbb"};
inline constexpr size_t kListedWords = 26;

// English with n-grams, French with word classes, German with compounds, then plain word lists.
inline constexpr uint32_t kLanguages[] = {9, 12, 7, 31, 30, 42, 19, 16};

// The words offered to the user dictionary that an older version of the application left.
inline constexpr SymbView kOldUserWords[] = {u"fnord", u"Quux", u"the", u"e-mail", u"zorpish"};

// QWERTY, its French twin, a phone pad and a text keyboard of two pages. Only the first two make a pair.
inline constexpr uint32_t kKeyboards[] = {0x0109, 0x010C, 0x0409, kExampleTextKeyboard};

// Every kind of request that the platform knows, for the later calls. The folder requests are there once the
// platform has them.
template <typename Request = platform::Request>
constexpr auto allRequestKinds() {
  if constexpr (requires {
                  Request::OpenFolder;
                  Request::MakeFolder;
                }) {
    return std::array{Request::Allocate, Request::OpenToRead, Request::Create,     Request::Read,
                      Request::Write,    Request::SyncFile,   Request::Close,      Request::Inspect,
                      Request::Rename,   Request::Remove,     Request::SyncFolder, Request::LockFolder,
                      Request::Link,     Request::OpenFolder, Request::MakeFolder};
  } else {
    return std::array{Request::Allocate,   Request::OpenToRead, Request::Create,  Request::Read,   Request::Write,
                      Request::SyncFile,   Request::Close,      Request::Inspect, Request::Rename, Request::Remove,
                      Request::SyncFolder, Request::LockFolder, Request::Link};
  }
}

// The requests of the host that the input has chosen to fail: the `countdown`th next one of a kind, with an error,
// once, twice or from then on, and for the start that follows, for the rest of the run, or for that and the next start.
// A sync may also fail where the system itself answers, once the gatekeeper has let it through.
class Faults : public platform::Gatekeeper {
 public:
  enum class Life : uint8_t {
    Start,            // ends once the start that follows is over
    Run,              // ends with the application's process
    RunAndNextStart,  // goes on into the start of the next process
  };
  struct Fault {
    platform::Request kind;
    uint32_t countdown;  // requests of the kind to let through first
    int error;
    bool lasting;           // refuses every request of the kind from then on
    uint32_t refusals = 1;  // else, how many in a row
    Life life = Life::Run;
    bool bySystem = false;  // the system's own call fails, not the request to the gatekeeper: only a sync
  };

  // The kinds that the first calls pick from, and the errors of a full, failing, read-only or busy system.
  static constexpr platform::Request kKinds[] = {
      platform::Request::Allocate, platform::Request::OpenToRead, platform::Request::Create,
      platform::Request::Read,     platform::Request::Write,      platform::Request::SyncFile,
      platform::Request::Close,    platform::Request::Inspect,    platform::Request::Rename,
      platform::Request::Remove,   platform::Request::SyncFolder, platform::Request::LockFolder};
  static constexpr int kErrors[] = {ENOSPC, EIO, EACCES, EROFS, EWOULDBLOCK};

  static constexpr auto kAllKinds = allRequestKinds();
  // What a save needs beside its files, which a request needs only now and then: the lock, and the folder requests
  // that keeping a file aside and making app_db again make.
  static constexpr platform::Request kFolderKinds[] = {platform::Request::LockFolder, platform::Request::OpenFolder,
                                                       platform::Request::MakeFolder, platform::Request::Link,
                                                       platform::Request::Rename};
  // An interruption, which the host has to try again: only a request that a signal can cut short gives it.
  static constexpr int kInterrupted = EINTR;
  static bool canBeInterrupted(platform::Request kind) {
    using enum platform::Request;
    return kind == OpenToRead || kind == Create || kind == Read || kind == Write || kind == SyncFile ||
           kind == SyncFolder || kind == LockFolder || opensFolder(kind);
  }

  static constexpr size_t kMaxArmed = 4;
  static constexpr uint32_t kSpent = UINT32_MAX;

  void arm(const Fault& fault) {
    if (armed_.size() < kMaxArmed) armed_.push_back(fault);
  }
  // The system has room again.
  void clear() {
    armed_.clear();
    refused_ = false;
  }
  // The application's process ends: what lasts into the next start is all that is left.
  void endRun() {
    std::erase_if(armed_, [](const Fault& fault) { return fault.life != Life::RunAndNextStart; });
    for (Fault& fault : armed_) fault.life = Life::Start;
    refused_ = false;
  }
  // The start is over.
  void endStart() {
    std::erase_if(armed_, [](const Fault& fault) { return fault.life == Life::Start; });
    refused_ = false;
  }
  // Whether a request may yet be refused for another reason than an interruption.
  bool armed() const {
    return std::ranges::any_of(armed_, [](const Fault& fault) { return fault.error != kInterrupted; });
  }
  // Whether a request was refused, other than by an interruption, since the last clear.
  bool refused() const { return refused_; }
  // While the application chooses its inputs after a start, as the fuzzer's own setting up, nothing is refused.
  void pause(bool paused) { paused_ = paused; }

  int admit(const platform::SystemRequest& request) override { return answer(request.kind, /*bySystem=*/false); }

  // The system's own answer to a sync that the gatekeeper let through: 0, or the errno it fails with.
  int answerSync(bool folder) {
    return answer(folder ? platform::Request::SyncFolder : platform::Request::SyncFile, /*bySystem=*/true);
  }

  // How many requests of the kind were refused, interruptions apart, since the world began.
  size_t refusalsOf(platform::Request kind) const { return refusalsOf_[static_cast<size_t>(kind)]; }

 private:
  template <typename Request = platform::Request>
  static bool opensFolder(Request kind) {
    if constexpr (requires { Request::OpenFolder; }) return kind == Request::OpenFolder;
    return false;
  }

  int answer(platform::Request kind, bool bySystem) {
    int refusal = platform::kAdmit;
    if (paused_) return refusal;
    for (Fault& fault : armed_) {
      if (fault.kind != kind || fault.bySystem != bySystem) continue;
      if (fault.countdown > 0) {
        --fault.countdown;
        continue;
      }
      refusal = fault.error;
      if (!fault.lasting && --fault.refusals == 0) fault.countdown = kSpent;
    }
    std::erase_if(armed_, [](const Fault& fault) { return fault.countdown == kSpent; });
    const bool refused = refusal != platform::kAdmit && refusal != kInterrupted;
    refused_ = refused_ || refused;
    refusalsOf_[static_cast<size_t>(kind)] += refused;
    return refusal;
  }

  std::vector<Fault> armed_;
  std::array<size_t, kAllKinds.size()> refusalsOf_{};
  bool refused_ = false;
  bool paused_ = false;
};

// The words that a learned model's block has learned, in whatever language and at whatever trust: the user's own, and
// the words of the databases that the user wrote, each with its count. Deleted-word markers and the host's categories
// are left out, or are all that is given.
inline std::map<std::u16string, uint16_t> wordsOfBlock(const LUMAWDLMInfo& block, bool deletions = false) {
  std::map<std::u16string, uint16_t> words;
  for (const LUMAWDLMWordRecord& record : dlm::wordsOf(block)) {
    if ((record.source == dlm::kLevelDeleted) != deletions || dlm::isHostCategory(record.category)) continue;
    std::u16string word;
    for (const dlm::Unit unit : dlm::unitsOf(block, record)) word.push_back(unit);
    words.emplace(std::move(word), record.count);
  }
  return words;
}

inline std::map<std::u16string, uint16_t> countedWordsOfModel() {
  return gIMEInfo.pDLMInfo ? wordsOfBlock(*gIMEInfo.pDLMInfo) : std::map<std::u16string, uint16_t>{};
}

inline std::set<std::u16string> wordsOfModel() {
  std::set<std::u16string> words;
  for (const auto& [word, count] : countedWordsOfModel()) words.insert(word);
  return words;
}

// Whether the model is so full that the next words may push out the oldest.
inline bool modelIsCrowded() {
  constexpr size_t kMargin = 200;  // words, of at most kMaxWordLength units each
  if (!gIMEInfo.pDLMInfo) return false;
  const LUMAWDLMInfo& block = *gIMEInfo.pDLMInfo;
  return block.wordCount + kMargin > dlm::kWordCapacity || block.freeChars < kMargin * kMaxWordLength;
}

class World {
 public:
  World() {
    platform::setGatekeeper(&faults_);
    setenv("ZO_DATA_DIR", folder_.path().c_str(), 1);
    setenv("ZO_LOG", "off", 0);
    install();
    FakeJvm jvm;
    host::initAsset(&jvm, jvm.assetManager(folder_.path()));
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World() { platform::setGatekeeper(nullptr); }

  // Each input runs in a new process on the data folder as it was installed: the host keeps what it knows of its files
  // where only a start sets it. The caller goes on to choose the languages, the keyboards and the word list.
  void rollBack() {
    faults_.clear();
    clearFolders();
    Zo_PreRegCorrectDone();
    host::workaround4SmartEditor_Restore();
    require(restart() == ZO_OK, "the engine starts");
  }

  // The application's process ends, and with it its hold on the data folder, and a new one starts on the files that
  // the old one left.
  ZoStatus restart() {
    platform::releaseDataFolder();
    return startProcess();
  }

  // The regular files that the host has written, or that were put in its place, as paths within the data folder, in
  // order. A link is never one of them, nor what lies behind a link at app_db.
  std::vector<std::string> userFiles() const {
    std::vector<std::string> names;
    for (const std::string folder : {"", "app_db/"}) {
      if (!folder.empty() && !std::filesystem::is_directory(std::filesystem::symlink_status(folder_ / "app_db")))
        continue;
      for (const auto& entry : std::filesystem::directory_iterator{folder_ / folder}) {
        const std::string name = folder + entry.path().filename().string();
        if (entry.symlink_status().type() == std::filesystem::file_type::regular &&
            std::ranges::find(installed_, name) == installed_.end()) {
          names.push_back(name);
        }
      }
    }
    std::ranges::sort(names);
    return names;
  }
  std::string pathOf(const std::string& name) const { return folder_ / name; }

  // What lies at the name: none unless it is a regular file, which is never read through a link or from a FIFO.
  std::optional<Input> bytesAt(const std::string& name) const {
    const std::string path = pathOf(name);
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::regular) {
      return std::nullopt;
    }
    if (name.starts_with("app_db/") &&
        !std::filesystem::is_directory(std::filesystem::symlink_status(folder_ / "app_db"))) {
      return std::nullopt;
    }
    return readFile(path);
  }
  bool isRegularFile(const std::string& name) const { return bytesAt(name).has_value(); }

  // The names of the file, itself among them: a change to its bytes is a change to each.
  std::vector<std::string> namesOf(const std::string& name) const {
    struct stat file {};
    std::vector<std::string> names;
    if (lstat(pathOf(name).c_str(), &file) != 0) return {name};
    for (const std::string& other : userFiles()) {
      struct stat status {};
      if (lstat(pathOf(other).c_str(), &status) == 0 && status.st_dev == file.st_dev && status.st_ino == file.st_ino) {
        names.push_back(other);
      }
    }
    return names;
  }

  // Whatever lies at the name goes, without a link being followed, and a FIFO never blocks.
  void clearName(const std::string& name) const {
    std::error_code error;
    std::filesystem::remove_all(pathOf(name), error);
  }

  // Something that is not a regular file takes the name: a folder, empty or not, a FIFO, or a link to a file outside
  // the data folder. At app_db, the link leads to a folder outside that holds what app_db held.
  enum class Oddity : uint8_t { EmptyFolder, FullFolder, Fifo, Link };
  void plant(const std::string& name, Oddity oddity) {
    const std::string path = pathOf(name);
    if (name == "app_db" && oddity == Oddity::Link) {
      std::error_code error;
      std::filesystem::remove_all(outside_ / "app_db", error);
      std::filesystem::rename(path, outside_ / "app_db", error);
      if (error) std::filesystem::create_directory(outside_ / "app_db", error);
      clearName(name);
      std::filesystem::create_directory_symlink(outside_ / "app_db", path, error);
      outsideSeen_ = outsideNow();
      return;
    }
    if (name.starts_with("app_db/") &&
        !std::filesystem::is_directory(std::filesystem::symlink_status(folder_ / "app_db"))) {
      return;
    }
    clearName(name);
    switch (oddity) {
      case Oddity::EmptyFolder: std::filesystem::create_directory(path); break;
      case Oddity::FullFolder:
        std::filesystem::create_directory(path);
        writeFile(path + "/inside", bytesOf("inside"));
        break;
      case Oddity::Fifo: mkfifo(path.c_str(), 0600); break;
      case Oddity::Link: std::filesystem::create_symlink(outside_ / "target", path); break;
    }
  }

  // Whether everything outside the data folder is as it was: no link there was ever followed to change it.
  bool outsideIsIntact() const { return outsideNow() == outsideSeen_; }

  // A sound user dictionary with kOldUserWords, of the present size or of the old one that has to be upgraded.
  const Input& oldDictionary(bool oldFormat) const { return oldDictionaries_[oldFormat]; }

  // A number without a database is given an empty one. `cut` bytes of the first database are left out.
  ZoStatus setLanguages(uint32_t first, uint32_t second, int32_t cut = 0) const {
    const uint32_t ids[] = {first, second};
    const int descriptors[] = {openImage(first), openImage(second)};
    const int32_t offsets[] = {0, 0};
    const int32_t lengths[] = {sizeOf(descriptors[0]) - cut, sizeOf(descriptors[1])};
    return Zo_SetLanguage(ids, descriptors, offsets, lengths);
  }

  // The image of a language as it is installed.
  Input imageOf(uint32_t id) const { return readFile(imagePath(id)); }

  // Two languages from images in memory, as the application hands over the regions of its files.
  static ZoStatus setLanguages(const uint32_t (&ids)[2], const Input (&images)[2]) {
    int descriptors[2];
    int32_t lengths[2];
    for (size_t slot = 0; slot < 2; ++slot) {
      if (ids[slot] == VEL_LIDNone) {
        descriptors[slot] = -1;
        lengths[slot] = 0;
        continue;
      }
      descriptors[slot] = memfd_create("language", MFD_CLOEXEC);
      const ssize_t written = write(descriptors[slot], images[slot].data(), images[slot].size());
      require(std::cmp_equal(written, images[slot].size()), "an image can be handed over");
      lengths[slot] = static_cast<int32_t>(images[slot].size());
    }
    const int32_t offsets[] = {0, 0};
    return Zo_SetLanguage(ids, descriptors, offsets, lengths);
  }

  Faults& faults() { return faults_; }

 private:
  // The data folder as it was installed, and outside it one file that a link may point to.
  void clearFolders() {
    for (const auto& entry : std::filesystem::directory_iterator{folder_.path()}) {
      const std::string name = entry.path().filename().string();
      if (std::ranges::find(installed_, name) == installed_.end() || name == "app_db") clearName(name);
    }
    std::filesystem::create_directory(folder_ / "app_db");
    for (const auto& entry : std::filesystem::directory_iterator{outside_.path()}) {
      std::filesystem::remove_all(entry.path());
    }
    writeFile(outside_ / "target", bytesOf("outside the data folder"));
    outsideSeen_ = outsideNow();
  }

  // Each file and folder below the folder outside, with what the files hold.
  std::map<std::string, Input> outsideNow() const {
    std::map<std::string, Input> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator{outside_.path()}) {
      const auto type = entry.symlink_status().type();
      seen[entry.path().string()] = type == std::filesystem::file_type::regular ? readFile(entry.path()) : Input{};
    }
    return seen;
  }

  // What a new process holds before its start-up.
  static ZoStatus startProcess() {
    workaround4SmartEditor_backupReady = 0;
    gSTMEnable = 1;
    gSTMProtectedKeyFraction = 0.5f;
    gSTMIsActived = 0;
    return Zo_Init();
  }

  static Input dictionaryOfSize(uint16_t size) {
    TestStores stores;
    stores.attachDictionary(size);
    for (const SymbView word : kOldUserWords) stores.addWord(word);
    return stores.dictionary.image;
  }

  // So many words that read alike that the list overflows and has to evict. Each of them costs every build that
  // begins like it, so there are no more than that takes.
  static void addCrowd(std::vector<writer::Word>& words) {
    for (const SymbView stem : {u"ca", u"cat", u"car", u"sat"}) {
      for (LUMSYMB letter = u'a'; letter <= u'z'; ++letter) words.push_back(writer::Word{stem} + letter);
    }
  }

  static writer::Language languageOf(uint32_t id) {
    writer::Language language{.ldbNum = withSubLanguage(id), .words = {kWords, kWords + kListedWords}};
    language.substitutions = {{u"brb", u"be right back"}, {u"im", u"I'm"}};
    if (id == kLanguages[0]) {
      addCrowd(language.words);
      language.ngrams = writer::NGramModel{.contexts = {{{u"."}, {{0, -1}, {7, -2}}, -1},
                                                        {{u"the"}, {{2, -0.5f}, {3, -2}}, -1},
                                                        {{u"the", u"cat"}, {{4, -0.1f}}, -2},
                                                        {{u"good"}, {{10, -0.1f}}, -3},
                                                        {{u"new"}, {{12, -0.1f}}, -3},
                                                        {{u"<NUM>"}, {{1, -1}}}}};
    } else if (id == kLanguages[1]) {
      language.classModel = writer::ClassModel{.classes = {1, 1, 2, 2}, .classLogProbs = {{{0, 2}, -1}, {{1, 1}, -4}}};
    } else if (id == kLanguages[2]) {
      const std::vector<writer::FrequencyCode> joins{{1, 3}};
      language.compounds = writer::Compounds{.wordCodes = {kListedWords, {{0, 5}, {1, 3}}},
                                             .endings = {{u"boat", joins}, {u"s", joins}, {u"en", joins}}};
    }
    return language;
  }

  static Input frenchKeyboard() {
    const Input qwerty = readFile(sourcePath("app/assets/kyr_raw/kdb_0109.cfg"));
    std::string text{qwerty.begin(), qwerty.end()};
    for (const auto& [from, to] : {std::pair{"0x09", "0x0c"}, {"0x61", "0xe0"}, {"0x71", "0x61"}, {"0x2c", "0x27"}}) {
      text.replace(text.find(from), std::strlen(from), to);
    }
    return bytesOf(text);
  }

  void install() {
    std::filesystem::create_directory(folder_ / "app_db");
    std::filesystem::copy(sourcePath("app/assets/kyr_raw"), folder_ / "kyr_raw");
    writeFile(folder_ / "kyr_raw/kdb_0a09.txt", bytesOf(exampleTextKeyboard()));
    writeFile(folder_ / "kyr_raw/kdb_010c.cfg", frenchKeyboard());
    writeFile(folder_ / "kyr_raw/kdb_0409.cfg", bytesOf(kPhonePad));
    for (const uint32_t id : kLanguages) writeFile(imagePath(id), writer::writeImage(languageOf(id)));
    for (const auto& entry : std::filesystem::directory_iterator{folder_.path()}) {
      installed_.push_back(entry.path().filename().string());
    }
    clearFolders();
  }

  std::string imagePath(uint32_t id) const { return folder_ / std::to_string(id & 0xFF); }

  int openImage(uint32_t id) const {
    return id == VEL_LIDNone ? -1 : open(imagePath(id).c_str(), O_RDONLY | O_CREAT, 0600);
  }
  static int32_t sizeOf(int descriptor) { return static_cast<int32_t>(lseek(descriptor, 0, SEEK_END)); }

  static constexpr char kPhonePad[] = R"(keyboard,9,4,480,320
Key,0,1,0,0,159,79,6,2e|2c|27|2d|40|31
Key,1,0,160,0,319,79,5,61|62|63|e4|32
Key,2,0,320,0,479,79,4,64|65|66|e9
Key,3,0,0,80,159,159,5,67|68|69|131|130
Key,4,0,160,80,319,159,3,6a|6b|6c
Key,5,0,320,80,479,159,3,6d|6e|6f
Key,6,0,0,160,159,239,5,70|71|72|73|df
Key,7,0,160,160,319,239,3,74|75|76
Key,8,0,320,160,479,239,4,77|78|79|7a
Key,9,3,0,240,159,319,4,2e|63|6f|6d
Key,10,4,160,240,319,319,1,20
Key,11,2,320,240,479,319,3,30|34|32)";

  Faults faults_;
  ScratchFolder folder_;
  ScratchFolder outside_;
  std::map<std::string, Input> outsideSeen_;
  std::vector<std::string> installed_;
  const Input oldDictionaries_[2] = {dictionaryOfSize(sizeof IMEInfo::abRUDBImage), dictionaryOfSize(20480)};
};

}  // namespace zo::fuzz
