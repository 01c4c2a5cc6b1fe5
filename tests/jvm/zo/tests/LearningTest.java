package zo.tests;

import static com.vel.android.velime.KYRIME.KYREngine.*;
import static zo.tests.Expect.*;

import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;

/** What the engine learns, and what of it is there at the next start. */
final class LearningTest {
  private static final int MODEL_DUMP_SIZE = 1_249_856;
  private static final int TOUCH_DUMP_SIZE = 112_233;

  @Test
  static void addedAndDeletedWordsSurviveARestart(Device device) throws Exception {
    device.run(app -> {
      expect(!app.knows("zorp"), "unknown at first");
      expectOk(app.handler.nativeDLMAddWord("zorp"));
      expectEqual(app.handler.nativeDLMAddWord("zorp"), ERR_GENERAL);
      expectEqual(app.handler.nativeDLMAddWord("house"), ERR_GENERAL);
    });
    device.run(app -> {
      expectEqual(app.handler.nativeDLMGetWordCount(), 1);
      expectEqual(app.handler.nativeDLMGetWordAll(new char[MAX_WORD_LENGTH]), -1);
      expectEqual(app.userData.words(), List.of("zorp"));
      expectAmong(app.offers("zotp"), "zorp");
      expectOk(app.handler.nativeDLMDelWord("zorp"));
    });
    device.run(app -> {
      expectEqual(app.userData.words(), List.of());
      expectNotAmong(app.offers("zotp"), "zorp");
    });
  }

  @Test
  static void anArticleGivesItsPlausibleNewWords(Device device) throws Exception {
    device.run(app -> {
      expectOk(app.engine.nativeScanArticleForCustomWord("\ufeffThe blorf met a zq, abc123 and zorp.".toCharArray()));
      // Only the first 10,240 units are read, and no word is cut in two.
      expectOk(app.engine.nativeScanArticleForCustomWord((" ".repeat(10_230) + "glib quuxification").toCharArray()));
    });
    device.run(app -> expectEqual(app.userData.words(), List.of("blorf", "zorp")));
  }

  @Test
  static void habitsAreKeptOnlyByAnExport(Device device) throws Exception {
    App.Step learnHabit = app -> {
      expectNotAmong(app.typist.moveBehind("purple ").words(), "elephants");
      for (int i = 0; i < 3; i++) {
        app.typist.moveBehind("");
        app.write("purple elephants");
      }
      expectAmong(app.typist.moveBehind("purple ").words(), "elephants");
    };
    device.run(app -> {
      expectOk(app.handler.nativeDLMExport());
      learnHabit.run(app);
      expectOk(app.handler.nativeDLMFlush());
      expectOk(app.engine.nativeDLMReload());
      learnHabit.run(app);
    });
    device.run(app -> {
      learnHabit.run(app);
      expectOk(app.handler.nativeDLMExport());
    });
    device.run(app -> expectAmong(app.typist.moveBehind("purple ").words(), "elephants"));
  }

  @Test
  static void anEditTeachesTheNewWordInItsPlace(Device device) throws Exception {
    device.run(app -> {
      app.write("my purple cat");
      for (int i = 0; i < 3; i++) expectOk(app.engine.nativeNoteWordChanged("my purple cat", 10, 3, "walrus"));
      expectAmong(app.typist.moveBehind("my purple ").words(), "walrus");
    });
  }

  @Test
  static void theTouchModelIsSavedRestoredAndReset(Device device) throws Exception {
    String dump = "app_db/stm_dump";
    device.run(app -> {
      app.write("the quick brown fox");
      expectOk(app.engine.nativeSTMFlush());
    });
    byte[] trained = Files.readAllBytes(device.file(dump));
    expectEqual(trained.length, TOUCH_DUMP_SIZE);

    device.run(app -> expectOk(app.engine.nativeSTMFlush()));
    long kept = bytesInUse(Files.readAllBytes(device.file(dump)));
    expectEqual(kept, bytesInUse(trained));

    device.run(app -> {
      expectOk(app.engine.nativeSTMReset());
      expectOk(app.engine.nativeSTMFlush());
    });
    expect(bytesInUse(Files.readAllBytes(device.file(dump))) < kept, "the taps are gone");
  }

  @Test
  static void damagedFilesCostNoWord(Device device) throws Exception {
    device.run(app -> expectOk(app.handler.nativeDLMAddWord("zorp")));
    byte[] garbage = new byte[MODEL_DUMP_SIZE];
    Arrays.fill(garbage, (byte) 0xFF);
    Files.write(device.file("app_db/dlm_dump"), garbage);
    Files.write(device.file("app_db/stm_dump"), Arrays.copyOf(garbage, TOUCH_DUMP_SIZE));
    device.run(app -> {
      expectEqual(app.userData.words(), List.of("zorp"));
      byte[] export = Files.readAllBytes(app.file("app_db/dlm_export"));
      Files.write(app.file("app_db/dlm_export"), Arrays.copyOf(export, export.length - 5));
      expectEqual(app.handler.nativeDLMReload(), ERR_ENGINE);
      expectEqual(app.userData.words(), List.of("zorp"));
      expectAmong(app.offers("zotp"), "zorp");
    });
  }

  @Test
  static void anOldDictionaryMovesIntoTheModel(Device device) throws Exception {
    for (int size : List.of(OldDictionary.OLD_SIZE, OldDictionary.CURRENT_SIZE)) {
      Files.deleteIfExists(device.file("app_db/dlm_export"));
      Files.write(device.file("udb"), OldDictionary.image(size, "cat", "zorp"));
      device.run(app -> {});
      expect(Files.notExists(device.file("udb")) && Files.notExists(device.file("udb.bak")), device.log());
      device.run(app -> expectEqual(app.userData.words(), List.of("cat", "zorp")));
    }
  }

  @Test
  static void aDamagedOldDictionaryIsKeptAsABackup(Device device) throws Exception {
    byte[] image = OldDictionary.image(OldDictionary.OLD_SIZE, "zorp");
    image[OldDictionary.CHECKSUM_OFFSET] ^= 1;
    Files.write(device.file("udb"), image);
    device.run(app -> expectEqual(app.write("teh"), "the"));
    expectEqual(Files.readAllBytes(device.file("udb.bak")), image);
  }

  private static long bytesInUse(byte[] dump) {
    long count = 0;
    for (byte value : dump) count += value != 0 ? 1 : 0;
    return count;
  }
}
