// Each language's punctuation: the symbols that end a sentence and the one that joins the parts of a word. The host's
// own punctuation, where it has set any, replaces that of every language.
#pragma once

#include <cstddef>

#include "lum/engine.h"
#include "lum/types.h"

namespace zo {

// Marks that are never predicted or learned as words of their own.
inline constexpr SymbView kNeverStandalone = u" \"'-/:;@\u00B7";

// The terminal punctuation, in the order in which it is offered; never empty.
SymbView _LUMAWGetLangTermPuncts(const LUMAWEngineInfo& engine, LdbNum language);
size_t _LUMAWGetLangTermPunctCount(const LUMAWEngineInfo& engine, LdbNum language);
// An index beyond the set gives its first symbol.
LUMSYMB _LUMAWGetLangTermPunct(const LUMAWEngineInfo& engine, LdbNum language, size_t index);
bool _LUMAWIsLangTermPunct(const LUMAWEngineInfo& engine, LdbNum language, LUMSYMB symbol);
// Terminal punctuation that is learned and predicted as a word of its own.
bool isStandaloneMark(const LUMAWEngineInfo& engine, LdbNum language, LUMSYMB symbol);

LUMSYMB _LUMAWGetLangEmbeddedPunct(const LUMAWEngineInfo& engine, LdbNum language);

}  // namespace zo
