// Measures the release library's accuracy and speed, through the facade, as an application would drive it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "rows.h"
#include "tally.h"

namespace {

using namespace zo::bench;

// Differs from EXIT_FAILURE, so a script can tell a wrong command line from a measurement that
// failed.
constexpr int kBadUsage = 2;

void printUsage(FILE* stream) {
  std::fputs(
      "usage: zo_bench DATA_FOLDER [OPTION...] [ROW...]\n\n"
      "  --misses         print each word that was not the default: its place, context, spelling, input and list\n"
      "  --limit N        enter only the first N words of each row\n"
      "  --cautious       keep the list mode that the library starts with, which corrects less\n"
      "  --database FILE  use this in place of en.ldb\n\n"
      "The rows, all of them if none is named:\n",
      stream);
  for (const Row& row : allRows()) std::fprintf(stream, "  %-16s %s\n", row.name, row.description);
}

struct Request {
  Options options;
  std::vector<Row> rows;
};

// Returns nothing if an argument is not understood, the folder is missing or the limit is 0. Rows
// keep the order of the command line, and one named twice runs twice.
std::optional<Request> parse(const std::vector<std::string>& arguments) {
  Request request;
  Options& options = request.options;
  for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
    const bool hasValue = argument + 1 != arguments.end();
    const auto row = std::find_if(allRows().begin(), allRows().end(), [&](Row r) { return r.name == *argument; });
    // Row names are tried first, so a data folder that is called like a row has to be written
    // differently, for instance as "./traces".
    if (row != allRows().end()) {
      request.rows.push_back(*row);
    } else if (*argument == "--misses") {
      options.showMisses = true;
    } else if (*argument == "--cautious") {
      // An option that lacks its value matches none of the branches below and ends in the usage
      // text.
      options.cautious = true;
    } else if (*argument == "--limit" && hasValue) {
      // Text that is not a number becomes 0, which is refused after the loop.
      options.limit = std::strtoul((++argument)->c_str(), nullptr, 10);
    } else if (*argument == "--database" && hasValue) {
      options.database = *++argument;
    } else if (options.dataFolder.empty() && !argument->starts_with('-')) {
      options.dataFolder = *argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.dataFolder.empty() || options.limit == 0) return std::nullopt;
  if (request.rows.empty()) request.rows.assign(allRows().begin(), allRows().end());
  return request;
}

}  // namespace

int main(int argc, char** argv) try {
  const std::vector<std::string> arguments{argv + 1, argv + argc};
  // Help is given only when asked for alone; beside other arguments, parse refuses it.
  if (arguments == std::vector<std::string>{"--help"}) {
    printUsage(stdout);
    return EXIT_SUCCESS;
  }
  const std::optional<Request> request = parse(arguments);
  if (!request) {
    printUsage(stderr);
    return kBadUsage;
  }
  Tally::printHeadings();
  // A row that throws ends the run, and the rows after it are not measured.
  for (const Row& row : request->rows) row.run(request->options, row.name);
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::fprintf(stderr, "zo_bench: %s\n", error.what());
  return EXIT_FAILURE;
}
