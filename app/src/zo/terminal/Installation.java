package zo.terminal;

import android.content.res.AssetManager;
import com.vel.android.velime.KYRIME.KYREngine;
import com.vel.android.velime.KYRIME.KYRIME;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Set;

/** Where the application's files are, and how the engine starts from them. */
public record Installation(Path assets, Path english, Path data) {
  public static final int ENGLISH = 9;
  public static final int QWERTY = 0x0109;
  /** The middle part of each key, which the touch model never gives to a neighbour. */
  public static final float PROTECTED_KEY_FRACTION = 0.5f;
  /** The folders that hold the user's words are the user's alone. */
  public static final Set<PosixFilePermission> PRIVATE_FOLDER = PosixFilePermissions.fromString("rwx------");

  /** Reads the properties zo.assets and zo.english, and ZO_DATA_DIR, which the library reads too. */
  public static Installation fromEnvironment() {
    return new Installation(
        required("the property zo.assets", System.getProperty("zo.assets")),
        required("the property zo.english", System.getProperty("zo.english")),
        required("ZO_DATA_DIR", System.getenv("ZO_DATA_DIR")));
  }

  /** Loads the library and makes the engine ready for English on the QWERTY keyboard. */
  public KYREngine start() throws IOException {
    System.loadLibrary("zo");
    makePrivateFolder(data);
    makePrivateFolder(data.resolve("app_db"));
    KYREngine engine = new KYRIME();
    if (engine.nativeInitial(assetManager()) < 0) throw new Failure("The engine did not start.");
    selectEnglish(engine);
    Failure.check(engine.nativeSetKdb(QWERTY, 0, true, PROTECTED_KEY_FRACTION), "load the keyboard");
    engine.nativeSetMDB(KYREngine.MDB_NORMAL);
    engine.nativeSetSelLstMode(KYREngine.LIST_BOLD);
    engine.nativeContextBreak();
    return engine;
  }

  public AssetManager assetManager() {
    return new AssetManager(assets.toString());
  }

  public KeyLayout layout() throws IOException {
    return KeyLayout.read(assets.resolve(String.format("kyr_raw/kdb_%04x.cfg", QWERTY)));
  }

  /** The library copies the database, so the file may be closed at once. */
  public void selectEnglish(KYREngine engine) throws IOException {
    try (FileInputStream file = new FileInputStream(english.toFile())) {
      engine.nativeSetLanguage(new int[] {ENGLISH, 0}, new FileDescriptor[] {file.getFD(), null},
          new long[] {0, 0}, new long[] {Files.size(english), 0});
    }
  }

  /**
   * Makes a folder that is missing, with its parents, whatever the umask. A folder that is there already is left as it
   * is: it may be one the user chose.
   */
  public static void makePrivateFolder(Path folder) throws IOException {
    if (Files.exists(folder)) return;
    // The umask can only take permissions away, so the folder is never more open than this, even for a moment.
    Files.createDirectories(folder, PosixFilePermissions.asFileAttribute(PRIVATE_FOLDER));
    Files.setPosixFilePermissions(folder, PRIVATE_FOLDER);
  }

  private static Path required(String name, String value) {
    if (value == null || value.isEmpty()) throw new Failure("Set " + name + ", or start this program with ./run.");
    return Path.of(value);
  }
}
