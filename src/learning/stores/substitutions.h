// What the rest of the engine asks of the auto-substitution store. The calls of the language database are declared in
// ldb/hooks.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/engine.h"

namespace zo {

// Makes the primary language's list current, as the host's calls expect. LUMSTATUS_NO_ASDB when neither a store nor
// such a list could answer them.
LUMStatus openSubstitutions(LUMAWEngineInfo& engine);

// Whether the word is one of the user's shortcuts, even while those are switched off. `storedSpelling`, if given,
// receives the shortcut and may be `word` itself.
bool _LUMAWASDBFindShortcut(LUMAWEngineInfo& engine, SymbView word, bool exactCase,
                            std::span<LUMSYMB> storedSpelling = {});

// If the word is a shortcut of the user or else of a selected language, gives it that spelling.
void adoptShortcutSpelling(LUMAWEngineInfo& engine, std::span<LUMSYMB> word, bool exactCase);

// Switches an entry of a language's built-in list off. False when it is off already or cannot be tracked.
bool _LUMAWASDBDisableLdbEntry(LUMAWEngineInfo& engine, LdbNum ldbNum, uint16_t number);

// Switches off the entry of the built-in list that has this shortcut; the result is as above.
bool disableLdbShortcut(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView shortcut);

// Offers the user's entries to the running search of the input span.
void _LUMAWASDBGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

}  // namespace zo
