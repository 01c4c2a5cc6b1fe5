// The word cursor against a plain reading of the column streams, on random lists. The cursor takes a run in three
// places, each written for speed; the plain reading takes one item at a time, as the format describes it.
#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

#include "ldb/ldb_fixture.h"
#include "ldb/word_cursor.h"

namespace zo::test {
namespace {

// The alphabet: the blank, six letters, and the three symbols that only streams hold.
enum : uint8_t { kBlank, kLastLetter = 6, kEnd, kSkip, kHigh, kAlphabetSize };
constexpr uint8_t kEscape = 255;
constexpr size_t kCodes = 255;

struct Codes {
  std::array<uint8_t, kCodes> letters;
  std::array<uint8_t, kCodes> lengths;
};

// Reads a stream one item at a time, and merges a code at most with the one code after it.
class PlainColumn {
 public:
  PlainColumn(const Bytes& image, const Codes& codes, uint32_t stream)
      : image_{image}, codes_{codes}, position_{stream} {}

  // The letter of `word`, which is not before any word asked for earlier; none once the stream has ended.
  std::optional<uint8_t> letterOf(uint32_t word) {
    while (end_ <= word || start_ == end_) {
      start_ = end_;
      if (word >= skipEnd_ && skipEnd_ > end_ + 1) {
        start_ = end_ = skipEnd_;
        position_ = target_;
        ++jumps_;
        continue;
      }
      const uint8_t byte = take();
      if (byte != kEscape) {
        letter_ = codes_.letters[byte];
        end_ += codes_.lengths[byte];
        if (at(position_) != kEscape && codes_.letters[at(position_)] == letter_) end_ += codes_.lengths[take()];
        continue;
      }
      const uint32_t item = position_ - 1;
      const uint8_t letter = take();
      if (letter == kEnd) return std::nullopt;
      if (letter == kSkip) {
        skipEnd_ = end_ + takeBe16();
        target_ = item + takeBe16();
        continue;
      }
      letter_ = letter;
      end_ += take();
      if (at(position_) == kEscape && at(position_ + 1) == kHigh) {
        end_ += 256 * at(position_ + 2);
        position_ += 3;
      }
    }
    return letter_;
  }

  size_t jumps() const { return jumps_; }

 private:
  uint8_t at(uint32_t offset) const { return offset < image_.size() ? image_[offset] : kEscape; }
  uint8_t take() { return at(position_++); }
  uint32_t takeBe16() {
    const uint32_t high = take();
    return high << 8 | take();
  }

  const Bytes& image_;
  const Codes& codes_;
  uint32_t position_;
  uint32_t start_ = 0;
  uint32_t end_ = 0;
  uint32_t skipEnd_ = 0;
  uint32_t target_ = 0;
  uint8_t letter_ = kBlank;
  size_t jumps_ = 0;
};

// Writes streams of every kind of item, skip records within skip records included.
class StreamWriter {
 public:
  StreamWriter(std::mt19937& random, const Codes& codes) : random_{random}, codes_{codes} {}

  Bytes column(uint32_t words) {
    Bytes stream;
    cover(stream, words, kNesting);
    stream.insert(stream.end(), {kEscape, kEnd});
    return stream;
  }

 private:
  static constexpr int kNesting = 3;
  static constexpr uint32_t kLongestSkip = 1500;
  static constexpr uint32_t kLongestRun = 5000;

  uint32_t below(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }
  uint8_t anyLetter() { return static_cast<uint8_t>(below(kLastLetter + 1)); }

  void cover(Bytes& stream, uint32_t words, int nesting) {
    while (words > 0) words -= item(stream, words, nesting);
  }

  // Writes one item of at most `left` words, and gives its length.
  uint32_t item(Bytes& stream, uint32_t left, int nesting) {
    switch (below(6)) {
      case 0:
      case 1: {
        const uint8_t code = static_cast<uint8_t>(below(kCodes));
        if (codes_.lengths[code] > left) break;
        stream.push_back(code);
        return codes_.lengths[code];
      }
      case 2: {  // two codes that the reader takes for one run
        const uint8_t first = static_cast<uint8_t>(below(kCodes));
        for (uint8_t second = 0; second < kCodes; ++second) {
          const uint32_t length = codes_.lengths[first] + codes_.lengths[second];
          if (second == first || codes_.letters[second] != codes_.letters[first] || length > left) continue;
          stream.insert(stream.end(), {first, second});
          return length;
        }
        break;
      }
      case 3: {
        const uint32_t length = std::min(left, kLongestRun);
        if (length < 256) break;
        const uint32_t run = 256 + below(length - 255);
        stream.insert(stream.end(), {kEscape, anyLetter(), static_cast<uint8_t>(run), kEscape, kHigh,
                                     static_cast<uint8_t>(run >> 8)});
        return run;
      }
      case 4: {
        if (nesting == 0) break;
        const uint32_t span = 1 + below(std::min(left, kLongestSkip));
        Bytes block;
        cover(block, span, nesting - 1);
        const uint32_t distance = 6 + static_cast<uint32_t>(block.size());
        stream.insert(stream.end(), {kEscape, kSkip, static_cast<uint8_t>(span >> 8), static_cast<uint8_t>(span),
                                     static_cast<uint8_t>(distance >> 8), static_cast<uint8_t>(distance)});
        stream.insert(stream.end(), block.begin(), block.end());
        return span;
      }
      default: break;
    }
    const uint32_t run = below(std::min(left, 255U) + 1);
    stream.insert(stream.end(), {kEscape, anyLetter(), static_cast<uint8_t>(run)});
    return run;
  }

  std::mt19937& random_;
  const Codes& codes_;
};

class ColumnDecoding : public LdbFixture {
 protected:
  // Loads a random list of `words` words in `count` columns, and reads every column plainly.
  void makeList(uint32_t words, size_t count) {
    wordCount = words;
    streamStarts.clear();
    for (size_t code = 0; code < kCodes; ++code) {
      codes.letters[code] = static_cast<uint8_t>(below(kLastLetter + 1));
      const uint32_t kind = below(20);
      codes.lengths[code] = static_cast<uint8_t>(kind == 0 ? 0 : kind < 13 ? 1 + below(4) : below(256));
    }
    StreamWriter writer{random, codes};
    std::vector<Bytes> streams;
    for (size_t column = 0; column < count; ++column) streams.push_back(writer.column(words));
    ASSERT_EQ(select(imageOf(streams)), LUMSTATUS_NONE);
    ASSERT_EQ(shared.ldb.words.dwWordCount, words);

    letters.assign(count, {});
    for (size_t column = 0; column < count; ++column) {
      PlainColumn plain{images[kEnglish], codes, streamStarts[column]};
      for (uint32_t word = 0; word < words; ++word) letters[column].push_back(plain.letterOf(word).value());
      ASSERT_FALSE(plain.letterOf(words).has_value());
    }
  }

  // The word as the plain reading has it: the letters up to the first blank.
  std::vector<LdbLetter> wordAt(uint32_t word) const {
    std::vector<LdbLetter> text;
    for (size_t column = 0; column < letters.size() && letters[column][word] != kBlank; ++column) {
      text.push_back(letters[column][word]);
    }
    return text;
  }

  uint32_t below(uint32_t bound) { return static_cast<uint32_t>(random() % bound); }

  // Mostly the next few words, now and then far enough to take skip records.
  uint32_t gap() { return below(8) == 0 ? below(3000) : below(3); }

  // An image of these column streams and nothing else, with the codes as they stand.
  Bytes imageOf(const std::vector<Bytes>& streams) {
    const size_t count = streams.size();
    Bytes image = header(count);
    size_t offset = image.size() + 3 * (count + 1);
    for (size_t column = 0; column <= count; ++column) {
      image.insert(image.end(), {static_cast<uint8_t>(offset >> 16), static_cast<uint8_t>(offset >> 8),
                                 static_cast<uint8_t>(offset)});
      if (column < count) offset += streams[column].size();
    }
    streamStarts.clear();
    for (const Bytes& stream : streams) {
      streamStarts.push_back(static_cast<uint32_t>(image.size()));
      image.insert(image.end(), stream.begin(), stream.end());
    }
    return image;
  }

  Bytes header(size_t count) const {
    Bytes head(65);
    head[32] = 3;
    head[33] = 2;
    head[52] = 1;
    head[57] = static_cast<uint8_t>(kEnglish);
    head[58] = static_cast<uint8_t>(kEnglish >> 8);
    head.push_back(static_cast<uint8_t>(count));
    for (size_t column = 0; column < count; ++column) head.push_back(static_cast<uint8_t>(column));
    head.resize(head.size() + 3 * count);
    head.insert(head.end(), {0, kAlphabetSize, 0, 0});
    for (char16_t symbol = u'a'; symbol < u'a' + kLastLetter; ++symbol) {
      head.insert(head.end(), {0, static_cast<uint8_t>(symbol)});
    }
    head.insert(head.end(), {0x16, 0xFD, 0x16, 0xFE, 0x16, 0xFF});
    head.insert(head.end(), codes.letters.begin(), codes.letters.end());
    head.insert(head.end(), codes.lengths.begin(), codes.lengths.end());
    return head;
  }

  std::mt19937 random{7};
  Codes codes{};
  std::vector<uint32_t> streamStarts;
  uint32_t wordCount = 0;
  std::vector<std::vector<LdbLetter>> letters;  // by column and word, as the plain reading has them
};

TEST_F(ColumnDecoding, TheCursorReadsEveryWordAsThePlainReadingDoes) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    makeList(200 + below(4000), 1 + below(6));
    if (HasFatalFailure()) return;

    WordCursor cursor{engine, shared.ldb.words};
    // However deep they nest, sound skip records lead where reading on does.
    EXPECT_TRUE(cursor.skipRecordsHold());
    for (uint32_t word = 0; word < wordCount; ++word) {
      ASSERT_TRUE(cursor.moveTo(word)) << word;
      ASSERT_EQ(std::vector(cursor.letters().begin(), cursor.letters().end()), wordAt(word)) << word;
    }
    EXPECT_FALSE(cursor.moveTo(wordCount));
  }
}

// Searches ask a cursor in all these ways at once, each column only ever forward.
TEST_F(ColumnDecoding, EveryWayOfAskingTheCursorAgreesWithThePlainReading) {
  size_t jumps = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    makeList(200 + below(4000), 1 + below(6));
    if (HasFatalFailure()) return;

    // Several walks through each list, so that every way of asking meets every kind of run often.
    for (int walk = 0; walk < 8; ++walk) {
      std::vector<PlainColumn> jumping;
      for (const uint32_t start : streamStarts) jumping.emplace_back(images[kEnglish], codes, start);
      WordCursor cursor{engine, shared.ldb.words};
      for (uint32_t floor = 0; floor < wordCount;) {
        const uint32_t word = floor + gap();
        if (word >= wordCount) break;
        for (size_t column = 0; column < jumping.size(); ++column) {
          ASSERT_EQ(jumping[column].letterOf(word).value_or(kEnd), letters[column][word])
              << "a skip record leads astray";
        }

        const size_t column = below(static_cast<uint32_t>(letters.size()));
        const std::vector<LdbLetter>& expected = letters[column];
        const uint32_t end = std::min(wordCount, word + 1 + below(300));
        switch (below(4)) {
          case 0:
            ASSERT_TRUE(cursor.moveTo(word));
            ASSERT_EQ(std::vector(cursor.letters().begin(), cursor.letters().end()), wordAt(word)) << word;
            floor = word;
            break;
          case 1:
            ASSERT_TRUE(cursor.seek(column, word));
            ASSERT_EQ(cursor.letter(column), expected[word]) << word;
            floor = word;
            break;
          case 2: {
            uint32_t reached = word;
            ASSERT_TRUE(cursor.visitRuns(column, word, end, [&](LdbLetter letter, uint32_t start, uint32_t runEnd) {
              EXPECT_EQ(start, reached);
              EXPECT_LT(start, end) << "a run beyond those asked for";
              for (uint32_t inside = start; inside < std::min(runEnd, end); ++inside) {
                EXPECT_EQ(letter, expected[inside]) << inside;
              }
              reached = runEnd;
              return true;
            }));
            ASSERT_GE(reached, end);
            floor = end;
            break;
          }
          default: {
            // Any set of letters, as the searches ask for those of a key.
            const uint32_t letterSet = 1 + below((1U << (kLastLetter + 1)) - 1);
            const auto wanted = [letterSet](LdbLetter letter) { return (letterSet >> letter & 1) != 0; };
            const auto first = std::find_if(expected.begin() + word, expected.begin() + end, wanted);
            uint32_t found = word;
            ASSERT_TRUE(cursor.seekLetter(column, found, end, wanted));
            ASSERT_EQ(found, static_cast<uint32_t>(first - expected.begin())) << word;
            if (found < end) {
              ASSERT_TRUE(wanted(cursor.letter(column)));
            }
            floor = found;
          }
        }
      }
      for (const PlainColumn& column : jumping) jumps += column.jumps();
    }
  }
  EXPECT_GT(jumps, 100U) << "too few skip records were followed to tell anything";
}

// A record holds when following it lands on the start of an item, at the word where its span ends.
TEST_F(ColumnDecoding, ASkipRecordHoldsOnlyWhereItLeadsWhereReadingOnDoes) {
  // Four runs of one word each, at offsets 6, 15, 18 and 21, and the end at 24. A record at 0 and another at 9
  // come before them; each is written as span, distance.
  const auto stream = [](uint8_t span, uint8_t distance, uint8_t innerSpan, uint8_t innerDistance) {
    return Bytes{kEscape, kSkip, 0, span,    0, distance, kEscape, 1, 1, kEscape, kSkip, 0, innerSpan, 0, innerDistance,
                 kEscape, 2,     1, kEscape, 3, 1,        kEscape, 4, 1, kEscape, kEnd};
  };
  const struct {
    const char* what;
    Bytes stream;
    bool holds;
  } cases[] = {
      {"the second nested in the first", stream(4, 24, 2, 12), true},
      {"the second reaching past the first", stream(2, 18, 2, 12), true},
      {"a span one word too long", stream(4, 24, 3, 12), false},
      {"a span one word too long, past the first", stream(2, 18, 3, 12), false},
      {"a target inside an item", stream(3, 19, 1, 1), false},
      {"a target past the end", stream(3, 27, 1, 1), false},
      {"a wrong target with a span of one word, never followed", stream(1, 200, 1, 1), true},
      {"a distance that leads back into the record, passed over", stream(1, 5, 2, 12), true},
  };
  for (const auto& [what, column, holds] : cases) {
    ASSERT_EQ(select(imageOf({column})), LUMSTATUS_NONE) << what;
    ASSERT_EQ(shared.ldb.words.dwWordCount, 4U) << what;
    EXPECT_EQ(WordCursor(engine, shared.ldb.words).skipRecordsHold(), holds) << what;
  }
}

// Checking records that overlap one another is a reading on from each of them, which costs up to its distance: a few
// such records are checked, but a column with one at every run would be read hundreds of times over, and is not. All
// the columns share what may be read, twice the image: reading them through and reading on from their records.
TEST_F(ColumnDecoding, RecordsThatOverlapAtEveryRunAreCheckedOnlyAtTheCostOfAReading) {
  // `count` pieces that each hold a record and a run of one word, every record leading `kReach` pieces on, or, with a
  // span of one word, never followed; then as many pieces of one word with no record, so that every record leads where
  // reading on does. Each record read on from takes its distance but its own six bytes.
  constexpr uint8_t kReach = 100;
  constexpr uint32_t kDistance = 9 * kReach;
  const auto stream = [](uint32_t count, uint8_t span) {
    Bytes bytes;
    for (uint32_t piece = 0; piece < count; ++piece) {
      bytes.insert(bytes.end(), {kEscape, kSkip, 0, span, kDistance >> 8, kDistance & 0xFF, kEscape, 1, 1});
    }
    for (uint32_t piece = 0; piece < kReach; ++piece) {
      bytes.insert(bytes.end(), {kEscape, 1, 1, kEscape, 2, 0, kEscape, 3, 0});
    }
    bytes.insert(bytes.end(), {kEscape, kEnd});
    return bytes;
  };
  const struct {
    uint32_t count;
    size_t columns;
    size_t overlapping;  // the first columns, whose records overlap; the others' are never followed
    bool oneStream;      // every column is the bytes of the first
    bool holds;
  } cases[] = {
      {2, 1, 1, false, true},
      {200, 1, 1, false, false},
      // Six columns of 929 bytes in an image of 6,217: each overlapping one reads on 1,788 bytes more.
      {3, 6, 1, false, true},
      {3, 6, 6, false, false},
      // One stream of 929 bytes in an image of about 1,550, read through once for each column.
      {3, 2, 0, true, true},
      {3, 6, 0, true, false},
  };
  for (const auto& [count, columns, overlapping, oneStream, holds] : cases) {
    SCOPED_TRACE(testing::Message() << count << " records in " << overlapping << " of " << columns << " columns");
    std::vector<Bytes> streams;
    for (size_t column = 0; column < columns; ++column) {
      streams.push_back(oneStream && column > 0 ? Bytes{} : stream(count, column < overlapping ? kReach : 1));
    }
    Bytes image = imageOf(streams);
    if (oneStream) {
      const size_t offsets = header(columns).size();
      for (size_t column = 1; column < columns; ++column) std::copy_n(&image[offsets], 3, &image[offsets + 3 * column]);
    }
    ASSERT_EQ(select(image), LUMSTATUS_NONE);
    ASSERT_EQ(shared.ldb.words.dwWordCount, count + kReach);
    EXPECT_EQ(WordCursor(engine, shared.ldb.words).skipRecordsHold(), holds);
  }
}

}  // namespace
}  // namespace zo::test
