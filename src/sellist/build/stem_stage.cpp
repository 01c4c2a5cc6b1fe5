// Settles which word the keys before the last one spell, and keeps the stem memory in step with the input.
#include <algorithm>

#include "sellist/build/stages.h"
#include "sellist/recent_stems.h"
#include "sellist/rules/editing.h"
#include "sellist/stem_memory.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

template <typename Predicate>
const LUMAWPrivWordInfo* findWord(const LUMAWSelLstInfo& list, size_t from, Predicate wanted) {
  const auto position = findEntry(list, from, list.dwCount, wanted);
  return position ? &list.at(*position) : nullptr;
}

// What the user saw as the default before the last key, unless that was two words.
const LUMAWPrivWordInfo* previousDefault(const Build& build) {
  if (build.builtLength >= build.length) return nullptr;
  const LUMAWPrivWordInfo* best = findWord(build.list, build.state.dwDefaultIndex, [](const LUMAWPrivWordInfo& word) {
    return word.source() != LUMAW_SOURCE_AUTO_SPACE && !word.bNoPrefix;
  });
  return best && best->bWordSource != LUMAW_SOURCE_DIAGNOSTIC ? best : nullptr;
}

bool takeTypedText(const Build& build, LUMAWPrivWordInfo& stem) {
  const auto typed = exactTypedWord(build.engine);
  if (!typed) return false;
  stem = freshCandidate(typed->text().substr(0, build.length));
  if (stem.wWordLen > 0) --stem.wWordLen;
  return true;
}

// The remembered prefix and the locked symbols are settled, whatever the word says.
void overlaySettledText(const Build& build, LUMAWPrivWordInfo& stem) {
  LUMAWPrivWordInfo prefix;
  _LUMAWStemGetPrefix(build.shared, prefix);
  std::ranges::copy(prefix.word(), stem.awWord.begin());
  if (prefix.wWordLen > stem.wWordLen) {
    stem.wWordLen = prefix.wWordLen;
    stem.wCompletionLen = 0;
  }
  _LUMAWStemApplyLockedSymbs(build.shared, stem);
}

void takeLockedText(Build& build, LUMAWPrivWordInfo& stem) {
  stem.wWordLen = static_cast<uint16_t>(build.length - 1);
  stem.bSearchLanguage = kSlotBoth;
  _LUMAWStemApplyLockedSymbs(build.shared, stem);
  _LUMAWStemStoreWord(build.shared.stems, stem, build.length, /*builtLength=*/0);
}

bool findStem(Build& build, LUMAWPrivWordInfo& stem) {
  const size_t locked = build.state.wLockedLength;
  if (locked > 0 && locked + 1 >= build.length) {
    takeLockedText(build, stem);
    return true;
  }
  if (build.builtLength >= build.length && _LUMAWStemFetch(build.shared, stem, build.length)) return true;

  if (const LUMAWPrivWordInfo* best = previousDefault(build)) {
    stem = *best;
  } else if (!takeTypedText(build, stem)) {
    return false;
  }
  overlaySettledText(build, stem);
  return true;
}

// A word behind a prefix, or a word with the symbol that was typed after it.
bool isJoined(const LUMAWPrivWordInfo& word) {
  return isSecondPassSource(word.bWordSource) || word.source() == LUMAW_SOURCE_PUNCT_AFTER_WORD ||
         word.source() == LUMAW_SOURCE_SYMB_AFTER_WORD;
}

// One word as a source gave it, or the pinned typed text.
bool isSingleWord(const LUMAWPrivWordInfo& word) {
  if (word.source() == LUMAW_SOURCE_SHORT_WORD) return true;
  return !isJoined(word) && !isTermPunctSource(word.bWordSource) && !isSpecialSource(word.source());
}

// The best word that ends with the boundary key, as "l'" does, and is longer than the prefix.
const LUMAWPrivWordInfo* wordEndingAtBoundary(const Build& build, size_t prefixLength) {
  const auto endsThere = [prefixLength](const LUMAWPrivWordInfo& word) {
    return word.wCompletionLen == 0 && word.wWordLen > prefixLength;
  };
  const LUMAWPrivWordInfo& stem = build.state.sStemWord;
  if (endsThere(stem) && isSingleWord(stem)) return &stem;

  const LUMAWSelLstInfo& list = build.list;
  const size_t from = list.dwCount > 0 && isExcludedSource(list.at(0).bWordSource) ? build.state.dwDefaultIndex : 0;
  const LUMAWPrivWordInfo* found = findWord(list, from, [&](const LUMAWPrivWordInfo& word) {
    return endsThere(word) && isSingleWord(word) && word.source() != LUMAW_SOURCE_NONE;
  });
  if (!found) found = findWord(list, from, [&](const auto& word) { return endsThere(word) && isJoined(word); });
  return found || !build.state.bInputTraced ? found : &stem;
}

// On a boundary key and on the key after it, notes the word so far: the input may yet be split there.
void rememberWordAtBoundary(Build& build) {
  const size_t scanStart = std::max<size_t>(build.length, 2) - 2;
  const Segment segment = _LUMAWGetTrailingSegment(build.wordSymb, scanStart);
  if (segment.boundary == Boundary::None) return;

  const size_t prefixLength = _LUMAWStemGetLength(build.shared, PrefixLength::AsMarked);
  const LUMAWPrivWordInfo* word = &build.state.sStemWord;
  if (scanStart + segment.length < build.length) {
    word = wordEndingAtBoundary(build, prefixLength);
  } else if (word->wWordLen <= prefixLength) {
    return;
  }
  if (word) _LUMAWStemRecentPush(build.shared, *word, build.length - 1);
}

}  // namespace

void settleStem(Build& build) {
  LUMAWPrivWordInfo& stem = build.state.sStemWord;
  stem = freshCandidate();
  build.stemStart = _LUMAWStemGetCurrentStart(build.shared);
  build.stemFound = build.length > 0 && findStem(build, stem);

  _LUMAWStemUndoKeys(build.shared);
  _LUMAWStemSyncToLength(build.shared);
  _LUMAWStemStoreWord(build.shared.stems, stem, build.length, build.builtLength);
  if (build.stemFound && build.length > build.builtLength) rememberWordAtBoundary(build);
}

}  // namespace zo
