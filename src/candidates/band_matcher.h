// The matcher for key presses and taps. A word fits as a completion of the keys, or as a correction: an alignment with
// substitutions, swapped neighbours, inserted letters and dropped keys, within the edit limit.
//
// Diagonal k of the alignment pairs letter i with key i - k, so an insertion moves up a diagonal and a dropped key
// down. Only a narrow band of diagonals can stay within the limit, and each keeps just its latest two rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "candidates/probe.h"
#include "candidates/search_setup.h"
#include "lum/shared.h"

namespace zo {

// Beyond Probe, P::kFilterObeysSpellMode says whether a first letter that the filter looks for on the second key must
// be that key's primary one under SpellMode::Exact.
template <Probe P>
class BandMatcher {
 public:
  BandMatcher(const LUMAWSharedInfo& shared, const P& probe, size_t keys)
      : shared_(shared),
        probe_(probe),
        keys_(static_cast<int>(keys)),
        letters_(static_cast<int>(probe.word().size())),
        surplus_(letters_ - keys_),
        maxEdits_(shared.search.bMaxEdits),
        primaryOnly_(shared.search.bSpellSearchMode == SpellMode::Exact) {}

  bool match(LUMAWPrivWordInfo& word) const {
    if (-surplus_ > maxEdits_) return false;
    if (keys_ == 1 && letters_ > 1 && !meets(0, 0, true)) return false;

    const bool completes = writeCompletion(word);
    if (surplus_ > maxEdits_ || shared_.search.bSpellSearchMode == SpellMode::Off) return completes;
    if (completes && (surplus_ == 0 || completionIsOffered())) return true;

    // Until completions are offered, a slightly longer word is better read as a correction.
    word.wCompletionLen = 0;
    return correct(word) || completes;
  }

 private:
  static constexpr float kSubstitutionWeight = 5.0f;
  static constexpr uint8_t kBlocked = kMaxEditLimit + 1;  // the edits of a path through a key that must be met
  static constexpr uint8_t kOutside = 255;                // the edits of the diagonals next to the band

  // One value for each diagonal that can be in a band or next to it.
  template <typename T>
  struct Diagonals {
    std::array<T, 2 * kBlocked + 1> values;
    T& operator[](int diagonal) { return values[diagonal + kBlocked]; }
  };

  struct Band {
    int low;
    int high;
  };

  enum class PathKind : uint8_t { Matches, Edited, FreeInsertions };

  struct Path {
    float score;
    uint8_t edits;
    uint8_t substitutions;
    uint8_t transpositions;
    uint8_t insertions;
    uint8_t deletions;
    uint8_t secondaryAlts;
    PathKind kind;

    // Whether one more edit on top of `neighbour` beats this path.
    bool losesTo(const Path& neighbour) const {
      return neighbour.edits + 1 < edits || (neighbour.edits + 1 == edits && score < neighbour.score);
    }
  };

  bool meets(int key, int letter, bool primaryOnly) const {
    if (key >= keys_) return false;
    const SymbMatch match = probe_.match(key, letter);
    return match.weight != 0 && (match.exact || !primaryOnly);
  }

  // Whether the letter and the one before it meet the key and the one before it crosswise.
  bool isSwap(int key, int letter, bool primaryOnly) const {
    return letter > 0 && key > 0 && meets(key, letter - 1, primaryOnly) && meets(key - 1, letter, primaryOnly);
  }

  bool isDroppable(int key) const { return key >= keys_ || probe_.kind(key) == MatchMode::Free; }

  bool completionIsOffered() const {
    return shared_.settings.bDBCompletion && keys_ >= shared_.settings.wWordCompletionPoint;
  }

  // Whether the word starts with the keys, and then it is written as their completion; otherwise it is left alone. The
  // keys are read once: most words that reach the matcher are completions.
  bool writeCompletion(LUMAWPrivWordInfo& word) const {
    if (surplus_ < 0) return false;
    float score = 1.0f;
    uint8_t inexact = 0;
    uint8_t secondaryAlts = 0;
    for (int key = 0; key < keys_; ++key) {
      const SymbMatch match = probe_.match(key, key);
      if (match.weight == 0) return false;
      if (key < kMaxScoredKeys) score *= match.weight;
      if (!match.exact) ++inexact;
      if (match.otherKind) ++secondaryAlts;
    }
    word.errors() = {};
    word.bInexactCount = inexact;
    word.bSecondaryAltCount = secondaryAlts;
    word.wCompletionLen = static_cast<uint16_t>(surplus_);
    word.fKeyMatchScore = score / keyNorm(keys_);
    return true;
  }

  bool correct(LUMAWPrivWordInfo& word) const {
    if (!passesFirstLetterFilter() || !isFeasible() || !keepsLockedKeys()) return false;
    const Path path = bestPath();
    if (path.edits > maxEdits_) return false;

    word.errors() = {};
    word.bInexactCount = fewestInexactKeys();
    word.bSecondaryAltCount = path.secondaryAlts;
    word.fKeyMatchScore = path.score / keyNorm(keys_);
    if (path.kind == PathKind::FreeInsertions && surplus_ >= 0 && path.edits != 0) {
      word.bFreeLetterCount = path.edits;
      word.wCompletionLen = kNotACompletion;
    } else {
      word.bEditCount = path.edits;
      word.bSubstCount = path.substitutions;
      word.bTransposeCount = path.transpositions;
      word.bInsertCount = path.insertions;
      word.bDeleteCount = path.deletions;
    }
    return true;
  }

  bool passesFirstLetterFilter() const {
    const uint32_t filter = _LUMAWGetSpellCorrectionSearchFilter(shared_);
    const bool primaryOnly = (filter & kFilterExact) != 0;
    if (filter == kFilterNone || meets(0, 0, primaryOnly)) return true;
    if ((filter & kFilterFirstKey) != 0) return false;
    return keys_ <= 1 || meets(1, 0, primaryOnly || (P::kFilterObeysSpellMode && primaryOnly_));
  }

  bool keepsLockedKeys() const {
    for (int key = 0; key < keys_ && probe_.kind(key) == MatchMode::Locked; ++key) {
      if (key >= letters_ || !meets(key, key, false)) return false;
    }
    return true;
  }

  static int distance(int a, int b) { return a < b ? b - a : a - b; }

  // The diagonals from which the last letter can still reach the last key within the limit.
  Band editBand() const {
    const int slack = (maxEdits_ - distance(surplus_, 0)) / 2;
    return surplus_ < 0 ? Band{surplus_ - slack, slack} : Band{-slack, surplus_ + slack};
  }

  // From the diagonals of one letter to those of the next: one opens at the first key, one closes past the last.
  void advance(Band& open, const Band& band, int letter) const {
    if (letter < band.high) ++open.high;
    if (surplus_ > 0 && letter + 2 > keys_ + open.low) ++open.low;
  }

  // A cheap first pass that turns most words away: it counts the mismatches along each diagonal that is no worse than
  // its neighbours, and gives a diagonal up once they exceed what is left for it.
  bool isFeasible() const {
    struct Tally {
      int errors;
      int budget;
      int lastError;
    };
    const Band band = editBand();
    Diagonals<Tally> tallies{};
    tallies[band.low - 1].errors = tallies[band.high + 1].errors = kOutside;
    for (int k = band.low; k <= band.high; ++k) {
      tallies[k] = {distance(k, 0), maxEdits_ + 1 - distance(k, surplus_) - distance(k, 0), kOutside};
    }

    Band open{band.low, 0};
    for (int letter = 0; letter < letters_; ++letter) {
      for (int k = open.high; k >= open.low; --k) {
        Tally& tally = tallies[k];
        if (tally.errors > tallies[k - 1].errors || tally.errors > tallies[k + 1].errors) continue;
        if (meets(letter - k, letter, primaryOnly_)) continue;
        if (tally.lastError == letter - 1 && isSwap(letter - k, letter, primaryOnly_)) continue;
        tally.lastError = letter;
        ++tally.errors;
        if (--tally.budget != 0) continue;
        if (k == surplus_) return false;
        if (k > surplus_) {
          open.high = k - 1;
        } else {
          open.low = k + 1;
        }
      }
      advance(open, band, letter);
    }
    return true;
  }

  // Before the first letter: a diagonal above 0 has inserted the first letters, one below has dropped the first keys.
  Diagonals<Path> startingPaths(const Band& band) const {
    Diagonals<Path> paths{};
    paths[band.low - 1].edits = paths[band.high + 1].edits = kOutside;
    paths[0].score = 1.0f;
    for (int k = 1; k <= band.high; ++k) {
      paths[k] = withInsertion(paths[k - 1], k <= letters_ && probe_.isFree(k - 1));
    }
    bool blocked = false;
    for (int k = -1; k >= band.low; --k) {
      blocked = blocked || !isDroppable(-k - 1);
      paths[k].score = 1.0f;
      paths[k].deletions = static_cast<uint8_t>(-k);
      paths[k].edits = blocked ? kBlocked : paths[k].deletions;
    }
    return paths;
  }

  static Path withInsertion(Path path, bool freeLetter) {
    ++path.edits;
    ++path.insertions;
    path.kind = freeLetter && path.kind != PathKind::Edited ? PathKind::FreeInsertions : PathKind::Edited;
    return path;
  }

  static Path withDeletion(Path path) {
    ++path.edits;
    ++path.deletions;
    path.kind = PathKind::Edited;
    return path;
  }

  Path withMatch(Path path, int key, int letter) const {
    const SymbMatch match = probe_.match(key, letter);
    if (letter < kMaxScoredKeys) path.score *= match.weight;
    if (match.otherKind) ++path.secondaryAlts;
    return path;
  }

  Path withSwap(Path path, int key, int letter) const {
    const SymbMatch early = probe_.match(key - 1, letter);
    const SymbMatch late = probe_.match(key, letter - 1);
    ++path.edits;
    ++path.transpositions;
    if (letter < kMaxScoredKeys) path.score *= early.weight;
    if (letter - 1 < kMaxScoredKeys) path.score *= late.weight;
    if (early.otherKind || late.otherKind) ++path.secondaryAlts;
    path.kind = PathKind::Edited;
    return path;
  }

  static Path withSubstitution(Path path, bool droppable, int letter) {
    if (droppable) {
      ++path.edits;
      ++path.substitutions;
    } else {
      path.edits = kBlocked;
    }
    if (letter < kMaxScoredKeys) path.score *= kSubstitutionWeight;
    path.kind = PathKind::Edited;
    return path;
  }

  // The alignment of the whole word with the fewest edits; among those, the one with the best score.
  Path bestPath() const {
    const Band band = editBand();
    Diagonals<Path> paths = startingPaths(band);
    Diagonals<Path> earlier{};  // a row further back, where a swap starts

    Band open{band.low, 0};
    for (int letter = 0; letter < letters_; ++letter) {
      const bool freeLetter = probe_.isFree(letter);
      for (int k = open.high; k >= open.low; --k) {
        const int key = letter - k;
        const bool droppable = isDroppable(key);
        Path path = meets(key, letter, primaryOnly_)    ? withMatch(paths[k], key, letter)
                    : isSwap(key, letter, primaryOnly_) ? withSwap(earlier[k], key, letter)
                                                        : withSubstitution(paths[k], droppable, letter);
        // The diagonal above is at this letter already, the one below still at the letter before.
        if (path.losesTo(paths[k + 1]) && droppable) path = withDeletion(paths[k + 1]);
        if (path.losesTo(paths[k - 1])) path = withInsertion(paths[k - 1], freeLetter);
        earlier[k] = paths[k];
        paths[k] = path;
      }
      advance(open, band, letter);
    }
    return paths[surplus_];
  }

  // The fewest edits between all the keys, taken as their primary characters, and any start of the word.
  uint8_t fewestInexactKeys() const {
    constexpr Band kWidest{-kMaxEditLimit, kMaxEditLimit};
    Diagonals<Path> start = startingPaths(kWidest);
    Diagonals<int> edits;
    Diagonals<int> earlier{};
    for (int k = kWidest.low - 1; k <= kWidest.high + 1; ++k) edits[k] = start[k].edits;

    int fewest = kOutside;
    Band open{kWidest.low, 0};
    for (int letter = 0; letter < letters_; ++letter) {
      const int insertionCost = probe_.isFree(letter) ? 0 : 1;
      // Only diagonals that meet a key here: those below are past the last one.
      const int lowest = std::max(open.low, letter - keys_ + 1);
      for (int k = open.high; k >= lowest; --k) {
        const int key = letter - k;
        const bool droppable = isDroppable(key);
        int cell = meets(key, letter, true)    ? edits[k]
                   : isSwap(key, letter, true) ? earlier[k] + 1
                   : droppable                 ? edits[k] + 1
                                               : kBlocked;
        if (droppable && edits[k + 1] + 1 < cell) cell = edits[k + 1] + 1;
        if (edits[k - 1] + insertionCost < cell) cell = edits[k - 1] + insertionCost;
        earlier[k] = edits[k];
        edits[k] = cell;
      }
      // The cell of the last key, when the letter visited it, is the lowest one visited.
      const int last = letter - keys_ + 1;
      if (last == lowest && last <= open.high && edits[last] < fewest) fewest = edits[last];
      advance(open, kWidest, letter);
    }
    return static_cast<uint8_t>(fewest);
  }

  const LUMAWSharedInfo& shared_;
  const P probe_;
  const int keys_;
  const int letters_;
  const int surplus_;  // letters less keys: the diagonal on which both end together
  const int maxEdits_;
  const bool primaryOnly_;
};

}  // namespace zo
