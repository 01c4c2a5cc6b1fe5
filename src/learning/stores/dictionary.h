// What the rest of the engine asks of the user dictionary. A dictionary that is switched off finds and offers nothing,
// but still takes additions and deletions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "learning/stores/dictionary_image.h"
#include "lum/engine.h"

namespace zo {

inline constexpr size_t kMinUserWordLength = 2;

struct DictionaryQuery {
  LUMAWRUDBRecordKind kind = LUMAWRUDBRecordKind::Any;
  uint8_t languageSlot = 0;  // whose reorder records count; 0 for none
  bool bump = false;         // the record that is found counts as used
  bool exactCase = true;
};

bool _LUMAWRUDBFindWord(LUMAWEngineInfo& engine, SymbView word, const DictionaryQuery& query);

// Both bump a record that exists, and give LUMSTATUS_ERROR when no room can be made.
LUMStatus _LUMAWRUDBAddUserWord(LUMAWEngineInfo& engine, SymbView word, uint16_t frequency);
// Leaves `word` as it was stored: cut to 63 symbols, in lower case if asked, and with the slot of `language`.
LUMStatus _LUMAWRUDBAddReorderWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, uint16_t frequency,
                                   uint8_t language, bool lowerCase);

// Each removes one record: a user word in any letter case, a reorder record of a selected language in just this case.
LUMStatus _LUMAWRUDBDeleteUserWord(LUMAWEngineInfo& engine, SymbView word);
LUMStatus _LUMAWRUDBDeleteReorderWord(LUMAWEngineInfo& engine, SymbView word);

// Counts one change towards the next aging.
void _LUMAWRUDBAdvanceUpdateCounter(LUMAWEngineInfo& engine);

// Offers the words of both kinds to the running search of the input span.
void _LUMAWRUDBGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

// Whether a list entry is an unconfirmed word of the dictionary.
inline bool isUnconfirmedEntry(const LUMAWPrivWordInfo& entry) {
  return baseSource(entry.bWordSource) == LUMAW_SOURCE_SCANNED_UNCHOSEN;
}

// Brings the unconfirmed words that were listed beside the chosen one a step nearer to their removal.
void _LUMAWRUDBDemoteUnselectedWords(LUMAWEngineInfo& engine, size_t selectedIndex);

}  // namespace zo
