/*
 * Reads the data files and turns them into trials: a context, the word that was meant, and the
 * points to enter. Phrases and misspellings get made-up taps from Keys, while traces bring their
 * own points, which are scaled to our keyboard. A line with the wrong number of fields is reported
 * through the file's fail.
 */
#include "trials.h"

#include <cmath>

#include "base/saturate.h"
#include "ldb_compiler/files.h"

namespace zo::bench {
namespace {

using writer::TextFile;

// Columns count from 0 and those not used have no name; the last enumerator is the number of
// columns.
enum KeyColumn { kKeyWidth = 3, kKeyHeight, kKeyColumns };
enum TraceColumn { kSet = 1, kContext, kWord, kKeyboardWidth, kKeyboardHeight, kPoints, kTraceColumns };

// Empty pieces are kept: "a,,b" gives three and an empty text gives one. The pieces point into the
// text and are good only as long as it is.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // After the last piece end is npos, so end + 1 wraps to 0, nothing is removed and the loop ends.
  for (size_t end = 0; end != text.npos; text.remove_prefix(std::min(end + 1, text.size()))) {
    end = text.find(separator);
    pieces.push_back(text.substr(0, end));
  }
  return pieces;
}

std::vector<std::string_view> splitInto(const TextFile& file, std::string_view text, char separator, size_t count) {
  std::vector<std::string_view> pieces = split(text, separator);
  if (pieces.size() != count) file.fail("expected " + std::to_string(count) + " fields");
  return pieces;
}

struct Size {
  double width, height;
};

// How large the keyboard of the traces would be if its keys had the size of ours.
Size scaledKeyboard(const std::string& folder) {
  TextFile file{folder + "/trace_keys.tsv"};
  file.nextLine();  // the headings
  file.nextLine();
  const auto key = splitInto(file, file.line(), '\t', kKeyColumns);
  const Keys keys;
  // The file gives a key's size as a share of its keyboard: if ours is 108 wide and theirs 0.1,
  // the keyboard would be 1080 wide.
  return {keys.keyWidth() / file.number(key[kKeyWidth]), keys.keyHeight() / file.number(key[kKeyHeight])};
}

Points readPoints(const TextFile& file, std::string_view text, double xScale, double yScale) {
  Points points;
  for (const std::string_view point : split(text, ' ')) {
    // The time must be there, though it is not used.
    const auto xyAndTime = splitInto(file, point, ',', 3);
    points.push_back({saturate<uint32_t>(std::round(file.number(xyAndTime[0]) * xScale)),
                      saturate<uint32_t>(std::round(file.number(xyAndTime[1]) * yScale))});
  }
  return points;
}

}  // namespace

Trials readPhrases(const std::string& folder, double scatter, int rounds) {
  // Shared by all rounds, so each round taps the same words at new places.
  Keys keys;
  Trials trials;
  for (int round = 0; round < rounds; ++round) {
    for (TextFile file{folder + "/phrases.txt"}; file.nextLine();) {
      std::u16string context;
      for (const std::string_view field : file.fields()) {
        const std::u16string word = file.word(field);
        trials.push_back({context, word, keys.tapsOf(word, scatter)});
        // For "see you soon" the contexts are empty, "see " and "see you "; each line starts again
        // with none.
        context += word + u' ';
      }
    }
  }
  return trials;
}

Trials readMisspellings(const std::string& folder) {
  Keys keys;
  Trials trials;
  for (TextFile file{folder + "/misspellings.tsv"}; file.nextLine();) {
    const auto pair = splitInto(file, file.line(), '\t', 2);
    // The first column is what gets tapped, at the keys' centres, and the second is what was
    // meant. The context stays empty.
    trials.push_back({.meant = file.word(pair[1]), .points = keys.tapsOf(file.word(pair[0]), 0)});
  }
  return trials;
}

Trials readTraces(const std::string& folder) {
  const Size keyboard = scaledKeyboard(folder);
  Trials trials;
  TextFile file{folder + "/traces.tsv"};
  // The first nextLine passes over the headings.
  for (file.nextLine(); file.nextLine();) {
    const auto columns = splitInto(file, file.line(), '\t', kTraceColumns);
    // Words of a random set do not belong together, and "^" stands where no word comes before.
    const bool hasContext = columns[kSet] != "random" && columns[kContext] != "^";
    trials.push_back({hasContext ? file.word(columns[kContext]) + u' ' : u"", file.word(columns[kWord]),
                      readPoints(file, columns[kPoints], keyboard.width / file.number(columns[kKeyboardWidth]),
                                 keyboard.height / file.number(columns[kKeyboardHeight]))});
  }
  return trials;
}

}  // namespace zo::bench
