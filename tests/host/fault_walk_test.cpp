// Every request that a persistence operation makes of the system, failed in turn: once, twice (it and the next request
// of its kind on its file), for the rest of the run, for the run and the next start, and by the death of the process at
// that very request; and, in one more run, every call that the platform makes of the system interrupted once, which
// must change nothing. A refused request fails as a full disk fails it where it needs room (a create, a link, a write,
// a sync), as memory runs out for an allocation, and as an I/O error for the rest. After each, a start with room again
// must know every word that a call acknowledged, keep every acknowledged deletion, leave the user's files private, and
// have written nothing outside the data folder. And saving must come back: once the fault has passed, the next save
// succeeds, and a start after it knows every word acknowledged before, during and after the fault. Odd objects (a
// folder, a FIFO, a link) at the host's names must cost no word either, and must stop no save.
//
// Each run forks: the operation runs in one child under a gatekeeper, the restart and its checks in a second, so that
// the parent keeps the engine as the set-up left it and only the files need putting back between runs. Two runs that
// refuse the same requests are the same run, so a run failed once whose request is not made again before its action
// ends stands for the longer faults too. And many runs leave the same files and acknowledgements behind, as every
// death before a request that changes a file; those are restarted only once.
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/host_fixture.h"
#include "host/interruptions.h"
#include "host/system_fixture.h"
#include "platform/platform.h"
#include "support/store_fixture.h"
#include "support/system.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr char kExport[] = "app_db/dlm_export";
constexpr char kDump[] = "app_db/dlm_dump";
constexpr char kTouchDump[] = "app_db/stm_dump";
constexpr char kDictionary[] = "udb";
constexpr char kTransfer[] = "tudb.dat";
constexpr char kLock[] = "lock";
constexpr char kModelFolder[] = "app_db";
constexpr uint16_t kOldDictionarySize = 20480;
constexpr uint16_t kDictionarySize = 64512;

// The files that hold the user's words, and the lock.
constexpr const char* kUserFiles[] = {kDictionary, kTransfer, kExport, kDump, kTouchDump, kLock};

// The drafts that a save writes before it renames them into place; a link planted at one must not lead outside.
constexpr const char* kDrafts[] = {"app_db/dlm_export.tmp", "app_db/dlm_dump.tmp", "app_db/stm_dump.tmp", "udb.tmp",
                                   "tudb.dat.tmp"};

// The saves that show that saving has come back: in the run once its fault has passed, in a start under a fault that
// lasts, and in a start with room.
constexpr char16_t kWordOnceFaultPassed[] = u"xyzzy";
constexpr char16_t kWordUnderLastingFault[] = u"gnusto";
constexpr char16_t kWordAfterRestart[] = u"rezrov";

// A run that hangs, as on a blocking open of a FIFO, ends with SIGALRM.
constexpr unsigned kChildSeconds = 60;

// Interrupted: every call that the platform makes of the C library answers EINTR once, and goes through when made
// again.
enum class Fault { None, Once, Twice, ForTheRun, ForTheRunAndNextStart, Kill, Interrupted };

constexpr Fault kFaults[] = {Fault::Once, Fault::Twice,      Fault::ForTheRun, Fault::ForTheRunAndNextStart,
                             Fault::Kill, Fault::Interrupted};

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::Once: return "failed once";
    case Fault::Twice: return "failed twice";
    case Fault::ForTheRun: return "failed for the run";
    case Fault::ForTheRunAndNextStart: return "failed for the run and the next start";
    case Fault::Kill: return "killed";
    case Fault::Interrupted: return "with every system call interrupted once";
    default: return "run";
  }
}

const char* nameOf(Request kind) {
  switch (kind) {
    case Request::Allocate: return "allocate";
    case Request::OpenToRead: return "open to read";
    case Request::Create: return "create";
    case Request::Read: return "read";
    case Request::Write: return "write";
    case Request::SyncFile: return "sync";
    case Request::Close: return "close";
    case Request::Inspect: return "inspect";
    case Request::Rename: return "rename";
    case Request::Remove: return "remove";
    case Request::SyncFolder: return "sync folder";
    case Request::LockFolder: return "lock folder";
    case Request::Link: return "link";
    default: return "request";
  }
}

// The call of the C library that the platform makes for a request, if it makes one; none for an allocation or a close.
std::optional<Call> callOf(Request kind) {
  switch (kind) {
    case Request::OpenToRead:
    case Request::Create:
    case Request::OpenFolder: return Call::Open;
    case Request::Read: return Call::Read;
    case Request::Write: return Call::Write;
    case Request::SyncFile:
    case Request::SyncFolder: return Call::Sync;
    case Request::Inspect: return Call::Inspect;
    case Request::Rename: return Call::Rename;
    case Request::Remove: return Call::Unlink;
    case Request::LockFolder: return Call::Lock;
    case Request::Link: return Call::Link;
    case Request::MakeFolder: return Call::MakeFolder;
    default: return std::nullopt;
  }
}

// How the system fails each request when it fails it: a full disk for what needs room, an I/O error for the rest.
int failureOf(Request kind) {
  switch (kind) {
    case Request::Allocate: return ENOMEM;
    case Request::Create:
    case Request::Link:
    case Request::Write:
    case Request::SyncFile: return ENOSPC;
    default: return EIO;
  }
}

// Of 64 bits on every target, so that two outcomes of a row are most unlikely to share one.
uint64_t mix(uint64_t digest, uint64_t part) { return (digest ^ part) * 0x100000001B3; }

std::string_view viewOf(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// A request as a lasting fault knows it: its kind and its file (none for an allocation).
struct Target {
  Request kind;
  std::string path;

  bool matches(const SystemRequest& request) const { return request.kind == kind && request.path == path; }
};

// What the children tell the parent, in memory that a fork shares: the requests of an operation, what it
// acknowledged, and what the run and the restart found wrong.
struct Ledger {
  static constexpr size_t kMaxRequests = 2048;
  static constexpr size_t kMaxWords = 64;
  static constexpr size_t kWordRoom = 32;
  static constexpr size_t kPathRoom = 160;
  static constexpr size_t kReportRoom = 8192;

  struct Point {
    Request kind;
    char path[kPathRoom];  // in full
    size_t size;
  };
  enum class Claim : uint8_t { Known, Deleted, InDoubt };
  struct Word {
    Claim claim;
    size_t length;
    char16_t units[kWordRoom];
  };

  size_t requestCount;  // also those beyond the room for them
  Point requests[kMaxRequests];
  size_t refusals;
  size_t laterMatches;  // in a run failed once: requests like the failed one, later in the action
  size_t wordCount;
  Word words[kMaxWords];
  bool saved;              // the operation's files were replaced, as the call said
  bool filesChecked;       // the files that the operation replaces were checked as it left them
  bool savePending;        // no save has been tried since the fault passed
  bool owedCopySeen;       // a copy of a model file that owes words was there at a restart
  bool savedUnread;        // a start that could not read a file of the run saved all the same
  size_t actionWordCount;  // as the action left them, before that save
  bool actionSaved;
  size_t actionReportLength;
  bool keptAfterAction;       // the files as the action left them are kept aside
  uint32_t interruptedCalls;  // of the C library, as Interruptions tells them
  size_t reportLength;
  char report[kReportRoom];

  void note(SymbView word, Claim claim) {
    if (wordCount == kMaxWords || word.size() > kWordRoom) {
      fault("the ledger has no room for a word\n");
      return;
    }
    Word& entry = words[wordCount++];
    entry = {.claim = claim, .length = word.size(), .units = {}};
    std::copy(word.begin(), word.end(), entry.units);
  }

  bool has(SymbView word, Claim claim) const {
    return std::any_of(words, words + wordCount, [&](const Word& entry) {
      return entry.claim == claim && SymbView{entry.units, entry.length} == word;
    });
  }

  // Of all that the restart's checks go by.
  uint64_t digest() const {
    uint64_t digest = mix(0, wordCount << 3 | saved << 2 | filesChecked << 1 | savePending);
    for (const Word& word : std::span{words, wordCount}) {
      digest = mix(digest, static_cast<size_t>(word.claim));
      digest = mix(digest, std::hash<std::u16string_view>{}({word.units, word.length}));
    }
    return digest;
  }

  // A fault of the run, once however often it is found.
  [[gnu::format(printf, 2, 3)]] void fault(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    report[reportLength] = '\0';
    if (std::strstr(report, line)) return;
    const int length = std::snprintf(report + reportLength, kReportRoom - reportLength, "%s", line);
    reportLength = std::min(kReportRoom - 1, reportLength + static_cast<size_t>(std::max(length, 0)));
  }
};

// Stands between the host and the system in a child: counts the requests, and fails or ends the process at the
// chosen one, or fails every request of a kind on a file.
class FaultPlan {
 public:
  FaultPlan(Ledger& ledger, Fault fault, size_t point, const Ledger::Point* expected, std::function<void()> dying)
      : ledger_{ledger}, fault_{fault}, point_{point}, expected_{expected}, dying_{std::move(dying)} {
    system_.refuses = [this](const SystemRequest& request) { return refusal(request); };
  }
  // Refuses every request like the target's, from the first.
  FaultPlan(Ledger& ledger, Target target) : ledger_{ledger}, fault_{Fault::ForTheRun}, target_{std::move(target)} {
    system_.refuses = [this](const SystemRequest& request) { return refusal(request); };
  }

  // From now on every request goes through.
  void pass() { passed_ = true; }

 private:
  int refusal(const SystemRequest& request) {
    const size_t index = next_++;
    if (passed_) return platform::kAdmit;
    if (fault_ == Fault::None || fault_ == Fault::Interrupted) {
      record(request);
      return platform::kAdmit;
    }
    if (index == point_) {
      checkExpected(request);
      if (fault_ == Fault::Kill) {
        if (dying_) dying_();
        _exit(0);
      }
      target_ = Target{request.kind, std::string{request.path}};
      return refuse(request);
    }
    if (!target_ || !target_->matches(request)) return platform::kAdmit;
    if (fault_ == Fault::Once) ++ledger_.laterMatches;
    if (fault_ == Fault::Once || (fault_ == Fault::Twice && refused_ == 2)) return platform::kAdmit;
    return refuse(request);
  }

  int refuse(const SystemRequest& request) {
    ++refused_;
    ++ledger_.refusals;
    return failureOf(request.kind);
  }

  void record(const SystemRequest& request) {
    if (ledger_.requestCount++ >= Ledger::kMaxRequests) return;
    Ledger::Point& point = ledger_.requests[ledger_.requestCount - 1];
    point = {.kind = request.kind, .path = {}, .size = request.size};
    std::snprintf(point.path, sizeof point.path, "%.*s", static_cast<int>(request.path.size()), request.path.data());
  }

  // A run is the same as the one without faults up to its fault, or the walk fails what it did not mean to.
  void checkExpected(const SystemRequest& request) {
    if (!expected_ || (request.kind == expected_->kind && request.path == expected_->path)) return;
    ledger_.fault("the run departed from the one without faults before its fault: %s %.*s in place of %s %s\n",
                  nameOf(request.kind), static_cast<int>(request.path.size()), request.path.data(),
                  nameOf(expected_->kind), expected_->path);
  }

  Ledger& ledger_;
  Fault fault_;
  size_t point_ = SIZE_MAX;
  const Ledger::Point* expected_ = nullptr;
  std::function<void()> dying_;
  std::optional<Target> target_;
  size_t next_ = 0;
  size_t refused_ = 0;
  bool passed_ = false;
  System system_;
};

// A folder's entries, to be put back exactly: files with their bytes, modes, modification times and second names,
// folders, FIFOs and links.
class Tree {
 public:
  static Tree of(const std::string& root) {
    Tree tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      Node node{.name = entry.path().lexically_relative(root).string(), .type = entry.symlink_status().type()};
      node.mode = fs::symlink_status(entry.path()).permissions();
      if (node.type == fs::file_type::regular) {
        node.bytes = readFile(entry.path());
        node.modified = fs::last_write_time(entry.path());
        struct stat status {};
        if (lstat(entry.path().c_str(), &status) == 0) node.inode = {status.st_dev, status.st_ino};
      }
      if (node.type == fs::file_type::symlink) node.target = fs::read_symlink(entry.path()).string();
      tree.nodes_.push_back(std::move(node));
    }
    std::ranges::sort(tree.nodes_, {}, &Node::name);
    for (Node& node : tree.nodes_) {
      if (node.type != fs::file_type::regular) continue;
      const auto first = std::ranges::find_if(tree.nodes_, [&](const Node& other) {
        return other.type == fs::file_type::regular && other.inode == node.inode;
      });
      if (&*first != &node) node.link = first - tree.nodes_.begin();
    }
    return tree;
  }

  void restore(const std::string& root) const {
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    for (const Node& node : nodes_) {
      const std::string path = root + "/" + node.name;
      if (node.type == fs::file_type::directory) fs::create_directory(path);
      if (node.type == fs::file_type::regular && node.link)
        fs::create_hard_link(root + "/" + nodes_[*node.link].name, path);
      if (node.type == fs::file_type::regular && !node.link) writeFile(path, node.bytes);
      if (node.type == fs::file_type::fifo) mkfifo(path.c_str(), 0600);
      if (node.type == fs::file_type::symlink) fs::create_symlink(node.target, path);
      if (node.type != fs::file_type::symlink) fs::permissions(path, node.mode);
    }
    for (const Node& node : nodes_) {
      if (node.type == fs::file_type::regular) fs::last_write_time(root + "/" + node.name, node.modified);
    }
  }

  const Bytes* file(const std::string& name) const {
    const auto node = std::ranges::find(nodes_, name, &Node::name);
    return node != nodes_.end() && node->type == fs::file_type::regular ? &node->bytes : nullptr;
  }

  bool operator==(const Tree& other) const {
    return std::ranges::equal(nodes_, other.nodes_, [](const Node& one, const Node& two) {
      return std::tie(one.name, one.type, one.mode, one.bytes, one.target, one.link) ==
             std::tie(two.name, two.type, two.mode, two.bytes, two.target, two.link);
    });
  }

  // Of all that a start may go by: the entries, which files are one under two names, and which are older than which.
  uint64_t digest() const {
    uint64_t digest = nodes_.size();
    for (const Node& node : nodes_) {
      const auto older = std::ranges::count_if(nodes_, [&](const Node& other) {
        return other.type == fs::file_type::regular && other.modified < node.modified;
      });
      const std::string facts = node.name + '\0' + std::to_string(static_cast<int>(node.type)) + ' ' +
                                std::to_string(static_cast<unsigned>(node.mode)) + ' ' + std::to_string(older) + ' ' +
                                std::to_string(node.link.value_or(SIZE_MAX)) + ' ' + node.target;
      digest = mix(mix(digest, std::hash<std::string>{}(facts)), std::hash<std::string_view>{}(viewOf(node.bytes)));
    }
    return digest;
  }

 private:
  struct Node {
    std::string name;
    fs::file_type type;
    fs::perms mode{};
    Bytes bytes;
    std::string target;
    fs::file_time_type modified{};
    std::pair<dev_t, ino_t> inode{};
    std::optional<size_t> link{};  // the earlier name of the same file
  };
  std::vector<Node> nodes_;
};

std::string utf8(SymbView word) { return {word.begin(), word.end()}; }  // the words here are ASCII

// What an odd object at one of the host's names is: anything but what the host keeps there.
enum class Odd { Folder, Fifo, Link };

const char* nameOf(Odd odd) {
  switch (odd) {
    case Odd::Folder: return "a folder";
    case Odd::Fifo: return "a FIFO";
    case Odd::Link: return "a link to outside";
  }
  return "an object";
}

// A run of an operation: set up with no faults, then the action under them. The action says what it acknowledged
// through `known`, `deleted` and `saved`.
struct Row {
  std::string name;
  std::function<void()> setUp;
  std::function<void()> action;
  std::vector<std::string> replaced;  // files that the action replaces whole, when it says it saved
  bool touch = false;                 // the touch model is saved as well once the fault has passed
};

class FaultWalk : public HostFixture {
 protected:
  FaultWalk() : umask_{umask(0)} {
    void* shared = mmap(nullptr, sizeof(Ledger), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) std::abort();
    ledger_ = new (shared) Ledger{};
    prctl(PR_SET_CHILD_SUBREAPER, 1);  // so that an engine which a killed child left is waited for
  }
  ~FaultWalk() override {
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    munmap(ledger_, sizeof(Ledger));
    umask(umask_);
  }

  // Acknowledgements, in the child that makes them.
  void known(SymbView word) { ledger_->note(word, Ledger::Claim::Known); }
  void deleted(SymbView word) { ledger_->note(word, Ledger::Claim::Deleted); }
  // A call that failed may still have done its work: either way is right for this word.
  void inDoubt(SymbView word) { ledger_->note(word, Ledger::Claim::InDoubt); }
  void saved() { ledger_->saved = true; }
  void add(SymbView word) {
    if (addWord(word) == ZO_OK) known(word);
  }

  // What the set-up leaves that a restart must still see, in the parent.
  void plant(const std::string& name, const Bytes& bytes) {
    put(name, bytes);
    chmod((data / name).c_str(), 0600);  // as the host's own files are
  }
  void keep(const Bytes& bytes) { kept_.push_back(bytes); }
  void knownBefore(const Words& words) { knownBefore_.insert(knownBefore_.end(), words.begin(), words.end()); }

  // In place of what the set-up left at the name. The words of a file that it replaces are gone with it, unless the
  // engine that the action uses holds them. The object must outlive every run: moved aside, but never removed.
  void plantOdd(const std::string& name, Odd odd) {
    const fs::path path = data / name;
    const fs::file_status status = fs::symlink_status(path);
    const bool heldWords =
        (fs::is_regular_file(status) && fs::file_size(path) > 0) || (fs::is_directory(status) && !fs::is_empty(path));
    if (heldWords && !isNativeInitiated) knownBefore_.clear();
    fs::remove_all(path);
    const std::string token = "planted at " + name;
    switch (odd) {
      case Odd::Folder:
        mkdir(path.c_str(), 0700);
        plant(name + "/planted", bytesOf(token));
        break;
      case Odd::Fifo: mkfifo(path.c_str(), 0600); break;
      case Odd::Link:
        if (name == kModelFolder) {
          mkdir((outside_ / flat(name)).c_str(), 0700);
          writeFile(outside_ / flat(name) + "/dlm_export", bytesOf("not the host's"));
        } else {
          writeFile(outside_ / flat(name), bytesOf("not the host's"));
        }
        fs::create_symlink(outside_ / flat(name), path);
        break;
    }
    planted_.push_back({name, odd, odd == Odd::Link ? outside_ / flat(name) : token});
  }

  // A kept name is taken only when a file goes aside: a file at its own name is made owed by an object there, or
  // damaged, so that it must go aside to another name.
  void plantOddAtKeptName(const std::string& name, Odd odd) {
    plantOdd(name, odd);
    const std::string base = name.substr(0, name.rfind('.'));
    if (name.ends_with(".owed")) {
      if (base != kModelFolder) {
        plantOdd(base, Odd::Fifo);
      } else if (!isNativeInitiated) {
        plantOdd(base, Odd::Link);
      }
    } else if (base == kLock) {
      plantOdd(base, Odd::Fifo);
    } else if (fs::is_regular_file(fs::symlink_status(data / base)) && !isNativeInitiated) {
      Bytes damaged = get(base);
      if (base == kDump) {
        std::ranges::fill(damaged, 0xFF);
      } else {
        damaged.at(base == kDictionary ? 2 : 20) ^= 1;  // the dictionary's checksum, a word of the export
      }
      plant(base, damaged);
      keep(damaged);
      knownBefore_.clear();
    }
  }

  // An engine in another process on the data folder, without faults, until the action ends it.
  template <typename Run>
  void startOther(Run run) {
    other_.emplace([this, run] {
      platform::setGatekeeper(nullptr);
      if (initial() == 1) run();
    });
  }
  void endOther() { other_.reset(); }

  static Bytes dictionaryOf(uint16_t size, const Words& words = {u"cat", u"zorp"}) {
    return dictionaryImageOf(size, words);
  }
  void walk(const Row& row, std::span<const Fault> faults = kFaults) {
    SCOPED_TRACE(row.name);
    clearFolders();
    row.setUp();
    walkAsSetUp(row, faults);
  }

  // With an odd object planted after the set-up.
  void walk(const Row& row, const std::string& name, Odd odd, std::span<const Fault> faults = kFaults) {
    Row variant = row;
    variant.name += std::string{", with "} + nameOf(odd) + " at " + name;
    SCOPED_TRACE(variant.name);
    clearFolders();
    row.setUp();
    const bool kept = name.ends_with(".bak") || name.ends_with(".owed");
    if (kept) {
      plantOddAtKeptName(name, odd);
    } else {
      plantOdd(name, odd);
    }
    walkAsSetUp(variant, faults);
  }

  // Every name of the host's: those of the files and the lock, their kept names, and the model's folder.
  static std::vector<std::string> hostNames() {
    std::vector<std::string> names{kModelFolder, std::string{kModelFolder} + ".owed"};
    for (const std::string file : kUserFiles) {
      for (const char* suffix : {"", ".bak", ".owed"}) names.push_back(file + suffix);
    }
    return names;
  }

  // The rows, and what their set-ups share.
  void dumpAndExport() {
    restart();
    addWord(u"zorp");
    ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, u"quux", 4), LUMSTATUS_NONE);  // learned, not yet saved
    ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
    knownBefore({u"zorp", u"quux"});
  }
  void startAndAdd() {
    if (initial() == 1) add(u"plugh");
  }
  void typing() {
    startTyping();
    ASSERT_EQ(Zo_STMFlush(), ZO_OK);
  }

  Row startWithAnExport() {
    return {"start-up with an export",
            [&] {
              restart();
              addWord(u"zorp");
              addWord(u"blorf");
              knownBefore({u"zorp", u"blorf"});
              endProcess();
            },
            [&] { startAndAdd(); }};
  }
  Row aSave() {
    return {"save",
            [&] {
              restart();
              addWord(u"zorp");
              knownBefore({u"zorp"});
            },
            [&] { add(u"blorf"); },
            {kExport}};
  }
  Row migration(uint16_t size) {
    return {size == kDictionarySize ? "migration of a dictionary"
                                    : "migration of an old dictionary, by way of the transfer file",
            [&, size] {
              plant(kDictionary, dictionaryOf(size));
              knownBefore({u"cat", u"zorp"});
            },
            [&] { startAndAdd(); }};
  }
  Row transferImport(uint16_t size) {
    return {"transfer import over a dictionary of " + std::to_string(size) + " bytes",
            [&, size] {
              plant(kDictionary, dictionaryOf(size));
              plant(kTransfer, {});  // as a migration of the larger size leaves it
              knownBefore({u"cat", u"zorp"});
            },
            [&] {
              if (initial() == 1 && Zo_ImportUDB() == ZO_OK) saved();
            }};
  }

  // Which of the two is newer is in doubt only where both times can be had, so this row runs without faults.
  Row filesInDoubt() {
    return {"start-up with files that disagree on which is newer",
            [&] {
              restart();
              addWord(u"zorp");
              addWord(u"blorf");
              const Bytes older = get(kExport);
              ASSERT_EQ(LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4), LUMSTATUS_NONE);
              ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
              // The export was written last, but its counter is the lower: one of the two is damaged, and neither file
              // may delete a word that the other holds.
              plant(kExport, older);
              fs::last_write_time(data / kDump, fs::last_write_time(data / kExport) - std::chrono::seconds{10});
              knownBefore({u"zorp", u"blorf"});
              endProcess();
            },
            [&] { startAndAdd(); }};
  }

  std::vector<Row> startUps() {
    return {
        startWithAnExport(),
        {"start-up with a dump and an export",
         [&] {
           dumpAndExport();
           endProcess();
         },
         [&] { startAndAdd(); }},
        {"start-up with a dump and an export, then a flush",
         [&] {
           dumpAndExport();
           endProcess();
         },
         [&] {
           if (initial() == 1 && Zo_DLMFlush() == ZO_OK) saved();
         }},
        {"start-up with a damaged export",
         [&] {
           restart();
           addWord(u"zorp");
           Bytes damaged = get(kExport);
           damaged[20] ^= 1;
           plant(kExport, damaged);
           keep(damaged);
           endProcess();
         },
         [&] { startAndAdd(); }},
        {"start-up with a damaged dump",
         [&] {
           restart();
           addWord(u"zorp");
           ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
           const Bytes damaged(get(kDump).size(), 0xFF);
           plant(kDump, damaged);
           keep(damaged);
           knownBefore({u"zorp"});
           endProcess();
         },
         [&] { startAndAdd(); }},
        migration(kDictionarySize),
        migration(kOldDictionarySize),
        {"start-up with an owed copy of the old dictionary, then a deletion of one of its words",
         [&] {
           restart();
           addWord(u"zorp");
           addWord(u"blorf");
           plant(std::string{kDictionary} + ".owed", dictionaryOf(kDictionarySize));
           knownBefore({u"blorf"});
           endProcess();
         },
         [&] {
           if (initial() != 1) return;
           inDoubt(u"zorp");
           if (Zo_DLMDelWord(u"zorp", 4) == ZO_OK) deleted(u"zorp");
         }},
    };
  }

  std::vector<Row> saves() {
    return {
        aSave(),
        {"flush",
         [&] {
           restart();
           addWord(u"zorp");
           ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, u"quux", 4), LUMSTATUS_NONE);
           knownBefore({u"zorp"});
         },
         [&] {
           if (Zo_DLMFlush() != ZO_OK) return;
           saved();
           known(u"quux");
         },
         {kDump}},
        {"deletion",
         [&] {
           dumpAndExport();
           addWord(u"blorf");
           knownBefore({u"blorf"});
         },
         [&] {
           inDoubt(u"zorp");
           if (Zo_DLMDelWord(u"zorp", 4) == ZO_OK) deleted(u"zorp");
         }},
        {"deletion saved by a flush",
         [&] {
           dumpAndExport();
           addWord(u"blorf");
           knownBefore({u"blorf"});
         },
         [&] {
           inDoubt(u"zorp");
           if (LUMAWDLMDeleteWord(&gIMEInfo.engine, u"zorp", 4) != LUMSTATUS_NONE) return;
           if (Zo_DLMFlush() != ZO_OK) return;
           saved();
           deleted(u"zorp");
         },
         {kDump}},
        {"deletion, with the dump read before the save",
         [&] {
           dumpAndExport();
           // The start cannot read the dump, so the save reads it and lays this run's deletion on what it joins.
           System system;
           system.refuses = [](const SystemRequest& request) {
             return opensToRead(request, "/dlm_dump") ? EIO : platform::kAdmit;
           };
           restart();
         },
         [&] {
           inDoubt(u"zorp");
           if (Zo_DLMDelWord(u"zorp", 4) == ZO_OK) deleted(u"zorp");
         }},
        {"reload, then a save", [&] { dumpAndExport(); },
         [&] {
           Zo_DLMReload();
           add(u"blorf");
         }},
        {"touch model flush",
         [&] {
           typing();
           tap(u"cat");
           Zo_NoteCandAccept(Zo_GetActiveWordIndex());
         },
         [&] {
           if (Zo_STMFlush() == ZO_OK) saved();
         },
         {kTouchDump},
         /*touch=*/true},
        {"text scan",
         [&] {
           typing();
           addWord(u"blorf");
           knownBefore({u"blorf"});
         },
         [&] {
           const SymbView text = u"the zorp";
           const int32_t taken = Zo_ScanArticleForCustomWord(text.data(), static_cast<uint16_t>(text.size()));
           if (taken > 0 && taken < ZO_ERR_GENERAL) known(u"zorp");  // a status above any count says it was not saved
         },
         {kExport}},
    };
  }

  // The second starts while the first holds the folder, and saves once it has ended and a third has come and gone.
  Row aSecondEngine() {
    return {"a second engine, while the first runs and once it has ended",
            [&] {
              restart();
              addWord(u"zorp");
              knownBefore({u"zorp"});
              endProcess();
            },
            [&] {
              startOther([&] { add(u"plover"); });
              const bool started = initial() == 1;
              if (started) add(u"blorf");
              endOther();
              {
                const OtherProcess third{[&] {
                  platform::setGatekeeper(nullptr);
                  if (initial() == 1) add(u"quux");
                }};
              }
              if (started) add(u"plugh");
            }};
  }

 private:
  void walkAsSetUp(const Row& row, std::span<const Fault> faults) {
    platform::releaseDataFolder();  // each child starts as a process of its own would, and may take the folder
    plantLinks();
    start_ = Tree::of(data.path());
    outsideAtStart_ = Tree::of(outside_.path());

    *ledger_ = {};
    const int reference = runChild([&] { runAction(row, Fault::None, 0); });
    const size_t points = ledger_->requestCount;
    ASSERT_TRUE(ledger_->wordCount > 0 || ledger_->saved || !knownBefore_.empty()) << "the row checks nothing";
    ASSERT_LE(points, Ledger::kMaxRequests);
    const std::vector<Ledger::Point> requests{ledger_->requests, ledger_->requests + points};
    const Acknowledged acknowledged{{ledger_->words, ledger_->words + ledger_->wordCount}, ledger_->saved};
    savedWithoutFaults_.clear();
    for (const std::string& name : row.replaced) savedWithoutFaults_.push_back(readIfFile(snapshot_ / flat(name)));
    restarts_.clear();
    std::string faultFree{ledger_->report, ledger_->reportLength};
    if (reference != 0) faultFree += "the operation ended abnormally (" + std::to_string(reference) + ")\n";
    faultFree += restartReport(row, std::nullopt);
    EXPECT_TRUE(faultFree.empty()) << row.name << " without faults: " << onOneLine(faultFree);
    if (std::ranges::find(faults, Fault::Interrupted) != faults.end()) {
      const std::string interrupted = interruptedRun(row, acknowledged, requests);
      EXPECT_TRUE(interrupted.empty()) << row.name << " " << nameOf(Fault::Interrupted) << ": "
                                       << onOneLine(interrupted);
    }

    for (size_t point = 0; point < points; ++point) {
      const auto wanted = [&](Fault fault) { return std::ranges::find(faults, fault) != faults.end(); };
      const auto expect = [&](Fault fault, const std::string& report) {
        if (!wanted(fault)) return;
        const std::string run = describe(requests[point]) + " " + nameOf(fault);
        EXPECT_TRUE(report.empty()) << row.name << ", " << run << " (request #" << point << "): " << onOneLine(report);
      };
      const Target target{requests[point].kind, requests[point].path};
      // A run whose failed request is not made again before the action ends is also the run that fails it twice or
      // for the rest of the run: those are not run again. The action of a fault that lasts into the next start is
      // that of one that lasts for the run.
      if (wanted(Fault::Once) || wanted(Fault::Twice) || wanted(Fault::ForTheRun) ||
          wanted(Fault::ForTheRunAndNextStart)) {
        std::string once = runFaulted(row, Fault::Once, point, requests[point]);
        const bool alone = ledger_->keptAfterAction;
        std::optional<Ending> ending;
        if (alone) ending = endingOf(Tree::of(afterAction_.path()), Tree::of(outsideAfterAction_.path()), true);
        once += restartReport(row, std::nullopt);
        expect(Fault::Once, once);
        if (wanted(Fault::Twice)) {
          expect(Fault::Twice, alone ? once : faultedRun(row, Fault::Twice, point, requests[point]));
        }
        if (!ending && (wanted(Fault::ForTheRun) || wanted(Fault::ForTheRunAndNextStart))) {
          const std::string report = runFaulted(row, Fault::ForTheRun, point, requests[point]);
          ending = endingOf(Tree::of(data.path()), Tree::of(outside_.path()), false, report);
        }
        if (wanted(Fault::ForTheRun)) {
          resume(*ending);
          expect(Fault::ForTheRun, ending->report + restartReport(row, std::nullopt));
        }
        if (wanted(Fault::ForTheRunAndNextStart)) {
          resume(*ending);
          expect(Fault::ForTheRunAndNextStart, ending->report + restartReport(row, target));
        }
      }
      if (wanted(Fault::Kill)) expect(Fault::Kill, faultedRun(row, Fault::Kill, point, requests[point]));
    }
    start_.restore(data.path());
  }

  // What a run acknowledged: its words and whether it saved.
  struct Acknowledged {
    std::vector<Ledger::Word> words;
    bool saved;
  };

  // An interrupted call is made again, within the request, so the run makes the requests of the run without faults and
  // acknowledges all that it did, and a restart finds it all. Each kind of request that the row makes must have had
  // its call interrupted, or the interruptions stood nowhere in the way.
  std::string interruptedRun(const Row& row, const Acknowledged& acknowledged,
                             std::span<const Ledger::Point> requests) {
    start_.restore(data.path());
    outsideAtStart_.restore(outside_.path());
    *ledger_ = {};
    const int action = runChild([&] {
      const Interruptions interruptions;
      runAction(row, Fault::Interrupted, SIZE_MAX);
      ledger_->interruptedCalls = Interruptions::interrupted();
    });
    std::string report{ledger_->report, ledger_->reportLength};
    if (action != 0) report += "the operation ended abnormally (" + std::to_string(action) + ")\n";
    const size_t made = std::min(ledger_->requestCount, Ledger::kMaxRequests);
    const auto kindAndPath = [](const Ledger::Point& point) {
      return std::pair{point.kind, std::string_view{point.path}};
    };
    const std::span<const Ledger::Point> madeHere{ledger_->requests, made};
    const auto departs = std::ranges::mismatch(madeHere, requests, {}, kindAndPath, kindAndPath);
    if (departs.in2 != requests.end()) {
      report += "its requests departed from the run without faults at " + describe(*departs.in2) + "\n";
    } else if (departs.in1 != madeHere.end()) {
      report += "it made requests that the run without faults did not, from " + describe(*departs.in1) + "\n";
    }
    for (const Ledger::Word& word : acknowledged.words) {
      if (!ledger_->has({word.units, word.length}, word.claim)) {
        report += "it did not acknowledge " + utf8({word.units, word.length}) + ", as the run without faults did\n";
      }
    }
    if (acknowledged.saved && !ledger_->saved) report += "it did not save, as the run without faults did\n";
    for (const Ledger::Point& request : requests) {
      const std::optional<Call> call = callOf(request.kind);
      if (call && !(ledger_->interruptedCalls & Interruptions::bit(*call))) {
        report += std::string{"no call of "} + nameOf(*call) + " was interrupted\n";
        ledger_->interruptedCalls |= Interruptions::bit(*call);
      }
    }
    return report + restartReport(row, std::nullopt);
  }

  // The action under its fault, then the restart: what they found wrong.
  std::string faultedRun(const Row& row, Fault fault, size_t point, const Ledger::Point& request) {
    const std::string action = runFaulted(row, fault, point, request);
    return action + restartReport(row, std::nullopt);
  }

  // The action under its fault, from the files of the set-up: what the run found wrong.
  std::string runFaulted(const Row& row, Fault fault, size_t point, const Ledger::Point& request) {
    start_.restore(data.path());
    outsideAtStart_.restore(outside_.path());
    *ledger_ = {};
    const int action = runChild([&] { runAction(row, fault, point, &request); });
    std::string report{ledger_->report, ledger_->reportLength};
    if (action != 0) report += "the operation ended abnormally (" + std::to_string(action) + ")\n";
    return report;
  }

  // What an action under a fault for the rest of the run leaves: the files, and the ledger as the process ends.
  struct Ending {
    Tree files;
    Tree outside;
    std::vector<Ledger::Word> words;
    bool saved;
    std::string report;
  };

  // Of the ledger as it is, or as the action left it before the save once the fault passed.
  Ending endingOf(Tree files, Tree outside, bool beforeTheSave, std::string report = {}) const {
    const size_t words = beforeTheSave ? ledger_->actionWordCount : ledger_->wordCount;
    if (beforeTheSave) report.assign(ledger_->report, ledger_->actionReportLength);
    return {std::move(files),
            std::move(outside),
            {ledger_->words, ledger_->words + words},
            beforeTheSave ? ledger_->actionSaved : ledger_->saved,
            std::move(report)};
  }

  void resume(const Ending& ending) {
    ending.files.restore(data.path());
    ending.outside.restore(outside_.path());
    *ledger_ = {};
    std::ranges::copy(ending.words, ledger_->words);
    ledger_->wordCount = ending.words.size();
    ledger_->saved = ending.saved;
    ledger_->filesChecked = true;
    ledger_->savePending = true;
  }

  void clearFolders() {
    endProcess();
    for (const std::string& root : {data.path(), outside_.path(), snapshot_.path()}) {
      for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    }
    mkdir((data / kModelFolder).c_str(), 0700);
    knownBefore_.clear();
    kept_.clear();
    planted_.clear();
  }

  // Each draft's place holds a link to a file outside, which must stay as it is.
  void plantLinks() {
    for (const std::string draft : kDrafts) {
      const fs::path path = data / draft;
      if (!fs::is_directory(fs::symlink_status(path.parent_path()))) continue;
      const std::string target = draft.substr(draft.rfind('/') + 1);
      writeFile(outside_ / target, bytesOf("not the host's"));
      fs::create_symlink(outside_ / target, path);
    }
  }

  std::string describe(const Ledger::Point& point) const {
    const std::string text = nameOf(point.kind);
    if (point.kind == Request::Allocate) return text + " " + std::to_string(point.size) + " bytes";
    return text + " " + relative(point.path);
  }

  std::string relative(std::string_view path) const {
    const std::string folder = data.path() + "/";
    if (path.starts_with(folder)) path.remove_prefix(folder.size());
    if (path == data.path()) return "the data folder";
    return std::string{path};
  }

  // A file of the user's words or a kept copy of one, not a draft of a save.
  static bool holdsWords(const std::string& name) {
    if (name.ends_with(".tmp")) return false;
    return std::ranges::any_of(kUserFiles, [&](const std::string file) {
      return file != kLock && (name == file || name.starts_with(file + "."));
    });
  }

  static std::string flat(std::string name) {
    std::ranges::replace(name, '/', '-');
    return name;
  }
  static std::optional<Bytes> readIfFile(const std::string& path) {
    if (!fs::is_regular_file(fs::symlink_status(path))) return std::nullopt;
    return readFile(path);
  }

  template <typename Body>
  static int runChild(Body body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      alarm(kChildSeconds);
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    while (waitpid(-1, nullptr, 0) > 0) {
    }  // an engine that the child left in a process of its own
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // What a start with room again finds wrong with the files that a run left and with what it acknowledged. A start
  // goes by nothing else, so where a run leaves what an earlier one of the row left, it is not started again.
  std::string restartReport(const Row& row, const std::optional<Target>& lasting) {
    uint64_t key = mix(mix(Tree::of(data.path()).digest(), Tree::of(outside_.path()).digest()), ledger_->digest());
    if (lasting) key = mix(mix(key, static_cast<uint64_t>(lasting->kind) + 1), std::hash<std::string>{}(lasting->path));
    if (const auto found = restarts_.find(key); found != restarts_.end()) return found->second;
    ledger_->reportLength = 0;
    const int check = runChild([&] { checkRestart(row, lasting); });
    std::string report{ledger_->report, ledger_->reportLength};
    if (check != 0) report += "the restart ended abnormally (" + std::to_string(check) + ")\n";
    restarts_.emplace(key, report);
    return report;
  }

  // In a child: the operation under its fault, then, once the fault has passed, a save.
  void runAction(const Row& row, Fault fault, size_t point, const Ledger::Point* expected = nullptr) {
    ledger_->savePending = true;
    FaultPlan plan{*ledger_, fault, point, expected, [this] { endOther(); }};
    row.action();
    if (fault == Fault::None) {
      for (const std::string& name : row.replaced) {
        if (const auto bytes = readIfFile(data / name)) writeFile(snapshot_ / flat(name), *bytes);
      }
    } else {
      checkReplacedFiles(row);
    }
    ledger_->filesChecked = true;
    ledger_->actionWordCount = ledger_->wordCount;
    ledger_->actionSaved = ledger_->saved;
    ledger_->actionReportLength = ledger_->reportLength;
    if (fault == Fault::Once && ledger_->laterMatches == 0) {  // what a fault for the rest of the run would leave
      Tree::of(data.path()).restore(afterAction_.path());
      Tree::of(outside_.path()).restore(outsideAfterAction_.path());
      ledger_->keptAfterAction = true;
    }
    if (fault == Fault::ForTheRun || fault == Fault::ForTheRunAndNextStart) return;  // it lasts as long as the process
    plan.pass();
    if (!isNativeInitiated) return;  // nothing to save with: the start with room saves
    ledger_->savePending = false;
    if (const jint status = addWord(kWordOnceFaultPassed); status == ZO_OK) {
      known(kWordOnceFaultPassed);
    } else {
      ledger_->fault("once the fault passed, a save answered %#x\n", static_cast<unsigned>(status));
    }
    if (const ZoStatus status = row.touch ? Zo_STMFlush() : ZO_OK; status != ZO_OK) {
      ledger_->fault("once the fault passed, the touch model's save answered %#x\n", static_cast<unsigned>(status));
    }
  }

  // In a child: the files as the operation left them, then the files and the words after a start with room again,
  // and after the save that shows saving has come back.
  void checkRestart(const Row& row, const std::optional<Target>& lasting) {
    if (!ledger_->filesChecked) checkReplacedFiles(row);
    checkPrivacy("after the operation");
    endProcess();
    if (lasting) startUnder(*lasting);
    if (!restartAndCheck("the restart")) return;
    if (!ledger_->savePending) return;
    if (const jint status = addWord(kWordAfterRestart); status == ZO_OK) {
      known(kWordAfterRestart);
    } else {
      ledger_->fault("the first save after a start with room answered %#x\n", static_cast<unsigned>(status));
    }
    endProcess();
    restartAndCheck("the start after that save");
  }

  bool restartAndCheck(const char* which) {
    if (initial() != 1) {
      ledger_->fault("%s failed\n", which);
      return false;
    }
    checkWords();
    checkKept();
    checkPlanted();
    checkPrivacy((std::string{"after "} + which).c_str());
    return true;
  }

  // A start under the fault that lasts, which saves a word. A file that cannot be read holds no save back.
  void startUnder(const Target& target) {
    const FaultPlan plan{*ledger_, target};
    if (initial() == 1) {
      const jint status = addWord(kWordUnderLastingFault);
      const std::string name = relative(target.path);
      if (status == ZO_OK) {
        known(kWordUnderLastingFault);
        ledger_->savedUnread = true;
      } else if (holdsWords(name) && (target.kind == Request::OpenToRead || target.kind == Request::Read)) {
        ledger_->fault("with %s %s refused for good, a save answered %#x\n", nameOf(target.kind), name.c_str(),
                       static_cast<unsigned>(status));
      }
    }
    endProcess();
  }

  void checkReplacedFiles(const Row& row) {
    for (size_t index = 0; index < row.replaced.size(); ++index) {
      const std::string& name = row.replaced[index];
      const std::optional<Bytes> bytes = readIfFile(data / name);
      const Bytes* before = start_.file(name);
      const std::optional<Bytes>& after = savedWithoutFaults_[index];
      const auto same = [](const std::optional<Bytes>& one, const Bytes* other) {
        return one ? other && *one == *other : !other;
      };
      const bool asSaved = same(bytes, after ? &*after : nullptr);
      if (ledger_->saved && !asSaved) ledger_->fault("%s is not what the acknowledged save wrote\n", name.c_str());
      if (!same(bytes, before) && !asSaved) {
        ledger_->fault("%s is neither what it was nor what the save writes\n", name.c_str());
      }
    }
  }

  // A start that cannot read the file that holds the run's deletion, and saves, writes a model that never saw it, and
  // keeps the file as an owed copy. The next start cannot tell which of the two changed the word last: the copy joins
  // beneath the model, which wins, so that deletion may come back. Only then is a deletion as good as in doubt.
  bool deletionsInDoubt() { return ledger_->savedUnread && owedCopySeen(); }

  bool owedCopySeen() {
    if (!ledger_->owedCopySeen && fs::exists(data / "app_db")) {
      for (const fs::directory_entry& entry : fs::directory_iterator(data / "app_db")) {
        const std::string name = entry.path().filename().string();
        ledger_->owedCopySeen =
            ledger_->owedCopySeen || name.starts_with("dlm_export.owed") || name.starts_with("dlm_dump.owed");
      }
    }
    return ledger_->owedCopySeen;
  }

  void checkWords() {
    const bool inDoubt = deletionsInDoubt();
    const std::u16string listing = u"|" + userWords() + u"|";
    const auto listed = [&](SymbView word) { return listing.find(u"|" + std::u16string{word} + u"|") != listing.npos; };
    const auto deletedLater = [&](SymbView word) {
      return ledger_->has(word, Ledger::Claim::Deleted) || ledger_->has(word, Ledger::Claim::InDoubt);
    };
    for (const std::u16string& word : knownBefore_) {
      if (!deletedLater(word) && !listed(word)) ledger_->fault("lost %s, known before\n", utf8(word).c_str());
    }
    for (size_t index = 0; index < ledger_->wordCount; ++index) {
      const Ledger::Word& entry = ledger_->words[index];
      const SymbView word{entry.units, entry.length};
      if (entry.claim == Ledger::Claim::Deleted && listed(word) && !inDoubt) {
        ledger_->fault("the deletion of %s was undone\n", utf8(word).c_str());
      }
      if (entry.claim == Ledger::Claim::Known && !deletedLater(word) && !listed(word)) {
        ledger_->fault("lost %s, acknowledged\n", utf8(word).c_str());
      }
    }
  }

  // A damaged file is never mended in place or removed without a copy.
  void checkKept() {
    for (const Bytes& bytes : kept_) {
      bool found = false;
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.path())) {
        found = found || (entry.is_regular_file() && !entry.is_symlink() && readFile(entry.path()) == bytes);
      }
      if (!found) ledger_->fault("a damaged file of %zu bytes is gone without a copy\n", bytes.size());
    }
  }

  // Each odd object is where it was planted, or under another name.
  void checkPlanted() {
    size_t fifos = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.path())) {
      fifos += entry.symlink_status().type() == fs::file_type::fifo;
    }
    for (const Planted& object : planted_) {
      bool found = object.odd == Odd::Fifo && fifos > 0;
      if (found) --fifos;
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.path())) {
        if (found) break;
        const fs::file_type type = entry.symlink_status().type();
        found = (object.odd == Odd::Link && type == fs::file_type::symlink &&
                 fs::read_symlink(entry.path()) == object.mark) ||
                (object.odd == Odd::Folder && type == fs::file_type::regular && entry.path().filename() == "planted" &&
                 readFile(entry.path()) == bytesOf(object.mark));
      }
      if (!found) ledger_->fault("%s planted at %s is gone\n", nameOf(object.odd), object.name.c_str());
    }
  }

  void checkPrivacy(const char* when) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.path())) {
      const std::string name = entry.path().lexically_relative(data.path()).string();
      if (entry.is_symlink() || name.starts_with("image")) continue;  // the languages the test opened
      const auto mode = static_cast<unsigned>(entry.symlink_status().permissions());
      const unsigned expected = entry.is_directory() ? 0700 : 0600;
      if (mode != expected) ledger_->fault("%s: %s has mode %03o\n", when, name.c_str(), mode);
    }
    if (!(Tree::of(outside_.path()) == outsideAtStart_)) {
      ledger_->fault("%s: a file outside the data folder changed\n", when);
    }
    const fs::path folder{data.path()};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (entry.path() != folder && name.starts_with(folder.filename().string())) {
        ledger_->fault("%s: %s was made beside the data folder\n", when, name.c_str());
      }
    }
  }

  // The faults of a run's report, which has one a line.
  static std::string onOneLine(std::string report) {
    std::ranges::replace(report, '\n', ';');
    return report;
  }

  mode_t umask_;
  Ledger* ledger_;
  std::map<uint64_t, std::string> restarts_;  // of the row, by what they went by
  ScratchFolder outside_;
  ScratchFolder snapshot_;     // the files that the action replaces, as it left them without faults
  ScratchFolder afterAction_;  // the files as an action failed once left them
  ScratchFolder outsideAfterAction_;
  Tree start_;
  Tree outsideAtStart_;
  std::vector<std::optional<Bytes>> savedWithoutFaults_;
  Words knownBefore_;
  std::vector<Bytes> kept_;
  struct Planted {
    std::string name;
    Odd odd;
    std::string mark;  // what tells it: a folder's file, a link's target
  };
  std::vector<Planted> planted_;
  std::optional<OtherProcess> other_;
};

// The longest walks are shared out among tests of their own, which can run side by side.
constexpr size_t kShards = 4;

class ShardedFaultWalk : public FaultWalk, public testing::WithParamInterface<size_t> {
 protected:
  // Whether the walk of that index, in the order of the test, is this test's.
  bool ours(size_t row) const { return row % kShards == GetParam(); }
};

TEST_P(ShardedFaultWalk, NoFailureAtStartUpCostsAWordOrStopsSaving) {
  const std::vector<Row> rows = startUps();
  for (size_t index = 0; index < rows.size(); ++index) {
    if (ours(index)) walk(rows[index]);
  }
  if (ours(rows.size())) walk(filesInDoubt(), {});
}

TEST_P(ShardedFaultWalk, NoFailureOfASaveCostsAWordOrStopsSaving) {
  const std::vector<Row> rows = saves();
  for (size_t index = 0; index < rows.size(); ++index) {
    if (ours(index)) walk(rows[index]);
  }
}

TEST_F(FaultWalk, NoFailureOfTheTransferImportCostsAWordOrStopsSaving) {
  for (const uint16_t size : {kOldDictionarySize, kDictionarySize}) walk(transferImport(size));
}

TEST_F(FaultWalk, NoFailureOfASecondEngineCostsAWordOrStopsSaving) { walk(aSecondEngine()); }

// Something that is not what the host keeps at one of its names: the host moves it aside and goes on.
TEST_P(ShardedFaultWalk, NoOddObjectAtAHostNameCostsAWordOrStopsSaving) {
  size_t walks = 0;
  const std::vector<Row> touch = saves();
  const Row& touchFlush = *std::ranges::find(touch, "touch model flush", &Row::name);
  for (const Row& row : {startWithAnExport(), aSave(), migration(kOldDictionarySize), touchFlush}) {
    for (const std::string& name : hostNames()) {
      if (row.touch != name.starts_with(kTouchDump)) continue;  // only the touch model's save writes its file
      for (const Odd odd : {Odd::Folder, Odd::Fifo, Odd::Link}) {
        if (name == kModelFolder && odd == Odd::Folder) continue;  // as it should be
        if (name == kModelFolder && row.name == "save") continue;  // the running engine was set up inside it
        if (ours(walks++)) walk(row, name, odd, {});
      }
    }
  }
  // And under every fault, where an object goes aside: from a name that a save takes, from the lock, and from a file
  // kept aside to a kept name that is taken.
  if (ours(walks++)) walk(startWithAnExport(), kDump, Odd::Fifo);
  if (ours(walks++)) walk(startWithAnExport(), kLock, Odd::Folder);
  if (ours(walks++)) walk(startWithAnExport(), std::string{kExport} + ".bak", Odd::Link);
}

INSTANTIATE_TEST_SUITE_P(Shards, ShardedFaultWalk, testing::Range(size_t{0}, kShards));

}  // namespace
}  // namespace zo::test
