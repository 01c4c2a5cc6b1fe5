// A candidate word. Every search fills one of these records and hands it to the list, which keeps a copy. The host
// reads the record's head; the rest carries what ranking, merging and the list's rules decide on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lum/types.h"

// Where a candidate came from. Among equally good words the lower number ranks first. LUMAWPrivWordInfo::bWordSource
// holds one of these in its low six bits, and the two flags zo::kTypedEntryFlag and zo::kBestExactFlag above them.
enum LUMAWWordSource : uint8_t {
  LUMAW_SOURCE_NONE = 0,

  // Searches. A word found for the keys after a prefix has zo::kSecondPassOffset or zo::kThirdPassOffset added.
  LUMAW_SOURCE_FIRST_SEARCH = 6,
  LUMAW_SOURCE_DLM = 7,                // the learned model
  LUMAW_SOURCE_CDB = 8,                // the context store
  LUMAW_SOURCE_RUDB = 9,               // the user dictionary
  LUMAW_SOURCE_MDB = 10,               // the host's word list
  LUMAW_SOURCE_ASDB = 11,              // the user's substitutions
  LUMAW_SOURCE_LDB_AS = 12,            // the language database's substitutions
  LUMAW_SOURCE_LDB = 13,               // the language database
  LUMAW_SOURCE_SCANNED_UNCHOSEN = 14,  // a user word that a text scan added, not yet chosen
  LUMAW_SOURCE_DIGIT = 15,             // a digit on the only key
  LUMAW_SOURCE_LAST_SEARCH = 17,

  // The list's own.
  LUMAW_SOURCE_STEM_MEMORY = 45,
  LUMAW_SOURCE_TERM_PUNCT = 46,        // a word and the punctuation that ends a sentence
  LUMAW_SOURCE_TERM_PUNCT_ALT = 47,    // ranks like the one above
  LUMAW_SOURCE_PUNCT_AFTER_WORD = 48,  // a word and the punctuation typed after it
  LUMAW_SOURCE_LOCKED_WORD = 49,
  LUMAW_SOURCE_GDB = 50,       // the host's special words, and symbol-and-space pairs
  LUMAW_SOURCE_FALLBACK = 51,  // shown only for want of anything better
  LUMAW_SOURCE_DIAGNOSTIC = 52,
  LUMAW_SOURCE_SHORT_WORD = 53,       // one or two letters that are not the keys as pressed
  LUMAW_SOURCE_STEM = 54,             // the typed part of a completion
  LUMAW_SOURCE_SYMB_AFTER_WORD = 55,  // a word and another non-letter typed after it
  LUMAW_SOURCE_AUTO_APPEND = 56,
  LUMAW_SOURCE_AUTO_SPACE = 57,  // a traced word, a space and what was typed next
  LUMAW_SOURCE_EXACT = 58,       // the typed text, when it ranks as a candidate
};

// When two records of one word merge, the higher class wins.
enum LUMAWWordPriorityClass : uint8_t {
  LUMAW_CLASS_NONE = 0,
  LUMAW_CLASS_WEAK = 1,
  LUMAW_CLASS_FALLBACK = 2,
  LUMAW_CLASS_SUBSTITUTED = 3,  // its substitution is listed too; never merged with equal words of other classes
  LUMAW_CLASS_SHORTCUT = 4,     // it has a substitution
  LUMAW_CLASS_ORDINARY = 5,
  LUMAW_CLASS_DICTIONARY = 6,
};

// The source as the host sees it.
enum LUMAWWordSrcType : uint8_t {
  LUMAW_SRC_TYPE_NONE = 0,
  LUMAW_SRC_TYPE_USER = 1,
  LUMAW_SRC_TYPE_LDB = 2,
  LUMAW_SRC_TYPE_MDB = 3,
  LUMAW_SRC_TYPE_CONTEXT = 4,
  LUMAW_SRC_TYPE_SUBSTITUTION = 5,
  LUMAW_SRC_TYPE_STEM = 6,
  LUMAW_SRC_TYPE_AUTO_APPEND = 7,
  LUMAW_SRC_TYPE_TERM_PUNCT = 8,
  LUMAW_SRC_TYPE_CONSTRUCTED = 9,
  LUMAW_SRC_TYPE_EXACT = 10,
  LUMAW_SRC_TYPE_GDB = 11,
};

namespace zo {

inline constexpr uint8_t kSourceMask = 0x3F;
inline constexpr uint8_t kTypedEntryFlag = 0x40;  // the entry stands for the text exactly as typed
inline constexpr uint8_t kBestExactFlag = 0x80;   // the best dictionary word that spells the keys exactly

// The pass of a search says what stands before its words. The last two move the word's source up by an offset.
inline constexpr uint32_t kPassPlain = 0;
inline constexpr uint32_t kPassBehindStem = 1;  // the word is the one symbol that follows the stem
inline constexpr uint32_t kPassBehindBoundary = 2;
inline constexpr uint32_t kPassBehindLock = 3;
inline constexpr uint8_t kSecondPassOffset = 13;
inline constexpr uint8_t kThirdPassOffset = 26;

// Values of bLanguage and bSearchLanguage.
inline constexpr uint8_t kSlotPrimary = 1;
inline constexpr uint8_t kSlotSecondary = 2;
inline constexpr uint8_t kSlotBoth = 3;
inline constexpr uint8_t kSlotUnset = 204;  // bLanguage of a fresh record

inline constexpr uint8_t kExactLengthUnset = 12;  // bExactLength of a fresh record
// A matcher's wCompletionLen for a word that is longer than the keys and yet no completion, such as "don't".
inline constexpr uint16_t kNotACompletion = 0xFFFF;
inline constexpr float kCertainty = 4294967296.0f;  // probabilities are scaled by 2^32

// How a word differs from the keys.
struct ErrorCounts {
  uint8_t bEditCount;
  uint8_t bInexactCount;     // keys not met by their primary character
  uint8_t bFreeLetterCount;  // letters taken at no cost
  uint8_t bSubstCount;
  uint8_t bTransposeCount;
  uint8_t bInsertCount;  // letters without a key
  uint8_t bDeleteCount;  // keys without a letter

  void addInsertions(uint8_t count) {
    bEditCount += count;
    bInexactCount += count;
    bInsertCount += count;
  }
};

}  // namespace zo

struct LUMAWWordInfo {
  uint16_t wWordLen;
  uint16_t wCompletionLen;  // trailing symbols that lie beyond the keys
  uint16_t wSubstitutionLen;
  uint8_t bExactLength;  // the word ends at the last key
  uint8_t bIsSpellCorrection;
  uint8_t bIsLearnable;
  uint8_t bReserved;
  LUMAWWordSrcType bWordSrcType;
  uint8_t bLanguage;
  std::array<LUMSYMB, zo::kMaxWordLength> awWord;
  std::array<LUMSYMB, zo::kMaxWordLength> awSubstitution;  // replaces the word when it is chosen

  zo::SymbView word() const { return {awWord.data(), wWordLen}; }
  zo::SymbView substitution() const { return {awSubstitution.data(), wSubstitutionLen}; }
  std::span<LUMSYMB> wordSymbs() { return {awWord.data(), wWordLen}; }
  std::span<LUMSYMB> substitutionSymbs() { return {awSubstitution.data(), wSubstitutionLen}; }

  // Both keep the first 64 symbols. `text` must not lie in the array that it is copied to.
  void setWord(zo::SymbView text) { wWordLen = static_cast<uint16_t>(text.copy(awWord.data(), awWord.size())); }
  void setSubstitution(zo::SymbView text) {
    wSubstitutionLen = static_cast<uint16_t>(text.copy(awSubstitution.data(), awSubstitution.size()));
  }
};
static_assert(sizeof(LUMAWWordInfo) == 268);
static_assert(offsetof(LUMAWWordInfo, bExactLength) == 6 && offsetof(LUMAWWordInfo, bIsSpellCorrection) == 7 &&
              offsetof(LUMAWWordInfo, bWordSrcType) == 10 && offsetof(LUMAWWordInfo, awWord) == 12 &&
              offsetof(LUMAWWordInfo, awSubstitution) == 140);

// Start one with zo::freshCandidate().
struct LUMAWPrivWordInfo : LUMAWWordInfo, zo::ErrorCounts {
  uint8_t bSecondaryAltCount;  // keys met through an alternative of another key kind
  uint32_t dwWordHash;
  uint32_t dwWordId;     // the language database's word index + 1; 0 for none
  int32_t iErrorPoints;  // each divides fRankScore by 1.3

  float fRankScore;
  float fWordProb;
  float fEntryWordProb;  // fWordProb as the search gave it
  float fMergeWordProb;  // set aside for an unconfirmed word of the user dictionary
  float fInputScore;     // of the passes that follow the searches; the matchers write fKeyMatchScore
  float fTraceScore;
  float fKeyMatchScore;     // the product of the key weights, divided by 10 per key and by the error penalty
  float fRawKeyMatchScore;  // the same without the penalty
  float fKeyDistanceSum;

  uint8_t bWordSource;      // a LUMAWWordSource and its flags
  uint8_t bSearchLanguage;  // the language slot that the search worked on
  uint8_t bSearchPass;
  LUMAWWordPriorityClass bPriorityClass;
  uint8_t bHCListMark;     // frequency-code search: the input positions that the word accounts for
  uint8_t bTypedKeyCount;  // and how many of them are required

  bool bHasSpellEdits;
  bool bIsUserWord;
  bool bUnshiftedCapitals;     // it starts with several capitals that shifted keys do not account for
  bool bUnshiftedInitialCap;   // it starts with one capital though no key was shifted
  bool bForgiveTransposition;  // a frequent word
  bool bNoPrefix;              // the list's prefix is not put in front of it
  bool bShortWordExempt;       // it never becomes a LUMAW_SOURCE_SHORT_WORD

  // Marks of the learned model. The three correction marks make a word count as a correction.
  bool bCorrectionMark;   // learned in another language
  bool bInexactDrop;      // filtered: not offered as a stem
  bool bInexactDrop2;     // suppressed: it marks a listed equal word and is never stored itself
  bool bCorrectionMark2;  // only scanned, a host's prediction word, or only seen at a sentence's start
  bool bCorrectionMark3;  // tentative

  // N-gram orders; 0 for none.
  uint8_t bRankFirst;     // any but 0 is a tie-break in favour of the word
  uint8_t bContextOrder;  // at which the language model found the word after the context
  uint8_t bExactRank;     // at which a search saw it predicted; it then scores like a word of exact length

  uint16_t wLMCount;         // the class bigram model's stored value for the word
  uint16_t wLMCount2;        // and for the pair of classes
  LUMSYMB wOrigFirstSymb;    // before the input's case was applied
  uint16_t wGdbCode;         // of a special word; 0 for none
  uint16_t wPrefixLen;       // leading symbols that came from the list's prefix
  uint16_t wLinkedEndingId;  // frequency-code search: the ending that was joined to the word; 0 for none

  zo::ErrorCounts& errors() { return *this; }
  const zo::ErrorCounts& errors() const { return *this; }

  uint8_t source() const { return bWordSource & zo::kSourceMask; }
  bool isTypedEntry() const { return (bWordSource & zo::kTypedEntryFlag) != 0; }
  bool isBestExact() const { return (bWordSource & zo::kBestExactFlag) != 0; }
  bool hasCorrectionMark() const { return bCorrectionMark || bCorrectionMark2 || bCorrectionMark3; }
};
static_assert(zo::kIsPlainRecord<LUMAWPrivWordInfo>);

namespace zo {

inline LUMAWPrivWordInfo freshCandidate(SymbView word = {}) {
  LUMAWPrivWordInfo candidate{};
  candidate.bExactLength = kExactLengthUnset;
  candidate.bLanguage = kSlotUnset;
  candidate.setWord(word);
  return candidate;
}

// The tests below take the whole source byte. Those that compare all of it fail for a byte that carries a flag.

constexpr uint8_t sourceNumber(uint8_t source) { return source & kSourceMask; }

constexpr bool isSearchSource(uint8_t source) {
  return source >= LUMAW_SOURCE_FIRST_SEARCH && source <= LUMAW_SOURCE_LAST_SEARCH;
}
constexpr bool isSecondPassSource(uint8_t source) {
  return isSearchSource(static_cast<uint8_t>(sourceNumber(source) - kSecondPassOffset));
}
constexpr bool isThirdPassSource(uint8_t source) {
  return isSearchSource(static_cast<uint8_t>(sourceNumber(source) - kThirdPassOffset));
}

// The source as it is stored in a search pass.
constexpr uint8_t sourceInPass(uint8_t source, uint32_t pass) {
  if (!isSearchSource(source)) return source;
  if (pass == kPassBehindBoundary) return static_cast<uint8_t>(source + kSecondPassOffset);
  return pass == kPassBehindLock ? static_cast<uint8_t>(source + kThirdPassOffset) : source;
}

// The source without its flags and its pass.
constexpr uint8_t baseSource(uint8_t source) {
  const uint8_t number = sourceNumber(source);
  if (isSecondPassSource(number) || number == LUMAW_SOURCE_PUNCT_AFTER_WORD) {
    return static_cast<uint8_t>(number - kSecondPassOffset);
  }
  return isThirdPassSource(number) ? static_cast<uint8_t>(number - kThirdPassOffset) : number;
}

// A whole word that a first-pass search found.
constexpr bool isPrimarySource(uint8_t source) {
  const uint8_t number = sourceNumber(source);
  return (number != LUMAW_SOURCE_NONE && number <= LUMAW_SOURCE_LAST_SEARCH) || source == LUMAW_SOURCE_GDB ||
         source == LUMAW_SOURCE_SHORT_WORD;
}

// Ranks behind the ordinary words but keeps its place in a full list.
constexpr bool isSpecialSource(uint8_t source) {
  return source >= LUMAW_SOURCE_DIAGNOSTIC && source <= LUMAW_SOURCE_EXACT;
}

// Text that no dictionary vouches for.
constexpr bool isExcludedSource(uint8_t source) {
  switch (sourceNumber(source)) {
    case LUMAW_SOURCE_NONE:
    case LUMAW_SOURCE_DIAGNOSTIC:
    case LUMAW_SOURCE_STEM:
    case LUMAW_SOURCE_SYMB_AFTER_WORD:
    case LUMAW_SOURCE_AUTO_APPEND:
    case LUMAW_SOURCE_EXACT: return true;
    default: return false;
  }
}

constexpr bool isTermPunctSource(uint8_t source) {
  return sourceNumber(source) == LUMAW_SOURCE_TERM_PUNCT || sourceNumber(source) == LUMAW_SOURCE_TERM_PUNCT_ALT;
}

// A first-pass word of either substitution list.
constexpr bool isSubstitutionSource(uint8_t source) {
  return sourceNumber(source) == LUMAW_SOURCE_ASDB || sourceNumber(source) == LUMAW_SOURCE_LDB_AS;
}

inline bool isWeakFallback(const LUMAWPrivWordInfo& word) {
  return word.source() == LUMAW_SOURCE_FALLBACK && (word.bPriorityClass < LUMAW_CLASS_FALLBACK || word.bHasSpellEdits);
}

}  // namespace zo
