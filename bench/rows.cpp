/*
 * Defines the rows of the benchmark and runs them. Most rows read their trials in the parent and
 * hand them to run with a Device and an Entry, the function that turns a trial into input. run
 * forks, starts the engine, and for each trial sets the context, enters the input and judges the
 * list. The rows with full models first teach in one child and then measure in another; what was
 * learned passes between them through the Device's folder.
 */
#include "rows.h"

#include <unistd.h>

#include <cstdio>

#include "device.h"
#include "ldb_compiler/files.h"
#include "made_up.h"
#include "process.h"
#include "tally.h"

namespace zo::bench {
namespace {

// As shares of a key's width and height.
constexpr double kCareful = 0.25;
constexpr double kSloppy = 0.35;

// The phrases are few, so they are tapped several times.
constexpr int kRounds = 4;

constexpr size_t kVocabularySizes[] = {10'000, 25'000, 50'000, 100'000, 200'000};
constexpr size_t kProgressStep = 50;
constexpr size_t kWatchedWords = 200;
constexpr double kMegabyte = 1e6;

void showProgress(const std::string& name, const std::string& state) {
  // The carriage return and the fixed widths let each state overwrite the one before. Nothing is
  // shown when stderr is redirected.
  if (isatty(STDERR_FILENO)) std::fprintf(stderr, "%-16s %-20s\r", name.c_str(), state.c_str());
}

ZoStatus tapAt(LUMTracePoint_s point) { return Zo_ProcessTap(point.x, point.y); }
ZoStatus drawAlong(const Points& points) {
  return Zo_ProcessTrace(points.data(), static_cast<uint32_t>(points.size()));
}

using Entry = void (*)(const Trial&, Tally&);

void tap(const Trial& trial, Tally& tally) {
  // Every tap is timed by itself, so a word of five letters adds five times to the row and five
  // lists to its digest, but is judged once, after the last tap.
  for (const LUMTracePoint_s point : trial.points) tally.measure([&] { tapAt(point); });
}

void draw(const Trial& trial, Tally& tally) {
  Zo_EnableAutoSubstitute(0, ZO_SUBSTITUTIONS_BOTH);  // a substitution in the list would keep it from being matched
  tally.measure([&] { drawAlong(trial.points); });
}

// The context alone calls for the list, so the points are not used.
void predict(const Trial& /*trial*/, Tally& tally) { tally.measure(Zo_BuildCandList); }

// No word is accepted, so nothing is learned.
void run(const Options& options, const std::string& name, const Device& device, const Trials& trials, Entry enter) {
  inOwnProcess([&] {
    device.start(options);
    // Made and printed inside the child, since its counts are lost to the parent when the child
    // exits.
    Tally tally{options};
    const size_t count = std::min(trials.size(), options.limit);
    for (size_t done = 0; done < count; ++done) {
      if (done % kProgressStep == 0) showProgress(name, std::to_string(done) + " of " + std::to_string(count));
      // Clears the input of the trial before, so it must follow that trial's judge. It is outside
      // the timing.
      moveBehind(trials[done].context);
      enter(trials[done], tally);
      tally.judge(trials[done]);
    }
    tally.print(name);
  });
}

writer::Bytes english(const Options& options) { return writer::readWholeFile(options.database); }

void runInEnglish(const Options& options, const std::string& name, const Trials& trials, Entry enter) {
  // The temporary Device lives until run returns, which is after the child has ended, and only
  // then is its folder removed.
  run(options, name, Device{{english(options)}}, trials, enter);
}

Trials carefulTaps(const Options& options) { return readPhrases(options.dataFolder, kCareful, kRounds); }

void runCarefulTaps(const Options& options, const std::string& name) {
  runInEnglish(options, name, carefulTaps(options), tap);
}

void runSloppyTaps(const Options& options, const std::string& name) {
  runInEnglish(options, name, readPhrases(options.dataFolder, kSloppy, kRounds), tap);
}

void runNextWord(const Options& options, const std::string& name) {
  // With scatter 0 further rounds would only repeat the same contexts, so one is enough.
  runInEnglish(options, name, readPhrases(options.dataFolder, 0, 1), predict);
}

void runMisspellings(const Options& options, const std::string& name) {
  runInEnglish(options, name, readMisspellings(options.dataFolder), tap);
}

void runTraces(const Options& options, const std::string& name) {
  runInEnglish(options, name, readTraces(options.dataFolder), draw);
}

void runTwoLanguages(const Options& options, const std::string& name) {
  // The copy needs a language number of its own, or it would overwrite the first database in the
  // folder.
  run(options, name, Device{{english(options), relabelled(english(options))}}, carefulTaps(options), tap);
}

void runGrowth(const Options& options, const std::string& name) {
  // Read once, so every vocabulary size gets exactly the same taps and the lines can be compared.
  const Trials trials = readPhrases(options.dataFolder, kCareful, 1);
  for (const size_t size : kVocabularySizes) {
    // Gives lines such as "growth-10000". The database is compiled here and the one in the options
    // is not used.
    const std::string line = name + "-" + std::to_string(size);
    showProgress(line, "compiling");
    run(options, line, Device{{imageWithWords(size)}}, trials, tap);
  }
}

void teach(const Options& options, const std::string& name, const Device& device) {
  showProgress(name, "teaching");
  inOwnProcess([&] {
    device.start(options);
    // Saves the models before the child exits; the engine in its memory is gone after that.
    teachUntilFull();
  });
}

void runFullModel(const Options& options, const std::string& name) {
  const Device device{{english(options)}};
  teach(options, name, device);
  // Must be the Device that was taught, because a new one would have an empty history.
  run(options, name, device, carefulTaps(options), tap);
}

// Accepts each word too, since learning is part of the input road.
void enterAndAccept(std::span<const Trial> tapped, std::span<const Trial> drawn) {
  const auto accept = [](const Trial& trial) {
    // The list has to be there still, so this comes before the clearing. The word committed is the
    // one that was meant, even where the engine's default was another.
    Zo_NoteCandAccept(Zo_GetActiveWordIndex());
    Zo_NoteWordCommit(trial.meant.data(), static_cast<int32_t>(trial.meant.size()));
    Zo_ClearAll();
  };
  // At most the first 200 trials of each kind are entered.
  for (const Trial& trial : tapped.first(std::min(tapped.size(), kWatchedWords))) {
    for (const LUMTracePoint_s point : trial.points) tapAt(point);
    accept(trial);
  }
  Zo_EnableAutoSubstitute(0, ZO_SUBSTITUTIONS_BOTH);
  for (const Trial& trial : drawn.first(std::min(drawn.size(), kWatchedWords))) {
    drawAlong(trial.points);
    accept(trial);
  }
}

void printInputCosts(const Trials& tapped, const Trials& drawn) {
  const size_t beforeAsking = readsAndWrites();
  const size_t accessesBefore = readsAndWrites();
  // Taken after the two file readings and compared before the third, so that what those allocate
  // is not counted.
  const size_t allocationsBefore = allocationCount();
  enterAndAccept(tapped, drawn);
  const size_t allocations = allocationCount() - allocationsBefore;
  // If one reading costs 3 calls, the first two give 10 and 13, and after 40 calls of work the
  // third gives 56. 56 - 13 - (13 - 10) leaves the 40.
  const size_t accesses = readsAndWrites() - accessesBefore - (accessesBefore - beforeAsking);
  std::printf("%-16s %zu allocations, %zu reads and writes\n", "input road", allocations, accesses);
}

void runStartUp(const Options& options, const std::string& name) {
  const Device device{{english(options)}};
  teach(options, name, device);
  inOwnProcess([&] {
    const size_t heapBefore = heapBytes();
    const double milliseconds = millisecondsOf([&] { device.start(options); });
    // The size of the database file is taken off, so the figure is what the engine needs beside
    // it.
    const size_t heap = heapBytes() - heapBefore - std::filesystem::file_size(options.database);
    std::printf("%-16s %.1f ms to the first list\n", name.c_str(), milliseconds);
    std::printf("%-16s %.2f MB of data and %.2f MB of heap beside the database\n", "memory",
                static_cast<double>(libraryDataBytes()) / kMegabyte, static_cast<double>(heap) / kMegabyte);
    // Both sets of trials are read before the call begins, so reading them does not count as
    // input.
    printInputCosts(carefulTaps(options), readTraces(options.dataFolder));
  });
}

// The name is also what the command line accepts and what is printed before the results. With no
// row named, they run in this order.
constexpr Row kRows[] = {
    {"taps-0.25", "the phrases, with taps scattered by 0.25 of a key", runCarefulTaps},
    {"taps-0.35", "the same at 0.35", runSloppyTaps},
    {"next-word", "each word of the phrases, before its first tap", runNextWord},
    {"misspellings", "tapped at the centres of the keys", runMisspellings},
    {"traces", "words drawn by people", runTraces},
    {"full-model", "taps-0.25 with a full learned model and touch model", runFullModel},
    {"two-languages", "taps-0.25 with a copy of the database as a second language", runTwoLanguages},
    {"growth", "taps-0.25 with 10,000 to 200,000 words and no word pairs", runGrowth},
    {"start-up", "with full models: time, memory, and what input allocates, reads and writes", runStartUp},
};

}  // namespace

std::span<const Row> allRows() { return kRows; }

}  // namespace zo::bench
