// Writing the export stream (stream.h), from the attached block or from a stored one of any version.
#include "base/hash.h"
#include "learning/events/fields.h"
#include "learning/model/access.h"
#include "learning/model/bounds.h"
#include "learning/model/old_blocks.h"
#include "learning/model/stream.h"
#include "learning/model/successors.h"

namespace zo::dlm {
namespace {

// The size that hosts are told is a generous one: rounded up to whole steps, and one step more.
constexpr size_t kSizeStep = 1024;
constexpr size_t kSpareBytesPerCategory = 2;

// Writes no length; a caller has to put it in front, or the reader cannot tell where the units
// end.
void writeUnits(FieldWriter& out, std::span<const Unit> units) {
  for (const LUMSYMB unit : units) out.write(unit);
}

// The length takes one byte, so the text may have at most 255 units.
void writeText(FieldWriter& out, std::span<const Unit> units) {
  out.write(static_cast<uint8_t>(units.size()));
  writeUnits(out, units);
}

// The built-in category is written and counted like the others, and the import skips it. The order
// and width of the fields must match readCategories, since the stream has no tags or field sizes
// to recover by.
void writeCategories(FieldWriter& out, std::span<const LUMAWDLMCategory> categories) {
  out.write(static_cast<uint16_t>(categories.size()));
  for (const LUMAWDLMCategory& category : categories) {
    out.write<uint16_t>(category.id);
    out.write(float{category.weight});
    out.write<uint32_t>(category.noSmoothing);
    out.write(float{category.backoff});
    out.write<uint32_t>(category.flags);
    out.write(category.state);
    writeText(out, inUse(category.name, category.nameLength));
    writeText(out, inUse(category.text, category.textLength));
  }
}

template <typename Block>
void writeWords(FieldWriter& out, const Block& block) {
  // Words go out in the order of the block, because the n-gram tables further on refer to them by
  // their index in this list.
  out.write(static_cast<uint16_t>(wordsOf(block).size()));
  for (const auto& word : wordsOf(block)) {
    const auto units = unitsOf(block, word);
    out.write<uint16_t>(word.count);
    // A layout without categories yields a stream without this field. The reader asks
    // streamHasCategories the same question about the version byte and then puts the words into
    // the built-in category.
    if constexpr (streamHasCategories(kVersionOf<Block>)) out.write<uint16_t>(word.category);
    out.write<uint16_t>(word.language);
    out.write(static_cast<uint8_t>(units.size()));
    out.write(word.source);
    out.write(word.initialCap);
    writeUnits(out, units);
  }
}

// A successor whose word is gone gets an index beyond the words, and the import drops it.
void writeTable(FieldWriter& out, const LUMAWDLMNGramTable& table, std::span<const U16> slotTable) {
  out.write(static_cast<uint16_t>(entriesOf(table).size()));
  for (const NGramEntry& entry : entriesOf(table)) {
    // Successors hides how an entry stores its words. A lone successor with count 1, which the
    // import keeps inside the entry, is written as an ordinary list of one.
    const Successors successors{table, entry};
    out.write<uint32_t>(entry.contextHash);
    out.write(static_cast<uint8_t>(successors.size()));
    for (const LUMAWDLMSuccessor& successor : successors) {
      // Slots are private to the block, so the slot table turns them into word indices: if
      // slotTable[7] is 2, slot 7 goes out as 2. A slot id beyond the table is caught first and
      // written as kUnused.
      out.write(successor.slotId < slotTable.size() ? uint16_t{slotTable[successor.slotId]} : kUnused);
      out.write<uint16_t>(successor.count);
    }
  }
}

// The hashes keep their stored order, so that scannedNext still refers to the same place among
// them after an import.
void writeScannedHashes(FieldWriter& out, const LUMAWDLMInfo& block) {
  out.write(static_cast<uint16_t>(scannedHashesOf(block).size()));
  out.write<uint16_t>(block.scannedNext);
  for (const uint32_t hash : scannedHashesOf(block)) out.write(hash);
}

// Everything before the checksum.
template <typename Block>
void writeContent(FieldWriter& out, const Block& block) {
  constexpr uint8_t kVersion = kVersionOf<Block>;
  // The version is that of the block's layout, not the newest one. A stored old block thus gives
  // an old stream, and the reader learns from this byte which parts to expect.
  out.write(kVersion);
  out.write<uint32_t>(block.updateCounter);
  if constexpr (streamHasCategories(kVersion)) writeCategories(out, categoriesOf(block));
  writeWords(out, block);
  // The number of tables lets the import step over tables that its own block has no place for.
  out.write(static_cast<uint8_t>(block.nGramTables.size()));
  for (const LUMAWDLMNGramTable& table : block.nGramTables) writeTable(out, table, block.slotTable);
  if constexpr (streamHasScannedHashes(kVersion)) writeScannedHashes(out, block);
}

// Runs the real writer over an empty buffer just to see how far it gets, so the size cannot drift
// away from what writeContent produces. The four bytes of the checksum are added by hand, as
// writeContent leaves it out.
template <typename Block>
uint32_t maxStreamSize(const Block& block) {
  FieldWriter counter{{}};
  writeContent(counter, block);
  size_t size = counter.position() + sizeof(uint32_t);
  if constexpr (streamHasCategories(kVersionOf<Block>)) size += kSpareBytesPerCategory * categoriesOf(block).size();
  // Sizes of 1000 and 1024 both give 2048, and 1025 gives 3072. The result is thus at least 1024
  // bytes more than the stream needs.
  return static_cast<uint32_t>(((size + kSizeStep - 1) / kSizeStep + 1) * kSizeStep);
}

template <typename Block>
LUMStatus exportBlock(const Block& block, uint8_t* buffer, uint32_t bufferSize, uint32_t* written) {
  if (!buffer || !written) return LUMSTATUS_BAD_POINTER;
  // Compares with the size that hosts are told, not with the bytes needed: a stream of 1000 bytes
  // is refused for a buffer of 1500. A size asked for earlier may be too small once the model has
  // grown.
  if (maxStreamSize(block) > bufferSize) return LUMSTATUS_BAD_PARAM;
  FieldWriter out{{buffer, bufferSize}};
  writeContent(out, block);
  // Covers the bytes from the version on, and is taken before the checksum itself moves the
  // position.
  out.write(_LUM_HashBytes({buffer, out.position()}));
  // Clears the rest, so that the whole buffer can be given to the import, which accepts only zeros
  // behind the checksum.
  std::fill(buffer + out.position(), buffer + bufferSize, uint8_t{0});
  *written = static_cast<uint32_t>(out.position());
  return LUMSTATUS_NONE;
}

// Gives what `use` makes of the bytes as a block of this layout, or the status that refuses them.
template <typename Block, typename Use>
auto useAs(ByteView bytes, Use use) -> std::invoke_result_t<Use, const Block&> {
  // The exact size is checked before the cast, so that no field is read beyond the given bytes.
  if (bytes.size() != sizeof(Block)) return LUMSTATUS_BAD_SIZE;
  const auto& block = *reinterpret_cast<const Block*>(bytes.data());
  // Must come before the loop, since wordsOf relies on the counts that the block itself states.
  if (!hasHeader(block, kVersionOf<Block>) || !hasSoundFrame(block)) return LUMSTATUS_CORRUPT_DB;
  for (const auto& word : wordsOf(block)) {
    // A word whose units do not lie wholly within the pool would be written with another length
    // than its record gives, so the block is refused.
    if (unitsOf(block, word).size() != word.length) return LUMSTATUS_CORRUPT_DB;
  }
  return use(block);
}

template <typename Result, typename Use>
Result useStoredBlock(const uint8_t* block, uint32_t size, Result ofUnknownVersion, Use use) {
  if (!block) return LUMSTATUS_BAD_POINTER;
  if (size == 0) return LUMSTATUS_BAD_SIZE;
  // The first byte of a block is its version and decides which layout the bytes are read as. The
  // caller chooses the answer for an unknown version: 0 for the size, LUMSTATUS_DLM_BAD_VERSION
  // for the export.
  switch (block[0]) {
    case kVersionOf<BlockV1>: return useAs<BlockV1>({block, size}, use);
    case kVersionOf<BlockV2>: return useAs<BlockV2>({block, size}, use);
    case kVersionOf<LUMAWDLMInfo>: return useAs<LUMAWDLMInfo>({block, size}, use);
    default: return ofUnknownVersion;
  }
}

}  // namespace
}  // namespace zo::dlm

using namespace zo::dlm;

uint32_t LUMAWDLMGetExportMaxDataSize(LUMAWEngineInfo* engine) {
  return checkModel(engine) == LUMSTATUS_NONE ? maxStreamSize(blockOf(*engine)) : 0;
}

LUMStatus LUMAWDLMExport(LUMAWEngineInfo* engine, uint8_t* buffer, uint32_t bufferSize, uint32_t* written) {
  // Cleared first, so that a failed export leaves 0 and not an old length.
  if (written) *written = 0;
  if (const LUMStatus status = checkModel(engine)) return status;
  return exportBlock(blockOf(*engine), buffer, bufferSize, written);
}

uint32_t LUMAWDLMGetExportMaxDataSizeOldVersion(const uint8_t* block, uint32_t blockSize) {
  // The lambda is generic because the type of the block is known only after the version byte has
  // been read.
  return useStoredBlock(block, blockSize, uint32_t{0}, [](const auto& stored) { return maxStreamSize(stored); });
}

// Works on bytes alone, without an engine, so a host can turn a stored block into a stream and
// then give that to LUMAWDLMImport.
LUMStatus LUMAWDLMExportOldVersion(const uint8_t* block, uint32_t blockSize, uint8_t* buffer, uint32_t bufferSize,
                                   uint32_t* written) {
  if (written) *written = 0;
  return useStoredBlock(block, blockSize, LUMSTATUS_DLM_BAD_VERSION,
                        [=](const auto& stored) { return exportBlock(stored, buffer, bufferSize, written); });
}
