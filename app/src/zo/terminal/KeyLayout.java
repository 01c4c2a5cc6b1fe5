package zo.terminal;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.stream.IntStream;

/** Where the keys are, so that a terminal can stand in for a finger. */
public final class KeyLayout {
  public record Point(int x, int y) {}

  /** The distance between the points of a trace, in page units. */
  private static final double TRACE_STEP = 8;

  // The fields of "Key,id,type,left,top,right,bottom,count,codes".
  private static final int LEFT = 3, TOP = 4, RIGHT = 5, BOTTOM = 6, CODES = 8;

  private final Map<Character, Point> centres = new HashMap<>();

  private KeyLayout() {}

  /** Reads the same configuration text that the library reads. */
  static KeyLayout read(Path configuration) throws IOException {
    KeyLayout layout = new KeyLayout();
    for (String line : Files.readAllLines(configuration)) {
      String[] fields = line.split("[,|]");
      if (!fields[0].equals("Key")) continue;
      Point centre = new Point(middle(fields[LEFT], fields[RIGHT]), middle(fields[TOP], fields[BOTTOM]));
      layout.centres.put((char) Integer.decode(fields[CODES]).intValue(), centre);
    }
    return layout;
  }

  public Optional<Point> centreOf(char symbol) {
    return Optional.ofNullable(centres.get(Character.toLowerCase(symbol)));
  }

  /** Straight strokes through the word's keys, as x0, y0, x1, y1, ... Symbols without a key are passed over. */
  public int[] traceOf(String word) {
    List<Point> corners = word.chars().mapToObj(symbol -> centreOf((char) symbol)).flatMap(Optional::stream).toList();
    IntStream.Builder trace = IntStream.builder();
    if (!corners.isEmpty()) trace.add(corners.get(0).x()).add(corners.get(0).y());
    for (int i = 1; i < corners.size(); i++) addStroke(trace, corners.get(i - 1), corners.get(i));
    return trace.build().toArray();
  }

  private static void addStroke(IntStream.Builder trace, Point from, Point to) {
    int dx = to.x() - from.x();
    int dy = to.y() - from.y();
    int steps = (int) Math.ceil(Math.hypot(dx, dy) / TRACE_STEP);
    for (int step = 1; step <= steps; step++) trace.add(from.x() + dx * step / steps).add(from.y() + dy * step / steps);
  }

  private static int middle(String low, String high) {
    return (Integer.parseInt(low) + Integer.parseInt(high)) / 2;
  }
}
