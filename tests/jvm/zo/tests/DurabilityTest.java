package zo.tests;

import static com.vel.android.velime.KYRIME.KYREngine.ERR_FILE_IO;
import static zo.tests.Expect.*;

import java.io.BufferedReader;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.locks.LockSupport;

/** A word whose addition was acknowledged is there at the next start, whatever happens in between. */
final class DurabilityTest {
  private static final int KILLS = 25;
  private static final int LONGEST_LIFE_NANOS = 15_000_000;
  private static final int WORDS_PER_LIFE = 200; // so that all lives together cannot fill the model
  private static final int KILLED = 128 + 9;

  @Test
  static void killedAtRandomMoments(Device device) throws Exception {
    Random random = new Random();
    List<String> acknowledged = new ArrayList<>();
    for (int life = 0; life < KILLS; life++) {
      Process process = device.launch(addsWordsUntilKilled(life * WORDS_PER_LIFE, List.copyOf(acknowledged)));
      try (BufferedReader output = process.inputReader()) {
        String first = output.readLine();
        expect(first != null, device.log());
        LockSupport.parkNanos(random.nextInt(LONGEST_LIFE_NANOS));
        process.toHandle().destroyForcibly(); // unlike the process's own method, this leaves its output readable
        expectEqual(process.waitFor(), KILLED);
        acknowledged.add(first);
        output.lines().forEach(acknowledged::add);
      }
    }
    device.run(app -> expectAllOf(app, acknowledged));
  }

  @Test
  static void theDiskFillsUp(Device device) throws Exception {
    device.run(app -> {
      List<String> acknowledged = new ArrayList<>();
      app.withRoomFor(1000, unused -> {
        int status;
        while ((status = app.handler.nativeDLMAddWord(word(acknowledged.size()))) == 0) {
          acknowledged.add(word(acknowledged.size()));
        }
        expectEqual(status, ERR_FILE_IO);
        expect(acknowledged.size() > 10, acknowledged);
      });
      Files.write(app.file("acknowledged"), acknowledged);
    });
    List<String> acknowledged = Files.readAllLines(device.file("acknowledged"));
    device.run(app -> expectAllOf(app, acknowledged));
  }

  @Test
  static void aFailedWriteLeavesTheFilesAsTheyWere(Device device) throws Exception {
    device.run(app -> {
      app.userData.add("zorp");
      app.userData.save();
      List<byte[]> saved = contentsOfDataFiles(app);
      app.write("the quick brown fox");
      app.withRoomFor(40, unused -> {
        expectEqual(app.handler.nativeDLMAddWord("blorf"), ERR_FILE_IO);
        expectEqual(app.engine.nativeScanArticleForCustomWord("the quuxes".toCharArray()), ERR_FILE_IO);
        expectEqual(app.handler.nativeDLMExport(), ERR_FILE_IO);
        expectEqual(app.engine.nativeSTMFlush(), ERR_FILE_IO);
      });
      expectEqual(contentsOfDataFiles(app).toArray(), saved.toArray());
      expectOk(app.handler.nativeDLMExport());
    });
    device.run(app -> expectAllOf(app, List.of("zorp")));
  }

  @Test
  static void aMigrationWithoutRoomLeavesTheOldWordsForTheNextStart(Device device) throws Exception {
    byte[] image = OldDictionary.image(OldDictionary.OLD_SIZE, "cat", "zorp");
    // The first limit stops the transfer file, the second only the model's export.
    for (int room : List.of(10, 60)) {
      Files.deleteIfExists(device.file("app_db/dlm_export"));
      Files.write(device.file("udb"), image);
      device.runUnstarted(app -> app.withRoomFor(room, App::start));
      expectEqual(Files.readAllBytes(device.file("udb")), image);
      expect(Files.notExists(device.file("udb.bak")), device.log());
      device.run(app -> expectEqual(app.userData.words(), List.of("cat", "zorp")));
      expect(Files.notExists(device.file("udb")), device.log());
    }
  }

  /** Checks what earlier lives were promised, then prints each word as soon as its addition is acknowledged. */
  private static App.Step addsWordsUntilKilled(int firstNumber, List<String> promised) {
    return app -> {
      expectAllOf(app.start(), promised);
      for (int i = 0; i < WORDS_PER_LIFE; i++) {
        expectOk(app.handler.nativeDLMAddWord(word(firstNumber + i)));
        System.out.print(word(firstNumber + i) + "\n");
      }
      while (true) app.userData.save();
    };
  }

  private static String word(int number) {
    StringBuilder word = new StringBuilder("zq");
    Integer.toString(number).chars().forEach(digit -> word.append((char) (digit - '0' + 'a')));
    return word.toString();
  }

  private static void expectAllOf(App app, List<String> words) {
    List<String> lost = new ArrayList<>(words);
    lost.removeAll(app.userData.words());
    expectEqual(lost, List.of());
  }

  private static List<byte[]> contentsOfDataFiles(App app) throws Exception {
    List<byte[]> contents = new ArrayList<>();
    try (var files = Files.list(app.file("app_db"))) {
      for (var file : files.sorted().toList()) contents.add(Files.readAllBytes(file));
    }
    return contents;
  }
}
