package zo.terminal;

import com.vel.android.velime.KYRIME.KYREngine;

/** Does what a keyboard does with the engine: enters a word, and commits one of its candidates. */
public final class Typist {
  private final KYREngine engine;
  private final KeyLayout layout;

  public Typist(KYREngine engine, KeyLayout layout) {
    this.engine = engine;
    this.layout = layout;
  }

  /** Drops any input and puts the cursor behind this text. Gives the predictions for the next word. */
  public Candidates moveBehind(String text) {
    endWord();
    engine.nativeContextFill(text);
    engine.nativeBuildCandList();
    return Candidates.of(engine);
  }

  /** Taps the centre of each letter's key. A symbol without a key is entered as if from a pop-up. */
  public Candidates tap(String letters) {
    for (char symbol : letters.toCharArray()) {
      shiftFor(symbol);
      layout.centreOf(symbol).ifPresentOrElse(
          centre -> engine.nativeProcessTap(0, centre.x(), centre.y()), () -> engine.nativeAddSymbol(symbol));
    }
    return Candidates.of(engine);
  }

  /** Draws the word in one trace. */
  public Candidates draw(String word) {
    // A single substitution among the candidates would keep the trace from being matched.
    engine.nativeSetAutoSubstitute(0, KYREngine.ALL_SUBSTITUTIONS);
    shiftFor(word.charAt(0));
    boolean drawn = engine.nativeProcessTrace(layout.traceOf(word)) == 0;
    return drawn ? Candidates.of(engine) : Candidates.NONE;
  }

  /** Turns a committed word back into input. The cursor must be at its start. */
  public Candidates reselect(String word) {
    return engine.nativeReselectWord(word) == 0 ? Candidates.of(engine) : Candidates.NONE;
  }

  /** Commits an entry of the current list and gives its text. The list then holds predictions. */
  public String commit(int index) {
    String word = Candidates.of(engine).words().get(index);
    engine.nativeNoteCandAccept(index);
    engine.nativeNoteWordCommit(word);
    endWord();
    engine.nativeBuildCandList();
    return word;
  }

  private void endWord() {
    engine.nativeClearAllSymb();
    engine.nativeSetAutoSubstitute(1, KYREngine.ALL_SUBSTITUTIONS);
  }

  private void shiftFor(char symbol) {
    engine.nativeSetShiftMode(Character.isUpperCase(symbol) ? KYREngine.SHIFT : KYREngine.UNSHIFTED);
  }
}
