// Builds the masks of the exact lookups.
#include "ldb/word_masks.h"

#include "base/symbols.h"
#include "ldb/word_list.h"

namespace zo {
namespace {

// Masks in which the word must end after `length` letters, and which allow no letter yet.
ColumnMasks masksOfLength(const LdbAlphabet& alphabet, size_t length) {
  ColumnMasks masks{length + 1, {}};
  // Bit i of a letter's mask allows it in column i. A word of 3 letters gives the blank 1 << 3, or
  // 8; a word that fills all the columns leaves none for a blank.
  if (length < kLdbMaxColumns) masks.allowed[alphabet.bBlank] = 1U << length;
  return masks;
}

void allowBothCases(const LUMAWSharedInfo& shared, LUMSYMB symbol, size_t position, ColumnMasks& masks) {
  // A form that has no letter in the alphabet adds nothing, and two forms with the same letter set
  // the same bit.
  for (const LUMSYMB form : {symbol, _LUM_SymToOther(symbol, shared.languages.dwCurrentLdbNum)}) {
    if (const std::optional<LdbLetter> letter = _LUMAWLdbFindSymbolIndex(shared.ldb.alphabet, form)) {
      masks.allowed[*letter] |= 1U << position;
    }
  }
}

void allowConvertedLetters(const LUMAWEngineInfo& engine, SymbView word, ColumnMasks& masks) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  for (const LUMSYMB symbol : SymbView{shared.ldb.alphabet.awSymbols.data(), shared.ldb.alphabet.bSize}) {
    // The callback maps list letters to typed ones and not back, so the whole alphabet is tried.
    // It overwrites its argument, hence the copy; what gets allowed is the unconverted `symbol`.
    LUMSYMB converted = symbol;
    if (!isCharacter(symbol) || engine.pfConvertSymb(engine.pConvertSymbInfo, &converted) != LUMSTATUS_NONE) continue;
    for (size_t i = 0; i < word.size(); ++i) {
      if (word[i] == converted || _LUM_SymToOther(word[i], shared.languages.dwCurrentLdbNum) == converted) {
        allowBothCases(shared, symbol, i, masks);
      }
    }
  }
}

}  // namespace

ColumnMasks _LUMAWLdbBuildWordMasks(const LUMAWEngineInfo& engine, SymbView word, Extent extent) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  ColumnMasks masks = masksOfLength(shared.ldb.alphabet, word.size());
  if (engine.pfConvertSymb) {
    allowConvertedLetters(engine, word, masks);
  } else {
    for (size_t i = 0; i < word.size(); ++i) allowBothCases(shared, word[i], i, masks);
  }
  // Replaces the mask for the full length: bits 1 to 31 let the word end in any column after the
  // first, so "cat" also finds "ca".
  if (extent == Extent::AnyPrefix) masks.allowed[shared.ldb.alphabet.bBlank] = ~1U;  // anywhere but first
  return masks;
}

ColumnMasks _LUMAWLdbBuildWordMasksTwin(const LUMAWEngineInfo& engine, SymbView word, size_t start) {
  // With a callback, `start` and the alternatives play no part.
  if (engine.pfConvertSymb) return _LUMAWLdbBuildWordMasks(engine, word, Extent::WholeWord);

  const LUMAWSharedInfo& shared = *engine.pShared;
  ColumnMasks masks = masksOfLength(shared.ldb.alphabet, word.size());
  for (size_t i = 0; i < word.size() && start + i < kMaxWordLength; ++i) {
    for (const LUMSymbAlternative& alternative : engine.wordSymb().sPositions[start + i].alternatives()) {
      // Lower forms are enough, as allowBothCases() adds the other case.
      for (const LUMSYMB symbol : alternative.lower()) allowBothCases(shared, symbol, i, masks);
    }
  }
  return masks;
}

}  // namespace zo
