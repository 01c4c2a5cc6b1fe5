package zo.tests;

import static com.vel.android.velime.KYRIME.KYREngine.*;
import static zo.tests.Expect.*;

import com.vel.android.velime.KYRIME.KYREngine;
import java.io.FileDescriptor;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Random;
import java.util.stream.Stream;

/** Nothing that Java can pass may crash the library. */
final class BadInputTest {
  private static final int BAD_PARAM = 27;
  private static final int RANDOM_CALLS = 20_000;
  private static final int CALLS_BETWEEN_SET_UPS = 100;

  private static final int[] INTS = {0, 0, 1, 1, 2, 3, 17, 64, 65, 120, 215, 255, 0x0109, 0xFFFF, 0x10002, -1, -2,
      Integer.MIN_VALUE, Integer.MAX_VALUE};
  private static final String[] TEXTS = {null, "", " ", "a", "the", "zorp", "teh cat, don't. ", "a|b", "\0", "\ud800x",
      "\uffff\ufeff", "x".repeat(64), "x".repeat(65), "ab ".repeat(22_000)};

  @Test
  static void refusalsHaveTheirStatusAndChangeNothing(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      expectOk(app.handler.nativeDLMAddWord("zq"));
      List<String> before = app.offers("ca");

      for (int status : List.of(engine.nativeContextFill(null), engine.nativeNoteWordCommit(null),
          engine.nativeReselectWord(null), engine.nativeNoteWordChanged("a", 0, 1, null), engine.nativeSMEinit(null),
          engine.nativeSMEfindNextError(null, null, null), engine.nativeProcessTrace(null),
          engine.nativeProcessTrace(new int[1]), app.handler.nativeDLMAddWord(null))) {
        expectEqual(status, ERR_JNI);
      }
      expectEqual(engine.nativeScanArticleForCustomWord(null), ERR_ARRAY_PIN);
      expectEqual(engine.nativeASDBAddWord(new char[2], null), ERR_ARRAY_PIN);
      expectEqual(app.handler.nativeDLMGetWordAll(null), ERR_ARRAY_PIN);
      expectEqual(engine.nativeASDBAddWord(new char[2], new char[1000]), ERR_WORD_TOO_LONG);
      expectEqual(engine.nativeReselectWord("x".repeat(65)), ERR_GENERAL);
      expectEqual(engine.nativeNoteWordChanged("my cat", -1, 2, "dog"), ERR_ENGINE);
      for (int length : List.of(-1, 4, 65)) expectEqual(engine.nativeIsKnownWord("the".toCharArray(), length), 0);
      expectEqual(engine.nativeGetCandString(-1), null);
      expectEqual(engine.nativeSTMGetKeySymbol(-1, 10), '\0');
      // Cut to 16 bits, this length would name the word "zq".
      expectEqual(app.handler.nativeDLMDelWord("zq" + "x".repeat(1 << 16)), BAD_PARAM);

      expectEqual(app.list().words(), before);
      expectEqual(app.userData.words(), List.of("zq"));
    });
  }

  @Test
  static void beforeStartUpEveryNativeDeclines(Device device) throws Exception {
    device.runUnstarted(app -> {
      Random random = new Random(1);
      for (Method method : nativesOf(app)) {
        if (method.getName().equals("nativeInitial")) continue;
        for (int i = 0; i < 20; i++) {
          Object result = callAtRandom(app, method, random);
          expect(Arrays.asList(null, 0, ERR_GENERAL, false, '\0').contains(result), method + " gave " + result);
        }
      }
      expect(!app.knows("the"), "nothing is known");
      try (var files = Files.list(app.file("app_db"))) {
        expectEqual(files.toList(), List.of());
      }
      expectEqual(app.start().write("teh"), "the");
    });
  }

  @Test
  static void anyNativeTakesAnyArgumentsInAnyOrder(Device device) throws Exception {
    device.run(app -> {
      List<Method> natives = nativesOf(app);
      Random random = new Random(2);
      for (int call = 0; call < RANDOM_CALLS; call++) {
        // Without this, most calls would find an engine that has no language or keyboard left.
        if (call % CALLS_BETWEEN_SET_UPS == 0) app.start().typist.tap("teh");
        callAtRandom(app, natives.get(random.nextInt(natives.size())), random);
      }
      expectOk(app.handler.nativeDLMExport());
      expectOk(app.handler.nativeDLMReload());
    });
    device.run(app -> expectAmong(app.offers("hrllo"), "hello"));
  }

  private static List<Method> nativesOf(App app) {
    return Stream.of(app.engine, app.handler)
        .flatMap(owner -> Stream.of(owner.getClass().getDeclaredMethods()))
        .filter(method -> Modifier.isNative(method.getModifiers()))
        .sorted(Comparator.comparing(Method::toString))
        .toList();
  }

  private static Object callAtRandom(App app, Method method, Random random) throws Exception {
    Object[] arguments = Stream.of(method.getParameterTypes()).map(type -> argument(type, random)).toArray();
    return method.invoke(method.getDeclaringClass() == KYREngine.class ? app.engine : app.handler, arguments);
  }

  @SuppressWarnings("removal") // The library overwrites an Integer.
  private static Object argument(Class<?> type, Random random) {
    int number = INTS[random.nextInt(INTS.length)];
    String text = TEXTS[random.nextInt(TEXTS.length)];
    if (type == int.class) return number;
    if (type == char.class) return (char) number;
    if (type == boolean.class) return random.nextBoolean();
    if (type == float.class) return number == -1 ? Float.NaN : number / 2f;
    if (text == null || type == String.class) return text;
    if (type == char[].class) return text.toCharArray();
    if (type == Integer.class) return new Integer(number);
    if (type == long[].class) return new long[] {number, number};
    if (type == FileDescriptor[].class) return new FileDescriptor[] {new FileDescriptor(), null};
    if (type == int[].class) {
      int length = random.nextBoolean() ? 2 : Math.min(text.length(), 2500);
      return (random.nextBoolean() ? random.ints(length, 0, 320) : random.ints(length)).toArray();
    }
    return null;
  }
}
