package zo.terminal;

import com.vel.android.velime.KYRIME.KYREngine;
import java.io.PrintStream;
import java.util.List;
import java.util.StringJoiner;
import java.util.function.Consumer;
import java.util.function.Function;

/** Answers one line of input at a time: a text to type, or a command. */
final class Terminal {
  private record Command(String name, String argument, String help, Consumer<String> action) {}

  private static final int SHOWN_CANDIDATES = 6;

  private final List<Command> commands = List.of(
      new Command(":draw", "TEXT", "draw each word as one trace across the keys", this::draw),
      new Command(":pick", "NUMBER", "replace the last word by another of its candidates", this::pick),
      new Command(":check", "[TEXT]", "look for wrong words in a text, or in the last sentence", this::check),
      new Command(":add", "WORD", "add a word of your own", this::add),
      new Command(":scan", "TEXT", "add the unknown words of a text", this::scan),
      new Command(":delete", "WORD", "delete a word", this::delete),
      new Command(":words", "", "list your words", unused -> listWords()),
      new Command(":help", "", "show this list", unused -> help()));

  private final KYREngine engine;
  private final Typist typist;
  private final UserData userData;
  private final PrintStream out;
  private Sentence sentence;

  Terminal(KYREngine engine, KeyLayout layout, PrintStream out) {
    this.engine = engine;
    this.typist = new Typist(engine, layout);
    this.userData = new UserData(engine);
    this.out = out;
    this.sentence = new Sentence(typist, "", typist::tap);
  }

  void answer(String line) {
    if (line.startsWith(":")) {
      String[] parts = line.split("\\s+", 2);
      run(parts[0], parts.length > 1 ? parts[1] : "");
    } else if (!line.isEmpty()) {
      write(line, typist::tap);
    }
  }

  private void run(String name, String argument) {
    Command command = commands.stream().filter(known -> known.name().equals(name)).findFirst()
        .orElseThrow(() -> new Failure("There is no command " + name + ". Try :help."));
    if (command.argument().isEmpty() != argument.isEmpty() && !command.argument().startsWith("[")) {
      throw new Failure("Usage: " + usageOf(command));
    }
    command.action().accept(argument);
  }

  private void write(String line, Function<String, Candidates> gesture) {
    sentence = new Sentence(typist, line, gesture);
    int width = sentence.entries().stream().mapToInt(entry -> entry.input().length()).max().orElse(1);
    for (Sentence.Entry entry : sentence.entries()) {
      out.printf("  %-" + width + "s | %s%n", entry.input(), numbered(entry.candidates()));
    }
    finishSentence();
  }

  private void finishSentence() {
    out.println(sentence.text());
    List<String> next = sentence.predictions().words();
    out.println("  next: " + String.join(", ", next.subList(0, Math.min(next.size(), SHOWN_CANDIDATES))));
    userData.save();
  }

  private void draw(String line) {
    write(line, typist::draw);
  }

  private void pick(String number) {
    if (!number.matches("[0-9]{1,3}")) throw new Failure("Give the number of a candidate.");
    sentence.pick(Integer.parseInt(number) - 1);
    finishSentence();
  }

  private void check(String text) {
    List<Doubt> doubts = Doubt.findAll(engine, text.isEmpty() ? sentence.text() : text);
    if (doubts.isEmpty()) out.println("Nothing looks wrong. (Only words typed lately can be doubted.)");
    for (Doubt doubt : doubts) {
      List<String> others = doubt.candidates().stream().filter(word -> !word.equals(doubt.word())).toList();
      out.printf("\"%s\" at column %d might be: %s%n", doubt.word(), doubt.start() + 1, String.join(", ", others));
    }
  }

  private void add(String word) {
    out.printf(userData.add(word) ? "Added \"%s\".%n" : "\"%s\" is known already.%n", word);
  }

  private void scan(String text) {
    List<String> added = userData.scan(text);
    out.println(added.isEmpty() ? "No new words." : "Added: " + String.join(", ", added));
  }

  private void delete(String word) {
    userData.delete(word);
    out.printf("Deleted \"%s\".%n", word);
  }

  private void listWords() {
    List<String> words = userData.words();
    out.println(words.isEmpty() ? "No words yet." : String.join(", ", words));
  }

  private void help() {
    out.println("A line of text is tapped letter by letter. Each word's default, in brackets, is committed.");
    for (Command command : commands) out.printf("  %-14s %s%n", usageOf(command), command.help());
    out.println("What is learned is saved as you go. Ctrl-D ends the program.");
  }

  private static String usageOf(Command command) {
    return (command.name() + " " + command.argument()).strip();
  }

  /** The first few candidates, and the default wherever it stands. */
  private static String numbered(Candidates candidates) {
    if (candidates.isEmpty()) return "(kept as written)";
    StringJoiner row = new StringJoiner("  ");
    for (int i = 0; i < candidates.words().size(); i++) {
      String entry = (i + 1) + " " + candidates.words().get(i);
      if (i == candidates.defaultIndex()) {
        row.add("[" + entry + "]");
      } else if (i < SHOWN_CANDIDATES) {
        row.add(entry);
      }
    }
    return row.toString();
  }
}
