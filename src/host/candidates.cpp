// Reading the list, and telling the engine what the user made of it. An index counts by its low byte.
#include "host/candidates.h"

#include <algorithm>
#include <utility>

#include "host/log.h"
#include "host/state.h"
#include "lum/word_engine.h"

namespace zo::host {
namespace {

constexpr int32_t kBeyondList = -1;
constexpr int32_t kLookupFailed = -2;
constexpr uint8_t kOrdinarySelection = 0;

LUMAWWordInfo* lookUp(int32_t index) {
  if (LUMAWSelLstGetWord(kEngine, &__gpWord, static_cast<uint8_t>(index)) != LUMSTATUS_NONE) __gpWord = nullptr;
  return __gpWord;
}

LUMAWWordInfo* lookUpListed(int32_t index) {
  __gpWord = nullptr;
  return index < gIMEInfo.bCandCount ? lookUp(index) : nullptr;
}

int32_t writeText(SymbView text, LUMSYMB* out) { return static_cast<int32_t>(text.copy(out, text.size())); }

struct Edit {
  const LUMSYMB* text;
  int32_t textLength;
  int32_t start;
  int32_t length;
  const LUMSYMB* oldWord = nullptr;  // one of these two
  const LUMSYMB* newWord = nullptr;
  int32_t otherLength = 0;
};

ZoStatus noteEdit(const Edit& edit, const char* function) {
  LUMStatus status = LUMSTATUS_BAD_PARAM;
  if (edit.textLength >= 0 && edit.start >= 0 && std::in_range<uint16_t>(edit.length) &&
      std::in_range<uint16_t>(edit.otherLength)) {
    status = LUMAWNoteWordChanged(kEngine, edit.text, edit.textLength, edit.start, static_cast<uint16_t>(edit.length),
                                  edit.oldWord, edit.newWord, static_cast<uint16_t>(edit.otherLength));
  }
  if (status == LUMSTATUS_NONE) return ZO_OK;
  kLog.warning("[%s] LUMAWNoteWordChanged() failed!  (wCoreStatus=%d)", function, status);
  return ZO_ERR_ENGINE;
}

}  // namespace

int32_t writeCandidateText(const LUMAWWordInfo& candidate, LUMSYMB* out) {
  const SymbView word = candidate.word();
  const size_t stemLength = word.size() - std::min<size_t>(candidate.wCompletionLen, word.size());
  int32_t length = writeText(word.substr(0, stemLength), out);
  if (stemLength == word.size()) return length;

  out[length++] = u'<';
  length += writeText(word.substr(stemLength), out + length);
  out[length++] = u'>';
  return length;
}

}  // namespace zo::host

using namespace zo;
using namespace zo::host;

int32_t Zo_GetCandWordCount() { return gIMEInfo.bCandCount; }

int32_t Zo_GetActiveWordIndex() { return gIMEInfo.bDefaultIndex; }

int32_t Zo_GetWordByIndexNew(int32_t index, LUMSYMB* out) {
  out[0] = 0;
  if (const LUMAWWordInfo* candidate = lookUpListed(index)) return writeCandidateText(*candidate, out);
  return index >= gIMEInfo.bCandCount ? kBeyondList : kLookupFailed;
}

int32_t Zo_GetSubstituteWordNew(int32_t index, LUMSYMB* out) {
  const LUMAWWordInfo* candidate = lookUpListed(index);
  return candidate ? writeText(candidate->substitution(), out) : 0;
}

void Zo_ResetSubstituteWord(int32_t index) {
  if (LUMAWWordInfo* candidate = lookUpListed(index)) candidate->wSubstitutionLen = 0;
}

uint8_t Zo_IsSCWord(int32_t index) {
  const LUMAWWordInfo* candidate = lookUp(index);
  return candidate ? candidate->bIsSpellCorrection : 0;
}

int32_t Zo_GetWordSrcType(int32_t index) {
  const LUMAWWordInfo* candidate = lookUp(index);
  return candidate ? static_cast<int32_t>(candidate->bWordSrcType) : 0;
}

int32_t Zo_GetExactWord(LUMSYMB* out) {
  LUMSimpleWord word{};
  if (LUMGetExactWord(kWordSymb, &word, nullptr, nullptr) != LUMSTATUS_NONE) return ZO_FAILED;
  return writeText(word.text(), out);
}

LUMStatus Zo_LockWord(int32_t index) {
  const auto entry = static_cast<uint8_t>(index);
  if (const LUMStatus status = LUMAWLockWord(kEngine, entry)) {
    kLog.warning("[Zo_LockWord] LUMAWLockWord() failed. status=%d", status);
    return status;
  }
  gIMEInfo.bDefaultIndex = entry;
  return LUMSTATUS_NONE;
}

ZoStatus Zo_NoteCandAccept(int32_t index) {
  const LUMStatus status = LUMAWSelLstSelWord(kEngine, static_cast<uint8_t>(index), kOrdinarySelection);
  if (status == LUMSTATUS_NONE) return ZO_OK;
  kLog.warning("[Zo_NoteCandAccept] LUMAWSelLstSelWord failed!  (wCoreStatus=%d)", status);
  return ZO_ERR_GENERAL;
}

ZoStatus Zo_NoteWordCommit(const LUMSYMB* word, int32_t length) {
  const LUMStatus status = length < 0 ? LUMSTATUS_BAD_PARAM : LUMAWNoteWordDone(kEngine, word, length, length);
  if (status == LUMSTATUS_NONE) return ZO_OK;
  kLog.warning("[Zo_NoteWordCommit] LUMAWNoteWordDone failed!  (wCoreStatus=%d)", status);
  return ZO_ERR_GENERAL;
}

ZoStatus Zo_NoteWordChanged(const LUMSYMB* text, int32_t textLength, int32_t start, int32_t length,
                            const LUMSYMB* newWord, int32_t newLength) {
  return noteEdit({text, textLength, start, length, nullptr, newWord, newLength}, __func__);
}

ZoStatus Zo_UnlearnWord(const LUMSYMB* text, int32_t textLength, int32_t start, int32_t length) {
  return noteEdit({.text = text, .textLength = textLength, .start = start, .length = length, .newWord = u""}, __func__);
}

ZoStatus Zo_LearnWord(const LUMSYMB* text, int32_t textLength, int32_t start, int32_t length) {
  return noteEdit({.text = text, .textLength = textLength, .start = start, .length = length, .oldWord = u""}, __func__);
}
