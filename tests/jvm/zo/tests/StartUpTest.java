package zo.tests;

import static com.vel.android.velime.KYRIME.KYREngine.*;
import static zo.terminal.Installation.ENGLISH;
import static zo.tests.Expect.*;

import android.content.res.AssetManager;
import com.vel.android.velime.KYRIME.util.KYRForProvider;
import java.io.File;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.Arrays;
import java.util.List;

/** Starting the engine, and giving it languages and keyboards. */
final class StartUpTest {
  private static final int NO_DEFAULT = 255;
  private static final int EDITOR_UNAVAILABLE = 97;

  @Test
  static void aFailedStartCanBeRepeatedAndAGoodOneHappensOnce(Device device) throws Exception {
    device.runUnstarted(app -> {
      expectEqual(app.engine.nativeInitial(null), -1);
      expectEqual(app.engine.nativeInitial(new AssetManager(null)), -1);
      expectEqual(app.engine.nativeInitial(new AssetManager(app.file("nowhere").toString())), -1);
      expectEqual(app.handler.nativeInitial(app.installation.assetManager()), 1);
      expectEqual(app.engine.nativeGetCandCount(), 0);
      expectEqual(app.engine.nativeGetActiveWordIndex(), NO_DEFAULT);

      // The fallback keyboard serves until another is chosen; the editor waits for the word sources.
      app.installation.selectEnglish(app.engine);
      expectAmong(app.offers("teh"), "the");
      expectEqual(app.engine.nativeSMEinit("the cat"), EDITOR_UNAVAILABLE);

      KYRForProvider provider = new KYRForProvider();
      expectEqual(provider.nativeInitial(null), 1);
      expectEqual(provider.nativeGetExactWord(), "teh");
    });
  }

  @Test
  static void aLanguageMayLieInsideALargerFile(Device device) throws Exception {
    device.run(app -> {
      int offset = 1234;
      byte[] image = Files.readAllBytes(app.installation.english());
      Path bundle = Files.write(app.file("bundle"), new byte[offset]);
      Files.write(bundle, Arrays.copyOf(image, image.length + 99), StandardOpenOption.APPEND);

      app.engine.nativeReleaseBuffer();
      expect(!app.knows("house"), "no language");
      try (FileInputStream file = new FileInputStream(bundle.toFile())) {
        setLanguages(app, file.getFD(), new int[] {ENGLISH, 0}, new long[] {offset, 0}, new long[] {image.length, 0});
        expect(file.available() >= 0, "the descriptor is still ours");
      }
      expectEqual(app.write("teh"), "the");
    });
  }

  @Test
  static void badLanguagesLeakNoDescriptor(Device device) throws Exception {
    record Case(int second, long offset, long firstLength, long secondLength, boolean englishAfterwards) {}
    device.run(app -> {
      long size = Files.size(app.installation.english());
      int other = 7;
      for (Case request : List.of(
          new Case(ENGLISH, 0, size, size, true),
          new Case(other, 0, size, -1, true),
          new Case(0, 1L << 32, size, 0, true),
          new Case(0, 0, (1L << 32) + 100, 0, true),
          new Case(other, 0, size + 1, size, false),
          new Case(0, 1, size - 1, 0, false),
          new Case(0, 0, 0, 0, false))) {
        app.installation.selectEnglish(app.engine);
        try (FileInputStream file = new FileInputStream(app.installation.english().toFile())) {
          setLanguages(app, file.getFD(), new int[] {ENGLISH, request.second()}, new long[] {request.offset(), 0},
              new long[] {request.firstLength(), request.secondLength()});
        }
        expect(app.offers("teh").contains("the") == request.englishAfterwards(), request);
        expect(!holdsOpen(app.installation.english()), request);
      }
    });
  }

  @Test
  static void aMissingKeyboardLeavesTheOldOne(Device device) throws Exception {
    device.run(app -> {
      expectEqual(app.engine.nativeSetKdb(0, 0, true, 0.5f), ERR_GENERAL);
      expectEqual(app.engine.nativeSetKdb(0x7709, 0, true, 0.5f), ERR_FILE_IO);
      expectEqual(app.engine.nativeSTMGetKeySymbol(app.key('g').x(), app.key('g').y()), 'g');
      expectEqual(app.write("teh"), "the");
    });
  }

  private static void setLanguages(App app, FileDescriptor file, int[] ids, long[] offsets, long[] lengths) {
    app.engine.nativeSetLanguage(ids, new FileDescriptor[] {file, file}, offsets, lengths);
  }

  private static boolean holdsOpen(Path file) throws Exception {
    for (File descriptor : new File("/proc/self/fd").listFiles()) {
      try {
        if (Files.isSameFile(descriptor.toPath(), file)) return true;
      } catch (NoSuchFileException closedMeanwhile) {
        // The listing's own descriptor, or one that another thread of the JVM closed since: not one that is held.
      }
    }
    return false;
  }
}
