// The kinds of entry that several of the list's rules tell apart.
#pragma once

#include "lum/candidate.h"

namespace zo {

// The user deleted the word, learned it in another language, or has not confirmed it yet.
inline bool isDoubtful(const LUMAWPrivWordInfo& word) {
  return word.bInexactDrop2 || word.bCorrectionMark || word.bCorrectionMark3 ||
         word.bWordSource == LUMAW_SOURCE_SCANNED_UNCHOSEN;
}

inline bool isCleanDictionaryWord(const LUMAWPrivWordInfo& word) {
  return isPrimarySource(word.bWordSource) && !isDoubtful(word) && word.bPriorityClass == LUMAW_CLASS_DICTIONARY;
}

// A language model has seen the word after at least the last two words.
inline bool isStronglyPredicted(const LUMAWPrivWordInfo& word) {
  constexpr uint8_t kTrigramOrder = 3;
  return word.bContextOrder >= kTrigramOrder;
}

// Whether `source` is one of the lists that the user or the host keeps, the learned model apart.
inline bool isUserListWord(const LUMAWPrivWordInfo& word, uint8_t source) {
  switch (source) {
    case LUMAW_SOURCE_CDB:
    case LUMAW_SOURCE_MDB:
    case LUMAW_SOURCE_ASDB:
    case LUMAW_SOURCE_SCANNED_UNCHOSEN: return true;
    case LUMAW_SOURCE_RUDB: return word.bIsUserWord;
    default: return false;
  }
}

// A word that the language database does not vouch for, and that should not crowd out those it does.
inline bool _LUMAWSelLstIsCorrectionEntry(const LUMAWPrivWordInfo& word) {
  return word.dwWordId == 0 && (word.hasCorrectionMark() || isUserListWord(word, word.source()));
}

inline bool _LUMAWSelLstLanguagesCompatible(const LUMAWWordInfo& a, const LUMAWWordInfo& b) {
  const auto fitsAny = [](uint8_t slot) { return slot == 0 || slot == kSlotBoth; };
  return a.bLanguage == b.bLanguage || fitsAny(a.bLanguage) || fitsAny(b.bLanguage);
}

}  // namespace zo
