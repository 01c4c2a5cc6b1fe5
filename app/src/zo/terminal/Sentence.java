package zo.terminal;

import com.vel.android.velime.KYRIME.KYREngine;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Function;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** The text that one line of input becomes. Its words go through the engine; the rest stays as it was written. */
final class Sentence {
  /** A word as it was entered, what the engine offered, and where the committed word stands in the text. */
  record Entry(String input, Candidates candidates, int start, String word) {
    int end() {
      return start + word.length();
    }
  }

  private static final Pattern WORD = Pattern.compile("[\\p{L}\\p{N}](?:[\\p{L}\\p{M}\\p{N}']*[\\p{L}\\p{M}\\p{N}])?");

  private final Typist typist;
  private final StringBuilder text = new StringBuilder();
  private final List<Entry> entries = new ArrayList<>();

  /** Enters each word of the line with the gesture, and commits its default. */
  Sentence(Typist typist, String line, Function<String, Candidates> gesture) {
    this.typist = typist;
    int done = 0;
    for (Matcher word = WORD.matcher(line); word.find(); done = word.end()) {
      text.append(line, done, word.start());
      enter(word.group(), gesture);
    }
    text.append(line, done, line.length());
  }

  String text() {
    return text.toString();
  }

  List<Entry> entries() {
    return entries;
  }

  Candidates predictions() {
    return typist.moveBehind(text + " ");
  }

  /** Replaces the last word by another of its candidates. */
  void pick(int index) {
    if (entries.isEmpty()) throw new Failure("Type a word first.");
    Entry last = entries.get(entries.size() - 1);
    List<String> offered = last.candidates().words();
    if (index < 0 || index >= offered.size()) throw new Failure("The last word has no such candidate.");

    // The engine restores the list, though not always in the same order.
    typist.moveBehind(text.substring(0, last.start()));
    int place = typist.reselect(last.word()).words().indexOf(offered.get(index));
    if (place < 0) throw new Failure("The engine no longer offers that candidate.");
    String word = typist.commit(place);
    text.replace(last.start(), last.end(), word);
    entries.set(entries.size() - 1, new Entry(last.input(), last.candidates(), last.start(), word));
  }

  private void enter(String input, Function<String, Candidates> gesture) {
    typist.moveBehind(text());
    Candidates candidates = input.length() <= KYREngine.MAX_WORD_LENGTH ? gesture.apply(input) : Candidates.NONE;
    String word = candidates.isEmpty() ? input : typist.commit(candidates.defaultIndex());
    entries.add(new Entry(input, candidates, text.length(), word));
    text.append(word);
  }
}
