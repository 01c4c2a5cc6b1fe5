// The command that compiles a language database.
#include <algorithm>
#include <charconv>
#include <iostream>

#include "ldb_compiler/compile.h"
#include "ldb_compiler/files.h"
#include "ldb_compiler/sources.h"

namespace {

using namespace zo::writer;

constexpr std::string_view kUsage = R"(Compiles a language database.

usage: make_ldb (--arpa FILE | --counts FILE) --language ID --output FILE [options]

  --arpa FILE           an ARPA n-gram model of order 1 to 7; <s> is the start of a sentence, <NUM> any number
  --counts FILE         lines of a word and how often it occurs
  --language ID         1 to 254, not 196; it selects the engine's rules for the language (9 is English)
  --output FILE         the image to write
  --sub-language ID     1 to 255 (default 1)
  --substitutions FILE  lines of a shortcut and the text that replaces it
  --max-bytes N         the n-grams are pruned to fit this size (default 4000000, at most 16777216)

All text is UTF-8.
)";

// Each of these takes a value. The help option takes none and is handled in main.
constexpr std::string_view kOptions[] = {"--arpa",         "--counts",        "--language", "--output",
                                         "--sub-language", "--substitutions", "--max-bytes"};
constexpr uint32_t kRefusedLanguage = 196;

class Arguments {
 public:
  // Reads the words in pairs of option and value. If an option is repeated, the last value wins.
  explicit Arguments(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); i += 2) {
      if (std::count(std::begin(kOptions), std::end(kOptions), words[i]) == 0) fail("unknown option " + words[i]);
      if (i + 1 == words.size()) fail(words[i] + " needs a value");
      values_[words[i]] = words[i + 1];
    }
  }

  bool has(const std::string& option) const { return values_.contains(option); }

  // The reference points into the map and is valid as long as these arguments are.
  const std::string& text(const std::string& option) const {
    if (!has(option)) fail(option + " is missing");
    return values_.at(option);
  }

  uint32_t number(const std::string& option, uint32_t highest) const {
    const std::string& digits = text(option);
    uint32_t value = 0;
    const char* const end = digits.data() + digits.size();
    // The whole text must be digits: "12x" stops before its end. An empty text, or a number too
    // large for 32 bits, leaves the value at 0 and fails the lower limit.
    if (std::from_chars(digits.data(), end, value).ptr != end || value < 1 || value > highest) {
      fail(option + " takes a number from 1 to " + std::to_string(highest));
    }
    return value;
  }

  [[noreturn]] static void fail(const std::string& reason) { throw std::runtime_error{reason + " (see --help)"}; }

 private:
  std::map<std::string, std::string> values_;
};

void run(const Arguments& arguments) {
  // True if both are given and also if neither is.
  if (arguments.has("--arpa") == arguments.has("--counts")) Arguments::fail("give either --arpa or --counts");
  const std::string& output = arguments.text("--output");
  const uint32_t language = arguments.number("--language", 254);
  if (language == kRefusedLanguage) Arguments::fail("the engine refuses language 196");
  const uint32_t subLanguage = arguments.has("--sub-language") ? arguments.number("--sub-language", 255) : 1;

  // The sub-language goes above the low eight bits: sub-language 1 with language 9 gives 265.
  CompileOptions options{.ldbNum = subLanguage << 8 | language};
  // Without the option, the default of CompileOptions stays in force.
  if (arguments.has("--max-bytes")) options.maxBytes = arguments.number("--max-bytes", 1 << 24);
  if (arguments.has("--substitutions")) options.substitutions = readSubstitutions(arguments.text("--substitutions"));

  const Compiled compiled =
      compile(arguments.has("--arpa") ? readArpa(arguments.text("--arpa")) : readWordCounts(arguments.text("--counts")),
              options);
  // Reached only after all input has been read and compiled, so an error in either leaves an
  // existing output file as it was.
  replaceFile(output, compiled.image);
  std::cout << output << ": " << compiled.summary();
}

}  // namespace

// The try block spans the whole body, so a bad option, like any other standard exception, ends as
// one message on the error stream and exit code 1.
int main(int argc, char** argv) try {
  const std::vector<std::string> words{argv + 1, argv + argc};
  // Checked before the arguments are parsed, so help is shown even beside options that would be
  // refused.
  if (std::count(words.begin(), words.end(), "--help") != 0) {
    std::cout << kUsage;
  } else {
    run(Arguments{words});
  }
  return 0;
} catch (const std::exception& error) {
  std::cerr << "make_ldb: " << error.what() << "\n";
  return 1;
}
