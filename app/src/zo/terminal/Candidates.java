package zo.terminal;

import com.vel.android.velime.KYRIME.KYREngine;
import java.util.List;
import java.util.stream.IntStream;

/** A copy of the engine's list, each entry as the text that choosing it would write. */
public record Candidates(List<String> words, int defaultIndex) {
  static final Candidates NONE = new Candidates(List.of(), 0);

  public static Candidates of(KYREngine engine) {
    List<String> words = IntStream.range(0, engine.nativeGetCandCount()).mapToObj(i -> textOf(engine, i)).toList();
    return new Candidates(words, engine.nativeGetActiveWordIndex());
  }

  public boolean isEmpty() {
    return words.isEmpty();
  }

  public String defaultWord() {
    return words.get(defaultIndex);
  }

  private static String textOf(KYREngine engine, int index) {
    String substitute = engine.nativeGetSubstituteString(index);
    if (substitute != null) return substitute;
    String word = engine.nativeGetCandString(index);
    return word == null ? "" : word.replaceFirst("<(.+)>$", "$1");
  }
}
