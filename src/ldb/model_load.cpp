// Checks the heads of the language models and works out where their tables lie.
#include "ldb/model_load.h"

#include "base/math.h"
#include "ldb/model_tables.h"

namespace zo {
namespace {

// Reads the heads of an image's language models, refuses formats it does not support, and fills
// the model info with the offsets and scales of the tables. The n-gram path takes the header, the
// blocks from the longest context to the shortest, then the embedded class bigram; without that
// module the class bigram comes from its own. The tables are located rather than read: their sizes
// follow from counts and bit widths, and each run of arrays must end within the image. A failure
// clears the presence flags, the order and the class model, so a half-read model is not offered.
constexpr uint8_t kStandaloneLmVersion = 1;
constexpr uint8_t kEmbeddedLmVersion = 2;
constexpr uint8_t kAlmVersion = 1;
constexpr uint16_t kAlmModelId = 3;
// An n-gram of order n looks back n - 1 words, and the context has kLmContextWords slots for them.
constexpr uint8_t kMaxOrder = kLmContextWords + 1;
constexpr uint8_t kMaxFlagArrays = 2;

// A decimal is  | negative:1 | integer part:2 | fraction:2 |  and a LogScale is two of them.
constexpr uint32_t kDecimalSize = 5;
constexpr uint32_t kLogScaleSize = 2 * kDecimalSize;
constexpr uint32_t kBlockHeadSize = 2 * kLogScaleSize + 1;

// Offsets of the fields of the LM header.
struct LmHeader {
  static constexpr uint32_t kTables = 6;      // 3 bytes
  static constexpr uint32_t kWordCount = 12;  // 3 bytes
  static constexpr uint32_t kClassCount = 15;
  static constexpr uint32_t kWordBits = 17;
  static constexpr uint32_t kBigramBits = 19;
  static constexpr uint32_t kScale = 21;  // two bytes in a module of its own, two decimals when embedded
};

float _LUMAWLdbReadDecimal(ByteView decimal, float fractionUnit) {
  // With three decimal digits fractionUnit is 1000, so sign 1, integer part 0 and fraction 500
  // give -0.5. The sign applies to the whole sum and so holds with an integer part of 0 too.
  const float magnitude = static_cast<float>(decimal.be16(1)) + static_cast<float>(decimal.be16(3)) / fractionUnit;
  return decimal.u8(0) != 0 ? -magnitude : magnitude;
}

LogScale readLogScale(ByteView decimals, float fractionUnit, float factor) {
  return {factor * _LUMAWLdbReadDecimal(decimals, fractionUnit),
          factor * _LUMAWLdbReadDecimal(decimals.from(kDecimalSize), fractionUnit)};
}

// (256 / 2^bits)^2 as a 16-bit integer. Where that is 0 the scale is too, and the model is refused.
float widthFactor(uint8_t bits) { return bits == 0 || bits > 8 ? 0.0f : static_cast<float>(1U << 2 * (8 - bits)); }

// Rounds up to whole bytes: 10 values of 6 bits are 60 bits and take 8 bytes. The 64-bit count
// keeps the product from overflowing.
uint64_t packedSize(uint64_t count, uint32_t bits) { return (count * bits + 7) / 8; }

// Hands out the offsets of arrays that lie back to back.
class TableLayout {
 public:
  explicit TableLayout(uint32_t start) : end_{start} {}

  // The sum is kept in 64 bits, so large counts cannot wrap back into the image. The returned
  // offset is cut to 32 bits and must not be used until liesIn has passed.
  uint32_t take(uint64_t size) {
    const auto offset = static_cast<uint32_t>(end_);
    end_ += size;
    return offset;
  }
  bool liesIn(ByteView image) const { return end_ <= image.size(); }

 private:
  uint64_t end_;
};

LUMStatus readClassBigram(ByteView image, ByteView header, LogScale scale, ClassBigramModel& model) {
  if (scale.fScale == 0) return LUMSTATUS_LDB_BAD_VERSION;
  model.sScale = scale;
  model.dwWordCount = header.be24(LmHeader::kWordCount);
  model.wClassCount = header.be16(LmHeader::kClassCount);
  model.wWordBits = header.be16(LmHeader::kWordBits);
  model.wBigramBits = header.be16(LmHeader::kBigramBits);

  TableLayout layout{header.be24(LmHeader::kTables)};
  model.dwWordClasses = layout.take(packedSize(model.dwWordCount, classBits(model)));
  // Otherwise the two value offsets stay as the reset in _LUMAWLdbLoadLMModule left them, and the
  // load still succeeds if the class table fits.
  if (hasReadableTables(model)) {
    model.dwWordValues = layout.take(packedSize(model.dwWordCount, model.wWordBits));
    // Widened first, because two 16-bit factors multiply as int, where 50000 x 50000 overflows.
    model.dwBigramValues = layout.take(packedSize(uint64_t{model.wClassCount} * model.wClassCount, model.wBigramBits));
  }
  return layout.liesIn(image) ? LUMSTATUS_NONE : LUMSTATUS_CORRUPT_DB;
}

LUMStatus readStandaloneLm(ByteView image, ByteView module, ClassBigramModel& model) {
  if (module.u8(LUMAWLdbModuleHeader::kVersion) != kStandaloneLmVersion) return LUMSTATUS_LDB_BAD_VERSION;
  if (!module.holds(LmHeader::kScale, 2)) return LUMSTATUS_CORRUPT_DB;
  // It stores costs, which fall as the probability rises.
  const LogScale scale{-static_cast<float>(module.u8(LmHeader::kScale)),
                       static_cast<float>(module.u8(LmHeader::kScale + 1))};
  return readClassBigram(image, module, scale, model);
}

bool readAlmHeader(ByteView header, LUMAWLdbLMInfo& lm) {
  // Fields are stored before they are checked; a refusal relies on _LUMAWLdbLoadLMModule to clear
  // the model.
  lm.bValueBits = header.u8(AlmHeader::kValueBits);
  lm.bBackOffBits = header.u8(AlmHeader::kBackOffBits);
  lm.bOrder = header.u8(AlmHeader::kOrder);
  lm.bLMLowerCase = header.u8(AlmHeader::kLowerCase) != 0;
  lm.bKeyWidth = header.u8(AlmHeader::kKeyWidth);
  lm.bFlagArrays = header.u8(AlmHeader::kFlagArrays);

  for (const uint32_t field : AlmHeader::kReserved) {
    if (header.u8(field) != 0) return false;
  }
  return header.u8(LUMAWLdbModuleHeader::kVersion) == kAlmVersion && header.u8(AlmHeader::kMinorVersion) == 0 &&
         header.be16(AlmHeader::kModelId) == kAlmModelId && lm.bOrder >= 1 && lm.bOrder <= kMaxOrder &&
         (lm.bKeyWidth == 2 || lm.bKeyWidth == 3) && lm.bFlagArrays <= kMaxFlagArrays;
}

bool readTable(ByteView image, uint32_t head, const LUMAWLdbLMInfo& lm, LUMAWLdbALMTable& table) {
  if (!image.holds(head, AlmTableHead::kSize)) return false;
  table.dwHead = head;
  table.dwContextCount = image.be24(head + AlmTableHead::kContextCount);
  table.dwChildCount = image.be24(head + AlmTableHead::kChildCount);
  table.bDenseChildren = image.u8(head + AlmTableHead::kDenseChildren);

  const uint64_t contexts = table.dwContextCount;
  const uint64_t children = table.dwChildCount;
  // The calls follow the order of the arrays in the image. With 1000 contexts, 3-byte keys and
  // 6-bit back-offs, the keys take 3000 bytes and the back-offs 750, so the child starts lie 3750
  // bytes after the first key. An absent array takes 0 bytes and leaves the later offsets unmoved.
  TableLayout layout{image.be24(head + AlmTableHead::kContextKeys)};
  table.dwContextKeys = layout.take(contexts * lm.bKeyWidth);
  table.dwBackOffs = layout.take(packedSize(contexts, lm.bBackOffBits));
  table.dwChildStarts = layout.take(table.bDenseChildren == 0 ? 2 * contexts : 0);
  table.dwHighFlags = layout.take(lm.bFlagArrays == 2 ? packedSize(children, 1) : 0);
  table.dwLowFlags = layout.take(lm.bFlagArrays >= 1 ? packedSize(children, 1) : 0);
  table.dwChildKeys = layout.take(2 * children);
  table.dwChildValues = layout.take(packedSize(children, lm.bValueBits));
  return layout.liesIn(image);
}

// Moves `offset` past the block.
LUMStatus readBlock(ByteView image, uint32_t& offset, float fractionUnit, const LUMAWLdbLMInfo& lm,
                    LUMAWLdbALMOrder& block) {
  const std::optional<ByteView> head = image.slice(offset, kBlockHeadSize);
  if (!head) return LUMSTATUS_CORRUPT_DB;
  offset += kBlockHeadSize;

  block.sValueScale = readLogScale(*head, fractionUnit, widthFactor(lm.bValueBits));
  block.sBackOffScale = readLogScale(head->from(kLogScaleSize), fractionUnit, widthFactor(lm.bBackOffBits));
  block.bTableCount = head->u8(2 * kLogScaleSize);
  // forgetLanguageModel leaves the orders untouched, so anything cached from an earlier image is
  // invalidated here.
  block.bCacheValid = false;
  // A bit width of 0 or above 8 makes widthFactor 0 and is refused here as well. A width of 8
  // multiplies by 1, one of 6 by 16.
  if (block.sValueScale.fScale == 0 || block.sBackOffScale.fScale == 0) return LUMSTATUS_LDB_BAD_VERSION;
  if (block.bTableCount > kAlmMaxSubTables) return LUMSTATUS_LDB_BAD_VERSION;

  for (size_t i = 0; i < block.bTableCount; ++i, offset += AlmTableHead::kSize) {
    if (!readTable(image, offset, lm, block.asTables[i])) return LUMSTATUS_CORRUPT_DB;
  }
  return LUMSTATUS_NONE;
}

LUMStatus readAlm(ByteView image, uint32_t module, LUMAWLdbLMInfo& lm) {
  const std::optional<ByteView> header = image.slice(module, AlmHeader::kSize);
  if (!header) return LUMSTATUS_CORRUPT_DB;
  if (!readAlmHeader(*header, lm)) return LUMSTATUS_LDB_BAD_VERSION;
  const float fractionUnit = _LUM_Pow(10.0f, header->u8(AlmHeader::kDecimalDigits));

  uint32_t offset = module + AlmHeader::kSize;
  // Order 4 reads lengths 3, 2 and 1 into asOrders[2], [1] and [0]; order 1 has no blocks. Each
  // readBlock leaves offset at the next block, and the last one at the embedded header.
  for (size_t length = lm.bOrder - 1U; length > 0; --length) {
    if (const LUMStatus status = readBlock(image, offset, fractionUnit, lm, lm.asOrders[length - 1])) return status;
  }

  const std::optional<ByteView> embedded = image.slice(offset, LmHeader::kScale + kLogScaleSize);
  if (!embedded) return LUMSTATUS_CORRUPT_DB;
  if (embedded->u8(LUMAWLdbModuleHeader::kVersion) != kEmbeddedLmVersion) return LUMSTATUS_LDB_BAD_VERSION;
  return readClassBigram(image, *embedded, readLogScale(embedded->from(LmHeader::kScale), fractionUnit, 1),
                         lm.sClasses);
}

}  // namespace

void forgetLanguageModel(LUMAWLdbLMInfo& lm) {
  lm.bLMPresent = lm.bALMPresent = lm.bLMLowerCase = false;
  lm.bOrder = 0;
  lm.sClasses = {};
}

LUMStatus _LUMAWLdbLoadLMModule(ByteView image, const ModuleDirectory& modules, LUMAWLdbLMInfo& lm) {
  forgetLanguageModel(lm);
  const std::optional<uint32_t> classes = _LUMAWLdbFindModule(image, modules, LUMAW_LDB_MODULE_LM);
  const std::optional<uint32_t> ngrams = _LUMAWLdbFindModule(image, modules, LUMAW_LDB_MODULE_ALM);
  if (!classes && !ngrams) return LUMSTATUS_NONE;
  if (classes) {
    const uint8_t version = image.u8(*classes + LUMAWLdbModuleHeader::kVersion);
    // This applies even when the n-gram model will be used, so an unsupported class module refuses
    // both. Without an n-gram model, readStandaloneLm then accepts the standalone version alone.
    if (version != kStandaloneLmVersion && version != kEmbeddedLmVersion) return LUMSTATUS_LDB_BAD_VERSION;
  }

  const LUMStatus status =
      ngrams ? readAlm(image, *ngrams, lm) : readStandaloneLm(image, image.from(*classes), lm.sClasses);
  if (status != LUMSTATUS_NONE) {
    forgetLanguageModel(lm);
    return status;
  }
  lm.bLMPresent = true;
  lm.bALMPresent = ngrams.has_value();
  return LUMSTATUS_NONE;
}

}  // namespace zo
