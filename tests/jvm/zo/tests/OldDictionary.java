package zo.tests;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/** Writes the "udb" file that earlier versions of the keyboard left behind. docs/formats.md has the layout. */
final class OldDictionary {
  static final int OLD_SIZE = 20_480;
  static final int CURRENT_SIZE = 64_512;
  static final int CHECKSUM_OFFSET = 2;

  private static final int HEADER_SIZE = 40;
  private static final int REGIONS_OFFSET = 20;
  private static final int REGIONS = 10;
  private static final int REORDER_THRESHOLD = 54;
  private static final short FREQUENCY = 160;
  private static final byte REGION_MARKER = (byte) 0xA0;
  private static final int FREE_BLOCK = 0x8000;
  private static final int LARGEST_FREE_BLOCK = 0x1FFF;

  private OldDictionary() {}

  /** The words must have three to eight letters. */
  static byte[] image(int size, String... words) {
    byte[] image = new byte[size];
    ByteBuffer header = ByteBuffer.wrap(image).order(ByteOrder.LITTLE_ENDIAN);
    ByteBuffer ring = ByteBuffer.wrap(image, HEADER_SIZE, size - HEADER_SIZE).slice();

    for (int region = 0; region < REGIONS; region++) {
      header.putShort(REGIONS_OFFSET + 2 * region, (short) ring.position());
      ring.put(REGION_MARKER);
      for (String word : words) {
        if (word.length() - 3 != region) continue;
        ring.put((byte) word.length()).putShort(FREQUENCY);
        word.chars().forEach(unit -> ring.putChar((char) unit));
      }
    }
    int free = ring.remaining();
    while (ring.hasRemaining()) {
      int block = Math.min(ring.remaining(), LARGEST_FREE_BLOCK);
      ring.putShort(ring.position(), (short) (FREE_BLOCK + block)).position(ring.position() + block);
    }
    // The checksum, the update counter and the reorder count stay 0 here.
    for (int field : new int[] {size, 0, 0, words.length, 0, free, REORDER_THRESHOLD}) header.putShort((short) field);

    int checksum = 0;
    for (int at = 0; at < HEADER_SIZE; at += 2) checksum += header.getShort(at);
    for (int at = HEADER_SIZE; at < size; at++) checksum += Byte.toUnsignedInt(image[at]);
    header.putShort(CHECKSUM_OFFSET, (short) checksum);
    return image;
  }
}
