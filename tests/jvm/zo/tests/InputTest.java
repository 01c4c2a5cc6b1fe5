package zo.tests;

import static com.vel.android.velime.KYRIME.KYREngine.*;
import static zo.tests.Expect.*;

import com.vel.android.velime.KYRIME.KYREngine;
import java.nio.file.Files;
import java.util.List;
import java.util.Map;
import java.util.stream.IntStream;
import zo.terminal.Candidates;
import zo.terminal.Doubt;

/** From taps, keys and traces to candidates, and on to the committed text. */
final class InputTest {
  private static final int KEY_A = 10, KEY_C = 21, KEY_T = 4;
  private static final int SOURCE_LANGUAGE = 2;
  private static final int NO_INIT = 2, INPUT_IN_PROGRESS = 64;

  @Test
  static void correctsCompletesAndPredicts(Device device) throws Exception {
    device.run(app -> {
      Map.of("teh", "the", "recieve", "receive", "dont", "don't", "Hrllo", "Hello").forEach((typed, meant) -> {
        app.typist.moveBehind("");
        expectEqual(app.typist.tap(typed).defaultWord(), meant);
      });

      int index = app.offers("tomorr").indexOf("tomorrow");
      expectEqual(app.engine.nativeGetCandString(index), "tomorr<ow>");
      expectEqual(app.engine.nativeGetWordSrcType(index), SOURCE_LANGUAGE);
      expect(!app.engine.nativeIsSCWord(index), "a completion is no correction");
      expect(app.engine.nativeIsSCWord(app.offers("recieve").indexOf("receive")), "a correction");
      expectEqual(List.of(app.engine.nativeGetWCLString().split("\\|")),
          IntStream.range(0, app.engine.nativeGetCandCount()).mapToObj(app.engine::nativeGetCandString).toList());

      app.write("thank");
      expectEqual(app.list().words().get(0), "you");
      expectOk(app.engine.nativeContextFill("in the united "));
      expectEqual(app.engine.nativeGetCandString(0), null);
      expectOk(app.engine.nativeBuildCandList());
      expectEqual(app.list().words().get(0).toLowerCase(), "states");
      expectOk(app.engine.nativeContextBreak());
      expect(!app.list().words().get(0).equalsIgnoreCase("states"), app.list());
      for (String ended : List.of("thank\n", "thank  ")) {
        expect(!app.typist.moveBehind(ended).words().get(0).equals("you"), app.list());
      }
    });
  }

  @Test
  static void everyKindOfInputSpellsTheSameWord(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      expectOk(engine.nativeProcessKey(KEY_C));
      expectOk(engine.nativeProcessTap(KEY_A, -1, 200));
      expectOk(engine.nativeProcessKeyBySymbol('t', true));
      engine.nativeAddSymbol('s');
      expectEqual(engine.nativeGetExactWord(), "cats");
      expectAmong(app.list().words(), "cats");
      engine.nativeClearOneSymb();
      expectEqual(app.list().defaultWord(), "cat");
      engine.nativeClearAllSymb();
      expectEqual(engine.nativeGetExactWord(), null);

      expectOk(engine.nativeProcessKeyOnly(KEY_C));
      expectOk(engine.nativeProcessTapOnly(KEY_T, app.key('a').x(), app.key('a').y()));
      expectOk(engine.nativeProcessKeyBySymbolOnly('t', true));
      engine.nativeAddSymbolOnly('s', SHIFT - 1);
      expectEqual(engine.nativeGetExactWord(), "catS");
      engine.nativeClearOneSymbOnly();
      expectEqual(engine.nativeGetCandString(0), null);
      expectOk(engine.nativeBuildCandList());
      expectEqual(app.list().defaultWord(), "cat");
    });
  }

  @Test
  static void shiftLastsOneLetterAndCapsLockAll(Device device) throws Exception {
    device.run(app -> Map.of(UNSHIFTED, "cat", SHIFT, "Cat", CAPS_LOCK, "CAT").forEach((mode, word) -> {
      app.engine.nativeClearAllSymb();
      app.engine.nativeSetShiftMode(mode);
      for (int key : List.of(KEY_C, KEY_A, KEY_T)) app.engine.nativeProcessKey(key);
      expectEqual(app.list().defaultWord(), word);
    }));
  }

  @Test
  static void aKeypadTakesMultitapAndAmbiguousKeys(Device device) throws Exception {
    Files.writeString(device.file("app_db/kdb_0209.cfg"), """
        keyboard,0x09,0x02,200,100
        Key,2,0,0,0,99,99,3,0x61|0x62|0x63
        Key,8,0,100,0,199,99,3,0x74|0x75|0x76
        """);
    device.run(app -> {
      KYREngine engine = app.engine;
      expectOk(engine.nativeSetKdb(0x0209, 0, false, 0.5f));
      engine.nativeSetInputMode(0);
      engine.nativeSetKdbPage(0);
      expectEqual(engine.nativeSTMGetKeySymbol(150, 50), 't');

      engine.nativeSetMultiTapMode();
      for (int key : List.of(2, 2, 2)) engine.nativeProcessKey(key);
      engine.nativeSetMultiTapDone();
      for (int key : List.of(2, 8)) engine.nativeProcessKey(key);
      expectEqual(engine.nativeGetExactWord(), "cat");

      engine.nativeClearAllSymb();
      engine.nativeSetAmbigiousMode();
      for (int key : List.of(2, 8, 8)) engine.nativeProcessKey(key);
      expectEqual(app.list().defaultWord(), "but");
    });
  }

  @Test
  static void aLockedWordBeginsEveryCandidate(Device device) throws Exception {
    device.run(app -> {
      expectOk(app.engine.nativeLockWord(app.offers("cst").indexOf("cat")));
      List<String> words = app.typist.tap("s").words();
      expectAmong(words, "cats");
      expect(words.stream().allMatch(word -> word.startsWith("cat")), words);
    });
  }

  @Test
  static void aTrialTapLeavesNoTrace(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      engine.nativePreRegCorrectDone();
      List<String> undisturbed = app.offers("car");

      app.offers("ca");
      expectOk(engine.nativePreRegCorrect(app.key('t').x(), app.key('t').y()));
      expectEqual(engine.nativeGetExactWord(), "cat");
      engine.nativePreRegCorrectDone();
      expectEqual(app.typist.tap("r").words(), undisturbed);
      engine.nativePreRegCorrectDone();
      expectEqual(engine.nativeGetExactWord(), "car");

      // The roll-back must not bring back a language that has been freed.
      expectOk(engine.nativePreRegCorrect(app.key('t').x(), app.key('t').y()));
      engine.nativeReleaseBuffer();
      engine.nativePreRegCorrectDone();
      expectNotAmong(app.offers("teh"), "the");
    });
  }

  @Test
  static void tracesGiveWords(Device device) throws Exception {
    device.run(app -> {
      for (String word : List.of("the", "hello", "world", "keyboard", "Quick")) {
        app.typist.moveBehind("");
        expectEqual(app.typist.draw(word).defaultWord(), word);
      }

      // A shortcut that lies along the path must not spoil the match.
      app.typist.moveBehind("");
      Candidates matched = app.typist.draw("the");
      app.typist.moveBehind("");
      expectOk(app.engine.nativeASDBAddWord("thee".toCharArray(), "x".toCharArray()));
      expectEqual(app.typist.draw("the"), matched);

      // A slow finger: more points than the library keeps. The end of the trace must survive.
      int[] trace = app.layout.traceOf("world");
      int repeats = 40;
      int[] slow = IntStream.range(0, trace.length * repeats).map(i -> trace[i / 2 / repeats * 2 + i % 2]).toArray();
      app.engine.nativeClearAllSymb();
      expectOk(app.engine.nativeProcessTrace(slow));
      expectEqual(app.list().defaultWord(), "world");
    });
  }

  @Test
  static void aReselectedWordHasItsCandidatesAndTakesBackspace(Device device) throws Exception {
    device.run(app -> {
      List<String> offered = app.offers("teh");
      expectEqual(app.write("teh cat"), "the cat");
      app.typist.moveBehind("");
      Candidates restored = app.typist.reselect("the");
      expectEqual(restored.defaultWord(), "the");
      expect(restored.words().containsAll(offered.subList(0, 4)), restored + " after " + offered);
      expectEqual(app.engine.nativeSetSpellCorrectionMode(0), INPUT_IN_PROGRESS);
      app.engine.nativeClearOneSymb();
      expectEqual(app.engine.nativeGetExactWord().length(), 2);
    });
  }

  @Test
  static void theEditorDoubtsAWordThatTheNextOneContradicts(Device device) throws Exception {
    device.run(app -> {
      String text = app.write("we went to new york");
      expectEqual(Doubt.findAll(app.engine, text), List.of());

      app.typist.moveBehind("");
      text = app.write("hood morning to you");
      expectEqual(text, "hood morning to you");
      List<Doubt> doubts = Doubt.findAll(app.engine, text);
      expectEqual(doubts.stream().map(Doubt::word).toList(), List.of("hood"));
      expectEqual(doubts.get(0).candidates().get(0), "good");

      expectEqual(findNextError(app.engine), NO_INIT);
      expectEqual(app.engine.nativeSMEgetCandidate(0), null);
      expectEqual(app.write("teh"), "the");
    });
  }

  @SuppressWarnings("removal") // The library overwrites the boxes.
  private static int findNextError(KYREngine engine) {
    return engine.nativeSMEfindNextError(new Integer(0), new Integer(0), new Integer(0));
  }
}
