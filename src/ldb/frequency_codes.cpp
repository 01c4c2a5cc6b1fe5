// Loads the frequency-code module and decodes its entries.
#include "ldb/frequency_codes.h"

#include <algorithm>

#include "ldb/word_list.h"

namespace zo {
namespace {

// A load only notes where the two code tables lie and how their bytes are split; the codes stay in
// the image and are decoded one by one as a cursor moves over an entry. Whether a word takes an
// ending is found by reading the entries of both and looking for a value that they share. This
// relies on the values never being out of order within an entry, so each side is read forwards
// only.
constexpr uint8_t kModuleVersion = 1;
constexpr uint32_t kAttributeBitsField = 14;
constexpr uint32_t kEscapeThresholdField = 15;
constexpr uint32_t kTablesField = 20;
constexpr uint32_t kEndingSectionField = 10;  // of the module that holds the endings
constexpr uint32_t kOffsetSize = 3;

// Moves `offset` past the table; false when that leaves the image.
bool _LUMAWLdbReadHCTableHeader(ByteView image, uint32_t& offset, LdbCodeTable& table) {
  table.dwEntryCount = image.be24(offset);
  table.dwEntryStarts = offset + kOffsetSize;
  // With 2 entries and a table at offset 100, the starts begin at 103, the data length is at 109
  // and the data at 112.
  const uint32_t dataLengthField = table.dwEntryStarts + kOffsetSize * table.dwEntryCount;
  table.dwDataLength = image.be24(dataLengthField);
  table.dwData = dataLengthField + kOffsetSize;
  offset = table.dwData + table.dwDataLength;
  return offset <= image.size();
}

ByteView _LUMAWLdbHCOpenEntry(ByteView image, const LdbCodeTable& table, uint32_t wordId) {
  // Ids count from 1. An empty view puts a cursor at its end at once, so an unknown id or damaged
  // bounds read as an entry without codes.
  if (wordId == 0 || wordId > table.dwEntryCount) return {};
  // The data length follows the starts, and so ends the last entry.
  const uint32_t begin = image.be24(table.dwEntryStarts + kOffsetSize * (wordId - 1));
  const uint32_t end = image.be24(table.dwEntryStarts + kOffsetSize * wordId);
  if (begin > end || end > table.dwDataLength) return {};
  return image.slice(table.dwData + begin, end - begin).value_or(ByteView{});
}

}  // namespace

LUMStatus loadFrequencyCodes(ByteView image, const ModuleDirectory& modules, LdbState& ldb) {
  const std::optional<uint32_t> module = _LUMAWLdbFindModule(image, modules, LUMAW_LDB_MODULE_HC);
  if (!module) return LUMSTATUS_NONE;
  if (image.u8(*module + LUMAWLdbModuleHeader::kVersion) != kModuleVersion) return LUMSTATUS_LDB_BAD_VERSION;

  LdbFrequencyCodes& codes = ldb.codes;
  codes.bAttributeBits = image.u8(*module + kAttributeBitsField);
  codes.bEscapeThreshold = image.u8(*module + kEscapeThresholdField);
  if (codes.bAttributeBits > 8) return LUMSTATUS_CORRUPT_DB;
  // A first byte can hold 256 >> bits different steps, and the multiplier is how many of them lie
  // from the threshold up. With 2 attribute bits and a threshold of 48 it is 64 - 48 = 16.
  codes.bEscapeMultiplier = static_cast<uint8_t>((256 >> codes.bAttributeBits) - codes.bEscapeThreshold);

  uint32_t offset = *module + kTablesField;
  // This call leaves the offset at the next table, so the two must be read in the order of the
  // image.
  if (!_LUMAWLdbReadHCTableHeader(image, offset, codes.sEndings)) return LUMSTATUS_CORRUPT_DB;
  if (!_LUMAWLdbReadHCTableHeader(image, offset, codes.sWords)) return LUMSTATUS_CORRUPT_DB;

  const std::optional<uint32_t> endings = _LUMAWLdbFindModule(image, modules, LUMAW_LDB_MODULE_APP);
  if (!endings) return LUMSTATUS_CORRUPT_DB;
  if (const LUMStatus status = parseEndingList(image, *endings + kEndingSectionField, ldb.alphabet, ldb.endings)) {
    return status;
  }
  _LUMAWLdbSetWordCount(ldb.endings, codes.sEndings.dwEntryCount);
  // Set last, so a load that returns early above does not turn the codes on.
  ldb.bLdbHasHCModule = true;
  return LUMSTATUS_NONE;
}

void returnFromEndings(LdbState& ldb) { _LUMAWLdbSetWordCount(ldb.words, ldb.codes.sWords.dwEntryCount); }

// Walks both sequences side by side, so the links must be in rising order. With links 5 and 9 and
// an ending that has 3 and 9, the 3 passes nothing, and the 9 skips the 5 and matches.
std::optional<uint8_t> bestSharedAttribute(const LUMAWEngineInfo& engine, const LinkBatch& links, uint32_t endingId) {
  std::optional<uint8_t> best;
  LUMAWLdbHCCursor ending{engine, engine.pShared->ldb.codes.sEndings, endingId};
  for (const FrequencyCode* link = links.begin(); link != links.end();) {
    const std::optional<FrequencyCode> code = ending._LUMAWLdbHCNextValue();
    if (!code) break;
    while (link != links.end() && link->value < code->value) ++link;
    for (const FrequencyCode* same = link; same != links.end() && same->value == code->value; ++same) {
      // The outer link stays where it is, so a value that the ending repeats meets the same links
      // again. A sum of 0 still counts as a match, unlike an empty result.
      best = std::max(best.value_or(0), static_cast<uint8_t>(same->attribute + code->attribute));
    }
  }
  return best;
}

uint8_t _LUMAWLdbGetHCAttribute(const LUMAWEngineInfo& engine, uint32_t wordId) {
  return LUMAWLdbHCCursor{engine, engine.pShared->ldb.codes.sWords, wordId}.takeOwnAttribute().value_or(kNoAttribute);
}

uint8_t _LUMAWLdbGetBestHCAttribute(const LUMAWEngineInfo& engine, uint32_t wordId, uint32_t endingId) {
  std::optional<uint8_t> best;
  // Each batch reads the ending again from its first code, so 95 links take three readings. A
  // batch without a match gives an empty optional, which compares below every attribute.
  for (LUMAWLdbHCCursor word{engine, engine.pShared->ldb.codes.sWords, wordId}; !word.atEnd();) {
    const LinkBatch links = collectLinks(word, [](uint16_t) { return true; });
    best = std::max(best, bestSharedAttribute(engine, links, endingId));
  }
  return best.value_or(kNoAttribute);
}

}  // namespace zo

using namespace zo;

LUMAWLdbHCCursor::LUMAWLdbHCCursor(const LUMAWEngineInfo& engine, const LdbCodeTable& table, uint32_t wordId)
    : codes_{&engine.pShared->ldb.codes}, rest_{_LUMAWLdbHCOpenEntry(currentImage(engine), table, wordId)} {}

std::optional<FrequencyCode> LUMAWLdbHCCursor::_LUMAWLdbHCNextValue() {
  if (atEnd()) return std::nullopt;
  const uint32_t byte = rest_.u8(0);
  uint32_t step = byte >> codes_->bAttributeBits;
  const bool escaped = step >= codes_->bEscapeThreshold;
  // With 2 attribute bits, threshold 48 and multiplier 16, the bytes 201 and 3 give step 50 + 3 *
  // 16 = 98 and attribute 1. Second byte 0 covers steps 48 to 63 and 1 covers 64 to 79, so none is
  // skipped or doubled.
  if (escaped) step += uint32_t{rest_.u8(1)} * codes_->bEscapeMultiplier;
  rest_ = rest_.from(escaped ? 2 : 1);

  value_ = static_cast<uint16_t>(value_ + step);
  return FrequencyCode{value_, static_cast<uint8_t>(byte & ((1U << codes_->bAttributeBits) - 1))};
}

// Reads ahead on a copy, so a first code that is a link stays in place for the next reader. Call
// it before any other code is taken.
std::optional<uint8_t> LUMAWLdbHCCursor::takeOwnAttribute() {
  LUMAWLdbHCCursor ahead = *this;
  const std::optional<FrequencyCode> first = ahead._LUMAWLdbHCNextValue();
  if (!first || first->value != 0) return std::nullopt;
  *this = ahead;
  return first->attribute;
}
