// Parses and checks the heads of the word lists.
#include "ldb/word_list.h"

#include "base/symbols.h"
#include "ldb/image.h"

namespace zo {
namespace {

constexpr LUMSYMB kBlankSymbol = 0;
constexpr LUMSYMB kEndOfStreamSymbol = 5885;
constexpr LUMSYMB kSkipRecordSymbol = 5886;
constexpr LUMSYMB kRunHighByteSymbol = 5887;

constexpr LdbLetter kNoLetter = 255;
constexpr uint32_t kBytesPerColumn = 4;  // its place in the visit order, and three unused ones
constexpr uint32_t kFrequentShare = 20;

// The stages of a parse each take their fields from the front of `rest`, and tell whether they were sound.

bool readColumns(ByteView& rest, LdbWordList& list) {
  const uint8_t count = rest.u8(0);
  if (count == 0 || count > kLdbMaxColumns) return false;
  list.bColumnCount = count;

  // One bit per column seen. With `count` entries, all below `count` and none repeated, the order
  // names each column exactly once. The order 2, 0, 1 takes the bits through 4, 5 and 7; a second
  // 2 would find its bit set.
  uint32_t visited = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t column = rest.u8(1 + i);
    if (column >= count || (visited >> column & 1) != 0) return false;
    visited |= 1U << column;
    list.abVisitOrder[i] = column;
  }
  rest = rest.from(1 + kBytesPerColumn * count);
  return true;
}

bool readSymbols(ByteView& rest, LdbAlphabet& alphabet) {
  const size_t size = rest.be16(0);
  if (size > kLdbMaxAlphabet) return false;
  // Cleared before filling, because indexAlphabet() adds to the case counts it finds here. The
  // size is tested first, as it is about to be narrowed to a byte.
  alphabet = {};
  alphabet.bSize = static_cast<uint8_t>(size);
  alphabet.bBlank = alphabet.bEndOfStream = alphabet.bSkipRecord = alphabet.bRunHighByte = kNoLetter;

  for (LdbLetter letter = 0; letter < alphabet.bSize; ++letter) {
    const LUMSYMB symbol = rest.be16(2 + 2 * size_t{letter});
    alphabet.awSymbols[letter] = symbol;
    if (symbol == kBlankSymbol) alphabet.bBlank = letter;
    if (symbol == kEndOfStreamSymbol) alphabet.bEndOfStream = letter;
    if (symbol == kSkipRecordSymbol) alphabet.bSkipRecord = letter;
    if (symbol == kRunHighByteSymbol) alphabet.bRunHighByte = letter;
  }
  rest = rest.from(2 + 2 * size);
  return alphabet.bBlank != kNoLetter && alphabet.bEndOfStream != kNoLetter && alphabet.bSkipRecord != kNoLetter &&
         alphabet.bRunHighByte != kNoLetter;
}

bool readCodes(ByteView& rest, const LdbAlphabet& alphabet, LdbWordList& list) {
  for (size_t code = 0; code < kLdbRunCodes; ++code) {
    // Letters and lengths lie in two tables: code 3 takes byte 3 and byte kLdbRunCodes + 3. The
    // letter is tested against the alphabet, but a length is taken as it comes, zero included.
    list.asCodes[code] = {rest.u8(code), rest.u8(kLdbRunCodes + code)};
    if (list.asCodes[code].bLetter >= alphabet.bSize) return false;
  }
  rest = rest.from(2 * kLdbRunCodes);
  return true;
}

// Being the last stage, this also notices a head that was cut off anywhere before.
bool readStreamOffsets(ByteView rest, ByteView image, LdbWordList& list) {
  // One offset per column and one for the end: 20 columns need 21 offsets, or 63 bytes.
  const size_t count = list.bColumnCount + size_t{1};
  if (!rest.holds(0, 3 * count)) return false;
  for (size_t i = 0; i < count; ++i) {
    list.adwStreams[i] = rest.be24(3 * i);
    // Offsets count from the start of the image, not of this list. One equal to the image's size
    // is allowed, since a stream may end there.
    if (list.adwStreams[i] > image.size()) return false;
  }
  return true;
}

LUMStatus indexAlphabet(LdbAlphabet& alphabet, uint32_t locale) {
  alphabet.abNarrowLetters.fill(kNoLetter);
  // The loop below passes over the blank, which is no character, so its entry is made here.
  alphabet.abNarrowLetters[kBlankSymbol] = alphabet.bBlank;
  // Starts at the top so that the first wide symbol lowers it. Without wide symbols the range
  // stays empty, and a lookup beyond the narrow table fails at once.
  alphabet.wLowestWide = UINT16_MAX;

  for (LdbLetter letter = 0; letter < alphabet.bSize; ++letter) {
    const LUMSYMB symbol = alphabet.awSymbols[letter];
    if (!isCharacter(symbol)) continue;
    if (_LUM_GetSymbolClass(symbol) == LUM_SYMB_CLASS_UNASSIGNED) return LUMSTATUS_LDB_BAD_LAYOUT;

    alphabet.abFree[letter] = isFreeChar(symbol);
    if (_LUM_SymIsLower(symbol, locale)) {
      ++alphabet.bLowerCount;
    } else if (_LUM_SymIsUpper(symbol, locale)) {
      ++alphabet.bUpperCount;
    }
    if (symbol < alphabet.abNarrowLetters.size()) {
      alphabet.abNarrowLetters[symbol] = letter;
      continue;
    }
    if (symbol < alphabet.wLowestWide) alphabet.wLowestWide = symbol;
    if (symbol > alphabet.wHighestWide) alphabet.wHighestWide = symbol;
  }
  return LUMSTATUS_NONE;
}

}  // namespace

LUMStatus _LUMAWLdbParseWordList(ByteView image, uint32_t locale, LdbAlphabet& alphabet, LdbWordList& list) {
  // Each stage moves `rest` to where the next begins, and the first failure stops the chain.
  // Symbols come before codes, whose letters are tested against the alphabet's size.
  ByteView rest = image.from(LUMAWLdbHeader::kSize);
  const bool sound = readColumns(rest, list) && readSymbols(rest, alphabet) && readCodes(rest, alphabet, list) &&
                     readStreamOffsets(rest, image, list);
  return sound ? indexAlphabet(alphabet, locale) : LUMSTATUS_CORRUPT_DB;
}

// The main list must have been parsed first, as the codes here are tested against its alphabet.
LUMStatus parseEndingList(ByteView image, uint32_t section, const LdbAlphabet& alphabet, LdbWordList& list) {
  ByteView rest = image.from(section);
  const bool sound = readColumns(rest, list) && readCodes(rest, alphabet, list) && readStreamOffsets(rest, image, list);
  return sound ? LUMSTATUS_NONE : LUMSTATUS_CORRUPT_DB;
}

void _LUMAWLdbSetWordCount(LdbWordList& list, uint32_t count) {
  // The division rounds down: 50,000 words give 2,500 frequent ones, and fewer than 20 give none.
  list.dwWordCount = count;
  list.dwFrequentCount = count / kFrequentShare;
}

std::optional<LdbLetter> _LUMAWLdbFindSymbolIndex(const LdbAlphabet& alphabet, LUMSYMB symbol) {
  if (symbol < alphabet.abNarrowLetters.size()) {
    const LdbLetter letter = alphabet.abNarrowLetters[symbol];
    return letter == kNoLetter ? std::nullopt : std::optional{letter};
  }
  // Wide symbols have no table: the bounds turn away what lies outside them, and the rest takes a
  // search through the alphabet.
  if (symbol < alphabet.wLowestWide || symbol > alphabet.wHighestWide) return std::nullopt;
  for (LdbLetter letter = 0; letter < alphabet.bSize; ++letter) {
    if (alphabet.awSymbols[letter] == symbol) return letter;
  }
  return std::nullopt;
}

bool isCharacter(LUMSYMB symbol) {
  // The three markers are tested as a range, which works only while their values are adjacent:
  // 5884 and 5888 count as characters, 5885 to 5887 do not.
  return symbol != kBlankSymbol && (symbol < kEndOfStreamSymbol || symbol > kRunHighByteSymbol);
}

}  // namespace zo
