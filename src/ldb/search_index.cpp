// Makes the index of an image, and finds the one that belongs to the current image.
#include "ldb/search_index.h"

#include <algorithm>
#include <cstring>

#include "core/engine_check.h"
#include "ldb/load.h"
#include "ldb/word_cursor.h"

namespace zo {
namespace {

// Below this many words to a run, on average, a run costs more to decode than its letters to read one by one.
constexpr uint32_t kShortRun = 8;

// What an index was made from, so that an image with other words is never searched with it.
struct Head {
  uint32_t imageSize;
  uint32_t wordCount;
  uint32_t columnCount;  // 0 when some column does not hold just the words of the list
  uint32_t shortRuns;    // a bit for each column
};

Head headFor(const LUMAWEngineInfo& engine) {
  const LdbWordList& words = engine.pShared->ldb.words;
  return {.imageSize = engine.dwLdbSize,
          .wordCount = words.dwWordCount,
          .columnCount = std::min<uint32_t>(words.bColumnCount, SearchIndex::kIndexedColumns)};
}

size_t sizeOf(const Head& head) { return sizeof(Head) + size_t{head.columnCount} * head.wordCount; }

// Decodes a column and counts its runs; nothing unless it has exactly the words of the list.
std::optional<uint32_t> decodeColumn(const LUMAWEngineInfo& engine, size_t column, uint32_t wordCount,
                                     LdbLetter* letters) {
  WordCursor cursor{engine, engine.pShared->ldb.words};
  uint32_t runs = 0;
  const bool whole = cursor.visitRuns(column, 0, wordCount, [&](LdbLetter letter, uint32_t start, uint32_t end) {
    std::fill(letters + start, letters + std::min(end, wordCount), letter);
    ++runs;
    return true;
  });
  if (!whole || cursor.seek(column, wordCount) || cursor.runEnd(column) != wordCount) return std::nullopt;
  return runs;
}

// The index holds what reading each column straight through gives, and a search without it follows skip records. The
// two agree only where every skip record does; and since a search steps through the columns beyond the index
// otherwise than it would without the index, theirs must agree as well.
bool readsAlikeEitherWay(const LUMAWEngineInfo& engine) {
  return WordCursor{engine, engine.pShared->ldb.words}.skipRecordsHold();
}

}  // namespace

uint32_t SearchIndex::sizeFor(const LdbState& ldb) {
  const uint32_t columns = std::min<uint32_t>(ldb.words.bColumnCount, kIndexedColumns);
  return static_cast<uint32_t>(sizeOf({.wordCount = ldb.words.dwWordCount, .columnCount = columns}));
}

void SearchIndex::build(const LUMAWEngineInfo& engine, uint8_t* block) {
  Head head = headFor(engine);
  // The check first: its work is bounded by the image, and once it holds, decoding a column reads no more than it did.
  if (!readsAlikeEitherWay(engine)) head.columnCount = 0;
  LdbLetter* const letters = block + sizeof head;
  for (size_t column = 0; column < head.columnCount; ++column) {
    const std::optional<uint32_t> runs =
        decodeColumn(engine, column, head.wordCount, letters + column * head.wordCount);
    if (!runs) {
      head.columnCount = 0;
      break;
    }
    if (uint64_t{*runs} * kShortRun > head.wordCount) head.shortRuns |= 1U << column;
  }
  std::memcpy(block, &head, sizeof head);
}

std::optional<SearchIndex> SearchIndex::ofCurrentImage(const LUMAWEngineInfo& engine) {
  for (const LdbSearchIndexRef& ref : engine.pShared->ldb.asIndexes) {
    if (ref.dwLdbNum != engine.dwImageLdbNum || ref.pImage != engine.pLdbData || !ref.pBlock) continue;
    Head stored;
    std::memcpy(&stored, ref.pBlock, sizeof stored);
    const Head wanted = headFor(engine);
    if (stored.imageSize != wanted.imageSize || stored.wordCount != wanted.wordCount || stored.columnCount == 0 ||
        stored.columnCount > wanted.columnCount || ref.dwSize < sizeOf(stored)) {
      return std::nullopt;
    }
    return SearchIndex{ref.pBlock + sizeof stored, stored.columnCount, stored.wordCount, stored.shortRuns};
  }
  return std::nullopt;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWLdbGetIndexSize(LUMAWEngineInfo* engine, uint32_t ldbNum, uint32_t* size) {
  if (!size) return LUMSTATUS_BAD_POINTER;
  *size = 0;
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!_LUMAWLdbMakeCurrent(*engine, ldbNum)) return LUMSTATUS_NOT_READY;
  *size = SearchIndex::sizeFor(engine->pShared->ldb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWLdbAttachIndex(LUMAWEngineInfo* engine, uint32_t ldbNum, uint8_t* block, uint32_t size) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  std::array<LdbSearchIndexRef, 2>& refs = engine->pShared->ldb.asIndexes;
  for (LdbSearchIndexRef& ref : refs) {
    if (ref.dwLdbNum == withSubLanguage(ldbNum)) ref = {};
  }
  if (!block) return LUMSTATUS_NONE;
  if (!_LUMAWLdbMakeCurrent(*engine, ldbNum)) return LUMSTATUS_NOT_READY;
  if (size < SearchIndex::sizeFor(engine->pShared->ldb)) return LUMSTATUS_BAD_SIZE;

  const auto free =
      std::find_if(refs.begin(), refs.end(), [](const LdbSearchIndexRef& ref) { return ref.dwLdbNum == 0; });
  if (free == refs.end()) return LUMSTATUS_DB_FULL;
  SearchIndex::build(*engine, block);
  *free = {engine->dwImageLdbNum, engine->pLdbData, block, size};
  return LUMSTATUS_NONE;
}
