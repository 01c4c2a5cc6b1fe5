// The natives of typing: input, candidates and the user's words.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "base/symbols.h"
#include "host/jni/borrowed.h"
#include "host/jni/natives.h"
#include "host/log.h"
#include "host/user_words.h"
#include "lum/word_engine.h"
#include "zo/state.h"

namespace zo::host {
namespace {

constexpr jint kNoCoordinate = -1;
constexpr size_t kWholeListCapacity = 8448;
static_assert(kWholeListCapacity >= kMaxListSize * (kMaxCandidateText + 1));

using CandidateText = std::array<LUMSYMB, kMaxCandidateText>;

bool isKeyPress(jint x, jint y) { return x == kNoCoordinate || y == kNoCoordinate; }

jint passString(JNIEnv* env, jstring text, ZoStatus (*facade)(const LUMSYMB*, int32_t), const char* function) {
  if (const StringChars chars{env, text}) return facade(chars.data(), chars.length());
  kBridgeLog.error("[%s] failed in GetStringChars()\n", function);
  return ZO_ERR_JNI;
}

jstring stringOrNull(JNIEnv* env, const CandidateText& text, int32_t length) {
  return length > 0 ? newString(env, text.data(), length) : nullptr;
}

// Copies as much as fits, and returns the length of the whole array.
std::optional<int32_t> copyChars(JNIEnv* env, jcharArray array, std::span<LUMSYMB> buffer, const char* function) {
  if (const Pinned<LUMSYMB> chars{env, array}) {
    std::copy_n(chars.data(), std::min<size_t>(chars.length(), buffer.size()), buffer.begin());
    return chars.length();
  }
  kBridgeLog.error("<%s> failed in GetPrimitiveArrayCritical()\n", function);
  return std::nullopt;
}

// An article that did not fit ends at its last white space, so that no half word is learned.
uint16_t scannedLength(size_t articleLength) {
  if (articleLength <= ArticleBuff.size()) return static_cast<uint16_t>(articleLength);
  const auto lastSpace = std::find_if(ArticleBuff.rbegin(), ArticleBuff.rend(), _LUM_IsWhiteSymb);
  return static_cast<uint16_t>(ArticleBuff.rend() - lastSpace);
}

}  // namespace

jint nativeProcessTap(JNIEnv* /*env*/, jint key, jint x, jint y) {
  return isKeyPress(x, y) ? Zo_ProcessKey(key) : Zo_ProcessTap(x, y);
}

jint nativeProcessTapOnly(JNIEnv* /*env*/, jint key, jint x, jint y) {
  return isKeyPress(x, y) ? Zo_ProcessKeyOnly(key) : Zo_ProcessTapOnly(x, y);
}

int32_t rawData2TracePoints(JNIEnv* env, jintArray coordinates, LUMTracePoint_s* points) {
  const Pinned<jint> pairs{env, coordinates};
  if (!pairs) {
    kBridgeLog.error("[rawData2TracePoints] failed in GetPrimitiveArrayCritical() : Is it out of memory? \n");
    return ZO_FAILED;
  }
  const int64_t given = pairs.length() / 2;
  const int64_t kept = std::min<int64_t>(given, gTracePoints.size());
  for (int64_t i = 0; i < kept; ++i) {
    const int64_t source = kept == given ? i : i * (given - 1) / (kept - 1);
    const jint* pair = pairs.data() + 2 * source;
    points[i] = {static_cast<uint32_t>(pair[0]), static_cast<uint32_t>(pair[1])};
  }
  return static_cast<int32_t>(kept);
}

jint nativeProcessTrace(JNIEnv* env, jintArray coordinates) {
  const int32_t count = rawData2TracePoints(env, coordinates, gTracePoints.data());
  return count < 1 ? ZO_ERR_JNI : Zo_ProcessTrace(gTracePoints.data(), count);
}

jchar nativeSTMGetKeySymbol(JNIEnv* /*env*/, jint x, jint y) {
  if (x < 0 || y < 0) return 0;
  return Zo_STMGetKeyTopSymbol(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

jint nativeContextFill(JNIEnv* env, jstring text) { return passString(env, text, Zo_ContextFill, __func__); }

jint nativeReselectWord(JNIEnv* env, jstring word) { return passString(env, word, Zo_ReselectWord, __func__); }

jstring nativeGetCandString(JNIEnv* env, jint index) {
  CandidateText text;
  return stringOrNull(env, text, Zo_GetWordByIndexNew(index, text.data()));
}

jstring nativeGetSubstituteString(JNIEnv* env, jint index) {
  CandidateText text;
  return stringOrNull(env, text, Zo_GetSubstituteWordNew(index, text.data()));
}

jstring nativeGetExactWord(JNIEnv* env) {
  CandidateText text;
  return stringOrNull(env, text, Zo_GetExactWord(text.data()));
}

jstring nativeGetWCLString(JNIEnv* env) {
  std::array<LUMSYMB, kWholeListCapacity> list;
  int32_t length = 0;
  const int32_t count = Zo_GetCandWordCount();
  for (int32_t index = 0; index < count; ++index) {
    const int32_t added = Zo_GetWordByIndexNew(index, &list[length]);
    if (added < 1) continue;
    length += added;
    if (index != count - 1) list[length++] = kListSeparator;
  }
  return newString(env, list.data(), length);
}

jint nativeNoteWordCommit(JNIEnv* env, jstring word) { return passString(env, word, Zo_NoteWordCommit, __func__); }

jint nativeNoteWordChanged(JNIEnv* env, jstring text, jint start, jint length, jstring newWord) {
  const auto refuse = [](const char* argument) {
    kBridgeLog.error("[nativeNoteWordChanged] failed in GetStringChars() of %s", argument);
    return ZO_ERR_JNI;
  };
  const StringChars textChars{env, text};
  if (!textChars) return refuse("oldText");
  const StringChars wordChars{env, newWord};
  if (!wordChars) return refuse("newWord");
  return Zo_NoteWordChanged(textChars.data(), textChars.length(), start, length, wordChars.data(), wordChars.length());
}

jint nativeDLMAddWord(JNIEnv* env, jstring word) { return passString(env, word, Zo_DLMAddWord, __func__); }

jint nativeDLMDelWord(JNIEnv* env, jstring word) { return passString(env, word, Zo_DLMDelWord, __func__); }

jint nativeDLMGetWordAll(JNIEnv* env, jcharArray listing) {
  const WrittenChars chars{env, listing};
  return chars ? Zo_DLMGetWordAll(chars.data(), chars.length()) : ZO_ERR_ARRAY_PIN;
}

jint nativeDLMFlush(JNIEnv* /*env*/) { return ZO_OK; }

jint nativeIsKnownWord(JNIEnv* env, jcharArray chars, jint length) {
  if (length < 0 || length > kMaxWordLength) return 0;
  if (const ReadChars word{env, chars}; word && length <= word.length()) {
    std::copy_n(word.data(), length, WordBuff.begin());
  } else {
    return 0;
  }
  return Zo_isKnownWord(WordBuff.data(), length * jint{sizeof(LUMSYMB)});
}

jint nativeScanArticleForCustomWord(JNIEnv* env, jcharArray article) {
  const std::optional<int32_t> length = copyChars(env, article, ArticleBuff, "Java_Zo_nativeScanArticleForCustomWord");
  if (!length) return ZO_ERR_ARRAY_PIN;
  // The count stays here; only a save that failed is passed on, and no count reaches a status.
  const int32_t taken = Zo_ScanArticleForCustomWord(ArticleBuff.data(), scannedLength(*length));
  return taken >= ZO_ERR_GENERAL ? taken : ZO_OK;
}

jint nativeASDBAddWord(JNIEnv* env, jcharArray shortcut, jcharArray expansion) {
  constexpr char kName[] = "Java_Zo_nativeAddWordToASDB";
  const std::optional<int32_t> shortcutLength = copyChars(env, shortcut, WordBuff, kName);
  if (!shortcutLength) return ZO_ERR_ARRAY_PIN;
  const std::optional<int32_t> expansionLength = copyChars(env, expansion, WordBuff2, kName);
  if (!expansionLength) return ZO_ERR_ARRAY_PIN;
  // The facade refuses a text that is too long, and so any that was cut.
  return Zo_ASDBAddWord(WordBuff.data(), *shortcutLength, WordBuff2.data(), *expansionLength);
}

}  // namespace zo::host
