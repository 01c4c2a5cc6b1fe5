// Language databases: the exported API, and what the engine keeps about the current image.
//
// An image is read in place, so these records hold only its parsed heads, as image offsets. They describe the
// current image alone and are rewritten by every load; only the lookup caches outlive a change of language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/input_position.h"
#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;

// Supplies the whole image of the shared record's current LDB number. It must stay valid until the next request.
using LUMAWLdbReadCallback = LUMStatus (*)(LUMAWEngineInfo* engine, const uint8_t** data, uint32_t* size);

enum LUMAWLdbModuleType : uint8_t {
  LUMAW_LDB_MODULE_AS = 2,   // auto-substitution list
  LUMAW_LDB_MODULE_LM = 3,   // class bigram model
  LUMAW_LDB_MODULE_ALM = 5,  // back-off n-gram model
  LUMAW_LDB_MODULE_APP = 7,  // second word list: endings, spelled backwards
  LUMAW_LDB_MODULE_HC = 8,   // frequency codes, which link words to endings
};

// Values above every real word index, for words that the database does not hold.
inline constexpr uint32_t LUMAW_LM_CLASS_UNK = 16'500'000;  // also the word id left by a failed lookup
inline constexpr uint32_t LUMAW_LM_CLASS_NUM = 16'500'001;  // digits only
inline constexpr uint32_t LUMAW_LM_NO_WORD = 16'600'000;    // the empty word

namespace zo {

inline constexpr size_t kLdbMaxColumns = 32;  // the longest word of a word list
inline constexpr size_t kLdbMaxAlphabet = 136;
inline constexpr size_t kLdbRunCodes = 255;
inline constexpr size_t kLdbMaxKeys = 64;  // the longest input span of a search
inline constexpr size_t kLmContextWords = 6;
inline constexpr size_t kAlmMaxSubTables = 4;

// A letter is a symbol's index in the alphabet of the current image.
using LdbLetter = uint8_t;

struct LdbAlphabet {
  uint8_t bSize;
  uint8_t bLowerCount;
  uint8_t bUpperCount;
  LdbLetter bBlank;  // fills the columns past the end of a word
  LdbLetter bEndOfStream;
  LdbLetter bSkipRecord;
  LdbLetter bRunHighByte;
  LUMSYMB wLowestWide;  // range of the symbols from 256 up; empty when there are none
  LUMSYMB wHighestWide;
  std::array<LUMSYMB, kLdbMaxAlphabet> awSymbols;
  std::array<bool, kLdbMaxAlphabet> abFree;    // the letter is a free character
  std::array<LdbLetter, 256> abNarrowLetters;  // letter of each symbol below 256; 255 when it has none
};

struct LdbRunCode {
  LdbLetter bLetter;
  uint8_t bLength;
};

struct LdbWordList {
  uint8_t bColumnCount;
  uint32_t dwWordCount;
  uint32_t dwFrequentCount;  // the first twentieth of the list counts as frequent
  std::array<uint8_t, kLdbMaxColumns> abVisitOrder;
  std::array<LdbRunCode, kLdbRunCodes> asCodes;
  std::array<uint32_t, kLdbMaxColumns + 1> adwStreams;  // where each column starts, then where the last one ends
};

// How one input position meets one letter. All zero: not at all.
struct LdbKeyMatch {
  uint8_t bWeight;  // at least 1 when the position allows the letter
  uint8_t bDistance;
  bool bPrimary;    // through a primary alternative
  bool bOtherKind;  // through an alternative of another kind than the key's own
};

// The input span of the running candidate search, position 0 being its first. Rows past the span are all zero.
struct LdbInputMasks {
  uint8_t bLength;
  std::array<MatchMode, kLdbMaxKeys> aeKinds;
  std::array<std::array<LdbKeyMatch, kLdbMaxAlphabet>, kLdbMaxKeys> asMatches;  // [position][letter]
};

struct LdbSubstitutionList {
  bool bPresent;
  uint8_t bLanguage;
  uint16_t wEntryCount;
  uint32_t dwFirstEntry;
  uint32_t dwLastEntry;
};

struct LdbCodeTable {
  uint32_t dwEntryCount;
  uint32_t dwDataLength;
  uint32_t dwEntryStarts;
  uint32_t dwData;
};

struct LdbFrequencyCodes {
  uint8_t bAttributeBits;
  uint8_t bEscapeThreshold;
  uint8_t bEscapeMultiplier;
  LdbCodeTable sWords;
  LdbCodeTable sEndings;
};

// The answer to "is this word in the database?".
struct LdbLookup {
  LUMStatus eStatus;  // LUMSTATUS_WORD_FOUND, LUMSTATUS_NO_MATCH or why the question could not be asked
  uint32_t dwWordId;  // word index + 1; LUMAW_LM_CLASS_UNK when not found
  bool bExact;        // listed in exactly this spelling
  bool bLower;        // a listed form has no capital

  bool found() const { return eStatus == LUMSTATUS_WORD_FOUND; }
  uint32_t wordIndex() const { return found() ? dwWordId - 1 : LUMAW_LM_CLASS_UNK; }
};

// The most recent lookups. Keys lie apart from the answers, since every lookup scans them.
struct LdbLookupCache {
  static constexpr size_t kSize = 200;
  struct Key {
    LdbNum dwLdbNum;
    uint32_t dwHash;
  };

  uint32_t dwNewest;
  std::array<Key, kSize> asKeys;
  std::array<LdbLookup, kSize> asAnswers;
};

// Recent form lookups: a hash table of questions whose answers lie in a ring of forms.
struct LdbFormCache {
  struct Key {
    LdbNum dwLdbNum;
    uint32_t dwHash;
    uint16_t wLength;
    uint16_t wStart;

    bool operator==(const Key&) const = default;
  };
  struct Bucket {
    Key sKey;
    uint16_t wFirstForm;
    uint8_t bCount;
    uint8_t bExactPos;
    bool bExactFound;
  };
  struct Form {
    uint16_t wBucket;  // who wrote the slot last
    uint32_t dwWordId;
    std::array<LUMSYMB, kLdbMaxColumns> awSymbols;
  };

  uint16_t wNextForm;
  std::array<Form, 1000> asForms;
  std::array<Bucket, 5000> asBuckets;
};

// A stored number v stands for the logarithm (v - offset) / scale.
struct LogScale {
  float fScale;
  float fOffset;
};

struct ClassBigramModel {
  uint32_t dwWordCount;
  uint16_t wClassCount;
  uint16_t wWordBits;
  uint16_t wBigramBits;
  LogScale sScale;
  uint32_t dwWordClasses;
  uint32_t dwWordValues;
  uint32_t dwBigramValues;
};

}  // namespace zo

struct LUMAWLdbALMTable {
  uint32_t dwHead;  // bucket starts and segments are read from the head as needed
  uint32_t dwContextCount;
  uint32_t dwChildCount;
  uint8_t bDenseChildren;  // children of every context; 0 in the sparse layout
  uint32_t dwContextKeys;
  uint32_t dwBackOffs;
  uint32_t dwChildStarts;
  uint32_t dwHighFlags;  // bit 17 of each child's word index
  uint32_t dwLowFlags;   // bit 16
  uint32_t dwChildKeys;
  uint32_t dwChildValues;
};

// All contexts of one length.
struct LUMAWLdbALMOrder {
  zo::LogScale sValueScale;
  zo::LogScale sBackOffScale;
  uint8_t bTableCount;
  std::array<LUMAWLdbALMTable, zo::kAlmMaxSubTables> asTables;

  // The context found last: a scoring pass asks for the same one for every word.
  bool bCacheValid;
  uint8_t bCachedTable;
  uint32_t dwCachedHash;
  uint32_t dwCachedEntry;
};

struct LUMAWLdbLMInfo {
  bool bLMPresent;
  bool bALMPresent;
  bool bLMLowerCase;  // the n-gram model keeps its contexts in lower case
  uint8_t bOrder;
  uint8_t bValueBits;
  uint8_t bBackOffBits;
  uint8_t bKeyWidth;
  uint8_t bFlagArrays;
  zo::ClassBigramModel sClasses;
  std::array<LUMAWLdbALMOrder, zo::kLmContextWords> asOrders;  // [k - 1] holds the contexts of k words
};

// The words before the cursor as the language model sees them, newest first.
struct LUMAWLdbLMContext {
  uint16_t wNewestClass;
  std::array<uint32_t, zo::kLmContextWords> adwHashes;            // [i] covers words 0..i
  std::array<uint32_t, zo::kLmContextWords> adwLMContextWordIds;  // word indexes, or LUMAW_LM_* classes
  std::array<LUMSimpleWord, zo::kLmContextWords> asWords;
};

namespace zo {

// A block of the host's in which the engine has indexed the image of a language (see ldb/search_index.h).
struct LdbSearchIndexRef {
  LdbNum dwLdbNum;
  const uint8_t* pImage;  // the image that it was made from
  const uint8_t* pBlock;
  uint32_t dwSize;
};

struct LdbState {
  LdbAlphabet alphabet;
  LdbWordList words;
  LdbWordList endings;  // spelled backwards; only with frequency codes
  LdbSubstitutionList substitutions;
  bool bLdbHasHCModule;  // the current image has frequency codes and a list of endings
  LdbFrequencyCodes codes;
  LUMAWLdbLMInfo lm;
  LUMAWLdbLMContext lmContext;

  LdbInputMasks masks;
  std::array<LdbLetter, kLdbMaxColumns> abWordLetters;  // the word that the candidate search is having scored

  LdbLookupCache lookupCache;
  LdbFormCache formCache;

  // The search indexes that the host keeps for its languages; an unused one has number 0.
  std::array<LdbSearchIndexRef, 2> asIndexes;
};

}  // namespace zo

// Registers the callback through which every image is obtained.
LUM_API LUMStatus LUMAWLdbInit(LUMAWEngineInfo* engine, LUMAWLdbReadCallback callback);

// Verifies the checksum of the image that `callback` supplies for `ldbNum`. Loading never does.
LUM_API LUMStatus LUMAWLdbValidate(LUMAWEngineInfo* engine, uint32_t ldbNum, LUMAWLdbReadCallback callback);

// The size of the block in which LUMAWLdbAttachIndex can index the image of `ldbNum`.
LUM_API LUMStatus LUMAWLdbGetIndexSize(LUMAWEngineInfo* engine, uint32_t ldbNum, uint32_t* size);

// Indexes the image of `ldbNum` into `block`, which the host keeps unchanged until it attaches a null block for that
// number, and gives back only after that. The searches are quicker with the index, and find the same words without.
LUM_API LUMStatus LUMAWLdbAttachIndex(LUMAWEngineInfo* engine, uint32_t ldbNum, uint8_t* block, uint32_t size);

// Describes the selected databases. `text` must have room for at least 100 units; a longer text is cut.
LUM_API LUMStatus LUMAWLdbGetVersion(LUMAWEngineInfo* engine, LUMSYMB* text, uint32_t textLen, uint16_t* outLen);
