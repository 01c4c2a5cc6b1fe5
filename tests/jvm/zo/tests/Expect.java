package zo.tests;

import java.util.Collection;
import java.util.Objects;

/** The tests' assertions. A failure's stack trace names the line. */
final class Expect {
  private Expect() {}

  static void expect(boolean condition, Object evidence) {
    if (!condition) throw new AssertionError(evidence);
  }

  static void expectEqual(Object actual, Object expected) {
    expect(Objects.deepEquals(actual, expected), "expected " + expected + " but got " + actual);
  }

  static void expectOk(int status) {
    expectEqual(status, 0);
  }

  static void expectAmong(Collection<String> words, String word) {
    expect(words.contains(word), word + " is not among " + words);
  }

  static void expectNotAmong(Collection<String> words, String word) {
    expect(!words.contains(word), word + " is among " + words);
  }
}
