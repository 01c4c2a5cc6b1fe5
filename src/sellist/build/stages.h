// The stages of the build for one input length, and what they share. Private to this folder.
//
// A *key* here is a position of the input. The *typed entry* stands for the text exactly as typed. A *boundary* is a
// key, such as an apostrophe or the end of a lock, at which the input may be split into two words. For *stem* and
// *prefix*, see sellist/stem_memory.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"
#include "sellist/build/exact_spelling.h"
#include "sellist/build/length_build.h"

namespace zo {

// What the last key adds to the word before it. A key never calls for both, so one value serves where two flags could.
enum class Ending : uint8_t {
  None,
  TypedPunct,    // the punctuation mark on the key
  AnyTermPunct,  // any mark that ends a sentence
};

struct Build {
  LUMAWEngineInfo& engine;
  LUMAWSharedInfo& shared;
  LUMWordSymbInfo& wordSymb;
  ListState& state;
  LUMAWSelLstInfo& list;

  const size_t length;       // the keys to build for
  const size_t builtLength;  // the keys of the build before
  const bool exactWanted;

  SpellMode spellMode = SpellMode::Off;
  bool exactEntryLocked = false;  // the last lock took the text exactly as typed
  size_t stemStart = 0;           // the keys that a remembered prefix covers; the searches start behind them
  bool stemFound = false;
  bool wordsFound = false;  // a search has accepted a word, if only to drop it
  Ending ending = Ending::None;

  const LUMSymbInfo& key(size_t index) const { return wordSymb.sPositions[index]; }
  const LUMSymbInfo& lastKey() const { return key(length - 1); }
  bool lastKeyIsMultitap() const { return length > 0 && lastKey().eInputKind == InputKind::Multitap; }
  bool lastKeyIsNonLetterKey() const { return length > 0 && lastKey().eSymbType == SymbType::NonLetterKey; }
  bool allLocked() const { return state.wLockedLength == length; }
};

// Settles the stem, the word that the keys before the last one spell, and records it in the stem memory.
// It is taken from the list of the build before, which must still stand.
void settleStem(Build& build);

// Fills the empty list, and leaves it in the order of its provisional scores.
void collectCandidates(Build& build);

// Adds the candidates that are the stem and whatever was typed after it.
void extendStem(Build& build);

// Adds a candidate of the build's own if it fits the `count` keys from `start` on.
void addIfFits(Build& build, LUMAWPrivWordInfo& word, size_t start, size_t count, SpellMode spellMode, uint32_t pass);

// Unless a search has found words, makes the list's prefix stand for the first `keyCount` keys from now on.
void keepPrefixIfNothingFound(Build& build, size_t keyCount);

// Scores and orders the list and makes it ready for the host.
BuildResult rankCandidates(Build& build);

// Which of the first two entries of the sorted list is the default.
uint32_t chooseDefault(const Build& build, const ExactSpelling& exact);

}  // namespace zo
