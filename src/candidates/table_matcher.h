// The matcher for traces and the other special search kinds. It knows what the band matcher does not: optional keys,
// doubled letters on one key, free characters and completions after an error; but no swapped neighbours.
//
// It fills a table of keys (rows) against letters (columns) in two passes. The first finds only the fewest edits, and
// turns most words away within a few columns. The second works out the counts and scores of the best path. Both keep
// their columns for the next word, which often starts with the same letters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "candidates/probe.h"
#include "lum/shared.h"

namespace zo {

// The edits of a cell that no path reaches; above every limit.
inline constexpr uint8_t kUnreached = 10;

enum class Alignment : uint8_t {
  WholeWord,  // letters may go on after the last key, and locked keys keep their letters in place
  WordPart,   // a stem, an ending or the two joined, which do neither
};

// Beyond Probe, P::kWeighsDeletionFirst says whether a dropped key's weight counts already when paths are compared, and
// P::kRepeatsFollowEditPass whether the second pass knows a repeated letter by the weight that the first pass left on
// the letter before, or by the weight of its own path.
template <Probe P, Alignment kAlignment>
class TableMatcher {
 public:
  TableMatcher(LUMAWSharedInfo& shared, const P& probe, size_t keys)
      : shared_(shared),
        table_(shared.search.spell),
        probe_(probe),
        keys_(static_cast<int>(keys)),
        letters_(static_cast<int>(probe.word().size())),
        maxEdits_(shared.search.bMaxEdits) {}

  // `start` is the input position of the first key.
  bool matchWord(LUMAWPrivWordInfo& word, size_t start) requires(kAlignment == Alignment::WholeWord) {
    if (!findEdits() || edits(keys_, letters_) > maxEdits_) return false;
    findPaths();
    writeCounts(word, keys_);

    const bool traced = shared_.list.bInputTraced;
    uint8_t completion = table_.asScoreColumns[letters_].bCompletionRun;
    if (completion != 0 && word.bEditCount + completion <= maxEdits_ && (word.bEditCount != 0 || traced)) {
      word.errors().addInsertions(completion);
      completion = 0;
    }
    const bool tooFewKeys = shared_.settings.wWordCompletionPoint > table_.dwCountedKeys;
    if (completion != 0 && tooFewKeys && (traced || start != 0)) return false;
    writeLengthAndScores(word, keys_, completion);
    return true;
  }

  // With `partial` the letters need to account for the first keys only.
  bool matchPart(LUMAWPrivWordInfo& word, bool partial) requires(kAlignment == Alignment::WordPart) {
    if (!findEdits()) return false;
    const int consumed = bestRow();
    const int row = partial ? consumed : keys_;
    if (edits(row, letters_) > maxEdits_) return false;
    findPaths();
    writeCounts(word, row);
    writeLengthAndScores(word, row, 0);
    word.bHCListMark = static_cast<uint8_t>(consumed);
    return true;
  }

  // After a match has failed: so many first letters of the word would fail in any other word too. 0 if none do.
  size_t hopelessLetters() const { return hopelessLetters_; }

 private:
  // How a letter can be taken without using up a key.
  enum class LetterMove : uint8_t { None, Free, Completion, Insertion };

  struct Path {
    int edits;
    AlignmentCell cell;

    bool beats(const Path& other) const {
      if (edits != other.edits) return edits < other.edits;
      if (cell.bSubst != other.cell.bSubst) return cell.bSubst < other.cell.bSubst;
      if (cell.bInserts != other.cell.bInserts) return cell.bInserts < other.cell.bInserts;
      if (cell.bInexact != other.cell.bInexact) return cell.bInexact < other.cell.bInexact;
      if (cell.bFreeLetters != other.cell.bFreeLetters) return cell.bFreeLetters < other.cell.bFreeLetters;
      if (cell.fKeyScore != other.cell.fKeyScore) return cell.fKeyScore > other.cell.fKeyScore;
      return cell.fKeyDistance < other.cell.fKeyDistance;
    }

    void addEdit(uint8_t AlignmentCell::*kind) {
      ++edits;
      ++cell.bInexact;
      ++(cell.*kind);
    }
  };

  static constexpr AlignmentCell kUnreachedCell{.fKeyScore = 1.0f,
                                                .fKeyDistance = 0.0f,
                                                .bInexact = kUnreached,
                                                .bFreeLetters = kUnreached,
                                                .bSubst = kUnreached,
                                                .bInserts = kUnreached,
                                                .bDeletes = kUnreached,
                                                .bSecondaryAlt = 0,
                                                .bMatchWeight = 0};

  int edits(int row, int column) const { return table_.asEditColumns[column].abEdits[row]; }
  Path pathAt(int row, int column) const { return {edits(row, column), table_.asScoreColumns[column].asCells[row]}; }

  bool isLocked(int key) const { return table_.asKeys[key].eKind == MatchMode::Locked; }
  bool isFreeLetter(int letter) const { return table_.bFreeCharInsert && !isLocked(letter) && probe_.isFree(letter); }

  // Whether a path with so many edits may go on to replace or drop the key.
  bool canEdit(const AlignmentKey& key, int editsSoFar) const {
    return editsSoFar < maxEdits_ && !key.bOptional && key.eKind == MatchMode::Free;
  }

  // `weightBefore` and `editsBefore` are those of the same row in the column before.
  LetterMove letterMove(int row, int column, bool freeLetter, uint8_t weight, uint8_t weightBefore,
                        int editsBefore) const {
    if (freeLetter || (table_.bFreeRepeat && weight != 0 && weight == weightBefore)) return LetterMove::Free;
    if (kAlignment == Alignment::WholeWord && row == keys_ && column > static_cast<int>(table_.dwCountedKeys) &&
        (editsBefore == 0 || table_.bFreeCompletion)) {
      return LetterMove::Completion;
    }
    return editsBefore < maxEdits_ ? LetterMove::Insertion : LetterMove::None;
  }

  template <typename Columns>
  int reusableColumns(const Columns& columns, int validCount) const {
    int count = 0;
    while (count < validCount && count < letters_ && columns[count + 1].wLetter == probe_.word()[count]) ++count;
    return count;
  }

  // False as soon as it is clear that the word does not fit.
  bool findEdits() {
    if (letters_ < shared_.search.wMinWordLength) return false;
    if (table_.dwCountedKeys == 1 && letters_ > 1) {
      const SymbMatch first = probe_.match(0, 0);
      if (first.weight == 0 || !first.exact) return false;
    }
    int done = reusableColumns(table_.asEditColumns, table_.bEditColumnCount);
    while (done < letters_ && fillEditColumn(done + 1)) ++done;
    table_.bEditColumnCount = static_cast<uint8_t>(done);
    if (done < letters_) hopelessLetters_ = done + 1;
    return done == letters_;
  }

  // Whether any cell of the column is within the limit. A cell can be only if a neighbour above or to the left is, so
  // just the rows around the live ones of the column before are visited.
  bool fillEditColumn(int column) {
    const EditColumn& before = table_.asEditColumns[column - 1];
    EditColumn& current = table_.asEditColumns[column];
    const bool freeLetter = isFreeLetter(column - 1);
    const bool pinned = kAlignment == Alignment::WholeWord && isLocked(column - 1);
    current.wLetter = probe_.word()[column - 1];
    current.abEdits.fill(kUnreached);
    current.abCellMatch.fill(0);
    current.abEdits[0] = static_cast<uint8_t>(before.abEdits[0] + (freeLetter ? 0 : 1));

    int firstLive = current.abEdits[0] <= maxEdits_ ? 0 : -1;
    int lastLive = firstLive;
    const int lastFed = before.bLastLiveRow + 1;
    for (int row = before.bFirstLiveRow == 0 ? 1 : before.bFirstLiveRow; row <= keys_; ++row) {
      if (lastLive != row - 1) {
        if (row > lastFed) break;
        if (before.abEdits[row - 1] > maxEdits_ && before.abEdits[row] > maxEdits_) continue;
      }
      if (pinned && row != column) continue;
      if (fillEditCell(before, current, row, column, freeLetter) > maxEdits_) continue;
      if (firstLive < 0) firstLive = row;
      lastLive = row;
    }
    current.bFirstLiveRow = static_cast<uint8_t>(firstLive);
    current.bLastLiveRow = static_cast<uint8_t>(lastLive);
    return firstLive >= 0;
  }

  int fillEditCell(const EditColumn& before, EditColumn& current, int row, int column, bool freeLetter) const {
    const AlignmentKey key = table_.asKeys[row - 1];
    const uint8_t weight = probe_.match(row - 1, column - 1).weight;
    if (weight == 0 && key.eKind == MatchMode::Locked) return kUnreached;

    const int diagonal = before.abEdits[row - 1];
    const int above = current.abEdits[row - 1];
    const int left = before.abEdits[row];
    int best = weight != 0 ? diagonal : canEdit(key, diagonal) ? diagonal + 1 : kUnreached;
    uint8_t bestWeight = weight;
    const auto consider = [&](int pathEdits, uint8_t pathWeight) {
      if (pathEdits >= best) return;
      best = pathEdits;
      bestWeight = pathWeight;
    };

    if (key.bOptional) consider(above, 0);
    if (canEdit(key, above)) consider(above + 1, 0);
    switch (letterMove(row, column, freeLetter, weight, before.abCellMatch[row], left)) {
      case LetterMove::Free: consider(left, before.abCellMatch[row]); break;
      case LetterMove::Completion: consider(left, 0); break;
      case LetterMove::Insertion: consider(left + 1, weight); break;
      case LetterMove::None: break;
    }
    current.abEdits[row] = static_cast<uint8_t>(best);
    current.abCellMatch[row] = bestWeight;
    return best;
  }

  // The first row with the fewest edits in the last column; all the keys when none does better than no key at all.
  int bestRow() const {
    int best = keys_;
    int fewest = edits(0, letters_);
    for (int row = 1; row <= keys_; ++row) {
      if (edits(row, letters_) >= fewest) continue;
      fewest = edits(row, letters_);
      best = row;
    }
    return best;
  }

  void findPaths() {
    const int done = reusableColumns(table_.asScoreColumns, table_.bScoreColumnCount);
    for (int column = done + 1; column <= letters_; ++column) fillScoreColumn(column);
    table_.bScoreColumnCount = static_cast<uint8_t>(letters_);
  }

  void fillScoreColumn(int column) {
    ScoreColumn& current = table_.asScoreColumns[column];
    current.wLetter = probe_.word()[column - 1];
    current.bCompletionRun = 0;

    AlignmentCell& head = current.asCells[0];
    head = {};
    head.fKeyScore = 1.0f;
    head.bInexact = head.bInserts = static_cast<uint8_t>(edits(0, column));
    head.bFreeLetters = static_cast<uint8_t>(column - head.bInserts);

    const bool freeLetter = isFreeLetter(column - 1);
    for (int row = 1; row <= keys_; ++row) {
      if (edits(row, column) > maxEdits_) {
        current.asCells[row] = kUnreachedCell;
        continue;
      }
      const SymbMatch match = probe_.match(row - 1, column - 1);
      Path best = pairKeyAndLetter(row, column, match);
      considerSkippingKey(best, row, column);
      considerSkippingLetter(best, row, column, freeLetter, match.weight);
      current.asCells[row] = best.cell;
    }
  }

  // What a key adds to the score when its own weight does not.
  static float unitWeight(const AlignmentKey& key, int column) {
    return !key.bOptional && column < kMaxScoredKeys ? kNeutralWeight : 1.0f;
  }

  Path pairKeyAndLetter(int row, int column, const SymbMatch& match) const {
    const AlignmentKey key = table_.asKeys[row - 1];
    Path path = pathAt(row - 1, column - 1);
    if (match.weight != 0) {
      if (key.bOptional) ++path.cell.bFreeLetters;
      if (!match.exact) ++path.cell.bInexact;
      if (match.otherKind) ++path.cell.bSecondaryAlt;
      path.cell.fKeyScore *= key.bScored ? static_cast<float>(match.weight) : unitWeight(key, column);
      path.cell.fKeyDistance += match.distance;
    } else if (canEdit(key, path.edits)) {
      path.addEdit(&AlignmentCell::bSubst);
      path.cell.fKeyScore *= unitWeight(key, column);
    } else {
      path = {kUnreached, kUnreachedCell};
    }
    path.cell.bMatchWeight = match.weight;
    return path;
  }

  void considerSkippingKey(Path& best, int row, int column) const {
    const AlignmentKey key = table_.asKeys[row - 1];
    Path path = pathAt(row - 1, column);
    if (!key.bOptional) {
      if (!canEdit(key, path.edits)) return;
      path.addEdit(&AlignmentCell::bDeletes);
    }
    if (P::kWeighsDeletionFirst) path.cell.fKeyScore *= unitWeight(key, column);
    if (!path.beats(best)) return;
    if (!P::kWeighsDeletionFirst) path.cell.fKeyScore *= unitWeight(key, column);
    path.cell.bMatchWeight = 0;
    best = path;
  }

  void considerSkippingLetter(Path& best, int row, int column, bool freeLetter, uint8_t weight) {
    Path path = pathAt(row, column - 1);
    const uint8_t weightBefore =
        P::kRepeatsFollowEditPass ? table_.asEditColumns[column - 1].abCellMatch[row] : path.cell.bMatchWeight;
    uint8_t completionRun = table_.asScoreColumns[column - 1].bCompletionRun;
    switch (letterMove(row, column, freeLetter, weight, weightBefore, path.edits)) {
      case LetterMove::Free: ++path.cell.bFreeLetters; break;
      case LetterMove::Completion:
        ++completionRun;
        path.cell.bMatchWeight = 0;
        break;
      case LetterMove::Insertion:
        path.addEdit(&AlignmentCell::bInserts);
        path.cell.bMatchWeight = weight;
        break;
      case LetterMove::None: return;
    }
    if (!path.beats(best)) return;
    best = path;
    if (row == keys_) table_.asScoreColumns[column].bCompletionRun = completionRun;
  }

  void writeCounts(LUMAWPrivWordInfo& word, int row) const {
    const Path path = pathAt(row, letters_);
    word.bEditCount = static_cast<uint8_t>(path.edits);
    word.bInexactCount = path.cell.bInexact;
    word.bFreeLetterCount = path.cell.bFreeLetters;
    word.bSubstCount = path.cell.bSubst;
    word.bTransposeCount = 0;
    word.bInsertCount = path.cell.bInserts;
    word.bDeleteCount = path.cell.bDeletes;
    word.bSecondaryAltCount = path.cell.bSecondaryAlt;
  }

  void writeLengthAndScores(LUMAWPrivWordInfo& word, int row, uint8_t completion) const {
    const int longest = shared_.list.wMaxCandLength;
    if (word.wWordLen > longest + word.bFreeLetterCount) {
      word.bFreeLetterCount = 0;  // so that the store step cuts it to a stem
      completion = 0;
    }
    word.wCompletionLen = completion;
    if (completion == 0 && word.wWordLen > shared_.pWordSymbInfo->bSymbCount &&
        ((word.bEditCount == 0 && word.wWordLen <= longest) || word.wWordLen == longest + word.bFreeLetterCount)) {
      word.wCompletionLen = kNotACompletion;
    }

    const AlignmentCell& cell = table_.asScoreColumns[letters_].asCells[row];
    const float score = cell.fKeyScore / table_.fKeyNorm;
    word.fKeyMatchScore = score != 0.0f ? score : 1.0f;
    word.fKeyDistanceSum = cell.fKeyDistance;
  }

  const LUMAWSharedInfo& shared_;
  LUMAWSpellSearchInfo& table_;
  const P probe_;
  const int keys_;
  const int letters_;
  const int maxEdits_;
  size_t hopelessLetters_ = 0;
};

}  // namespace zo
