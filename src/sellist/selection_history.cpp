#include "sellist/selection_history.h"

#include <algorithm>

#include "base/fixed_list.h"
#include "candidates/storage.h"
#include "core/input_history.h"
#include "learning/context_buffer.h"
#include "sellist/rules/input_scores.h"

namespace zo {
namespace {

constexpr size_t kMinSavedEntries = 5;

using StoredSymb = LittleEndian<LUMSYMB>;

size_t chunkCount(size_t wordLength) {
  const size_t rest = wordLength - std::min(wordLength, kChunkHeadSymbs);
  return 1 + (rest + kChunkTailSymbs - 1) / kChunkTailSymbs;
}

// Stores as much of the word as fits and returns the rest.
SymbView storeSymbs(std::span<StoredSymb> stored, SymbView word) {
  const size_t count = std::min(stored.size(), word.size());
  std::copy_n(word.begin(), count, stored.begin());
  return word.substr(count);
}

// `chunks` are the placeholders reserved for this entry.
void writeEntry(std::span<LUMInputEventRecord> chunks, const LUMAWPrivWordInfo& entry, float score) {
  chunks.front().eType = InputEventType::ChunkHead;
  ChunkHeadEvent& head = chunks.front().sChunkHead;
  head.bWordSource = entry.bWordSource;
  head.bWordLen = static_cast<uint8_t>(entry.wWordLen);
  head.bCompletionLen = static_cast<uint8_t>(entry.wCompletionLen);
  head.bSearchLanguage = entry.bSearchLanguage;
  head.dwWordId = entry.dwWordId;
  head.fScore = score;

  SymbView rest = storeSymbs(head.sSymbs, entry.word());
  for (LUMInputEventRecord& tail : chunks.subspan(1)) {
    tail.eType = InputEventType::ChunkTail;
    rest = storeSymbs(tail.sChunkTail.sSymbs, rest);
  }
}

void appendSavedEntry(LUMAWSharedInfo& shared, std::span<const LUMInputEventRecord> chunks) {
  const ChunkHeadEvent& head = chunks.front().sChunkHead;
  FixedList<LUMSYMB, kMaxWordLength> word{};
  for (const LUMSYMB symb : head.sSymbs) word.push(symb);
  for (const LUMInputEventRecord& tail : chunks.subspan(1)) {
    for (const LUMSYMB symb : tail.sChunkTail.sSymbs) word.push(symb);
  }
  word.truncate(head.bWordLen);

  LUMAWPrivWordInfo& entry = appendRecalledEntry(shared, {word.data(), word.size()}, head.bSearchLanguage, head.fScore);
  entry.bWordSource = head.bWordSource;
  entry.wCompletionLen = head.bCompletionLen;
  entry.bExactLength = head.bCompletionLen == 0;
  entry.dwWordId = head.dwWordId;
}

}  // namespace

void _LUMAWSelLstSaveHistory(LUMAWEngineInfo& engine, uint8_t selectedIndex, uint8_t selectionType) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  const size_t saved = std::max<size_t>(selectedIndex + 1, std::min<size_t>(list.dwCount, kMinSavedEntries));
  size_t totalChunks = 0;
  for (size_t position = 0; position < saved; ++position) totalChunks += chunkCount(list.at(position).wWordLen);

  const size_t index = _LUM_RecordWordInput(engine.wordSymb(), list.at(selectedIndex).word(), totalChunks,
                                            _LUMAWHashContextWords(engine));
  if (index >= kHistoryEntries) return;

  InputHistory& history = engine.wordSymb().history;
  LUMInputHistoryEntry& record = history.sEntries[index];
  std::span<LUMInputEventRecord> placeholders = history.eventsOf(record).last(totalChunks);
  for (size_t position = 0; position < saved; ++position) {
    const LUMAWPrivWordInfo& entry = list.at(position);
    const size_t chunks = chunkCount(entry.wWordLen);
    writeEntry(placeholders.first(chunks), entry, inputScoreInUse(shared, entry));
    placeholders = placeholders.subspan(chunks);
  }
  record.bExactWordIndex = static_cast<uint8_t>(shared.list.dwExactWordIndex);
  record.bDefaultIndex = static_cast<uint8_t>(shared.list.dwDefaultIndex);
  record.bSelectedIndex = selectedIndex;
  record.bSelectionType = selectionType;
}

void appendSavedEntries(LUMAWSharedInfo& shared, std::span<const LUMInputEventRecord> events) {
  const LUMAWSelLstInfo& list = activeList(shared);
  while (!events.empty() && list.dwCount < list.dwCapacity) {
    size_t taken = 1;
    if (events.front().eType == InputEventType::ChunkHead) {
      taken = std::min(chunkCount(events.front().sChunkHead.bWordLen), events.size());
      appendSavedEntry(shared, events.first(taken));
    }
    events = events.subspan(taken);
  }
}

LUMAWPrivWordInfo& appendRecalledEntry(LUMAWSharedInfo& shared, SymbView word, uint8_t languageSlot, float inputScore) {
  LUMAWSelLstInfo& list = activeList(shared);
  LUMAWPrivWordInfo& entry = list.at(growList(list));
  entry = freshCandidate(word);
  entry.bExactLength = true;
  entry.bLanguage = entry.bSearchLanguage = languageSlot;
  entry.bIsLearnable = shared.modelInUse();
  entry.fInputScore = inputScore;
  return entry;
}

}  // namespace zo
