package zo.terminal;

import com.vel.android.velime.KYRIME.KYREngine;
import com.vel.android.velime.KYRIME.util.KYRUDBHandler;
import java.util.List;

/** What the engine keeps for the user: their words, and what it has learned from their typing. */
public final class UserData {
  private final KYREngine engine;
  private final KYRUDBHandler handler = new KYRUDBHandler();

  public UserData(KYREngine engine) {
    this.engine = engine;
  }

  /** Gives false for a word that the engine knows already. */
  public boolean add(String word) {
    int status = handler.nativeDLMAddWord(word);
    if (status == KYREngine.ERR_GENERAL) return false;
    Failure.check(status, "add \"" + word + "\"");
    return true;
  }

  public void delete(String word) {
    Failure.check(handler.nativeDLMDelWord(word), "delete \"" + word + "\"");
  }

  /** Adds the unknown words of a text, and gives them. */
  public List<String> scan(String text) {
    List<String> before = words();
    Failure.check(engine.nativeScanArticleForCustomWord(text.toCharArray()), "scan the text");
    return words().stream().filter(word -> !before.contains(word)).toList();
  }

  /** The user's words, in alphabetical order. */
  public List<String> words() {
    char[] buffer = new char[Math.max(handler.nativeDLMGetWordCount(), 0) * (KYREngine.MAX_WORD_LENGTH + 1)];
    int length = handler.nativeDLMGetWordAll(buffer);
    if (length < 0) throw new Failure("Could not list the words.");
    List<String> words = List.of(new String(buffer, 0, length).split("\\|"));
    return words.stream().filter(word -> !word.isEmpty()).sorted(String.CASE_INSENSITIVE_ORDER).toList();
  }

  public void save() {
    Failure.check(handler.nativeDLMExport(), "save the learned model");
    Failure.check(engine.nativeSTMFlush(), "save the touch model");
  }
}
