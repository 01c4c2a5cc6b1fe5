// Rebuilding the model from an export stream (stream.h). What does not fit the block is read and dropped, and what
// makes no sense is left to the repair at the end.
#include "base/hash.h"
#include "learning/events/fields.h"
#include "learning/model/access.h"
#include "learning/model/categories.h"
#include "learning/model/repair.h"
#include "learning/model/stream.h"
#include "learning/model/successors.h"
#include "learning/model/word_search.h"

namespace zo::dlm {
namespace {

using TextBuffer = std::array<LUMSYMB, UINT8_MAX>;
using KeptSuccessors = FixedList<LUMAWDLMSuccessor, kMaxSuccessors>;

// A length of one byte is at most 255, which is just the size of the buffer, so it needs no check.
// The view points into the caller's buffer and lasts only as long as that does.
SymbView readUnits(FieldReader& in, uint8_t length, TextBuffer& buffer) {
  for (LUMSYMB& unit : std::span{buffer}.first(length)) unit = in.read<LUMSYMB>();
  return {buffer.data(), length};
}

// The built-in category is there already, and keeps the values of a new model.
void readCategories(FieldReader& in, LUMAWDLMInfo& block) {
  const auto count = in.read<uint16_t>();
  // The count comes from the stream and may be far too high; the loop gives up once the reader has
  // run past the end. endsSoundly then refuses the stream.
  for (size_t index = 0; index < count && !in.overrun(); ++index) {
    // Two buffers, since both views must still be good when writeCategory copies them.
    TextBuffer name;
    TextBuffer text;
    CategoryInfo info{};
    info.id = in.read<uint16_t>();
    info.weight = in.read<float>();
    info.noSmoothing = in.read<uint32_t>();
    info.backoff = in.read<float>();
    info.flags = in.read<uint32_t>();
    info.state = in.read<uint8_t>();
    // The length byte is read as an argument, and so before readUnits takes the units that follow
    // it.
    info.name = readUnits(in, in.read<uint8_t>(), name);
    info.text = readUnits(in, in.read<uint8_t>(), text);
    // Skips only after the whole record has been read, so that the next one starts at the right
    // byte. Of two records with the same id, the first is kept.
    if (index >= kCategoryCapacity || _LUMAW_DLM_CategoryExists(block, info.id)) continue;
    if (LUMAWDLMCategory* category = appendCategory(block)) writeCategory(*category, info);
  }
}

void storeWord(LUMAWDLMInfo& block, LUMAWDLMWordRecord record, SymbView text) {
  const uint16_t index = block.wordCount;
  record.hash = _LUMAW_DLM_HashWord(text);
  record.foldedHash = _LUMAW_DLM_HashWordFolded(text);
  // The pool fills from the front, so the first free unit is at the number of units used: with 5
  // taken, the word starts at 5. This must be worked out before freeChars goes down below.
  record.poolOffset = static_cast<uint16_t>(kPoolCapacity - block.freeChars);
  record.slotId = index;
  // A word that is too long gets no units, and so leaves a hole when the repair deletes it.
  const auto units = unitsOf(block, record);
  // Goes by the size of the target, not of the text, so a word that was given no units writes
  // nothing.
  std::copy_n(text.begin(), units.size(), units.begin());

  block.words[index] = record;
  block.slotTable[index] = index;
  add(block.freeChars, -record.length);
  add(block.wordCount, 1);
  // The stream has no such flag, so it is found again from the levels of the words.
  if (record.source == kLevelDeleted) block.hasDeletedWords = true;
}

// Once a word is dropped, so are all later ones: a word's index in the stream is then its slot.
void readWords(FieldReader& in, LUMAWDLMInfo& block, uint8_t version) {
  const auto count = in.read<uint16_t>();
  for (size_t index = 0; index < count && !in.overrun(); ++index) {
    LUMAWDLMWordRecord record{};
    record.count = in.read<uint16_t>();
    record.category = streamHasCategories(version) ? in.read<uint16_t>() : kBuiltInCategory;
    record.language = in.read<uint16_t>();
    record.length = in.read<uint8_t>();
    record.source = in.read<Level>();
    record.initialCap = in.read<uint8_t>();
    TextBuffer buffer;
    const SymbView text = readUnits(in, record.length, buffer);
    const bool fits = index < kWordCapacity && record.length <= block.freeChars;
    // While nothing has been dropped, the index equals the word count. If word 3 does not fit, the
    // count stays at 3 and index 4 no longer matches, however short that word is. Otherwise word 4
    // would land in slot 3, and the n-grams would point to the wrong word.
    if (fits && index == block.wordCount) storeWord(block, record, text);
  }
}

KeptSuccessors readSuccessors(FieldReader& in, uint16_t wordCount) {
  KeptSuccessors kept{};
  for (auto left = in.read<uint8_t>(); left > 0; --left) {
    LUMAWDLMSuccessor successor{};
    successor.slotId = in.read<uint16_t>();
    successor.count = in.read<uint16_t>();
    // Needs the words to be stored already: an index below wordCount is a valid slot, and kUnused
    // or the index of a dropped word is not.
    if (successor.slotId < wordCount) kept.push(successor);
  }
  return kept;
}

// Nothing is freed during an import, so the free links are those behind the used ones.
uint16_t storeChain(LUMAWDLMNGramTable& table, const KeptSuccessors& successors) {
  const uint16_t first = table.linksUsed;
  for (size_t index = 0; index < successors.size(); ++index) {
    // Fills link after link: if a link held 4, successor 5 would go to place 1 of the second link.
    table.links[first + index / kSuccessorsPerLink].successors[index % kSuccessorsPerLink] = successors[index];
  }
  // Raised before the next loop, which takes it as the end of the new chain.
  add(table.linksUsed, static_cast<int>(linksFor(successors.size())));
  // With first at 10 and two links, linksUsed is 12: link 10 gets 11 as its next, and link 11 gets
  // the end mark.
  for (uint16_t next = first + 1; next <= table.linksUsed; ++next) {
    table.links[next - 1].nextLink = next < table.linksUsed ? next : kEndOfChain;
  }
  return first;
}

void storeEntry(LUMAWDLMNGramTable& table, uint32_t contextHash, const KeptSuccessors& successors) {
  // An entry that lost its successors on reading takes up no place in the table.
  if (successors.empty() || table.entryCount >= kEntryCapacity) return;
  // A lone successor with count 1 needs no link: its slot goes into firstLink, and a
  // successorCount of 0 marks this form. With count 2 it needs a link, because the entry has no
  // field for the count.
  const bool isInline = successors.size() == 1 && successors.front().count == 1;
  // Drops only this entry; a later one with fewer successors may still fit.
  if (!isInline && table.linksUsed + linksFor(successors.size()) > kLinkCapacity) return;

  NGramEntry& entry = table.entries[table.entryCount];
  entry.contextHash = contextHash;
  entry.firstLink = isInline ? Slot{successors.front().slotId} : storeChain(table, successors);
  entry.successorCount = static_cast<uint8_t>(isInline ? 0 : successors.size());
  add(table.entryCount, 1);
}

void readTables(FieldReader& in, LUMAWDLMInfo& block) {
  const auto tableCount = in.read<uint8_t>();
  for (size_t table = 0; table < tableCount; ++table) {
    for (auto left = in.read<uint16_t>(); left > 0 && !in.overrun(); --left) {
      const auto contextHash = in.read<uint32_t>();
      const KeptSuccessors successors = readSuccessors(in, block.wordCount);
      // Entries of surplus tables are read but not stored, which keeps the reader in step with
      // what follows.
      if (table < kNGramTableCount) storeEntry(block.nGramTables[table], contextHash, successors);
    }
  }
}

void readScannedHashes(FieldReader& in, LUMAWDLMInfo& block) {
  const auto count = in.read<uint16_t>();
  // Only as many hashes as the block can hold are counted, but the loop below reads the full
  // number to reach the checksum.
  block.scannedCount = std::min(count, kScannedCapacity);
  block.scannedNext = in.read<uint16_t>();
  for (size_t index = 0; index < count && !in.overrun(); ++index) {
    const auto hash = in.read<uint32_t>();
    if (index < kScannedCapacity) block.scannedHashes[index] = hash;
  }
}

// Hosts may store the whole export buffer, so zeros may follow the checksum.
bool endsSoundly(FieldReader& in, ByteView stream) {
  // The position has to be taken before the checksum is read, since the checksum does not cover
  // itself.
  const uint32_t checksum = _LUM_HashBytes({stream.data(), in.position()});
  // The overrun is tested after this read, so a stream that breaks off within the checksum is
  // refused as well.
  if (in.read<uint32_t>() != checksum || in.overrun()) return false;
  const ByteView rest = stream.from(in.position());
  return std::ranges::all_of(rest, [](uint8_t byte) { return byte == 0; });
}

// Into an empty block.
LUMStatus readStream(ByteView stream, LUMAWDLMInfo& block) {
  // Reads the parts in the order in which writeContent puts them. They go straight into the block,
  // so a failure at the end leaves it partly filled, and the caller has to clear it.
  FieldReader in{stream};
  const auto version = in.read<uint8_t>();
  // Returns before the block has been touched.
  if (version == 0 || version > kBlockVersion) return LUMSTATUS_DLM_BAD_VERSION;
  block.updateCounter = in.read<uint32_t>();
  if (streamHasCategories(version)) readCategories(in, block);
  readWords(in, block, version);
  readTables(in, block);
  if (streamHasScannedHashes(version)) readScannedHashes(in, block);
  return endsSoundly(in, stream) ? LUMSTATUS_NONE : LUMSTATUS_CORRUPT_DB;
}

}  // namespace
}  // namespace zo::dlm

using namespace zo::dlm;

LUMStatus LUMAWDLMImport(LUMAWEngineInfo* engine, const uint8_t* stream, uint32_t size) {
  // Asks for an attached block and not for checkModel, as the old content is thrown away in any
  // case.
  if (const LUMStatus status = checkAttached(engine)) return status;
  if (!stream) return LUMSTATUS_BAD_POINTER;
  if (size == 0) return LUMSTATUS_BAD_PARAM;

  // Reading needs an empty block: storeWord and storeChain count on from what is there. The old
  // model is therefore gone even if the stream is then refused.
  LUMAWDLMReset(engine);
  const LUMStatus status = readStream({stream, size}, blockOf(*engine));
  // Only a stream that fails at its end has left something behind; one with a bad version leaves
  // the block as the first reset made it.
  if (status == LUMSTATUS_CORRUPT_DB) LUMAWDLMReset(engine);
  // The checksum shows that the bytes are intact, not that their values make sense, so the repair
  // goes over the content before it is used.
  if (status == LUMSTATUS_NONE) _LUMAW_DLM_RepairContent(modelOf(*engine));
  return status;
}
