/*
 * Turns the words and the reversed compound endings into columns of runs and encodes each column
 * as a byte stream. The constructor derives one alphabet and one column count from both lists, and
 * only the main list writes the alphabet out. For each list, writeColumns gives the commonest runs
 * one-byte codes, writes the code tables, and lets a StreamEncoder turn every column into codes,
 * escapes and optional skip records. Letters are handled as alphabet indices throughout, and the
 * last three indices are control letters that have a meaning only behind the escape byte.
 */
#include "ldb_writer/word_list.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/symbols.h"

namespace zo::writer {
namespace {

constexpr size_t kSpareColumns = 3;
// Codes run from 0 to 254, because byte 255 is the escape.
constexpr size_t kCodeCount = 255;
// The code table holds each length in one byte.
constexpr size_t kMaxCodedLength = 255;
constexpr size_t kMaxRunLength = 65535;
constexpr size_t kMaxSkip = 65535;  // in words and in bytes alike
// The escape, the skip letter, and two bytes each for words and distance.
constexpr size_t kSkipRecordSize = 6;
constexpr uint8_t kEscape = 255;

// End of stream, skip record, high byte of a run length.
constexpr std::u16string_view kControlSymbols = u"\u16FD\u16FE\u16FF";

struct Run {
  uint8_t letter;  // an alphabet index
  size_t length;

  // By letter, then length. The search for two joined codes in encode relies on this order.
  bool operator<(const Run& other) const { return std::pair{letter, length} < std::pair{other.letter, other.length}; }
};
using Column = std::vector<Run>;

// Some consecutive items of a stream.
struct Stretch {
  Bytes bytes;
  // How many rows of the table the bytes cover.
  size_t words = 0;
};

// A word shorter than the column counts as symbol 0, which has index 0 in the alphabet. A run over
// the limit is split: 70,000 equal rows become runs of 65,535 and 4,465.
Column runsOf(const std::vector<Word>& words, size_t column, std::u16string_view alphabet) {
  Column runs;
  for (const Word& word : words) {
    const auto letter = static_cast<uint8_t>(alphabet.find(column < word.size() ? word[column] : u'\0'));
    if (runs.empty() || runs.back().letter != letter || runs.back().length == kMaxRunLength)
      runs.push_back({letter, 0});
    ++runs.back().length;
  }
  return runs;
}

std::vector<Run> commonestRuns(const std::vector<Column>& columns, size_t limit) {
  std::map<Run, size_t> counts;
  for (const Column& column : columns) {
    for (const Run& run : column) {
      if (run.length <= kMaxCodedLength) ++counts[run];
    }
  }
  std::vector<Run> runs;
  runs.reserve(counts.size());
  for (const auto& [run, count] : counts) runs.push_back(run);
  // Runs of equal count keep the order of the map, so the same words give the same codes.
  std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) { return counts[a] > counts[b]; });
  runs.resize(std::min(runs.size(), limit));
  return runs;
}

class StreamEncoder {
 public:
  // For an alphabet of 30 symbols the end letter is 27, the skip letter 28 and the high-byte
  // letter 29.
  StreamEncoder(const std::vector<Run>& codedRuns, size_t alphabetSize, const WordListLayout& layout)
      : endLetter_{static_cast<uint8_t>(alphabetSize - kControlSymbols.size())}, layout_{layout} {
    // A code is the run's position in the list, which must match the code tables that writeColumns
    // writes.
    for (const Run& run : codedRuns) codes_.emplace(run, static_cast<uint8_t>(codes_.size()));
  }

  void write(ImageBuilder& image, const Column& column) const {
    std::vector<Stretch> stretches;
    for (const Run& run : column) stretches.push_back({encode(run), run.length});
    if (layout_.runsPerSkip != 0) {
      // The inner call groups runs and the outer one groups those groups, so an outer distance
      // also covers the inner skip records.
      stretches = makeSkippable(makeSkippable(stretches, layout_.runsPerSkip), layout_.skipsPerOuterSkip);
    }
    for (const Stretch& stretch : stretches) image.append(stretch.bytes);
    // Even a column without runs gets its end mark.
    image.append(Bytes{kEscape, endLetter_});
  }

 private:
  uint8_t skipLetter() const { return static_cast<uint8_t>(endLetter_ + 1); }
  uint8_t highByteLetter() const { return static_cast<uint8_t>(endLetter_ + 2); }

  // Takes one byte for a coded run, two for a sum of two coded runs, three for an escaped run, and
  // six if its length exceeds 255.
  Bytes encode(const Run& run) const {
    if (const auto code = codes_.find(run); code != codes_.end()) return {code->second};

    // The reader joins two codes of one letter in a single step.
    for (auto first = codes_.lower_bound({run.letter, 0}); first != codes_.end() && first->first < run; ++first) {
      // The loop visits only shorter runs of the same letter, so the difference is at least 1. A
      // run of 7 can be written as the codes for 3 and 4.
      const auto second = codes_.find({run.letter, run.length - first->first.length});
      if (second != codes_.end()) return {first->second, second->second};
    }

    const auto low = static_cast<uint8_t>(run.length);
    const auto high = static_cast<uint8_t>(run.length >> 8);
    if (high == 0) return {kEscape, run.letter, low};
    // A length of 700 is written as low byte 188 and high byte 2: 188 + 2 x 256.
    return {kEscape, run.letter, low, kEscape, highByteLetter(), high};
  }

  // Joins the stretches in groups, each behind a skip record where one can span it.
  std::vector<Stretch> makeSkippable(const std::vector<Stretch>& stretches, size_t groupSize) const {
    // A list that would fit in a single group gets no skip record.
    if (groupSize < 2 || stretches.size() <= groupSize) return stretches;
    std::vector<Stretch> groups((stretches.size() + groupSize - 1) / groupSize);
    for (size_t i = 0; i < stretches.size(); ++i) {
      Stretch& group = groups[i / groupSize];
      group.bytes.insert(group.bytes.end(), stretches[i].bytes.begin(), stretches[i].bytes.end());
      group.words += stretches[i].words;
    }
    for (Stretch& group : groups) {
      // The distance counts the record itself, so it runs from the escape byte to the end of the
      // group.
      const size_t distance = kSkipRecordSize + group.bytes.size();
      // Neither number may outgrow its two bytes; such a group keeps its plain bytes and can only
      // be read through.
      if (group.words > kMaxSkip || distance > kMaxSkip) continue;
      ImageBuilder skippable;
      skippable.u8(kEscape);
      skippable.u8(skipLetter());
      skippable.be16(group.words);
      skippable.be16(distance);
      skippable.append(group.bytes);
      group.bytes = skippable.take();
    }
    return groups;
  }

  std::map<Run, uint8_t> codes_;
  uint8_t endLetter_;
  const WordListLayout& layout_;
};

}  // namespace

// Symbol 0 is reserved for the rows where a word has already ended.
bool isStorable(char16_t symb) {
  return symb != 0 && kControlSymbols.find(symb) == Word::npos &&
         _LUM_GetSymbolClass(symb) != LUM_SYMB_CLASS_UNASSIGNED;
}

WordListWriter::WordListWriter(const Language& language) : language_{language} {
  if (language.compounds) {
    for (const Ending& ending : language.compounds->endings) {
      // Reversed, so that the first column holds the last letter of each ending.
      reversedEndings_.emplace_back(ending.text.rbegin(), ending.text.rend());
    }
  }

  std::set<char16_t> symbols;
  size_t longest = 0;
  for (const auto* list : {&language.words, &std::as_const(reversedEndings_)}) {
    for (const Word& word : *list) {
      symbols.insert(word.begin(), word.end());
      longest = std::max(longest, word.size());
    }
  }
  require(std::all_of(symbols.begin(), symbols.end(), isStorable), "a word holds a symbol that cannot be stored");
  require(symbols.size() <= kMaxRealSymbols, "the words hold more than 132 different symbols");
  alphabet_.push_back(0);
  // The set yields its symbols in ascending order, which keeps the alphabet sorted behind the
  // leading 0.
  alphabet_.append(symbols.begin(), symbols.end()).append(kControlSymbols);

  columns_ = language.layout.columns != 0 ? language.layout.columns : std::min(longest + kSpareColumns, kMaxColumns);
  require(longest <= columns_ && columns_ <= kMaxColumns, "a word is too long");
}

void WordListWriter::writeMainList(ImageBuilder& image) const {
  writeColumnOrder(image);
  image.be16(alphabet_.size());
  for (const char16_t symb : alphabet_) image.be16(symb);
  writeColumns(image, language_.words);
}

// Has no alphabet of its own; the indices refer to the one in the main list.
void WordListWriter::writeEndings(ImageBuilder& image) const {
  writeColumnOrder(image);
  writeColumns(image, reversedEndings_);
}

void WordListWriter::writeColumnOrder(ImageBuilder& image) const {
  const Bytes& order = language_.layout.visitOrder;
  require(order.empty() || order.size() == columns_, "the visit order must name every column");
  image.u8(columns_);
  // Without a visit order the columns are named from first to last.
  for (size_t i = 0; i < columns_; ++i) image.u8(order.empty() ? i : order[i]);
  image.unused(3 * columns_);
}

void WordListWriter::writeColumns(ImageBuilder& image, const std::vector<Word>& words) const {
  std::vector<Column> columns;
  for (size_t i = 0; i < columns_; ++i) columns.push_back(runsOf(words, i, alphabet_));

  std::vector<Run> codedRuns = commonestRuns(columns, std::min(language_.layout.codeCount, kCodeCount));
  const StreamEncoder encoder{codedRuns, alphabet_.size(), language_.layout};
  // Pads the tables to their fixed 255 entries, after the encoder has taken its codes, so the
  // padding gets none.
  codedRuns.resize(kCodeCount);
  for (const Run& run : codedRuns) image.u8(run.letter);
  for (const Run& run : codedRuns) image.u8(run.length);

  // One offset more than there are columns: the last marks the end of the last stream.
  const size_t offsets = image.reserve(3 * (columns_ + 1));
  for (size_t i = 0; i < columns_; ++i) {
    image.pointHere(offsets + 3 * i);
    encoder.write(image, columns[i]);
  }
  image.pointHere(offsets + 3 * columns_);
}

}  // namespace zo::writer
