#include "host/user_words.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "host/log.h"
#include "host/state.h"

namespace zo::host {
namespace {

// Earlier versions kept notes of their own among the user's words.
constexpr SymbView VEL_MAGIC_NO = u"VEL_RUDB_";
constexpr size_t RUDB_MAGIC_WORD_MIN_LEN = 26;

// What a scanned word may look like.
constexpr size_t kMinScannedLength = 3;
constexpr int kMaxJoiners = 1;
constexpr int kMaxDigits = 2;
constexpr std::pair<LUMSYMB, LUMSYMB> kLetterRanges[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00AA, 0x00AA}, {0x00BA, 0x00BA}, {0x00C0, 0x02B8}, {0x02E0, 0x02E4},
    {0x1D00, 0x1DBE}, {0x1E00, 0x1EF9}, {0x2071, 0x2184}, {0x2C60, 0x2C77}, {0xFB00, 0xFB06}, {0xFE21, 0xFF5A},
};

constexpr LUMSYMB kByteOrderMark = 0xFEFF;

// Walks through the words of a text that no word source knows.
class UnknownWords {
 public:
  UnknownWords(const LUMSYMB* text, uint16_t length) : position_{text}, remaining_{length} {}

  bool next() {
    return LUMAWScanBufForNextCustomWord(kEngine, &position_, &remaining_, word.sString.data(), kMaxWordLength,
                                         &word.wLen, /*checkHostList=*/1, /*ownText=*/1) == LUMSTATUS_NONE;
  }

  LUMSimpleWord word{};

 private:
  const LUMSYMB* position_;
  uint16_t remaining_;
};

bool isKnown(const LUMSYMB* word, int32_t length) {
  return length >= 1 && length <= kMaxWordLength && !UnknownWords{word, static_cast<uint16_t>(length)}.next();
}

// A length that lost its high bits would name another word.
LUMStatus applyToWord(decltype(LUMAWDLMAddWord) change, const LUMSYMB* word, int32_t length) {
  return std::in_range<uint16_t>(length) ? change(kEngine, word, static_cast<uint16_t>(length)) : LUMSTATUS_BAD_PARAM;
}

// The learned model and the old user dictionary list their words in the same way.
struct WordStore {
  const char* name;  // as it stands in the names of the calls
  decltype(&LUMAWDLMGetWordCount) count;
  decltype(&LUMAWDLMGetWord) next;
};
constexpr WordStore kLearnedModel{"DLM", LUMAWDLMGetWordCount, LUMAWDLMGetWord};
constexpr WordStore kUserDictionary{"UDB", LUMAWUDBGetWordCount, LUMAWUDBGetWord};

bool isMarkerWord(SymbView word) {
  return word.size() >= RUDB_MAGIC_WORD_MIN_LEN && word.find(VEL_MAGIC_NO) != SymbView::npos;
}

// `word` comes in as the word before, whose length tells the engine to go on from there.
bool readNextWord(const WordStore& store, int number, LUMSimpleWord& word) {
  const LUMStatus status = store.next(kEngine, word.sString.data(), kMaxWordLength, &word.wLen, /*forward=*/1);
  if (status == LUMSTATUS_NONE) return true;
  kLog.info("[Zo_%sGetWordAll] LUMAW%sGetWord() failed to get UDB's word#%d. (return=%d)", store.name, store.name,
            number, status);
  if (&store == &kLearnedModel && status == LUMSTATUS_DB_CHANGED) {
    kLog.warning("[Zo_DLMGetWordAll] Is there an update in the DLM?");
  }
  return false;
}

std::optional<int32_t> listWords(const WordStore& store, LUMSYMB* buffer, int32_t capacity) {
  uint16_t count = 0;
  if (const LUMStatus status = store.count(kEngine, &count)) {
    kLog.info("[Zo_%sGetWordAll] LUMAW%sGetWordCount() failed. (return=%d)", store.name, store.name, status);
    return std::nullopt;
  }
  if (capacity < count * kListedWordRoom) {
    kLog.info("[Zo_%sGetWordAll] buff size(%d) is not enough, must be not smaller than %d (in LUMSYMB).", store.name,
              capacity, count * kListedWordRoom);
    return std::nullopt;
  }

  int32_t written = 0;
  LUMSimpleWord word{};
  for (int number = 0; number < count; ++number) {
    if (number > 0) buffer[written++] = kListSeparator;
    if (!readNextWord(store, number, word)) continue;
    if (!isMarkerWord(word.text())) {
      written += static_cast<int32_t>(word.text().copy(buffer + written, word.wLen));
    } else if (written > 0) {
      --written;  // its separator
    }
  }
  return written;
}

}  // namespace

ZoStatus addUnknownWord(const LUMSYMB* word, int32_t length) {
  if (isKnown(word, length)) return ZO_ERR_GENERAL;
  const LUMStatus status = applyToWord(LUMAWDLMAddWord, word, length);
  if (status) kLog.info("[Zo_DLMAddWord] Word addition failed. (status=%d)", status);
  return status;
}

bool isAlphabet(LUMSYMB unit) {
  return std::ranges::any_of(kLetterRanges, [unit](auto range) { return range.first <= unit && unit <= range.second; });
}

bool isValidWord(const LUMSYMB* word, uint16_t length) {
  if (!word || length < kMinScannedLength) return false;
  int joiners = 0;
  int digits = 0;
  for (const LUMSYMB unit : SymbView{word, length}) {
    if (unit == u'-' || unit == u'_') {
      ++joiners;
    } else if (unit >= u'0' && unit <= u'9') {
      ++digits;
    } else if (!isAlphabet(unit)) {
      return false;
    }
  }
  return joiners <= kMaxJoiners && digits <= kMaxDigits;
}

}  // namespace zo::host

using namespace zo;
using namespace zo::host;

ZoStatus Zo_DLMAddWord(const LUMSYMB* word, int32_t length) {
  if (const ZoStatus status = addUnknownWord(word, length)) return status;
  return Zo_DLMExport();
}

ZoStatus Zo_DLMDelWord(const LUMSYMB* word, int32_t length) {
  if (const LUMStatus status = applyToWord(LUMAWDLMDeleteWord, word, length)) {
    kLog.info("[Zo_DLMDelWord] Word deletion failed. (status=%d)", status);
    return status;
  }
  return Zo_DLMExport();
}

int32_t Zo_DLMGetWordCount() {
  uint16_t count = 0;
  if (const LUMStatus status = LUMAWDLMGetWordCount(kEngine, &count)) {
    kLog.error("[Zo_DLMGetWordCount] LUMAWDLMGetWordCount() failed. (return=%d)", status);
    return ZO_FAILED;
  }
  return count;
}

int32_t Zo_DLMGetWordAll(LUMSYMB* buffer, int32_t capacity) {
  return listWords(kLearnedModel, buffer, capacity).value_or(ZO_FAILED);
}

ZoStatus Zo_UDBGetWordAll(LUMSYMB* buffer, int32_t capacity, int32_t* written) {
  const std::optional<int32_t> length = listWords(kUserDictionary, buffer, capacity);
  *written = length.value_or(0);
  return length ? ZO_OK : ZO_ERR_GENERAL;
}

uint8_t Zo_isKnownWord(const LUMSYMB* word, int32_t byteCount) {
  return isKnown(word, byteCount / int32_t{sizeof(LUMSYMB)});
}

int32_t Zo_ScanArticleForCustomWord(const LUMSYMB* text, uint16_t length) {
  if (!text || length == 0) return 0;
  if (text[0] == kByteOrderMark) {
    ++text;
    --length;
  }

  int32_t taken = 0;
  for (UnknownWords unknown{text, length}; unknown.next();) {
    const LUMSimpleWord& word = unknown.word;
    if (!isValidWord(word.sString.data(), word.wLen)) continue;
    LUMAWDLMAddWord(kEngine, word.sString.data(), word.wLen);
    ++taken;
  }
  if (taken == 0) return 0;
  // The words are taken only once they are saved. A status is above any count, as a text holds fewer words than that.
  const ZoStatus saving = Zo_DLMExport();
  return saving == ZO_OK ? taken : saving;
}
