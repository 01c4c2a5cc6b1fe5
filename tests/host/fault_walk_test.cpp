// Every request that a persistence operation makes of the system, failed in turn: once, from then on, and by the
// death of the process at that very request. A refused request fails as a full disk fails it where it needs room (a
// create, a link, a write, a sync), as memory runs out for an allocation, and as an I/O error for the rest. After each,
// a start with room again must know every word that a call acknowledged, keep every acknowledged deletion, leave the
// user's files private, and have written nothing outside the data folder.
//
// Each run forks: the operation runs in one child under a gatekeeper, the restart and its checks in a second, so that
// the parent keeps the engine as the set-up left it and only the files need putting back between runs. Many runs leave
// the same files behind, as every death before a request that changes one; those are restarted only once.
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "host/host_fixture.h"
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
constexpr uint16_t kOldDictionarySize = 20480;
constexpr uint16_t kDictionarySize = 64512;

// The drafts that a save writes before it renames them into place; a link planted at one must not lead outside.
constexpr const char* kDrafts[] = {"app_db/dlm_export.tmp", "app_db/dlm_dump.tmp", "app_db/stm_dump.tmp", "udb.tmp",
                                   "tudb.dat.tmp"};

enum class Fault { None, Once, FromThenOn, Kill };

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::Once: return "failed once";
    case Fault::FromThenOn: return "failed from then on";
    case Fault::Kill: return "killed";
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
  }
  return "request";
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

// What the children tell the parent, in memory that a fork shares: the requests of an operation, what it
// acknowledged, and what the restart found wrong.
struct Ledger {
  static constexpr size_t kMaxRequests = 512;
  static constexpr size_t kMaxWords = 32;
  static constexpr size_t kWordRoom = 32;
  static constexpr size_t kReportRoom = 8192;

  struct Point {
    Request kind;
    char path[160];
    size_t size;
  };
  enum class Claim : uint8_t { Known, Deleted, InDoubt };
  struct Word {
    Claim claim;
    size_t length;
    char16_t units[kWordRoom];
  };

  size_t requestCount;
  Point requests[kMaxRequests];
  size_t wordCount;
  Word words[kMaxWords];
  bool saved;  // the operation's files were replaced, as the call said
  size_t reportLength;
  char report[kReportRoom];

  void note(SymbView word, Claim claim) {
    if (wordCount == kMaxWords || word.size() > kWordRoom) return;
    Word& entry = words[wordCount++];
    entry = {.claim = claim, .length = word.size(), .units = {}};
    std::copy(word.begin(), word.end(), entry.units);
  }

  // Of what the operation acknowledged.
  uint64_t digest() const {
    uint64_t digest = mix(wordCount, saved);
    for (const Word& word : std::span{words, wordCount}) {
      digest = mix(digest, static_cast<size_t>(word.claim));
      digest = mix(digest, std::hash<std::u16string_view>{}({word.units, word.length}));
    }
    return digest;
  }

  [[gnu::format(printf, 2, 3)]] void fault(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(report + reportLength, kReportRoom - reportLength, format, arguments);
    va_end(arguments);
    reportLength = std::min(kReportRoom - 1, reportLength + static_cast<size_t>(std::max(length, 0)));
  }
};

// Stands between the host and the system in a child: counts the requests, and fails or ends the process at the
// chosen one.
class FaultPlan {
 public:
  FaultPlan(Ledger& ledger, const std::string& folder, Fault fault, size_t point)
      : ledger_{ledger}, folder_{folder + "/"}, fault_{fault}, point_{point} {
    system_.refuses = [this](const SystemRequest& request) { return refusal(request); };
  }

 private:
  int refusal(const SystemRequest& request) {
    const size_t index = next_++;
    if (fault_ == Fault::None) record(request);
    if (fault_ == Fault::Kill && index == point_) _exit(0);
    const bool refused = (fault_ == Fault::Once && index == point_) || (fault_ == Fault::FromThenOn && index >= point_);
    return refused ? failureOf(request.kind) : platform::kAdmit;
  }

  void record(const SystemRequest& request) {
    if (ledger_.requestCount == Ledger::kMaxRequests) return;
    Ledger::Point& point = ledger_.requests[ledger_.requestCount++];
    point = {.kind = request.kind, .path = {}, .size = request.size};
    std::string_view path = request.path;
    if (path.starts_with(folder_)) path.remove_prefix(folder_.size());
    if (path == std::string_view{folder_}.substr(0, folder_.size() - 1)) path = "the data folder";
    std::snprintf(point.path, sizeof point.path, "%.*s", static_cast<int>(path.size()), path.data());
  }

  Ledger& ledger_;
  std::string folder_;
  Fault fault_;
  size_t point_;
  size_t next_ = 0;
  System system_;
};

// A folder's entries, to be put back exactly: files with their bytes and modes, folders, and links.
class Tree {
 public:
  static Tree of(const std::string& root) {
    Tree tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      Node node{.name = entry.path().lexically_relative(root).string(), .type = entry.symlink_status().type()};
      node.mode = fs::symlink_status(entry.path()).permissions();
      if (node.type == fs::file_type::regular) node.bytes = readFile(entry.path());
      if (node.type == fs::file_type::symlink) node.target = fs::read_symlink(entry.path()).string();
      if (node.type == fs::file_type::regular) node.modified = fs::last_write_time(entry.path());
      tree.nodes_.push_back(std::move(node));
    }
    std::ranges::sort(tree.nodes_, {}, &Node::name);
    return tree;
  }

  void restore(const std::string& root) const {
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    for (const Node& node : nodes_) {
      const std::string path = root + "/" + node.name;
      if (node.type == fs::file_type::directory) fs::create_directory(path);
      if (node.type == fs::file_type::regular) writeFile(path, node.bytes);
      if (node.type == fs::file_type::symlink) fs::create_symlink(node.target, path);
      if (node.type != fs::file_type::symlink) fs::permissions(path, node.mode);
    }
  }

  const Bytes* file(const std::string& name) const {
    const auto node = std::ranges::find(nodes_, name, &Node::name);
    return node != nodes_.end() && node->type == fs::file_type::regular ? &node->bytes : nullptr;
  }

  bool operator==(const Tree& other) const {
    return std::ranges::equal(nodes_, other.nodes_, [](const Node& one, const Node& two) {
      return std::tie(one.name, one.type, one.mode, one.bytes, one.target) ==
             std::tie(two.name, two.type, two.mode, two.bytes, two.target);
    });
  }

  // Of all that a start may go by: the entries, and which files are older than which.
  uint64_t digest() const {
    uint64_t digest = nodes_.size();
    for (const Node& node : nodes_) {
      const auto older = std::ranges::count_if(nodes_, [&](const Node& other) {
        return other.type == fs::file_type::regular && other.modified < node.modified;
      });
      const std::string facts = node.name + '\0' + std::to_string(static_cast<int>(node.type)) + ' ' +
                                std::to_string(static_cast<unsigned>(node.mode)) + ' ' + std::to_string(older) + ' ' +
                                node.target;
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
  };
  std::vector<Node> nodes_;
};

std::string describe(const Ledger::Point& point) {
  const std::string text = nameOf(point.kind);
  if (point.kind == Request::Allocate) return text + " " + std::to_string(point.size) + " bytes";
  return text + " " + point.path;
}

std::string utf8(SymbView word) { return {word.begin(), word.end()}; }  // the words here are ASCII

// A run of an operation: set up with no faults, then the action under them. The action says what it acknowledged
// through `known`, `deleted` and `saved`.
struct Row {
  const char* name;
  std::function<void()> setUp;
  std::function<void()> action;
  std::vector<std::string> replaced;  // files that the action replaces whole, when it says it saved
};

class FaultWalk : public HostFixture {
 protected:
  FaultWalk() : umask_{umask(0)} {
    void* shared = mmap(nullptr, sizeof(Ledger), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) std::abort();
    ledger_ = new (shared) Ledger{};
  }
  ~FaultWalk() override {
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

  static Bytes dictionaryOf(uint16_t size, const Words& words = {u"cat", u"zorp"}) {
    return dictionaryImageOf(size, words);
  }

  void walk(const Row& row) {
    SCOPED_TRACE(row.name);
    clearFolders();
    row.setUp();
    platform::releaseDataFolder();  // each child starts as a process of its own would, and may take the folder
    plantLinks();
    const Tree start = Tree::of(data.path());
    const Tree outside = Tree::of(outside_.path());

    *ledger_ = {};
    runChild([&] { runAction(row, Fault::None, 0); });
    const size_t points = ledger_->requestCount;
    ASSERT_TRUE(ledger_->wordCount > 0 || ledger_->saved) << "the operation acknowledges nothing without faults";
    ASSERT_LT(points, Ledger::kMaxRequests);
    const std::vector<Ledger::Point> requests{ledger_->requests, ledger_->requests + points};
    const Tree reference = Tree::of(data.path());
    restarts_.clear();
    const std::string faultFree = onOneLine(restartReport(row, start, reference, outside));
    EXPECT_TRUE(faultFree.empty()) << row.name << " without faults: " << faultFree;

    for (size_t point = 0; point < points; ++point) {
      for (const Fault fault : {Fault::Once, Fault::FromThenOn, Fault::Kill}) {
        start.restore(data.path());
        outside.restore(outside_.path());
        *ledger_ = {};
        const int action = runChild([&] { runAction(row, fault, point); });
        std::string report = restartReport(row, start, reference, outside);
        if (action != 0) report += "the operation ended abnormally (" + std::to_string(action) + ")\n";
        const std::string run = describe(requests[point]) + " " + nameOf(fault);
        const std::string faults = onOneLine(report);
        EXPECT_TRUE(faults.empty()) << row.name << ", " << run << " (request #" << point << "): " << faults;
      }
    }
    start.restore(data.path());
  }

 private:
  void clearFolders() {
    endProcess();
    for (const std::string& root : {data.path(), outside_.path()}) {
      for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    }
    mkdir((data / "app_db").c_str(), 0700);
    knownBefore_.clear();
    kept_.clear();
  }

  // Each draft's place holds a link to a file outside, which must stay as it is.
  void plantLinks() {
    for (const std::string draft : kDrafts) {
      std::string target = draft.substr(draft.rfind('/') + 1);
      writeFile(outside_ / target, bytesOf("not the host's"));
      fs::create_symlink(outside_ / target, data / draft);
    }
  }

  template <typename Body>
  static int runChild(Body body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // What a start with room again finds wrong with the files that a run left and with what it acknowledged. A start
  // goes by nothing else, so where a run leaves what an earlier one of the row left, it is not started again.
  std::string restartReport(const Row& row, const Tree& start, const Tree& reference, const Tree& outside) {
    const uint64_t key =
        mix(mix(Tree::of(data.path()).digest(), Tree::of(outside_.path()).digest()), ledger_->digest());
    if (const auto found = restarts_.find(key); found != restarts_.end()) return found->second;
    const int check = runChild([&] { checkRestart(row, start, reference, outside); });
    std::string report{ledger_->report, ledger_->reportLength};
    if (check != 0) report += "the restart ended abnormally (" + std::to_string(check) + ")\n";
    restarts_.emplace(key, report);
    return report;
  }

  void runAction(const Row& row, Fault fault, size_t point) {
    const FaultPlan plan{*ledger_, data.path(), fault, point};
    row.action();
  }

  // In a child: the files as the operation left them, then the files and the words after a start with room again.
  void checkRestart(const Row& row, const Tree& start, const Tree& reference, const Tree& outside) {
    checkReplacedFiles(row, start, reference);
    checkPrivacy(outside, "after the operation");
    endProcess();
    if (initial() != 1) {
      ledger_->fault("the restart failed\n");
      return;
    }
    checkWords();
    checkKept();
    checkPrivacy(outside, "after the restart");
  }

  void checkReplacedFiles(const Row& row, const Tree& start, const Tree& reference) {
    const Tree now = Tree::of(data.path());
    for (const std::string& name : row.replaced) {
      const Bytes* bytes = now.file(name);
      const Bytes* before = start.file(name);
      const Bytes* after = reference.file(name);
      const auto same = [](const Bytes* one, const Bytes* other) { return one ? other && *one == *other : !other; };
      if (ledger_->saved && !same(bytes, after))
        ledger_->fault("%s is not what the acknowledged save wrote\n", name.c_str());
      if (!same(bytes, before) && !same(bytes, after)) {
        ledger_->fault("%s is neither what it was nor what the save writes\n", name.c_str());
      }
    }
  }

  void checkWords() {
    const std::u16string listing = u"|" + userWords() + u"|";
    const auto listed = [&](SymbView word) { return listing.find(u"|" + std::u16string{word} + u"|") != listing.npos; };
    const auto deletedLater = [&](SymbView word) {
      return std::any_of(ledger_->words, ledger_->words + ledger_->wordCount, [&](const Ledger::Word& entry) {
        return entry.claim != Ledger::Claim::Known && SymbView{entry.units, entry.length} == word;
      });
    };
    for (const std::u16string& word : knownBefore_) {
      if (!deletedLater(word) && !listed(word)) ledger_->fault("lost %s, known before\n", utf8(word).c_str());
    }
    for (size_t index = 0; index < ledger_->wordCount; ++index) {
      const Ledger::Word& entry = ledger_->words[index];
      const SymbView word{entry.units, entry.length};
      if (entry.claim == Ledger::Claim::Deleted && listed(word)) {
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
        found = found || (entry.is_regular_file() && readFile(entry.path()) == bytes);
      }
      if (!found) ledger_->fault("a damaged file of %zu bytes is gone without a copy\n", bytes.size());
    }
  }

  void checkPrivacy(const Tree& outside, const char* when) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.path())) {
      const std::string name = entry.path().lexically_relative(data.path()).string();
      if (entry.is_symlink() || name.starts_with("image")) continue;  // the languages the test opened
      const auto mode = static_cast<unsigned>(entry.symlink_status().permissions());
      const unsigned expected = entry.is_directory() ? 0700 : 0600;
      if (mode != expected) ledger_->fault("%s: %s has mode %03o\n", when, name.c_str(), mode);
    }
    if (!(Tree::of(outside_.path()) == outside)) ledger_->fault("%s: a file outside the data folder changed\n", when);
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
  Words knownBefore_;
  std::vector<Bytes> kept_;
};

TEST_F(FaultWalk, NoFailureCostsAnAcknowledgedWord) {
  const auto dumpAndExport = [&] {
    restart();
    addWord(u"zorp");
    ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, u"quux", 4), LUMSTATUS_NONE);  // learned, not yet saved
    ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
    knownBefore({u"zorp", u"quux"});
  };
  const auto startAndAdd = [&] {
    if (initial() == 1) add(u"plugh");
  };
  const auto typing = [&] {
    startTyping();
    ASSERT_EQ(Zo_STMFlush(), ZO_OK);
  };
  const Bytes dictionary = dictionaryOf(kDictionarySize);
  const Bytes oldDictionary = dictionaryOf(kOldDictionarySize);

  const Row rows[] = {
      {"start-up with an export",
       [&] {
         restart();
         addWord(u"zorp");
         addWord(u"blorf");
         knownBefore({u"zorp", u"blorf"});
         endProcess();
       },
       startAndAdd,
       {}},
      {"start-up with a dump and an export",
       [&] {
         dumpAndExport();
         endProcess();
       },
       startAndAdd,
       {}},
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
       startAndAdd,
       {}},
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
       startAndAdd,
       {}},
      {"save",
       [&] {
         restart();
         addWord(u"zorp");
         knownBefore({u"zorp"});
       },
       [&] { add(u"blorf"); },
       {kExport}},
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
       },
       {}},
      {"migration of a dictionary",
       [&] {
         plant(kDictionary, dictionary);
         knownBefore({u"cat", u"zorp"});
       },
       startAndAdd,
       {}},
      {"migration of an old dictionary, by way of the transfer file",
       [&] {
         plant(kDictionary, oldDictionary);
         knownBefore({u"cat", u"zorp"});
       },
       startAndAdd,
       {}},
      {"touch model flush",
       [&] {
         typing();
         tap(u"cat");
         Zo_NoteCandAccept(Zo_GetActiveWordIndex());
       },
       [&] {
         if (Zo_STMFlush() == ZO_OK) saved();
       },
       {kTouchDump}},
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
  for (const Row& row : rows) walk(row);
}

}  // namespace
}  // namespace zo::test
