package zo.terminal;

/** Something that could not be done, in a sentence for the user. */
public final class Failure extends RuntimeException {
  private static final long serialVersionUID = 1;

  Failure(String message) {
    super(message);
  }

  static void check(int status, String action) {
    if (status != 0) throw new Failure(String.format("Could not %s (status 0x%X).", action, status));
  }
}
