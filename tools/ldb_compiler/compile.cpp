/*
 * Turns a corpus into an image that respects a size limit. Unfit words go first, and the rest are
 * put in an order whose places become the word indexes that n-grams refer to. An image with the
 * words alone is then written just to measure it, the n-grams are pruned to the room that is left,
 * and only the survivors are translated into contexts for the final image.
 */
#include "ldb_compiler/compile.h"

#include <algorithm>
#include <bit>
#include <sstream>

#include "ldb_compiler/pruning.h"
#include "ldb_writer/image_builder.h"

namespace zo::writer {
namespace {

// As the highest value it fails the `kMaxSuccessor` test in `contextsOf`, so unlisted words drop
// out together with indexes that are too high.
constexpr uint32_t kNotListed = 0xFFFFFFFF;

// Each further bit of a word index takes a bit array, which pruning does not count.
constexpr size_t kIndexBitsWithoutFlagArrays = 16;

// The likeliest first, since of two contexts that differ only in case the first is kept.
std::vector<WordIds> usableHistories(const Corpus& corpus) {
  std::vector<std::pair<float, WordIds>> ranked;
  for (const auto& [words, history] : corpus.histories) {
    // The cost is the negated logarithm, so an ascending sort puts the likeliest first. Ties fall
    // back on the word ids, which keeps the result independent of the hash map's order.
    if (!history.successors.empty() && isUsable(corpus, words)) ranked.emplace_back(-corpus.logProb(words), words);
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<WordIds> histories;
  histories.reserve(ranked.size());
  for (auto& [cost, words] : ranked) histories.push_back(std::move(words));
  return histories;
}

std::vector<Context> contextsOf(const Corpus& corpus, const WordIds& wordOrder) {
  // The inverse of `wordOrder`: from a word id to its index.
  std::vector<uint32_t> indexes(corpus.vocabulary.size(), kNotListed);
  for (uint32_t index = 0; index < wordOrder.size(); ++index) indexes[wordOrder[index]] = index;

  std::vector<Context> contexts;
  for (const WordIds& words : usableHistories(corpus)) {
    const History& history = corpus.histories.at(words);
    Context context{.logBackoff = history.logBackoff};
    // Context words are given by text, so the start of a sentence appears as ".", the text that
    // `Corpus::addTerm` gave it.
    for (const WordId id : words) context.words.push_back(corpus.vocabulary[id].text);
    for (const Successor& next : history.successors) {
      if (indexes[next.word] <= kMaxSuccessor) context.successors.push_back({indexes[next.word], next.logProb});
    }
    if (!context.successors.empty()) contexts.push_back(std::move(context));
  }
  return contexts;
}

size_t roomForNGrams(const Language& language, size_t maxBytes) {
  const size_t taken = writeImage(language).size();
  require(taken <= maxBytes, "the words alone are larger than the size that was asked for");
  // Needs at least one word, or the subtraction wraps. 65,536 words give 65,535 >> 16 = 0 and no
  // array; 65,537 give one; 200,000 give 199,999 >> 16 = 3, which is two bits wide and so takes
  // two.
  const size_t flagArrays = std::bit_width((language.words.size() - 1) >> kIndexBitsWithoutFlagArrays);
  constexpr size_t kBitsPerSuccessor = 8 * kBytesPerSuccessor;
  // Each successor costs its own bits plus one in every flag array. Only the first part is counted
  // by pruning, so the budget is scaled down to that share.
  return (maxBytes - taken) / (kBitsPerSuccessor + flagArrays) * kBitsPerSuccessor;
}

}  // namespace

Compiled compile(Corpus corpus, const CompileOptions& options) {
  // Has to precede the ordering, so that words which cannot be stored get no index.
  Compiled result{.omitted = omitUnfitWords(corpus)};
  const WordIds wordOrder = orderWords(corpus, options.ldbNum);
  require(!wordOrder.empty(), "there are no words to write");

  Language& language = result.language;
  language = {.ldbNum = options.ldbNum, .substitutions = options.substitutions};
  ClassModel& unigrams = language.classModel.emplace();
  // Words and probabilities are filled side by side, because a word's index is its place in both.
  for (const WordId id : wordOrder) {
    language.words.push_back(corpus.vocabulary[id].text);
    unigrams.logProbs.push_back(corpus.vocabulary[id].logProb);
  }

  // Set up with its order but still without contexts before the room is measured, so that the
  // measured image already includes an empty n-gram model.
  NGramModel& ngrams = language.ngrams.emplace();
  ngrams.order = corpus.order;
  prune(corpus, roomForNGrams(language, options.maxBytes));
  ngrams.contexts = contextsOf(corpus, wordOrder);

  result.image = writeImage(language);
  return result;
}

std::string Compiled::summary() const {
  const NGramModel& ngrams = language.ngrams.value();
  std::vector<size_t> counts(ngrams.order + 1);
  // A context of two words with five successors adds five trigrams, hence the + 1. Single words
  // are reported from the word list, so the output starts at order 2.
  for (const Context& context : ngrams.contexts) counts[context.words.size() + 1] += context.successors.size();

  std::ostringstream text;
  text << image.size() << " bytes, " << language.words.size() << " words, ";
  for (size_t order = 2; order < counts.size(); ++order) text << counts[order] << " " << order << "-grams, ";
  text << language.substitutions.size() << " substitutions\n";

  const auto report = [&](size_t count, const char* reason) {
    if (count != 0) text << "left out " << count << " word(s) " << reason << "\n";
  };
  report(omitted.tooLong, "longer than 32 characters");
  report(omitted.unstorable, "with a character that is unassigned or beyond U+FFFF");
  report(omitted.rareSymbols, "with a character that is not among the 132 most used");
  return text.str();
}

}  // namespace zo::writer
