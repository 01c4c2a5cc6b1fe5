#include "sellist/recent_stems.h"

#include <algorithm>

#include "sellist/stem_memory.h"

namespace zo {
namespace {

SymbView typedPart(const LUMAWStemRecentEntry& entry) {
  return {entry.awWord.data(), static_cast<size_t>(std::max(entry.wLength - entry.wCompletionLen, 0))};
}

bool extends(const LUMAWWordInfo& word, const LUMAWStemRecentEntry& entry) {
  return word.wWordLen >= entry.wLength && word.word().starts_with(typedPart(entry));
}

int8_t growth(size_t now, size_t before) { return static_cast<int8_t>(now - before); }

uint16_t withoutGrowth(uint16_t value, int8_t growth) {
  return static_cast<uint16_t>(std::clamp<int>(value - growth, 0, kMaxWordLength));
}

void undoPush(LUMAWStemMemory& stems, const LUMAWStemUndoEntry& undo) {
  LUMAWStemRecentEntry& entry = stems.asRecent[stems.bRecentIndex];
  if (undo.bOpened) {
    entry.bValid = false;
    stems.bRecentIndex = static_cast<uint8_t>((stems.bRecentIndex + kRecentStemCount - 1) % kRecentStemCount);
  } else if (entry.bValid) {
    entry.wLength = withoutGrowth(entry.wLength, undo.bLengthGrowth);
    entry.wCompletionLen = withoutGrowth(entry.wCompletionLen, undo.bCompletionGrowth);
    entry.wKeyCount = withoutGrowth(entry.wKeyCount, undo.bKeyGrowth);
    entry.bValid = entry.wLength != 0;
  }
}

}  // namespace

void _LUMAWStemRecentPush(LUMAWSharedInfo& shared, const LUMAWWordInfo& word, size_t keyCount) {
  if (keyCount == 0) return;
  LUMAWStemMemory& stems = shared.stems;
  const LUMAWStemRecentEntry& current = stems.asRecent[stems.bRecentIndex];
  const bool vacant = !current.bValid || current.wLength == 0;
  const bool opens = !vacant && !extends(word, current);
  if (opens) stems.bRecentIndex = static_cast<uint8_t>((stems.bRecentIndex + 1) % kRecentStemCount);

  LUMAWStemRecentEntry& entry = stems.asRecent[stems.bRecentIndex];
  if (vacant || opens) entry = {};
  const LUMAWStemUndoEntry undo{opens, growth(word.wWordLen, entry.wLength),
                                growth(word.wCompletionLen, entry.wCompletionLen), growth(keyCount, entry.wKeyCount)};
  if (undo.bLengthGrowth == 0 && undo.bCompletionGrowth == 0 && undo.bKeyGrowth == 0) return;

  word.word().copy(entry.awWord.data(), entry.awWord.size());
  entry.bValid = true;
  entry.wLength = word.wWordLen;
  entry.wCompletionLen = word.wCompletionLen;
  entry.wKeyCount = static_cast<uint16_t>(keyCount);
  stems.asUndo[shared.pWordSymbInfo->bSymbCount - 1] = undo;
}

bool _LUMAWStemRecentLookup(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t start, size_t length,
                            bool allowCompletion) {
  word = freshCandidate();
  const LUMAWStemRecentEntry& entry = shared.stems.asRecent[shared.stems.bRecentIndex];
  if (!entry.bValid || entry.wKeyCount != start + length) return false;
  if (entry.wCompletionLen != 0 && !allowCompletion) return false;

  const size_t prefixKeys = _LUMAWStemGetCurrentStart(shared);
  const size_t prefixLength = _LUMAWStemGetLength(shared, PrefixLength::InEffect);
  if (start < prefixKeys || prefixLength != _LUMAWStemGetLength(shared, PrefixLength::AsMarked)) return false;

  const size_t skipped = prefixLength + start - prefixKeys;
  if (typedPart(entry).size() <= skipped) return false;
  word.setWord(typedPart(entry).substr(skipped));
  word.fKeyMatchScore = 1.0f;
  word.fWordProb = 1.0f;
  word.bWordSource = LUMAW_SOURCE_STEM_MEMORY;
  return true;
}

void _LUMAWStemUndoKeys(LUMAWSharedInfo& shared) {
  const size_t built = shared.list.bListBuiltLength;
  if (built == 0 || shared.stems.bResetPending) return _LUMAWStemReset(shared);
  for (size_t keyCount = built; keyCount > shared.pWordSymbInfo->bSymbCount; --keyCount) {
    undoPush(shared.stems, shared.stems.asUndo[keyCount - 1]);
  }
}

}  // namespace zo
