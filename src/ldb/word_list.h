// The head of a word list, and the alphabet that the lists of an image share.
//
//   | N:1 | visit order: N | unused: 3N | A:2 | symbols: 2A | code letters: 255 | code lengths: 255 | offsets: 3(N+1) |
//
// N is the number of columns and A the size of the alphabet, which only the main list stores. The offsets are those of
// the N column streams and of their end.
#pragma once

#include <optional>

#include "base/byte_view.h"
#include "lum/ldb.h"

namespace zo {

// Reads the main list and its alphabet, whose letters have the case that `locale` gives them.
LUMStatus _LUMAWLdbParseWordList(ByteView image, uint32_t locale, LdbAlphabet& alphabet, LdbWordList& list);

// Reads a further list, which has no alphabet of its own.
LUMStatus parseEndingList(ByteView image, uint32_t section, const LdbAlphabet& alphabet, LdbWordList& list);

void _LUMAWLdbSetWordCount(LdbWordList& list, uint32_t count);

// The letter that stands for a symbol, if the alphabet has one.
std::optional<LdbLetter> _LUMAWLdbFindSymbolIndex(const LdbAlphabet& alphabet, LUMSYMB symbol);

// False for the four symbols that stand for no character.
bool isCharacter(LUMSYMB symbol);

}  // namespace zo
