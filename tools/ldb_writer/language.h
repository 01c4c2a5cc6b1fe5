// Everything a database image can say about a language, and the layouts it can say it in. The defaults are those of
// a good image, so a test needs one line:  writeImage({.words = {u"the", u"to", u"and"}}).
// Probabilities and back-off weights are natural logarithms. docs/formats.md describes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zo::writer {

using Word = std::u16string;
using Bytes = std::vector<uint8_t>;

inline constexpr size_t kMaxColumns = 32;        // and so the longest word
inline constexpr size_t kMaxRealSymbols = 132;   // the two cases of a letter count separately
inline constexpr size_t kMaxOrder = 7;           // of an n-gram
inline constexpr size_t kMaxSuccessor = 262143;  // the highest word index that an n-gram can name

struct Substitution {
  Word shortcut;
  Word text;
};

struct WordListLayout {
  size_t columns = 0;               // 0: the longest word and three more, so over-long input still gets corrections
  std::vector<uint8_t> visitOrder;  // empty: left to right
  size_t codeCount = 255;           // runs without a one-byte code are spelled out
  size_t runsPerSkip = 64;          // 0: no skip records
  size_t skipsPerOuterSkip = 16;
};

// P(word | previous word) = P(word | its class) x P(its class | the previous word's class).
struct ClassModel {
  std::vector<float> logProbs;                                   // by word index; where it ends, 1 / (index + 2)
  std::vector<uint16_t> classes;                                 // by word index; where it ends, 0
  std::map<std::pair<uint16_t, uint16_t>, float> classLogProbs;  // by (previous class, class); where absent, 0
  uint16_t classCount = 256;
  uint8_t wordBits = 8;
  uint8_t pairBits = 8;
};

struct Successor {
  uint32_t word;  // its index
  float logProb;
};

struct Context {
  std::vector<Word> words;  // in reading order; "." is the start of a sentence and "<NUM>" any number
  std::vector<Successor> successors;
  float logBackoff = 0;
};

struct NGramModel {
  uint8_t order = 3;
  std::vector<Context> contexts;  // of two with the same key, the first is kept
  bool lowerCase = true;          // contexts match in any case
  uint8_t valueBits = 8;
  uint8_t backoffBits = 8;
  uint8_t keyBytes = 3;
  uint8_t minFlagArrays = 0;         // more are added when the word count needs them
  std::vector<uint8_t> denseCounts;  // contexts with just so many successors get a dense table each
  size_t sparseTables = 1;           // the other contexts are dealt out to these
  uint32_t segmentSpan = 65535;      // how far successors may start from their segment's first
};

// Value 0 lets a main word stand alone; any other value links it to the endings that have the same one.
struct FrequencyCode {
  uint16_t value;
  uint8_t attribute;  // larger is more frequent
};

struct Ending {
  Word text;  // in reading order
  std::vector<FrequencyCode> codes;
};

struct Compounds {
  std::vector<std::vector<FrequencyCode>> wordCodes;  // by word index; where it ends, a word only stands alone
  std::vector<Ending> endings;
  uint8_t attributeBits = 3;
  uint8_t escapeThreshold = 0;
};

struct Language {
  uint32_t ldbNum = 0x0109;
  std::vector<Word> words;  // in index order: the most frequent first
  std::vector<Substitution> substitutions;
  std::optional<ClassModel> classModel;  // a module of its own, or the lowest level of the n-gram model
  std::optional<NGramModel> ngrams;
  std::optional<Compounds> compounds;
  WordListLayout layout;
  std::array<uint8_t, 4> version{1, 0, 0, 0};
};

// The same language always gives the same bytes. Throws std::invalid_argument for what the format cannot hold.
Bytes writeImage(const Language& language);

// Brings the checksum of a changed image up to date.
void sealImage(Bytes& image);

// Whether an alphabet may hold the symbol.
bool isStorable(char16_t symb);

}  // namespace zo::writer
