/*
 * Turns ARPA models, word counts and substitution lists into corpora and substitutions, and stops
 * at the first malformed line. The ARPA reader treats the file's current line as a cursor: each
 * step starts on a line already read and leaves the cursor on the first line it did not consume.
 * The 1-grams must come first, because longer n-grams look their words up in the ids collected
 * there. Word counts are summed before they are normalised, while substitutions keep the order of
 * their lines.
 */
#include "ldb_compiler/sources.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ldb_compiler/files.h"
#include "lum/types.h"

namespace zo::writer {
namespace {

// ARPA files write "never" as -99, or as minus infinity.
constexpr double kLog10OfNever = -99;

// The user can switch only so many of a language's substitutions off.
constexpr size_t kMaxSubstitutions = 256;

//  \data\             ngram 1=<count>, ngram 2=<count>, ...
//  \1-grams:          <log10 probability> <word> [<log10 back-off>]
//  \2-grams: ...      <log10 probability> <word> <word> [<log10 back-off>]
//  \end\              (anything before \data\ is a comment)
class ArpaReader {
 public:
  explicit ArpaReader(const std::string& path) : file_{path} {}

  Corpus read() {
    do {
      if (!file_.nextLine()) file_.fail("this is no ARPA model: there is no \\data\\ line");
    } while (file_.line() != "\\data\\");

    const std::vector<double> counts = readCounts();
    // Set before the sections are read, since readNGram() compares with it to recognise the
    // highest order.
    corpus_.order = static_cast<uint8_t>(counts.size());
    for (size_t order = 1; order <= counts.size(); ++order) readSection(order, counts[order - 1]);
    expect("\\end\\");
    corpus_.finish();
    return std::move(corpus_);
  }

 private:
  void advance() {
    if (!file_.nextLine()) file_.fail("the model ends without \\end\\");
  }

  void expect(const std::string& line) const {
    if (file_.line() != line) file_.fail("expected " + line);
  }

  std::vector<double> readCounts() {
    constexpr std::string_view kKeyword = "ngram";
    std::vector<double> counts;
    for (advance(); file_.line().starts_with(kKeyword); advance()) {
      // For "ngram 2=500" the part before '=' must trim to 2, and 500 is kept for readSection() to
      // check. The orders have to run 1, 2, 3 without a gap.
      const std::string_view rest = file_.line().substr(kKeyword.size());
      const size_t equals = rest.find('=');
      const std::string order = std::to_string(counts.size() + 1);
      if (equals == rest.npos || trim(rest.substr(0, equals)) != order) file_.fail("expected ngram " + order + "=");
      if (counts.size() == kMaxOrder) file_.fail("a database holds n-grams of at most 7 words");
      counts.push_back(file_.number(trim(rest.substr(equals + 1))));
    }
    if (counts.empty()) file_.fail("expected ngram 1=");
    return counts;
  }

  void readSection(size_t order, double promisedCount) {
    expect("\\" + std::to_string(order) + "-grams:");
    double count = 0;
    // A line with a backslash in front ends the section and stays current for the next expect().
    for (advance(); !file_.line().starts_with('\\'); advance(), ++count) readNGram(order);
    if (count != promisedCount) file_.fail("the number of " + std::to_string(order) + "-grams differs from the header");
  }

  float logarithm(std::string_view field) const {
    // Clamping comes first, so that minus infinity becomes -99, a finite value of about -228 as a
    // natural logarithm.
    return static_cast<float>(std::clamp(file_.number(field), kLog10OfNever, -kLog10OfNever) * std::numbers::ln10);
  }

  void readNGram(size_t order) {
    const auto fields = file_.fields();
    if (fields.size() != order + 1 && fields.size() != order + 2) {
      file_.fail("expected a probability, " + std::to_string(order) + " word(s) and perhaps a back-off weight");
    }
    const float logProb = logarithm(fields[0]);
    if (logProb > 0) file_.fail("a probability is above 1");

    // The key is the UTF-8 text as it stands in the file. Once it is in, idOf() below finds the
    // word for order 1 too.
    if (order == 1 && !ids_.emplace(fields[1], corpus_.addTerm(file_.word(fields[1]), logProb)).second) {
      file_.fail("'" + std::string{fields[1]} + "' is listed twice");
    }
    WordIds words;
    for (size_t i = 1; i <= order; ++i) words.push_back(idOf(fields[i]));
    // For "a b c" the history is "a b" and the successor is "c".
    if (order > 1) corpus_.histories[words.substr(0, order - 1)].successors.push_back({words.back(), logProb});

    // A missing weight counts as 0, a factor of 1. Zero is not stored, which avoids creating a
    // history just for it, and weights of the highest order are dropped because no n-gram is long
    // enough to back off from them.
    const float logBackoff = fields.size() == order + 2 ? logarithm(fields.back()) : 0;
    if (logBackoff != 0 && order < corpus_.order) corpus_.histories[words].logBackoff = logBackoff;
  }

  WordId idOf(std::string_view word) const {
    const auto found = ids_.find(std::string{word});
    if (found == ids_.end()) file_.fail("'" + std::string{word} + "' is not among the 1-grams");
    return found->second;
  }

  TextFile file_;
  Corpus corpus_;
  std::unordered_map<std::string, WordId> ids_;
};

}  // namespace

Corpus readArpa(const std::string& path) { return ArpaReader{path}.read(); }

Corpus readWordCounts(const std::string& path) {
  // Sorted by word, so the terms are added in the same order however the lines are arranged.
  std::map<Word, double> counts;
  double total = 0;
  for (TextFile file{path}; file.nextLine();) {
    const auto fields = file.fields();
    if (fields.size() != 2) file.fail("expected a word and its count");
    const double count = file.number(fields[1]);
    total += count;
    // Testing the sum after the addition also catches finite counts that overflow together.
    if (count <= 0 || std::isinf(total)) file.fail("a count must be finite and above 0");
    counts[file.word(fields[0])] += count;
  }

  Corpus corpus;
  // Counts of 3 and 1 become ln 0.75 and ln 0.25.
  for (const auto& [word, count] : counts) corpus.addTerm(word, static_cast<float>(std::log(count / total)));
  corpus.finish();
  return corpus;
}

std::vector<Substitution> readSubstitutions(const std::string& path) {
  std::vector<Substitution> substitutions;
  for (TextFile file{path}; file.nextLine();) {
    if (file.line().starts_with('#')) continue;
    const std::string_view shortcut = file.fields().front();
    // The line has no white space in front, so the shortcut starts at 0 and what follows it is the
    // text, inner spaces included: "brb be right back" gives "be right back".
    const Substitution entry{file.word(shortcut), file.word(trim(file.line().substr(shortcut.size())))};
    if (entry.text.empty()) file.fail("expected a shortcut and its text");
    if (std::max(entry.shortcut.size(), entry.text.size()) > kMaxWordLength) file.fail("longer than 64 characters");
    // Tested before the push, so entry 256 is accepted and the next one fails.
    if (substitutions.size() == kMaxSubstitutions) file.fail("more than 256 substitutions");
    substitutions.push_back(entry);
  }
  return substitutions;
}

}  // namespace zo::writer
