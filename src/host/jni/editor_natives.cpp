// The natives of the smart editor. The engine keeps only a pointer to the text that it checks, so the bridge holds a
// copy from init to finish, and keeps calls away from the engine while it holds none.
#include <array>

#include "host/heap.h"
#include "host/jni/natives.h"
#include "host/smart_editor.h"
#include "zo/state.h"

namespace zo::host {
namespace {

BlockLabel textLabel(const char* function) { return {function, "pSMETextBuff", kBridgeLog}; }

void releaseText(const char* function) {
  releaseBlock(textLabel(function), pSMETextBuff);
  pSMETextBuffSize = 0;
}

jfieldID findIntegerValue(JNIEnv* env) {
  const jclass javaClass = env->FindClass("java/lang/Integer");
  if (const jfieldID field = javaClass ? env->GetFieldID(javaClass, "value", "I") : nullptr) return field;
  env->ExceptionClear();
  kBridgeLog.debug("[nativeSMEfindNextError] %s failed", javaClass ? "GetFiledID" : "FindClass");
  return nullptr;
}

}  // namespace

jint nativeSMEinit(JNIEnv* env, jstring text) {
  if (!text) return ZO_ERR_JNI;
  Zo_PreRegCorrectDone();
  workaround4SmartEditor_Backup();
  releaseText(__func__);

  const jsize length = env->GetStringLength(text);
  HeapBlock copy{textLabel(__func__), length * sizeof(LUMSYMB)};
  if (!copy) return ZO_ERR_NO_MEMORY;
  env->GetStringRegion(text, 0, length, copy.data<jchar>());
  if (const LUMStatus status = Zo_SMEinit(copy.data<LUMSYMB>(), length)) return status;

  pSMETextBuff = copy.keep<LUMSYMB>();
  pSMETextBuffSize = length;
  return ZO_OK;
}

jint nativeSMEfindNextError(JNIEnv* env, JavaInteger* start, JavaInteger* length, JavaInteger* candidateCount) {
  if (!start || !length || !candidateCount) return ZO_ERR_JNI;
  const jfieldID value = findIntegerValue(env);
  if (!value) return ZO_ERR_JNI;

  uint32_t errorStart = 0;
  uint16_t errorLength = 0;
  uint8_t count = 0;
  uint8_t changed = 0;
  const ZoStatus status =
      pSMETextBuff ? Zo_SMEfindNextError(&errorStart, &errorLength, &count, &changed) : ZoStatus{LUMSTATUS_NO_INIT};
  env->SetIntField(start, value, static_cast<jint>(errorStart));
  env->SetIntField(length, value, errorLength);
  env->SetIntField(candidateCount, value, count);
  return status;
}

jstring nativeSMEgetCandidate(JNIEnv* env, jint index) {
  if (!pSMETextBuff) return nullptr;
  std::array<LUMSYMB, kMaxCandidateText> text;
  int32_t length = 0;
  if (Zo_SMEgetCandidate(static_cast<uint8_t>(index), text.data(), text.size(), &length) != ZO_OK) return nullptr;
  return newString(env, text.data(), length);
}

jint nativeSMEfinish(JNIEnv* /*env*/) {
  Zo_PreRegCorrectDone();
  releaseText(__func__);
  workaround4SmartEditor_Restore();
  return ZO_OK;
}

}  // namespace zo::host
