/*
 * Makes test material out of the English word list: a database of any wanted size, a copy under
 * another language number, and a long typing history. The history comes from an Author who draws
 * words by frequency, and it goes into the engine by three roads: an article to scan, taps that
 * are accepted, and sentences that are learned. The generators keep their default seeds, so the
 * draws repeat from run to run. teachUntilFull needs an engine that has been started.
 */
#include "made_up.h"

#include <algorithm>
#include <set>

#include "base/symbols.h"
#include "device.h"
#include "english/english.h"
#include "keys.h"
#include "ldb_compiler/compile.h"

namespace zo::bench {
namespace {

using writer::Term;
using writer::Word;

constexpr uint8_t kOtherLanguage = 12;

// Enough to fill the models.
constexpr size_t kAddedWords = 1000;
constexpr size_t kWordsInUse = 12000;
constexpr size_t kWrittenSentences = 6000;
constexpr size_t kWordsPerSentence = 10;
constexpr size_t kTappedWords = 1000;
constexpr double kTapScatter = 0.2;

// The most frequent first.
std::vector<Term> englishWords() {
  std::vector<Term> terms = writer::readEnglish(ZO_ENGLISH_TRIGRAMS, ZO_ENGLISH_WORDS).vocabulary;
  std::erase_if(terms, [](const Term& term) { return term.role != writer::Role::Listed; });
  std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return a.logProb > b.logProb; });
  return terms;
}

// New words that begin like one English word and end like another.
std::vector<Word> splicedWords(const std::vector<Term>& terms, size_t count) {
  // Starts with the whole vocabulary, so a splice that happens to be a real word, or one made
  // before, is thrown away and drawn again.
  std::set<Word> taken;
  for (const Term& term : terms) taken.insert(term.text);

  std::mt19937 random;
  std::vector<Word> words;
  while (words.size() < count) {
    const Word& head = terms[random() % terms.size()].text;
    const Word& tail = terms[random() % terms.size()].text;
    // From "water" and "house" come "wat" and "use", which make "watuse". For an odd length both
    // halves include the middle letter.
    Word word = head.substr(0, (head.size() + 1) / 2) + tail.substr(tail.size() / 2);
    if (taken.insert(word).second) words.push_back(std::move(word));
  }
  return words;
}

// Draws words by Zipf's law.
class Author {
 public:
  // Keeps a reference, so the terms must outlive the Author. They must be sorted with the most
  // frequent first, and there must be at least kWordsInUse of them.
  explicit Author(const std::vector<Term>& terms) : terms_{terms} {}

  const Word& word() {
    const double share = static_cast<double>(random_()) / std::mt19937::max();
    // A share of 0 gives 12000^0 - 1 = 0, the most frequent word; 0.5 gives 109 - 1 = 108; 1 gives
    // 11999, the last word in use. So about half of all draws fall on the first 109 words.
    return terms_.at(static_cast<size_t>(std::pow(kWordsInUse, share)) - 1).text;
  }

 private:
  const std::vector<Term>& terms_;
  std::mt19937 random_;
};

void addWords(const std::vector<Word>& words) {
  Word article;
  for (const Word& word : words) article += word + u' ';
  // The length is passed in 16 bits, so the article must not exceed 65,535 symbols, about 65 for
  // each of the 1,000 words with its space.
  Zo_ScanArticleForCustomWord(article.data(), static_cast<uint16_t>(article.size()));
}

void writeSentences(Author& author) {
  for (size_t sentence = 0; sentence < kWrittenSentences; ++sentence) {
    Word text;
    for (size_t count = 0; count < kWordsPerSentence; ++count) {
      const auto start = static_cast<int32_t>(text.size());
      text += author.word();
      const auto end = static_cast<int32_t>(text.size());
      // The text holds the sentence so far, and the word is its last part: in "the cat" it starts
      // at 4, ends at 7 and is 3 long. The space is added only afterwards, so that it is not part
      // of the word.
      check(Zo_LearnWord(text.data(), end, start, end - start), "learn a word");
      text += u' ';
    }
  }
}

void tapWords(Author& author) {
  Keys keys;
  for (size_t count = 0; count < kTappedWords; ++count) {
    Word word = author.word();
    _LUM_SymbsToLower(word, writer::kEnglish);
    // These taps build no list; one is built after the last tap, which is all that accepting
    // needs.
    for (const auto [x, y] : keys.tapsOf(word, kTapScatter)) Zo_ProcessTapOnly(x, y);
    Zo_BuildCandList();
    // The text is read before anything is accepted or cleared, while the list it comes from still
    // stands.
    const Word accepted = candidateText(Zo_GetActiveWordIndex());
    Zo_NoteCandAccept(Zo_GetActiveWordIndex());
    Zo_NoteWordCommit(accepted.data(), static_cast<int32_t>(accepted.size()));
    Zo_ClearAll();
  }
}

}  // namespace

writer::Bytes relabelled(writer::Bytes image) {
  image.at(kLanguageOffset) = kOtherLanguage;
  // Comes after the change, so that the image is sealed with its new number.
  writer::sealImage(image);
  return image;
}

writer::Bytes imageWithWords(size_t count) {
  std::vector<Term> terms = englishWords();
  terms.resize(std::min(terms.size(), count));
  // Taken after the cut, so the spliced words are as rare as the rarest word kept. With 30,000
  // listed words and a count of 50,000, the 20,000 splices all get the probability of word 30,000.
  const float rarest = terms.back().logProb;
  for (Word& word : splicedWords(terms, count - terms.size())) terms.push_back({std::move(word), rarest});
  return writer::compile({.vocabulary = std::move(terms), .order = 3}, {.ldbNum = writer::kEnglish}).image;
}

void teachUntilFull() {
  const std::vector<Term> terms = englishWords();
  Author author{terms};
  addWords(splicedWords(terms, kAddedWords));
  tapWords(author);
  writeSentences(author);
  // The models are saved last, when all three kinds of input are in them, for the next process
  // that starts on the same folder.
  check(Zo_DLMExport(), "save the learned model");
  check(Zo_STMFlush(), "save the touch model");
}

}  // namespace zo::bench
