// The back-off n-gram model: for each context length, hash tables of contexts, each with its sorted successors.
#include <bit>

#include "base/symbols.h"
#include "ldb_writer/models.h"
#include "ldb_writer/quantizer.h"

namespace zo::writer {
namespace {

constexpr uint16_t kModelId = 3;
// Dense and sparse tables of one context length together.
constexpr size_t kMaxTables = 4;
// One bucket for each value of the low byte of a hash.
constexpr size_t kBucketCount = 256;
constexpr size_t kMaxSegments = 16;
// Bits of a word index above these 16 go to the flag arrays.
constexpr size_t kSuccessorKeyBits = 16;

// In eight bits. A back-off weight can exceed 1, so its scale leaves room above.
constexpr Quantizer kValueScale{kStepsPerLog, 255};
// A weight of 1 has logarithm 0 and is stored as 192; the top value 255 stands for a logarithm of
// 63 / 16, about 3.9.
constexpr Quantizer kBackoffScale{16, 192};

constexpr uint32_t kFnvBasis = 0x811C9DC5;
constexpr uint32_t kFnvPrime = 16777619;
// Hashed before each word, so that "ab c" and "a bc" feed different symbols to the hash.
constexpr char16_t kWordSeparator = 183;

// A context with its place in a table: the low byte of its hash is the bucket, the bytes above are the key.
struct Slot {
  uint32_t bucket;
  uint32_t key;
  // Points into the model's contexts, which must stay in place until the table data is written.
  const Context* context;
};

// A table is dense if each of its contexts has exactly denseCount successors. Their starts then
// follow from the slot number and are not stored. With denseCount 0 the table is sparse and stores
// them.
struct Table {
  std::vector<Slot> slots;
  uint8_t denseCount = 0;

  // Known once the head is written.
  size_t dataField = 0;
  std::vector<uint32_t> successorStarts;  // each from the start of its segment
};

// The tables of one context length, with the scales as the reader will see them after rounding.
struct Block {
  std::vector<Table> tables;
  Quantizer values{};
  Quantizer backoffs{};
};

class NGramWriter {
 public:
  NGramWriter(ImageBuilder& image, const Language& language, const NGramModel& model)
      : image_{image}, language_{language}, model_{model} {
    // The inner max keeps an empty word list from wrapping around at the subtraction.
    const size_t lastWord = std::min(std::max(language.words.size(), size_t{1}) - 1, kMaxSuccessor);
    // With 70,000 words the last index is 69,999, which has 1 above its low 16 bits, so one flag
    // array is enough; 200,000 words need two.
    flagArrays_ = std::max<size_t>(model.minFlagArrays, std::bit_width(lastWord >> kSuccessorKeyBits));
  }

  // Heads come first, from the longest context to the shortest, then the class model, then the
  // table data in the order of the heads. The blocks are kept in between because the heads leave
  // behind the pointer fields, successor starts and scales that the data needs. A model of order 1
  // has no blocks, only the class model.
  void write() {
    require(model_.order >= 1 && model_.order <= kMaxOrder, "the order of the n-grams must be 1 to 7");
    for (const Context& context : model_.contexts) {
      require(!context.words.empty() && context.words.size() < model_.order, "a context does not fit the order");
    }

    writeHead();
    std::vector<Block> blocks;
    for (size_t length = model_.order - 1; length > 0; --length) {
      blocks.push_back({dealOut(slotsOfLength(length))});
      writeBlockHead(blocks.back());
    }
    writeEmbeddedClassModel(image_, language_);
    for (const Block& block : blocks) {
      for (const Table& table : block.tables) writeTableData(block, table);
    }
  }

 private:
  // FNV-1a over whole 16-bit symbols, from the word nearest the prediction back to the farthest.
  uint32_t hashOf(const Context& context) const {
    uint32_t hash = kFnvBasis;
    for (auto word = context.words.rbegin(); word != context.words.rend(); ++word) {
      Word spelling = *word;
      // The number token keeps its capitals, so it must be told apart before the spelling is
      // lowered.
      if (model_.lowerCase && spelling != u"<NUM>") _LUM_SymbsToLower(spelling, language_.ldbNum);
      for (const char16_t symb : kWordSeparator + spelling) hash = (hash ^ symb) * kFnvPrime;
    }
    return hash;
  }

  // Returns the slots sorted by bucket, then key, as the bucket starts in the table head require.
  std::vector<Slot> slotsOfLength(size_t length) const {
    const uint32_t keyMask = model_.keyBytes == 2 ? 0xFFFF : 0xFFFFFF;
    std::vector<Slot> slots;
    for (const Context& context : model_.contexts) {
      if (context.words.size() != length) continue;
      const uint32_t hash = hashOf(context);
      // Hash 0x12345678 gives bucket 0x78 and key 0x123456, or 0x3456 if keys have two bytes.
      slots.push_back({hash & 0xFF, hash >> 8 & keyMask, &context});
    }
    const auto place = [](const Slot& slot) { return std::pair{slot.bucket, slot.key}; };
    std::stable_sort(slots.begin(), slots.end(), [&](const Slot& a, const Slot& b) { return place(a) < place(b); });
    const auto collide = [&](const Slot& a, const Slot& b) { return place(a) == place(b); };
    // Two contexts with the same bucket and key could not be told apart in a table. The stable
    // sort makes the one that comes first in the model survive.
    slots.erase(std::unique(slots.begin(), slots.end(), collide), slots.end());
    return slots;
  }

  // Sends each context to the first dense table made for its number of successors, and the rest to
  // the sparse tables in turn. Slots are appended in the order they arrive, so every table stays
  // sorted.
  std::vector<Table> dealOut(const std::vector<Slot>& slots) const {
    std::vector<Table> tables;
    for (const uint8_t count : model_.denseCounts) tables.push_back({.denseCount = count});
    const size_t firstSparse = tables.size();
    tables.resize(firstSparse + model_.sparseTables);
    require(model_.sparseTables != 0 && tables.size() <= kMaxTables, "an order takes one to four tables");

    size_t dealt = 0;
    for (const Slot& slot : slots) {
      size_t table = 0;
      while (table < firstSparse && tables[table].denseCount != slot.context->successors.size()) ++table;
      // Only contexts without a dense table advance the counter, which spreads them evenly over
      // the sparse ones.
      if (table == firstSparse) table += dealt++ % model_.sparseTables;
      tables[table].slots.push_back(slot);
    }
    return tables;
  }

  void writeHead() {
    image_.append(Bytes{1, 0});  // version 1.0
    image_.unused(8);
    image_.append(Bytes{model_.valueBits, model_.backoffBits, model_.order});
    image_.be16(kModelId);
    image_.unused(3);
    image_.append(Bytes{kDecimalDigits, model_.lowerCase, 0, model_.keyBytes});
    image_.u8(flagArrays_);
    image_.unused(33);
  }

  // Narrows an eight-bit scale. The reader multiplies the stored numbers by the square of that narrowing.
  Quantizer writeScale(const Quantizer& eightBits, uint8_t bits) {
    const double narrowing = std::ldexp(1.0, 8 - std::min<int>(bits, 8));
    const double factor = narrowing * narrowing;
    // Four bits for the values give a narrowing of 16 and a factor of 256: the scale 12 / 16 / 256
    // is written as 0.0029, the offset 15 / 256 as 0.0586.
    const double scale = writeDecimal(image_, eightBits.scale / narrowing / factor);
    const double offset = writeDecimal(image_, std::floor(eightBits.offset / narrowing) / factor);
    // The rounded numbers, here 0.7424 and 15.0016, are used for quantizing too, so that writer
    // and reader work with the same scale.
    return {scale * factor, offset * factor};
  }

  void writeBlockHead(Block& block) {
    block.values = writeScale(kValueScale, model_.valueBits);
    block.backoffs = writeScale(kBackoffScale, model_.backoffBits);
    image_.u8(block.tables.size());
    for (Table& table : block.tables) writeTableHead(table);
  }

  void writeTableHead(Table& table) {
    // Successor starts have 16 bits, so a long table is cut into segments that each count from their own base.
    std::vector<uint32_t> firstSlots;
    std::vector<uint32_t> bases;
    uint32_t base = 0;
    uint32_t successors = 0;
    for (const Slot& slot : table.slots) {
      // A start may equal the span but not exceed it. With a span of 60,000, a context whose
      // successors begin at 60,005 opens a segment with that base and gets start 0. The first
      // segment has base 0 and is not listed.
      if (table.denseCount == 0 && successors - base > model_.segmentSpan) {
        firstSlots.push_back(static_cast<uint32_t>(table.successorStarts.size()));
        bases.push_back(base = successors);
      }
      table.successorStarts.push_back(successors - base);
      successors += static_cast<uint32_t>(slot.context->successors.size());
    }
    require(bases.size() <= kMaxSegments, "a table holds too many n-grams");
    firstSlots.resize(kMaxSegments);
    bases.resize(kMaxSegments);

    // Filled in by writeTableData, once the place of the data is known.
    table.dataField = image_.reserve(3);
    image_.be24(table.slots.size());
    image_.be24(successors);
    image_.u8(table.denseCount);
    size_t bucketStart = 0;
    for (size_t bucket = 0; bucket < kBucketCount; ++bucket) {
      while (bucketStart < table.slots.size() && table.slots[bucketStart].bucket < bucket) ++bucketStart;
      // Index of the first slot in this bucket or a later one. Slots in buckets 0, 0 and 2 give 0,
      // 2, 2, 3 and then 3 to the end, so an empty bucket starts where the next one does.
      image_.be24(bucketStart);
    }
    image_.packed(firstSlots, 24);
    image_.packed(bases, 24);
  }

  // The slots must be walked in the same order as in writeTableHead, whose starts count the
  // successors in that order.
  void writeTableData(const Block& block, const Table& table) {
    std::vector<uint32_t> backoffs;
    std::vector<Successor> successors;
    image_.pointHere(table.dataField);
    for (const Slot& slot : table.slots) {
      image_.number(slot.key, model_.keyBytes);
      backoffs.push_back(block.backoffs(slot.context->logBackoff, model_.backoffBits));
      const auto& own = slot.context->successors;
      const auto first = successors.insert(successors.end(), own.begin(), own.end());
      // Sorts only the successors just added; those of earlier contexts stay where their starts
      // point.
      std::stable_sort(first, successors.end(), [](const Successor& a, const Successor& b) { return a.word < b.word; });
    }
    image_.packed(backoffs, model_.backoffBits);
    if (table.denseCount == 0) image_.packed(table.successorStarts, 16);
    writeSuccessors(block, successors);
  }

  // A word index is spread over the flag arrays, which hold its highest bits, and the key.
  void writeSuccessors(const Block& block, const std::vector<Successor>& successors) {
    // Writes one array with a value from every successor, so each property is stored apart from
    // the others.
    const auto writeEach = [&](size_t bits, auto valueOf) {
      std::vector<uint32_t> values(successors.size());
      std::transform(successors.begin(), successors.end(), values.begin(), valueOf);
      image_.packed(values, bits);
    };
    for (const Successor& next : successors) {
      require(next.word >> (kSuccessorKeyBits + flagArrays_) == 0, "an n-gram names a word that it cannot reach");
    }
    for (size_t flag = flagArrays_; flag-- > 0;) {
      // The highest bit comes first. With two flag arrays, word 131,077 gives the flags 1 and 0
      // and the key 5.
      writeEach(1, [&](const Successor& next) { return next.word >> (kSuccessorKeyBits + flag); });
    }
    writeEach(kSuccessorKeyBits, [](const Successor& next) { return next.word; });
    writeEach(model_.valueBits, [&](const Successor& next) { return block.values(next.logProb, model_.valueBits); });
  }

  ImageBuilder& image_;
  const Language& language_;
  const NGramModel& model_;
  size_t flagArrays_ = 0;
};

}  // namespace

void writeNGramModule(ImageBuilder& image, const Language& language) {
  NGramWriter{image, language, language.ngrams.value()}.write();
}

}  // namespace zo::writer
