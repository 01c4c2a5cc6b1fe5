/*
 * Judges candidate lists against the meant word and prints a row's totals. measure in the header
 * times a call and then hashes the new list, so hashing is not part of the time. judge is called
 * once for each trial while its last list still stands, and print once at the end. Words are
 * compared by their keysOf form and not by their exact spelling.
 */
#include "tally.h"

#include <algorithm>
#include <cstdio>

#include "base/hash.h"
#include "device.h"
#include "english/slips.h"
#include "lum/candidate.h"

namespace zo::bench {
namespace {

using writer::Word;

constexpr size_t kOffered = 3;
constexpr size_t kShownWithMiss = 5;

Word enteredText() {
  Word text(kMaxCandidateText, 0);
  text.resize(std::max(Zo_GetExactWord(text.data()), 0));
  return text;
}

// The default, then the rest of the list without the entry that only echoes the input.
std::vector<Word> offeredWords() {
  // If the list is the echo "thsn", "then" and "than", and "than" is active, the result is "than",
  // "then". The echo stays only where it is itself the default.
  std::vector<Word> words;
  for (int32_t index = 0; index < Zo_GetCandWordCount(); ++index) {
    if (index == Zo_GetActiveWordIndex()) {
      words.insert(words.begin(), candidateText(index));
    } else if (Zo_GetWordSrcType(index) != LUMAW_SRC_TYPE_EXACT) {
      words.push_back(candidateText(index));
    }
  }
  return words;
}

// The data has no apostrophes, so every place for one is tried.
bool isKnown(const Word& word) {
  const auto holds = [](const Word& form) {
    // The length is passed in bytes, not in symbols.
    return Zo_isKnownWord(form.data(), static_cast<int32_t>(form.size() * sizeof(LUMSYMB)));
  };
  // "dont" is tried as "d'ont", "do'nt" and "don't", and last as it stands; no apostrophe is put
  // before the first letter or after the last.
  for (size_t place = 1; place < word.size(); ++place) {
    if (holds(Word{word}.insert(place, u"'"))) return true;
  }
  return holds(word);
}

std::string ascii(SymbView text) { return {text.begin(), text.end()}; }

void printMiss(const Trial& trial, const std::vector<Word>& offered, size_t rank, bool known) {
  // The place counts from 1. A word that was not offered is "unlisted" if the database knows it
  // and "unknown" if not, which separates poor ranking from a missing word.
  const std::string place = rank < offered.size() ? std::to_string(rank + 1) : known ? "unlisted" : "unknown";
  std::string line =
      "miss\t" + place + "\t" + ascii(trial.context) + "\t" + ascii(trial.meant) + "\t" + ascii(enteredText()) + "\t";
  for (size_t i = 0; i < std::min(offered.size(), kShownWithMiss); ++i) line += ascii(offered[i]) + " ";
  std::puts(line.c_str());
}

// Dividing as doubles means that 0 of 0 prints as not a number and does not stop the program.
double percent(size_t part, size_t whole) { return 100 * static_cast<double>(part) / static_cast<double>(whole); }

}  // namespace

void Tally::digestList() {
  digest_ = hashStep(digest_, Zo_GetActiveWordIndex());
  for (int32_t index = 0; index < Zo_GetCandWordCount(); ++index) {
    // New and zeroed for each entry, because the whole array is hashed and the rest of a longer
    // word would change the digest.
    std::array<LUMSYMB, kMaxCandidateText> text{};
    Zo_GetWordByIndexNew(index, text.data());
    // Each step starts from the digest so far, so the order of the entries and of the lists
    // matters too.
    digest_ = hashStep(_LUM_HashSymbs({text.data(), text.size()}, digest_), Zo_GetWordSrcType(index));
  }
}

void Tally::judge(const Trial& trial) {
  const std::vector<Word> offered = offeredWords();
  const auto isMeant = [meant = writer::keysOf(trial.meant)](const Word& word) {
    return writer::keysOf(word) == meant;
  };
  const auto found = std::find_if(offered.begin(), offered.end(), isMeant);
  // A word that is not offered gets the largest rank, so the comparisons below need no case of
  // their own.
  const size_t rank = found != offered.end() ? found - offered.begin() : SIZE_MAX;
  const bool known = isKnown(trial.meant);

  ++words_;
  known_ += known;
  first_ += rank == 0;
  amongThree_ += rank < kOffered;
  knownFirst_ += known && rank == 0;
  knownAmongThree_ += known && rank < kOffered;
  if (showMisses_ && rank != 0) printMiss(trial, offered, rank, known);
}

void Tally::printHeadings() {
  std::printf("%-16s %6s %15s %7s %15s %26s\n", "", "", "% of all", "", "% of known", "ms for a list");
  std::printf("%-16s %6s %7s %7s %7s %7s %7s %8s %8s %8s  %s\n", "row", "words", "top-1", "top-3", "known", "top-1",
              "top-3", "median", "99th", "worst", "digest");
}

void Tally::print(const std::string& name) {
  std::sort(milliseconds_.begin(), milliseconds_.end());
  // Rounds down to a measured value: of 200 times, the median is number 99 from zero, the 99th
  // percentile 197 and the worst 199. There must be at least one time, or at throws.
  const auto percentile = [&](size_t share) { return milliseconds_.at((milliseconds_.size() - 1) * share / 100); };
  std::printf("%-16s %6zu %7.1f %7.1f %7.1f %7.1f %7.1f %8.3f %8.3f %8.3f  %08x\n", name.c_str(), words_,
              percent(first_, words_), percent(amongThree_, words_), percent(known_, words_),
              percent(knownFirst_, known_), percent(knownAmongThree_, known_), percentile(50), percentile(99),
              percentile(100), digest_);
}

}  // namespace zo::bench
