// The stems' texts share one pool, where a stem that starts like the one before it is written over that one. Entry
// k - 1 of each array belongs to k keys. A prefix is stamped with the length of the input that marked it, so that
// deleting that key takes the mark back.
#include "sellist/stem_memory.h"

#include <algorithm>

#include "base/symbols.h"

namespace zo {
namespace {

constexpr uint16_t kNoStem = 0xFFFF;

size_t heldKeys(const LUMAWSharedInfo& shared) { return shared.pWordSymbInfo->bSymbCount; }

bool isKeyCount(size_t keyCount) { return keyCount >= 1 && keyCount <= kMaxWordLength; }

void forgetStem(LUMAWStemMemory& stems, size_t entry) {
  stems.awPoolOffset[entry] = kNoStem;
  stems.abStemLen[entry] = 0;
  stems.abStemCompLen[entry] = 0;
}

// Among the first `entryCount` entries, drops the prefixes that an input of more than `keyCount` keys marked.
void _LUMAWStemDropLaterPrefixes(LUMAWStemMemory& stems, size_t keyCount, size_t entryCount) {
  for (uint8_t& stamp : std::span{stems.abPrefixStamp}.first(entryCount)) {
    if (stamp > keyCount) stamp = 0;
  }
}

// A range ends before `end`, so callers pass one more than the last entry they mean.
void _LUMAWStemClearRange(LUMAWStemMemory& stems, size_t begin, size_t end) {
  for (size_t entry = begin; entry < end; ++entry) {
    stems.asUndo[entry] = {};
    stems.abPrefixStamp[entry] = 0;
    stems.abPrefixLen[entry] = 0;
    forgetStem(stems, entry);
  }
  _LUMAWStemDropLaterPrefixes(stems, begin, end);
}

struct StemLengths {
  size_t word;
  size_t completion;
};

// An entry keeps the lengths that it had, even when its text was lost from the pool.
StemLengths lengthsToStore(const LUMAWStemMemory& stems, const LUMAWWordInfo& word, size_t keyCount,
                           size_t builtLength) {
  const StemLengths known{stems.abStemLen[keyCount - 1], stems.abStemCompLen[keyCount - 1]};
  const size_t length = word.wWordLen;
  if (known.word == 0 || known.word < known.completion) {
    if (keyCount <= builtLength && keyCount <= length) return {keyCount - 1, 0};
    return {length, word.wCompletionLen};
  }
  if (length >= known.word) return known;
  const size_t typed = known.word - known.completion;
  return {length, length < typed ? 0 : length - typed};
}

// The nearest earlier entry that has a stem, or the first longer one that shares its place.
size_t precedingStem(const LUMAWStemMemory& stems, size_t entry) {
  size_t nearest = entry - 1;
  while (nearest > 0 && stems.awPoolOffset[nearest] == kNoStem) --nearest;
  for (size_t earlier = 0; earlier < nearest; ++earlier) {
    const bool samePlace = stems.awPoolOffset[earlier] == stems.awPoolOffset[nearest];
    if (samePlace && stems.abStemLen[earlier] > stems.abStemLen[nearest]) return earlier;
  }
  return nearest;
}

struct Placement {
  size_t offset;
  size_t sharedLength;  // leading symbols that are in the pool already
};

// A stem goes over the preceding one if they start alike, else behind it, and at the pool's end back to its start.
Placement placeStem(const LUMAWStemMemory& stems, size_t entry, SymbView text) {
  if (entry == 0) return {0, 0};
  const size_t preceding = precedingStem(stems, entry);
  const size_t offset = stems.awPoolOffset[preceding];
  if (offset == kNoStem) return {0, 0};

  const size_t length = stems.abStemLen[preceding];
  const SymbView common = text.substr(0, length);
  const bool startsAlike = common == SymbView{stems.awPool.data() + offset, common.size()};
  const Placement place = startsAlike ? Placement{offset, common.size()} : Placement{offset + length, 0};
  return place.offset + text.size() <= kStemPoolSize ? place : Placement{0, 0};
}

// Whether the stem's own text counts, which it does not once the locked symbols cover it or all of its keys.
bool outlastsLock(const LUMAWSharedInfo& shared, size_t keyCount) {
  const size_t locked = shared.list.wLockedLength;
  return locked < keyCount - 1 && locked < shared.stems.abStemLen[keyCount - 1];
}

// A stem may be longer than the input; what lies in the positions beyond it is left over from other words.
void _LUMAWStemApplyInputCase(const LUMAWSharedInfo& shared, LUMAWWordInfo& word) {
  const LdbNum language = shared.languages.dwPrimaryLdbNum;
  const auto positions = shared.pWordSymbInfo->positions();
  for (size_t i = shared.list.wLockedLength; i < std::min<size_t>(word.wWordLen, positions.size()); ++i) {
    if (positions[i].isShifted()) {
      word.awWord[i] = _LUM_SymToUpper(word.awWord[i], language);
    } else if (positions[i].bLoweredByCaseMode) {
      word.awWord[i] = _LUM_SymToLower(word.awWord[i], language);
    }
  }
}

// Remembered text belongs to no one language, and follows the input's locks and case.
void adaptToInput(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word) {
  word.bSearchLanguage = kSlotBoth;
  _LUMAWStemApplyLockedSymbs(shared, word);
  _LUMAWStemApplyInputCase(shared, word);
}

}  // namespace

void _LUMAWStemReset(LUMAWSharedInfo& shared) {
  LUMAWStemMemory& stems = shared.stems;
  stems.bRecentIndex = 0;
  stems.asRecent.fill({});
  _LUMAWStemClearRange(stems, 0, heldKeys(shared));
  stems.bResetPending = false;
}

void _LUMAWStemSyncToLength(LUMAWSharedInfo& shared) {
  const size_t held = heldKeys(shared);
  const size_t built = shared.list.bListBuiltLength;
  if (held > built) {
    _LUMAWStemClearRange(shared.stems, built, held);
  } else if (held > 0) {
    _LUMAWStemDropLaterPrefixes(shared.stems, held - 1, built);
  }
}

void _LUMAWStemStoreWord(LUMAWStemMemory& stems, const LUMAWWordInfo& word, size_t keyCount, size_t builtLength) {
  if (!isKeyCount(keyCount)) return;
  const size_t entry = keyCount - 1;
  if (keyCount <= builtLength && stems.awPoolOffset[entry] != kNoStem) return;

  const StemLengths lengths = lengthsToStore(stems, word, keyCount, builtLength);
  if (lengths.word == 0 || lengths.word > kMaxWordLength) return forgetStem(stems, entry);

  const SymbView text{word.awWord.data(), lengths.word};
  const Placement place = placeStem(stems, entry, text);
  for (uint16_t& offset : std::span{stems.awPoolOffset}.first(entry)) {
    if (offset >= place.offset + place.sharedLength && offset < place.offset + text.size()) offset = kNoStem;
  }
  stems.awPoolOffset[entry] = static_cast<uint16_t>(place.offset);
  stems.abStemLen[entry] = static_cast<uint8_t>(lengths.word);
  stems.abStemCompLen[entry] = static_cast<uint8_t>(lengths.completion);
  text.copy(&stems.awPool[place.offset], text.size());
}

bool _LUMAWStemFetch(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t keyCount) {
  const LUMAWStemMemory& stems = shared.stems;
  const size_t entry = keyCount - 1;
  word = freshCandidate();
  if (!isKeyCount(keyCount) || stems.awPoolOffset[entry] == kNoStem) return false;

  if (outlastsLock(shared, keyCount)) {
    word.setWord({&stems.awPool[stems.awPoolOffset[entry]], stems.abStemLen[entry]});
    word.wCompletionLen = stems.abStemCompLen[entry];
  } else {
    word.wWordLen = std::min(static_cast<uint16_t>(keyCount - 1), shared.list.wLockedLength);
  }
  adaptToInput(shared, word);
  return true;
}

size_t _LUMAWStemCutLength(const LUMAWSharedInfo& shared, size_t keyCount) {
  if (!isKeyCount(keyCount)) return 0;
  const LUMAWStemMemory& stems = shared.stems;
  const size_t entry = keyCount - 1;
  if (stems.awPoolOffset[entry] == kNoStem || !outlastsLock(shared, keyCount)) return keyCount - 1;
  return stems.abStemLen[entry] - std::min(stems.abStemCompLen[entry], stems.abStemLen[entry]);
}

void _LUMAWStemNoteLength(LUMAWSharedInfo& shared, const LUMAWWordInfo& word) {
  LUMAWStemMemory& stems = shared.stems;
  if (heldKeys(shared) <= shared.list.bListBuiltLength) return;
  const size_t entry = heldKeys(shared) - 1;
  if (word.wWordLen > stems.abStemLen[entry]) return;
  stems.abPrefixLen[entry] = 0;
  stems.abStemLen[entry] = static_cast<uint8_t>(word.wWordLen);
  stems.abStemCompLen[entry] = static_cast<uint8_t>(word.wCompletionLen);
}

void _LUMAWStemSetPrefix(LUMAWSharedInfo& shared, size_t keyCount, const LUMAWWordInfo& prefix) {
  LUMAWStemMemory& stems = shared.stems;
  stems.abPrefixStamp[keyCount - 1] = static_cast<uint8_t>(heldKeys(shared));
  stems.abPrefixLen[keyCount - 1] = static_cast<uint8_t>(prefix.wWordLen);
  prefix.word().copy(stems.awPrefixText.data(), stems.awPrefixText.size());
}

bool _LUMAWStemHasPrefix(const LUMAWSharedInfo& shared, size_t keyCount) {
  if (!isKeyCount(keyCount)) return false;
  const uint8_t stamp = shared.stems.abPrefixStamp[keyCount - 1];
  return stamp != 0 && stamp < heldKeys(shared);
}

size_t _LUMAWStemGetPrefixLength(const LUMAWSharedInfo& shared, size_t keyCount) {
  if (!_LUMAWStemHasPrefix(shared, keyCount)) return 0;
  return keyCount <= shared.list.wLockedLength ? keyCount : shared.stems.abPrefixLen[keyCount - 1];
}

size_t _LUMAWStemGetCurrentStart(const LUMAWSharedInfo& shared) {
  for (size_t held = heldKeys(shared); held > 1; --held) {
    if (_LUMAWStemHasPrefix(shared, held - 1)) return held - 1;
  }
  return 0;
}

size_t _LUMAWStemGetLength(const LUMAWSharedInfo& shared, PrefixLength which) {
  const size_t start = _LUMAWStemGetCurrentStart(shared);
  if (which == PrefixLength::AsMarked && start > 0) return shared.stems.abPrefixLen[start - 1];
  return _LUMAWStemGetPrefixLength(shared, start);
}

void _LUMAWStemGetPrefix(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& prefix) {
  prefix = freshCandidate({shared.stems.awPrefixText.data(), _LUMAWStemGetLength(shared, PrefixLength::InEffect)});
  if (prefix.wWordLen == 0) return;
  prefix.bWordSource = LUMAW_SOURCE_STEM_MEMORY;
  adaptToInput(shared, prefix);
}

void _LUMAWStemApplyLockedSymbs(const LUMAWSharedInfo& shared, LUMAWWordInfo& word) {
  for (size_t i = 0; i < std::min(word.wWordLen, shared.list.wLockedLength); ++i) {
    word.awWord[i] = shared.pWordSymbInfo->sPositions[i].sLockedSymb;
  }
}

}  // namespace zo
