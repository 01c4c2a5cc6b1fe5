package com.vel.android.velime.KYRIME.util;

import android.content.res.AssetManager;

/** The native methods that manage the user's words. Unless noted, a result is a status: 0 for success. */
public final class KYRUDBHandler {
  /** Gives 1, or -1 when the engine could not start. */
  public native int nativeInitial(AssetManager assets);

  // Both save the learned model before they return.
  public native int nativeDLMAddWord(String word);
  public native int nativeDLMDelWord(String word);

  /** Gives the number of words, or -1. */
  public native int nativeDLMGetWordCount();
  /** Writes the words, joined by "|", and gives the length, or -1. The buffer needs 65 chars for each word. */
  public native int nativeDLMGetWordAll(char[] buffer);

  /** Saves the learned model. */
  public native int nativeDLMExport();
  /** Goes back to the saved model. */
  public native int nativeDLMReload();
  /** Does nothing. */
  public native int nativeDLMFlush();
}
