// A dump is the model's block as it lay in memory, so a dump of any other size is damaged, whatever its bytes: it is
// never read into the model, nor past the model's block. The model comes from the export, and the next save keeps the
// dump aside as it was, costing no other word.
//
// Each start with such a dump runs in a child process, so that a start that reads past the block ends only the child,
// and the checks here still say what became of the words and the files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/host_fixture.h"
#include "platform/platform.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr char kExport[] = "app_db/dlm_export";
constexpr char kDump[] = "app_db/dlm_dump";

// What the child found wrong, one bit each, in an exit status that says that it came to its end.
enum Finding : int { kStartFailed = 1, kExportsWordMissing = 2, kDumpTaken = 4, kSaveFailed = 8, kEnded = 64 };

bool endedAbnormally(int status) { return status > UINT8_MAX || (status & kEnded) == 0; }

class DumpSize : public HostFixture {
 protected:
  ~DumpSize() override { platform::releaseDataFolder(); }

  bool lists(SymbView word) {
    const std::u16string listing = u"|" + userWords() + u"|";
    return listing.find(u"|" + std::u16string{word} + u"|") != std::u16string::npos;
  }

  // The exit status of `body`, run in a child as a process of its own, which takes the data folder; a signal that
  // ended it counts above 255.
  template <typename Body>
  static int apart(Body body) {
    platform::releaseDataFolder();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : UINT8_MAX + 1 + WTERMSIG(status);
  }

  static std::string describe(int findings) {
    if (endedAbnormally(findings)) return "the start ended abnormally (" + std::to_string(findings) + ")";
    std::string text;
    if (findings & kStartFailed) text += "the start failed; ";
    if (findings & kExportsWordMissing) text += "the export's word was not offered; ";
    if (findings & kDumpTaken) text += "the dump's own word was offered; ";
    if (findings & kSaveFailed) text += "the save after the start failed; ";
    return text;
  }
};

// zorp is in the export and the dump, quux only in the dump, which is then made longer or shorter than the block.
TEST_F(DumpSize, ADumpOfAnotherSizeIsKeptAsideUnreadAndCostsNoOtherWord) {
  restart();
  ASSERT_EQ(addWord(u"zorp"), ZO_OK);
  ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, u"quux", 4), LUMSTATUS_NONE);
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes exported = get(kExport);
  const Bytes sound = get(kDump);
  endProcess();

  struct Row {
    const char* name;
    ptrdiff_t change;  // in bytes
  };
  const auto block = static_cast<ptrdiff_t>(sound.size());
  const Row rows[] = {{"one byte longer", 1},
                      {"a page longer", 4096},
                      {"twice as long", block},
                      {"one byte shorter", -1},
                      {"half as long", -block / 2}};
  for (const auto& [name, change] : rows) {
    SCOPED_TRACE(name);
    for (const auto& entry : fs::directory_iterator{data / "app_db"}) fs::remove_all(entry.path());
    put(kExport, exported);
    // What lies beyond the block, or the block cut short, is as the sound dump's own bytes would go on.
    Bytes odd = sound;
    odd.resize(static_cast<size_t>(block + change));
    for (size_t index = sound.size(); index < odd.size(); ++index) odd[index] = sound[index % sound.size()];
    put(kDump, odd);

    const int findings = apart([&]() -> int {
      if (initial() != 1) return kEnded | kStartFailed;
      int found = kEnded;
      if (!lists(u"zorp")) found |= kExportsWordMissing;
      if (lists(u"quux")) found |= kDumpTaken;
      if (addWord(u"blorf") != ZO_OK) found |= kSaveFailed;
      return found;
    });
    EXPECT_EQ(findings, kEnded) << describe(findings);

    EXPECT_TRUE(exists(kDump + std::string{".bak"}) && get(kDump + std::string{".bak"}) == odd)
        << "the dump is not kept aside as it was";
    if (endedAbnormally(findings)) continue;  // the same start here would end this test's process too
    restart();
    EXPECT_TRUE(lists(u"zorp") && lists(u"blorf") && !lists(u"quux")) << "the next start offers what the save held";
    EXPECT_EQ(Zo_DLMGetWordCount(), 2);
    endProcess();
  }
}

}  // namespace
}  // namespace zo::test
