// The method tables, and their registration on the application's classes when the library is loaded.
#include "host/jni/registration.h"

#include "host/jni/binding.h"
#include "host/log.h"

namespace zo::host {
namespace {

const JNINativeMethod gEngineNativeMethods[] = {
    tableEntry("nativeInitial", nativeInitial),

    // Languages, keyboards and word lists.
    native<nativeSetLanguage>("nativeSetLanguage"),
    plain<void(), Zo_ReleaseBuffer>("nativeReleaseBuffer"),
    plain<jint(jint, jint, jboolean, jfloat), Zo_SetKdb>("nativeSetKdb"),
    plain<void(jint), Zo_SetKdbPage>("nativeSetKdbPage"),
    plain<void(jint), Zo_SetInputMode>("nativeSetInputMode"),
    plain<void(), Zo_SetMultiTapMode>("nativeSetMultiTapMode"),
    plain<void(), Zo_SetAmbigiousMode>("nativeSetAmbigiousMode"),
    plain<void(), Zo_SetMultiTapWordDone>("nativeSetMultiTapDone"),
    plain<void(jint), Zo_SetMDB>("nativeSetMDB"),
    plain<jint(jboolean), Zo_EnableMDB>("nativeEnableMDB"),
    plain<jboolean(), Zo_IsMDBEnabled>("nativeIsMDBEnabled"),

    // Input.
    plain<jint(jint), Zo_ProcessKey>("nativeProcessKey"),
    plain<jint(jint), Zo_ProcessKeyOnly>("nativeProcessKeyOnly"),
    plain<jint(jchar, jboolean), Zo_ProcessKeyBySymbol>("nativeProcessKeyBySymbol"),
    plain<jint(jchar, jboolean), Zo_ProcessKeyBySymbolOnly>("nativeProcessKeyBySymbolOnly"),
    native<nativeProcessTap>("nativeProcessTap"),
    native<nativeProcessTapOnly>("nativeProcessTapOnly"),
    native<nativeProcessTrace>("nativeProcessTrace"),
    plain<void(jint), Zo_AddSymbol>("nativeAddSymbol"),
    plain<void(jint, jint), Zo_AddSymbolOnly>("nativeAddSymbolOnly"),
    plain<void(), Zo_ClearOneChar>("nativeClearOneSymb"),
    plain<void(), Zo_ClearOneCharOnly>("nativeClearOneSymbOnly"),
    plain<void(), Zo_ClearAll>("nativeClearAllSymb"),
    plain<void(jint), Zo_SetShiftMode>("nativeSetShiftMode"),
    plain<jint(), Zo_ContextBreak>("nativeContextBreak"),
    native<nativeContextFill>("nativeContextFill"),
    native<nativeReselectWord>("nativeReselectWord"),
    plain<jint(), Zo_BuildCandList>("nativeBuildCandList"),
    plain<jint(jint, jint), Zo_PreRegCorrect>("nativePreRegCorrect"),
    plain<void(), Zo_PreRegCorrectDone>("nativePreRegCorrectDone"),

    // Candidates.
    plain<jint(), Zo_GetCandWordCount, kNumber>("nativeGetCandCount"),
    plain<jint(), Zo_GetActiveWordIndex, kNumber>("nativeGetActiveWordIndex"),
    native<nativeGetCandString>("nativeGetCandString"),
    native<nativeGetWCLString>("nativeGetWCLString"),
    native<nativeGetSubstituteString>("nativeGetSubstituteString"),
    plain<void(jint), Zo_ResetSubstituteWord>("nativeDisableSubstituteString"),
    plain<jboolean(jint), Zo_IsSCWord>("nativeIsSCWord"),
    plain<jint(jint), Zo_GetWordSrcType, kNumber>("nativeGetWordSrcType"),
    native<nativeGetExactWord>("nativeGetExactWord"),
    plain<jint(jint), Zo_LockWord>("nativeLockWord"),
    plain<jint(jint), Zo_NoteCandAccept>("nativeNoteCandAccept"),
    native<nativeNoteWordCommit>("nativeNoteWordCommit"),
    native<nativeNoteWordChanged>("nativeNoteWordChanged"),

    // The user's words.
    native<nativeIsKnownWord, kNumber>("nativeIsKnownWord"),
    native<nativeScanArticleForCustomWord>("nativeScanArticleForCustomWord"),
    native<nativeASDBAddWord>("nativeASDBAddWord"),
    plain<jint(), Zo_DLMReload>("nativeDLMReload"),

    // The smart editor.
    native<nativeSMEinit>("nativeSMEinit"),
    native<nativeSMEfindNextError>("nativeSMEfindNextError"),
    native<nativeSMEgetCandidate>("nativeSMEgetCandidate"),
    native<nativeSMEfinish>("nativeSMEfinish"),

    // The touch model.
    plain<jint(), Zo_STMFlush>("nativeSTMFlush"),
    plain<jint(), Zo_STMReset>("nativeSTMReset"),
    native<nativeSTMGetKeySymbol>("nativeSTMGetKeySymbol"),

    // Options.
    plain<void(jint), Zo_SetExactInList>("nativeSetExactInList"),
    plain<void(jint), Zo_SetSelLstMode>("nativeSetSelLstMode"),
    plain<jint(jint), Zo_SetSpellCorrectionMode>("nativeSetSpellCorrectionMode"),
    plain<void(jint), Zo_SetWordCompletePoint>("nativeSetWordCompletePoint"),
    plain<void(jint), Zo_EnableWordComplete>("nativeSetWordComplete"),
    plain<void(jint), Zo_EnableWordStem>("nativeEnableWordStem"),
    plain<void(jint), Zo_EnableAutoDownshift>("nativeEnableAutoDownshift"),
    plain<void(jint), Zo_EnableAutoAppend>("nativeSetAutoAppend"),
    plain<jint(jint, jint), Zo_EnableAutoSubstitute>("nativeSetAutoSubstitute"),
    plain<jint(jboolean), Zo_SetContextBasedPD>("nativeSetContextBasedPD"),
    plain<jint(jboolean), Zo_SetNextWordPD>("nativeSetNextWordPD"),
    plain<jboolean(), Zo_IsNextWordPDEnabled>("nativeIsNextWordPDEnabled"),
};

const JNINativeMethod gUDBHandlerNativeMethods[] = {
    tableEntry("nativeInitial", nativeInitial),
    native<nativeDLMAddWord>("nativeDLMAddWord"),
    native<nativeDLMDelWord>("nativeDLMDelWord"),
    native<nativeDLMGetWordAll, kNumber>("nativeDLMGetWordAll"),
    plain<jint(), Zo_DLMGetWordCount, kNumber>("nativeDLMGetWordCount"),
    native<nativeDLMFlush>("nativeDLMFlush"),
    plain<jint(), Zo_DLMExport>("nativeDLMExport"),
    plain<jint(), Zo_DLMReload>("nativeDLMReload"),
};

template <int kCount>
bool registerTable(JNIEnv* env, const char* className, const JNINativeMethod (&methods)[kCount]) {
  return registerNativeMethods(env, className, methods, kCount);
}

bool registerAll(JNIEnv* env) {
  return registerTable(env, "com/vel/android/velime/KYRIME/KYREngine", gEngineNativeMethods) &&
         registerTable(env, "com/vel/android/velime/KYRIME/KYRIME", gEngineNativeMethods) &&
         registerTable(env, "com/vel/android/velime/KYRIME/util/KYRForProvider", gEngineNativeMethods) &&
         registerTable(env, "com/vel/android/velime/KYRIME/util/KYRUDBHandler", gUDBHandlerNativeMethods);
}

}  // namespace

bool registerNativeMethods(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count) {
  const jclass javaClass = env->FindClass(className);
  if (!javaClass) {
    kBridgeLog.error("Native registration unable to find class '%s'", className);
    return false;
  }
  if (env->RegisterNatives(javaClass, methods, count) < 0) {
    kBridgeLog.error("RegisterNatives failed for '%s' num=%d", className, count);
    return false;
  }
  return true;
}

}  // namespace zo::host

using namespace zo::host;

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) {
    kBridgeLog.error("ERROR: GetEnv failed\n");
    return JNI_ERR;
  }
  if (!registerAll(static_cast<JNIEnv*>(env))) {
    kBridgeLog.error("ERROR: KYRIME native registration failed\n");
    return JNI_ERR;
  }
  return JNI_VERSION_1_4;
}
