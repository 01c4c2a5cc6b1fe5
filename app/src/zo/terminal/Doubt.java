package zo.terminal;

import com.vel.android.velime.KYRIME.KYREngine;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;

/** A word that the smart editor doubts, and its candidates, the best first. */
public record Doubt(int start, String word, List<String> candidates) {
  /** Checks a text. This uses up the engine's input and context. */
  @SuppressWarnings("removal") // The library overwrites the boxes, so they cannot come from Integer's cache.
  public static List<Doubt> findAll(KYREngine engine, String text) {
    List<Doubt> doubts = new ArrayList<>();
    try {
      Failure.check(engine.nativeSMEinit(text), "check the text");
      while (true) {
        Integer start = new Integer(0), length = new Integer(0), count = new Integer(0);
        int status = engine.nativeSMEfindNextError(start, length, count);
        if (status == KYREngine.ERR_SME_NO_MORE) return doubts;
        Failure.check(status, "check the text");
        List<String> candidates = IntStream.range(0, count).mapToObj(engine::nativeSMEgetCandidate).toList();
        doubts.add(new Doubt(start, text.substring(start, start + length), candidates));
      }
    } finally {
      engine.nativeSMEfinish();
    }
  }
}
