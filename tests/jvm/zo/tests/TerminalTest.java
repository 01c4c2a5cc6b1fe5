package zo.tests;

import static zo.tests.Expect.*;

import java.nio.file.Files;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Collections;
import java.util.List;
import zo.terminal.Installation;

/** The program that ./run starts, from standard input to standard output. */
final class TerminalTest {
  @Test
  static void correctsASentenceAndLogsNothing(Device device) throws Exception {
    Files.delete(device.file("app_db"));
    Device.Outcome outcome = device.runTerminal("teh quick brwon fox");
    List<String> lines = outcome.output().lines().toList();
    expectEqual(outcome.exitStatus(), 0);
    expect(lines.get(0).matches("  teh +\\| 1 teh  \\[2 the\\].*"), outcome);
    expectEqual(lines.get(4), "the quick brown fox");
    expect(lines.get(5).matches("  next: \\S+, .*"), outcome);
    expectEqual(outcome.log(), "");
    expectEqual(Files.getPosixFilePermissions(device.file("app_db")), Installation.PRIVATE_FOLDER);
  }

  @Test
  static void keepsCapitalsPunctuationAndWhatIsNoWord(Device device) throws Exception {
    String tooLong = "x".repeat(70);
    List<String> lines = answers(device, "Hrllo, wprld! I can't (realy) pay 42.", "", "?!", tooLong);
    for (String sentence : List.of("Hello, world! I can't (really) pay 42.", "?!", tooLong)) {
      expectAmong(lines, sentence);
    }
  }

  @Test
  static void drawsPicksAndChecks(Device device) throws Exception {
    List<String> lines = answers(device, ":draw hello world", "see teh", ":pick 1", "new fork city", ":check");
    for (String sentence : List.of("hello world", "see the", "see teh")) expectAmong(lines, sentence);
    expect(lines.get(lines.size() - 1).startsWith("\"fork\" at column 5 might be: York"), lines);
  }

  @Test
  static void remembersWordsAndHabits(Device device) throws Exception {
    expectEqual(answers(device, ":add zorp", ":add house", ":scan a blorf and a quuxle", ":delete quuxle"),
        List.of("Added \"zorp\".", "\"house\" is known already.", "Added: blorf, quuxle", "Deleted \"quuxle\"."));
    answers(device, Collections.nCopies(6, "purple elephants").toArray(String[]::new));
    List<String> lines = answers(device, ":words", "purple");
    expectEqual(lines.get(0), "blorf, zorp");
    expectEqual(Files.getPosixFilePermissions(device.file("app_db/dlm_export")),
        PosixFilePermissions.fromString("rw-------"));
    expect(lines.get(lines.size() - 1).startsWith("  next: elephants,"), lines);
  }

  @Test
  static void explainsMistakesAndGoesOn(Device device) throws Exception {
    Device.Outcome outcome = device.runTerminal(":nonsense", ":add", ":pick 1", "cat", ":pick 99", ":help");
    expectEqual(outcome.log().lines().toList(), List.of("There is no command :nonsense. Try :help.",
        "Usage: :add WORD", "Type a word first.", "The last word has no such candidate."));
    expect(outcome.output().contains(":draw TEXT"), outcome);
    expectEqual(outcome.exitStatus(), 1);
  }

  private static List<String> answers(Device device, String... lines) throws Exception {
    Device.Outcome outcome = device.runTerminal(lines);
    expect(outcome.exitStatus() == 0, outcome);
    return outcome.output().lines().toList();
  }
}
