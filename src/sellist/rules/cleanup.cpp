/*
 * Turns the ranked list into the one to show, by deleting, reordering and reclassifying entries in
 * place. Marked entries go first, so that later steps see only the survivors. If there are keys,
 * better words then move ahead of completions or corrections, shortcuts are matched with the words
 * they stand for, and what has become a fallback is trimmed or deleted. Grouping of completions,
 * if switched on, comes last. The steps share the display order and the default index. That index
 * names a position, not an entry, and moves leave it alone, so an entry that arrives there becomes
 * the default unless the step corrects it.
 */
#include "sellist/rules/cleanup.h"

#include "base/symbols.h"
#include "candidates/trees.h"
#include "language/traits.h"
#include "sellist/rules/editing.h"
#include "sellist/stem_memory.h"

namespace zo {
namespace {

using Entry = LUMAWPrivWordInfo;

constexpr size_t kPositionsForWordPairs = 5;  // further down, a split of the input is not worth showing
constexpr size_t kHeadLength = 2;             // the entries that must yield to cleaner words

// Marked entries.

// The text as typed stays in the list even when the user has deleted that word, but as mere text.
void stripDeletedTypedWord(Entry& entry) {
  entry.bWordSource = kTypedEntryFlag;
  entry.bPriorityClass = LUMAW_CLASS_ORDINARY;
}

void dropMarkedEntries(LUMAWSharedInfo& shared) {
  // Deletion runs from the end, so `position` still counts all entries above, even those about to
  // go. A bNoPrefix entry at 5 is deleted although positions 0 to 4 may lose entries right after
  // it.
  deleteEntriesIf(shared, [&](Entry& entry, size_t position) {
    if (entry.bInexactDrop2) {
      if (!entry.isTypedEntry()) return true;
      stripDeletedTypedWord(entry);
      return false;
    }
    // Entries that spell the keys are spared the next two marks but not the last test: a wGdbCode
    // other than 0 removes them too, unless bInexactDrop2 has already settled the case above.
    const bool spellsKeys = entry.isTypedEntry() || entry.isBestExact();
    if (!spellsKeys && entry.bInexactDrop) return true;
    if (!spellsKeys && entry.bCorrectionMark2) return position != 0 || !shared.list.bInputTraced;
    return (entry.bNoPrefix && position >= kPositionsForWordPairs) || entry.wGdbCode != 0;
  });
}

// The head of the list.

bool hasNoMoreErrors(const Entry& a, const Entry& b) {
  // Fewer edits outweigh a higher inexact count: 0 edits with 3 inexact passes against 1 edit with
  // 1. Free letters are compared whenever the inexact counts are equal.
  return a.bEditCount <= b.bEditCount && (a.bEditCount != b.bEditCount || a.bInexactCount <= b.bInexactCount) &&
         (a.bInexactCount != b.bInexactCount || a.bFreeLetterCount <= b.bFreeLetterCount);
}

void preferWholeWordToCompletion(LUMAWSharedInfo& shared) {
  if (shared.settings.dwSelectionListMode == SelectionListMode::Low || !hasDefault(shared)) return;
  const Entry& chosen = activeList(shared).at(shared.list.dwDefaultIndex);
  if (chosen.wCompletionLen == 0) return;
  // The default index stays as it is, which is what hands the default over. With a completion as
  // default at 1 and the first suitable word at 4, that word goes to 1 and is now the default,
  // while the completion slips to 2.
  pullUp(shared, shared.list.dwDefaultIndex, [&](const Entry& entry) {
    return entry.wCompletionLen == 0 && !isExcludedSource(entry.bWordSource) && !entry.bInexactDrop2 &&
           (shared.list.bInputTraced || hasNoMoreErrors(entry, chosen));
  });
}

bool isCorrectionLike(const Entry& entry) {
  const uint8_t base = baseSource(entry.bWordSource);
  return entry.bCorrectionMark || base == LUMAW_SOURCE_MDB || base == LUMAW_SOURCE_LDB_AS;
}

// An auto-space entry may therefore be pulled up past a correction in lowerCorrection, whereas
// lowerEditedWord uses the wider test and does not pull it up if it is correction-like.
bool ranksAsCorrection(const Entry& entry) {
  return isCorrectionLike(entry) && entry.source() != LUMAW_SOURCE_AUTO_SPACE;
}

bool isWholeWord(const Entry& entry) {
  return isPrimarySource(entry.bWordSource) || isTermPunctSource(entry.bWordSource);
}

// Tries only stems shorter than the input, so with one key or none the answer is false without a
// lookup.
bool remembersStem(const LUMAWSharedInfo& shared) {
  Entry stem;
  for (size_t keyCount = 1; keyCount < shared.pWordSymbInfo->bSymbCount; ++keyCount) {
    if (_LUMAWStemFetch(shared, stem, keyCount)) return true;
  }
  return false;
}

void lowerCorrection(LUMAWSharedInfo& shared, size_t position, size_t end) {
  const Entry& head = activeList(shared).at(position);
  const bool plainWord =
      baseSource(head.bWordSource) == LUMAW_SOURCE_LDB_AS && head.bPriorityClass > LUMAW_CLASS_ORDINARY;
  if (!ranksAsCorrection(head) || plainWord) return;
  // An equal inexact count is enough here, while an edited word yields only to a strictly lower
  // one. `head` refers to the record, not the position, so it stays the same entry throughout.
  pullUp(shared, position, end,
         [&](const Entry& entry) { return !ranksAsCorrection(entry) && entry.bInexactCount <= head.bInexactCount; });
}

void lowerEditedWord(LUMAWSharedInfo& shared, size_t position, size_t end) {
  const Entry& head = activeList(shared).at(position);
  if (!head.bHasSpellEdits) return;
  // A whole word gives way only to another whole word, unless a stem is remembered. The stems are
  // looked up only if the head is a whole word.
  const bool yieldsToParts = !isWholeWord(head) || remembersStem(shared);
  pullUp(shared, position, end, [&](const Entry& entry) {
    return !entry.bHasSpellEdits && entry.bInexactCount < head.bInexactCount && !isCorrectionLike(entry) &&
           (yieldsToParts || isWholeWord(entry));
  });
}

// Works within the first run of words that are all completions, or all of the typed length.
void preferCleanWordsAtHead(LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  const auto begin =
      findEntry(list, [](const Entry& entry) { return !entry.isTypedEntry() && !isExcludedSource(entry.bWordSource); });
  if (!begin) return;
  const auto endsRun = [&](const Entry& entry) {
    return entry.bExactLength != list.at(*begin).bExactLength || isExcludedSource(entry.bWordSource);
  };
  const size_t end = findEntry(list, *begin, list.dwCount, endsRun).value_or(list.dwCount);
  // Corrections are dealt with at both positions before edited words are. Each call lowers its
  // entry by one place, so one entry can fall twice: correction X before clean A and B becomes A X
  // B, then A B X.
  for (const auto lower : {lowerCorrection, lowerEditedWord}) {
    for (size_t position = *begin; position < *begin + kHeadLength && position < end; ++position) {
      lower(shared, position, end);
    }
  }
}

// Substitutions.

std::optional<size_t> findListedSubstitution(const LUMAWSelLstInfo& list, const Entry& shortcut) {
  // The class must be above LUMAW_CLASS_SUBSTITUTED, so a shortcut already in that class cannot
  // serve as the listed word for another.
  return findOtherEntry(list, shortcut, [&](const Entry& entry) {
    return entry.bPriorityClass > LUMAW_CLASS_SUBSTITUTED && entry.word() == shortcut.substitution();
  });
}

void makeWeakFallback(Entry& entry) {
  entry.bWordSource = LUMAW_SOURCE_FALLBACK;
  entry.bPriorityClass = LUMAW_CLASS_WEAK;
}

// Without its substitution, a shortcut that is no word by itself has little left to offer.
void dropSubstitution(Entry& entry) {
  entry.wSubstitutionLen = 0;
  if (entry.bPriorityClass < LUMAW_CLASS_ORDINARY) makeWeakFallback(entry);
}

// Lets the listed word stand in for the shortcut at `position`. True when another entry has come to that position.
bool resolveSubstitution(LUMAWSharedInfo& shared, size_t position) {
  LUMAWSelLstInfo& list = activeList(shared);
  Entry& shortcut = list.at(position);
  if (shortcut.wSubstitutionLen == 0 || shortcut.bPriorityClass < LUMAW_CLASS_FALLBACK) return false;
  const auto listed = findListedSubstitution(list, shortcut);
  if (!listed) {
    // This class rests on the substitution being listed. If that word is no longer there, the
    // shortcut loses the class.
    if (shortcut.bPriorityClass == LUMAW_CLASS_SUBSTITUTED) makeWeakFallback(shortcut);
    return false;
  }

  uint32_t& defaultIndex = shared.list.dwDefaultIndex;
  const bool typedText = shortcut.isTypedEntry() || shortcut.source() == LUMAW_SOURCE_NONE;
  if (position == 0 && defaultIndex == 0 && typedText) {
    // The typed text keeps position 0 and the listed word becomes the default right below it: from
    // 4 it goes to 1, and the default index becomes 1.
    makeDefault(shared, *listed, 1);
  } else if (position < *listed) {
    _LUMAWSelLstMoveEntryUp(shared, *listed, position);
    // A default between the two passes to the listed word. With the shortcut at 1, the word at 4
    // and the default at 3, the word moves to 1 and the index follows. A default on the shortcut
    // itself needs no change, as the word lands there.
    if (defaultIndex > position && defaultIndex <= *listed) defaultIndex = static_cast<uint32_t>(position);
  }
  dropSubstitution(shortcut);
  // Records stay put when the order changes, so a different address means that the shortcut was
  // pushed down.
  return &list.at(position) != &shortcut;
}

void resolveSubstitutions(LUMAWSharedInfo& shared) {
  // A position is looked at again when another entry has come to it. This ends, because each such
  // repeat has cleared one shortcut's substitution.
  for (size_t position = 0; position < activeList(shared).dwCount;) {
    if (!resolveSubstitution(shared, position)) ++position;
  }
}

bool isFallback(const Entry& entry) { return entry.bWordSource == LUMAW_SOURCE_FALLBACK; }

// A shortcut that loses its substitution here is skipped when the outer loop reaches it, so two
// equal ones cannot strip each other.
void dropRepeatedSubstitutions(LUMAWSelLstInfo& list) {
  for (size_t position = 0; position < list.dwCount; ++position) {
    const Entry& shortcut = list.at(position);
    if (shortcut.wSubstitutionLen == 0 || shortcut.bPriorityClass <= LUMAW_CLASS_WEAK || isFallback(shortcut)) continue;
    for (size_t other = 0; other < list.dwCount; ++other) {
      Entry& entry = list.at(other);
      if (other != position && entry.bPriorityClass > LUMAW_CLASS_SUBSTITUTED &&
          entry.substitution() == shortcut.substitution()) {
        dropSubstitution(entry);
      }
    }
  }
}

// A fallback shows only its typed part, and a weak one only when the list has nothing else.
void tidyFallbacks(LUMAWSharedInfo& shared) {
  LUMAWSelLstInfo& list = activeList(shared);
  for (size_t position = 0; position < list.dwCount; ++position) {
    Entry& entry = list.at(position);
    if (!isFallback(entry)) continue;
    // The completion is part of the word's length, so it must be subtracted before it is cleared:
    // length 8 with a completion of 3 leaves 5.
    entry.wWordLen -= entry.wCompletionLen;
    entry.wCompletionLen = entry.wSubstitutionLen = 0;
  }

  const auto isWeak = [](const Entry& entry) { return isFallback(entry) && isWeakFallback(entry); };
  if (findEntry(list, [&](const Entry& entry) { return !isWeak(entry); })) {
    deleteEntriesIf(shared, [&](const Entry& entry, size_t) { return isWeak(entry); });
  }
  // Trimming can make a fallback equal to another entry, so this has to follow it. Of two equal
  // fallbacks the lower one goes first, and the upper then finds no twin and stays.
  deleteEntriesIf(shared, [&](const Entry& entry, size_t) {
    return isFallback(entry) &&
           findOtherEntry(list, entry, [&](const Entry& other) { return other.word() == entry.word(); });
  });
}

// Grouping.

bool isGroupable(const Entry& entry) {
  return !entry.bExactLength && entry.bWordSource != LUMAW_SOURCE_CDB && entry.bWordSource != LUMAW_SOURCE_RUDB;
}

LUMSimpleWord lowerCaseStart(const Entry& entry, size_t length, LdbNum language) {
  LUMSimpleWord start{};
  start.setText(entry.word().substr(0, length));
  _LUM_SymbsToLower({start.sString.data(), start.wLen}, language);
  return start;
}

// Keeps the order within each group and the order in which groups first appear: starts ab, cd, ab,
// cd become ab, ab, cd, cd. Entries pushed down by a move have already been compared, so none is
// skipped. With no keys, all starts are empty and nothing changes place.
void groupRun(LUMAWSharedInfo& shared, size_t begin, size_t end) {
  const LUMAWSelLstInfo& list = activeList(shared);
  const size_t keyCount = shared.pWordSymbInfo->bSymbCount;
  const LdbNum runLanguage = searchLanguageOf(shared, list.at(begin));
  for (size_t ungrouped = begin; ungrouped < end;) {
    const LUMSimpleWord head = lowerCaseStart(list.at(ungrouped++), keyCount, runLanguage);
    for (size_t position = ungrouped; position < end; ++position) {
      const Entry& entry = list.at(position);
      if (lowerCaseStart(entry, keyCount, searchLanguageOf(shared, entry)).text() == head.text()) {
        _LUMAWSelLstMoveEntryUp(shared, position, ungrouped++);
      }
    }
  }
}

// Among completions that fit the keys equally well, those that read the keys alike come together.
void _LUMAWSelLstPostSortGroups(LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  size_t end = 0;
  while (const auto begin = findEntry(list, end, list.dwCount, isGroupable)) {
    const auto endsRun = [&](const Entry& entry) {
      return !isGroupable(entry) ||
             (entry.bInexactCount != list.at(*begin).bInexactCount && list.dwBuildMode != BuildMode::BySource);
    };
    // The entry at `begin` never ends its own run, so `end` lies beyond it and the outer loop
    // advances.
    end = findEntry(list, *begin, list.dwCount, endsRun).value_or(list.dwCount);
    groupRun(shared, *begin, end);
  }
}

void tidyWordsForInput(LUMAWSharedInfo& shared) {
  LUMAWSelLstInfo& list = activeList(shared);
  if (_LUMAWSelLstModeIs3Or4(shared)) {
    preferWholeWordToCompletion(shared);
  } else {
    preferCleanWordsAtHead(shared);
  }
  // These two steps can turn shortcuts into fallbacks, so tidyFallbacks must come after them.
  resolveSubstitutions(shared);
  dropRepeatedSubstitutions(list);
  tidyFallbacks(shared);

  // Deleting back to a shortcut is how the user asks for it as it is.
  if (shared.list.bListInputShrank) {
    for (size_t position = 0; position < list.dwCount; ++position) list.at(position).wSubstitutionLen = 0;
  }
}

}  // namespace

void _LUMAWSelLstCleanup(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  dropMarkedEntries(shared);
  if (engine.wordSymb().bSymbCount != 0) tidyWordsForInput(shared);
  if (shared.settings.bPostSort) _LUMAWSelLstPostSortGroups(shared);
}

void _LUMAWSelLstClassSubstitutedWords(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWSelLstInfo& list = activeList(shared);
  for (Entry& entry : list.records()) {
    if (entry.wSubstitutionLen != 0 && entry.bPriorityClass < LUMAW_CLASS_ORDINARY &&
        findListedSubstitution(list, entry)) {
      setPriorityClass(shared, entry, LUMAW_CLASS_SUBSTITUTED);
    }
  }
}

}  // namespace zo
