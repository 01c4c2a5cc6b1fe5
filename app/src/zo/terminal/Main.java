package zo.terminal;

import static java.nio.charset.StandardCharsets.UTF_8;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;

/** Types the lines of standard input into the engine. The exit status is 1 when something could not be done. */
public final class Main {
  private static final boolean INTERACTIVE = System.console() != null;
  private static final PrintStream OUT = new PrintStream(System.out, true, UTF_8);
  private static final PrintStream ERRORS = new PrintStream(System.err, true, UTF_8);

  private Main() {}

  public static void main(String[] arguments) {
    try {
      Installation installation = Installation.fromEnvironment();
      if (answerAll(new Terminal(installation.start(), installation.layout(), OUT))) return;
    } catch (Failure failure) {
      ERRORS.println(failure.getMessage());
    } catch (IOException exception) {
      ERRORS.println("Could not use a file: " + exception);
    }
    System.exit(1);
  }

  private static boolean answerAll(Terminal terminal) throws IOException {
    if (INTERACTIVE) OUT.println("Type a sentence, mistakes and all. :help lists the commands.");
    BufferedReader in = new BufferedReader(new InputStreamReader(System.in, UTF_8));
    boolean allDone = true;
    for (String line = prompt(in); line != null; line = prompt(in)) {
      try {
        terminal.answer(line.strip());
      } catch (Failure failure) {
        ERRORS.println(failure.getMessage());
        allDone = false;
      }
    }
    if (INTERACTIVE) OUT.println();
    return allDone || INTERACTIVE;
  }

  private static String prompt(BufferedReader in) throws IOException {
    if (INTERACTIVE) OUT.print("> ");
    return in.readLine();
  }
}
