package com.vel.android.velime.KYRIME;

import android.content.res.AssetManager;
import java.io.FileDescriptor;

/**
 * The engine's native methods, which the library registers when it is loaded. All objects share one engine, and calls
 * must come from one thread at a time. Unless noted, an int result is a status: 0 for success. docs/embedding.md gives
 * the order of the calls.
 */
public class KYREngine {
  // Shift modes.
  public static final int UNSHIFTED = 1;
  public static final int SHIFT = 2;
  public static final int CAPS_LOCK = 3;

  // Word-list types. Each also decides which other word sources are in use; only MDB_NORMAL uses them all.
  public static final int MDB_NONE = 0;
  public static final int MDB_NORMAL = 1;
  public static final int MDB_URL = 2;
  public static final int MDB_EMAIL = 3;
  public static final int MDB_CONTACT_NAME = 4;
  public static final int MDB_TOP_WEBSITE = 5;

  // List modes: how far from the taps a word may be and still become the default.
  public static final int LIST_CAUTIOUS = 0;
  public static final int LIST_BOLD = 2;

  // Substitution lists.
  public static final int LANGUAGE_SUBSTITUTIONS = 1;
  public static final int USER_SUBSTITUTIONS = 16;
  public static final int ALL_SUBSTITUTIONS = 17;

  // The library's own statuses. Smaller ones are the engine's, from include/lum/status.h.
  public static final int ERR_GENERAL = 0x10000;
  public static final int ERR_WORD_TOO_LONG = 0x10001;
  public static final int ERR_ARRAY_PIN = 0x10002;
  public static final int ERR_FILE_OPEN = 0x10003;
  public static final int ERR_FILE_IO = 0x10004;
  public static final int ERR_JNI = 0x10007;
  public static final int ERR_ENGINE = 0x10008;
  public static final int ERR_SME_NO_MORE = 0x1000A;
  /** Another process owns the data folder: this engine saves nothing while it runs. */
  public static final int ERR_FOLDER_IN_USE = 0x1000B;

  public static final int MAX_WORD_LENGTH = 64;

  // Start-up, languages and keyboards.
  /** Gives 1, or -1 when the engine could not start. */
  public native int nativeInitial(AssetManager assets);
  /** Each array has two elements. A language is a region of an open file; an id of 0 stands for none. */
  public native void nativeSetLanguage(int[] ids, FileDescriptor[] files, long[] offsets, long[] lengths);
  public native void nativeReleaseBuffer();
  public native int nativeSetKdb(int first, int second, boolean smartTouch, float protectedKeyFraction);
  public native void nativeSetKdbPage(int page);
  /** 0: a tap means its key alone; 1: its neighbours too. */
  public native void nativeSetInputMode(int mode);
  public native void nativeSetMultiTapMode();
  public native void nativeSetMultiTapDone();
  public native void nativeSetAmbigiousMode();

  // Input. The "Only" forms leave the list to a later nativeBuildCandList.
  public native int nativeProcessKey(int key);
  public native int nativeProcessKeyOnly(int key);
  public native int nativeProcessKeyBySymbol(char symbol, boolean firstSymbolOnly);
  public native int nativeProcessKeyBySymbolOnly(char symbol, boolean firstSymbolOnly);
  /** The key counts only when x or y is -1. */
  public native int nativeProcessTap(int key, int x, int y);
  public native int nativeProcessTapOnly(int key, int x, int y);
  /** The points are x0, y0, x1, y1, ... */
  public native int nativeProcessTrace(int[] points);
  public native void nativeAddSymbol(int symbol);
  /** The shift state is a shift mode less one, or -1 for the current one. */
  public native void nativeAddSymbolOnly(int symbol, int shiftState);
  public native void nativeClearOneSymb();
  public native void nativeClearOneSymbOnly();
  public native void nativeClearAllSymb();
  public native void nativeSetShiftMode(int mode);
  public native int nativeLockWord(int index);
  public native int nativeReselectWord(String word);
  /** A tap on trial, which nativePreRegCorrectDone takes back. */
  public native int nativePreRegCorrect(int x, int y);
  public native void nativePreRegCorrectDone();

  // The candidates. A string is null where there is nothing to give.
  public native int nativeBuildCandList();
  public native int nativeGetCandCount();
  /** The index of the default candidate. */
  public native int nativeGetActiveWordIndex();
  /** A completion stands between angle brackets, after the stem. */
  public native String nativeGetCandString(int index);
  /** All candidates, joined by "|". */
  public native String nativeGetWCLString();
  public native String nativeGetSubstituteString(int index);
  public native void nativeDisableSubstituteString(int index);
  public native String nativeGetExactWord();
  /** Gives a LUMAWWordSrcType of include/lum/candidate.h. */
  public native int nativeGetWordSrcType(int index);
  /** Whether the candidate is a spelling correction. */
  public native boolean nativeIsSCWord(int index);

  // Context and learning.
  public native int nativeContextBreak();
  public native int nativeContextFill(String textBeforeWord);
  public native int nativeNoteCandAccept(int index);
  public native int nativeNoteWordCommit(String word);
  public native int nativeNoteWordChanged(String oldText, int start, int length, String newWord);
  /** Gives 1 or 0. */
  public native int nativeIsKnownWord(char[] word, int length);
  public native int nativeScanArticleForCustomWord(char[] article);
  public native int nativeASDBAddWord(char[] shortcut, char[] expansion);
  public native int nativeDLMReload();

  // Options. An int that switches something is 1 or 0.
  public native void nativeSetMDB(int type);
  public native int nativeEnableMDB(boolean enable);
  public native boolean nativeIsMDBEnabled();
  public native int nativeSetSpellCorrectionMode(int mode);
  public native void nativeSetWordComplete(int enable);
  public native void nativeSetWordCompletePoint(int length);
  public native void nativeEnableWordStem(int enable);
  public native void nativeEnableAutoDownshift(int enable);
  public native void nativeSetAutoAppend(int enable);
  public native int nativeSetAutoSubstitute(int enable, int lists);
  public native void nativeSetExactInList(int mode);
  public native void nativeSetSelLstMode(int mode);
  public native int nativeSetContextBasedPD(boolean manualMode);
  public native int nativeSetNextWordPD(boolean enable);
  public native boolean nativeIsNextWordPDEnabled();

  // The smart editor.
  public native int nativeSMEinit(String text);
  /** Overwrites the values of its arguments, which must therefore be new objects. */
  public native int nativeSMEfindNextError(Integer start, Integer length, Integer candidateCount);
  public native String nativeSMEgetCandidate(int index);
  public native int nativeSMEfinish();

  // The touch model.
  public native int nativeSTMFlush();
  public native int nativeSTMReset();
  /** The first symbol of the key at a point, or 0. */
  public native char nativeSTMGetKeySymbol(int x, int y);
}
