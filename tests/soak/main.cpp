// Puts the library through a long stream of random input with learning on, and checks the learned model on the way.
// A seed gives the same stream everywhere, so the transcripts of two targets must be equal.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "lum/learned_model.h"
#include "soak/languages.h"
#include "soak/user.h"
#include "support/files.h"
#include "zo/state.h"

namespace zo::soak {
namespace {

constexpr char kUsage[] = "usage: soak [--events COUNT] [--seed NUMBER] [--english DATABASE] [--transcript FILE]\n";
constexpr uint32_t kEventsPerCheck = 1000;
constexpr uint32_t kEventsPerReport = 50'000;

using Options = std::map<std::string, std::string>;

// Private copies of the assets serve in their place.
void install(const test::ScratchFolder& data, const std::string& english) {
  // Comes first because imagePath reads this variable below.
  setenv("ZO_DATA_DIR", data.path().c_str(), 1);
  // The final 0 keeps a value that the caller has already set.
  setenv("ZO_LOG", "off", 0);
  mkdir((data / "app_db").c_str(), 0700);
  for (const char* name : {"kdb_0109.cfg", "kdb_ffff.cfg", "mdb_normal"}) {
    test::writeFile(data / "app_db/" + name, test::readFile(test::sourcePath("app/assets/kyr_raw/") + name));
  }
  for (const uint32_t id : kLanguages) {
    // A given database stands in for the first language only, and is stored under that language's
    // id.
    const bool given = id == kLanguages[0] && !english.empty();
    test::writeFile(imagePath(id), given ? test::readFile(english) : writer::writeImage(madeUpLanguage(id)));
  }
}

void checkModel(uint32_t events, bool report) {
  std::array<uint32_t, kModelFaultKinds> counters;
  const bool sound = _LUMAW_DLM_ValidateAllContent(&gIMEInfo.engine, counters.data(), /*repair=*/0, nullptr) == 0;
  // A broken model is described even between reports, before the require below ends the program.
  if (report || !sound) {
    std::array<LUMSYMB, 200> health;
    uint16_t length = 0;
    _LUMAW_DLM_GetMagicString(&gIMEInfo.engine, health.data(), health.size(), &length);
    std::fprintf(stderr, "%u events: %s\n", events, std::string(health.begin(), health.begin() + length).c_str());
  }
  require(sound, "the learned model validates");
}

void printSavedFiles(const test::ScratchFolder& data, FILE* transcript) {
  constexpr size_t kBytesPerLine = 64;
  // The chain stops at the first call that fails. All three must succeed before the files are read
  // back.
  require(Zo_DLMExport() == ZO_OK && Zo_DLMFlush() == ZO_OK && Zo_STMFlush() == ZO_OK, "the models are saved");
  for (const char* name : {"dlm_export", "dlm_dump", "stm_dump"}) {
    const test::Bytes bytes = test::readFile(data / "app_db/" + name);
    require(!bytes.empty(), "each file is written");
    for (size_t offset = 0; offset < bytes.size(); ++offset) {
      // The line break comes before each row, so a new file starts on its own line even if the
      // last row was short.
      if (offset % kBytesPerLine == 0) std::fprintf(transcript, "\n%s %zu ", name, offset);
      std::fprintf(transcript, "%02X", bytes[offset]);
    }
  }
}

void run(const Options& options) {
  const test::ScratchFolder data;
  install(data, options.at("--english"));
  require(Zo_Init() == ZO_OK, "the engine starts");

  const std::string& transcriptPath = options.at("--transcript");
  FILE* transcript = std::fopen(transcriptPath.c_str(), "w");
  // A missing file is fatal only if a path was given. Otherwise the pointer stays null, and the
  // run goes on without writing a transcript.
  require(transcript || transcriptPath.empty(), "the transcript can be written");

  User user{static_cast<uint32_t>(std::stoul(options.at("--seed"))), transcript};
  const auto events = static_cast<uint32_t>(std::stoul(options.at("--events")));
  for (uint32_t goal = 0; goal < events;) {
    // With 2500 events the goals are 1000, 2000 and 2500. One act may take several events, so the
    // user can be slightly past the goal when the model is checked.
    goal = std::min(goal + kEventsPerCheck, events);
    while (user.events() < goal) user.act();
    checkModel(goal, goal % kEventsPerReport == 0 || goal == events);
  }

  if (!transcript) return;
  printSavedFiles(data, transcript);
  // Closing writes out what is still buffered, so a full disk may show up only here.
  require(std::fclose(transcript) == 0, "the transcript is complete");
}

}  // namespace
}  // namespace zo::soak

int main(int argc, char** argv) {
  // Each option has an entry from the start, so the map also serves as the list of valid names,
  // and at() in run finds every name it asks for.
  zo::soak::Options options{{"--events", "1000000"}, {"--seed", "1"}, {"--english", ""}, {"--transcript", ""}};
  for (int i = 1; i < argc; i += 2) {
    // Arguments come in pairs: this turns away an unknown name, and a name at the end without its
    // value.
    if (!options.contains(argv[i]) || i + 1 == argc) {
      std::fputs(zo::soak::kUsage, stderr);
      return 2;
    }
    options[argv[i]] = argv[i + 1];
  }
  zo::soak::run(options);
}
