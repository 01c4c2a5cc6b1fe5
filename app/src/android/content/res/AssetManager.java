package android.content.res;

/** Stands in for the phone's asset manager. On the desktop the library reads its assets from {@link #folder}. */
public final class AssetManager {
  /** The folder that holds kyr_raw/. The library finds this field by its name. */
  private final String folder;

  public AssetManager(String folder) {
    this.folder = folder;
  }
}
