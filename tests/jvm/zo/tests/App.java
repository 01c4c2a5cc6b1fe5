package zo.tests;

import static zo.tests.Expect.expectOk;

import com.vel.android.velime.KYRIME.KYREngine;
import com.vel.android.velime.KYRIME.util.KYRUDBHandler;
import java.io.IOException;
import java.io.ObjectInputStream;
import java.io.Serializable;
import java.nio.file.Path;
import java.util.List;
import zo.terminal.Candidates;
import zo.terminal.Installation;
import zo.terminal.KeyLayout;
import zo.terminal.Typist;
import zo.terminal.UserData;

/** The application as one step of a test sees it, inside the JVM that {@link Device} started. */
final class App {
  interface Step extends Serializable {
    void run(App app) throws Exception;
  }

  final Installation installation = Installation.fromEnvironment();
  final KeyLayout layout = installation.layout();
  final KYREngine engine = new KYREngine();
  final KYRUDBHandler handler = new KYRUDBHandler();
  final Typist typist = new Typist(engine, layout);
  final UserData userData = new UserData(engine);

  private App() throws IOException {}

  public static void main(String[] arguments) throws Exception {
    System.loadLibrary("zo");
    ((Step) new ObjectInputStream(System.in).readObject()).run(new App());
  }

  App start() throws IOException {
    installation.start();
    return this;
  }

  Path file(String name) {
    return installation.data().resolve(name);
  }

  KeyLayout.Point key(char symbol) {
    return layout.centreOf(symbol).orElseThrow();
  }

  Candidates list() {
    return Candidates.of(engine);
  }

  /** The candidates for these taps, as a new word. */
  List<String> offers(String letters) {
    engine.nativeClearAllSymb();
    return typist.tap(letters).words();
  }

  /** Taps each word and commits its default. Gives the text that results. */
  String write(String words) {
    engine.nativeClearAllSymb();
    List<String> written =
        List.of(words.split(" ")).stream().map(word -> typist.commit(typist.tap(word).defaultIndex())).toList();
    return String.join(" ", written);
  }

  boolean knows(String word) {
    return engine.nativeIsKnownWord(word.toCharArray(), word.length()) == 1;
  }

  /** Runs a step during which no file can grow beyond this size, as on a full disk. */
  void withRoomFor(long bytes, Step step) throws Exception {
    limitFileSize(Long.toString(bytes));
    try {
      step.run(this);
    } finally {
      limitFileSize("unlimited");
    }
  }

  private static void limitFileSize(String limit) throws Exception {
    expectOk(new ProcessBuilder("prlimit", "--pid=" + ProcessHandle.current().pid(), "--fsize=" + limit + ":")
        .start().waitFor());
  }
}
