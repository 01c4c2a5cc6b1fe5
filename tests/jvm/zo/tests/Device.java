package zo.tests;

import static java.nio.charset.StandardCharsets.UTF_8;
import static zo.tests.Expect.expect;

import java.io.IOException;
import java.io.ObjectOutputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import zo.terminal.Installation;

/**
 * A data folder on which the application is started again and again. The engine starts only once in a process, so each
 * step of a test is sent to a JVM of its own, which checks every JNI call.
 */
final class Device implements AutoCloseable {
  record Outcome(int exitStatus, String output, String log) {}

  private final Path folder = Files.createTempDirectory("zo-test");

  Device() throws IOException {
    Installation.makePrivateFolder(file("app_db"));
  }

  /** A file in the data folder. */
  Path file(String name) {
    return folder.resolve("data").resolve(name);
  }

  /** Runs a step with the engine ready for English. */
  void run(App.Step step) throws Exception {
    runUnstarted(app -> step.run(app.start()));
  }

  /** Runs a step with the library only loaded. The JVM's warnings go to standard output, which must stay empty. */
  void runUnstarted(App.Step step) throws Exception {
    Outcome outcome = outcomeOf(launch(step));
    expect(outcome.exitStatus() == 0 && outcome.output().isEmpty(), outcome);
  }

  /** Starts a step and leaves it running. */
  Process launch(App.Step step) throws IOException {
    Process process = startJvm(App.class);
    try (ObjectOutputStream input = new ObjectOutputStream(process.getOutputStream())) {
      input.writeObject(step);
    }
    return process;
  }

  /** Runs the program that ./run starts. */
  Outcome runTerminal(String... lines) throws Exception {
    Process process = startJvm(zo.terminal.Main.class);
    try (OutputStream input = process.getOutputStream()) {
      input.write(String.join("\n", lines).getBytes(UTF_8));
    }
    Outcome outcome = outcomeOf(process);
    expect(!outcome.output().matches("(?si).*(warning|fatal error).*"), outcome);
    return outcome;
  }

  String log() throws IOException {
    return new String(Files.readAllBytes(folder.resolve("log")), UTF_8);
  }

  @Override
  public void close() throws IOException {
    try (Stream<Path> files = Files.walk(folder)) {
      for (Path file : files.sorted(Comparator.reverseOrder()).toList()) Files.delete(file);
    }
  }

  private Process startJvm(Class<?> main) throws IOException {
    // With no umask, nothing that the application makes is private by chance.
    List<String> command = new ArrayList<>(List.of("/bin/sh", "-c", "umask 0 && exec \"$@\"", "sh",
        System.getProperty("java.home") + "/bin/java", "-Xcheck:jni",
        "-XX:-UsePerfData", "-XX:TieredStopAtLevel=1", "-cp", System.getProperty("java.class.path")));
    for (String name : List.of("java.library.path", "zo.assets", "zo.english")) {
      command.add("-D" + name + "=" + System.getProperty(name));
    }
    command.add(main.getName());
    ProcessBuilder builder = new ProcessBuilder(command).redirectError(folder.resolve("log").toFile());
    builder.environment().put("ZO_DATA_DIR", file("").toString());
    builder.environment().put("ZO_LOG", "error");
    builder.environment().remove("JAVA_TOOL_OPTIONS");
    return builder.start();
  }

  private Outcome outcomeOf(Process process) throws Exception {
    String output = new String(process.getInputStream().readAllBytes(), UTF_8);
    return new Outcome(process.waitFor(), output, log());
  }
}
