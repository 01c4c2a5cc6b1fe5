// The file is little-endian, and its logarithms are to the base 1.0001:
//
//   | text:19 | order:1 | unigram, bigram and trigram count:4 each | unused:4 |
//   | three tables of 65,536 floats: bigram probabilities, bigram back-offs, trigram probabilities |
//   | unigrams: probability:4 back-off:4 first bigram:4 | bigrams | trigrams | length:4 | words, each ended by 0 |
//
// Bigrams and trigrams are packed, lowest bit first, and every array has one more entry that ends the last range.
// The trie runs backwards: the children of a word are the words before it.
#include "english/trigram_trie.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/byte_view.h"
#include "ldb_compiler/files.h"

namespace zo::writer {
namespace {

constexpr size_t kOrderOffset = 19;
constexpr size_t kHeaderSize = 36;
constexpr size_t kTableSize = 65536 * sizeof(float);
constexpr size_t kUnigramSize = 12;

struct BitField {
  size_t first;
  size_t count;
};

constexpr BitField kWord{0, 17};
constexpr BitField kBigramBackoff{17, 16};
constexpr BitField kBigramProb{33, 16};
constexpr BitField kFirstTrigram{49, 21};
constexpr size_t kBigramBits = 70;
constexpr BitField kTrigramProb{17, 16};
constexpr size_t kTrigramBits = 33;

class TrieReader {
 public:
  explicit TrieReader(const std::string& path) : path_{path}, file_{readWholeFile(path)}, rest_{file_} {
    const ByteView header = take(kHeaderSize);
    check(header.u8(kOrderOffset) == 3);
    wordCount_ = header.le32(kOrderOffset + 1);
    bigramCount_ = header.le32(kOrderOffset + 5);
    trigramCount_ = header.le32(kOrderOffset + 9);

    bigramProbs_ = take(kTableSize);
    bigramBackoffs_ = take(kTableSize);
    trigramProbs_ = take(kTableSize);
    unigrams_ = take((wordCount_ + 1) * kUnigramSize);
    bigrams_ = take(packedSize(bigramCount_, kBigramBits));
    trigrams_ = take(packedSize(trigramCount_, kTrigramBits));
    words_ = take(take(4).le32(0));
  }

  Corpus read() {
    corpus_.order = 3;
    readWords();
    // The links are walked rather than counted, because the header counts six bigrams too many.
    for (WordId word = 0; word < wordCount_; ++word) {
      corpus_.histories[{word}].logBackoff = logarithm(unigrams_, word * kUnigramSize + 4);
      const size_t end = firstBigram(word + 1);
      check(end <= bigramCount_);
      for (size_t bigram = firstBigram(word); bigram < end; ++bigram) readBigram(bigram, word);
    }
    corpus_.finish();
    return std::move(corpus_);
  }

 private:
  static size_t packedSize(size_t count, size_t bits) { return ((count + 1) * bits + 7) / 8 + 8; }

  static uint32_t unpack(ByteView array, size_t entryStart, BitField field) {
    const size_t bit = entryStart + field.first;
    return array.le32(bit / 8) >> bit % 8 & ((1U << field.count) - 1);
  }

  static float logarithm(ByteView bytes, size_t offset) {
    return static_cast<float>(std::bit_cast<float>(bytes.le32(offset)) * std::log(1.0001));
  }

  void check(bool holds) const {
    if (!holds) throw std::runtime_error{path_ + ": not a trigram model of the expected layout"};
  }

  ByteView take(size_t size) {
    check(rest_.holds(0, size));
    const ByteView taken{rest_.data(), size};
    rest_ = rest_.from(size);
    return taken;
  }

  WordId checkedWord(uint32_t word) const {
    check(word < wordCount_);
    return word;
  }

  size_t firstBigram(size_t word) const { return unigrams_.le32(word * kUnigramSize + 8); }
  uint32_t ofBigram(size_t index, BitField field) const { return unpack(bigrams_, index * kBigramBits, field); }
  uint32_t ofTrigram(size_t index, BitField field) const { return unpack(trigrams_, index * kTrigramBits, field); }

  void readWords() {
    const uint8_t* start = words_.begin();
    for (size_t word = 0; word < wordCount_; ++word) {
      const uint8_t* const end = std::find(start, words_.end(), 0);
      check(end != words_.end());
      corpus_.addTerm(Word(start, end), logarithm(unigrams_, word * kUnigramSize));
      start = end + 1;
    }
  }

  void readBigram(size_t bigram, WordId word) {
    const WordId previous = checkedWord(ofBigram(bigram, kWord));
    const float logProb = logarithm(bigramProbs_, ofBigram(bigram, kBigramProb) * sizeof(float));
    corpus_.histories[{previous}].successors.push_back({word, logProb});
    const float logBackoff = logarithm(bigramBackoffs_, ofBigram(bigram, kBigramBackoff) * sizeof(float));
    if (logBackoff != 0) corpus_.histories[{previous, word}].logBackoff = logBackoff;

    const size_t end = ofBigram(bigram + 1, kFirstTrigram);
    check(end <= trigramCount_);
    for (size_t trigram = ofBigram(bigram, kFirstTrigram); trigram < end; ++trigram) {
      corpus_.histories[{checkedWord(ofTrigram(trigram, kWord)), previous}].successors.push_back(
          {word, logarithm(trigramProbs_, ofTrigram(trigram, kTrigramProb) * sizeof(float))});
    }
  }

  std::string path_;
  Bytes file_;
  ByteView rest_;
  size_t wordCount_ = 0, bigramCount_ = 0, trigramCount_ = 0;
  ByteView bigramProbs_, bigramBackoffs_, trigramProbs_, unigrams_, bigrams_, trigrams_, words_;
  Corpus corpus_;
};

}  // namespace

Corpus readTrigramTrie(const std::string& path) { return TrieReader{path}.read(); }

}  // namespace zo::writer
