/*
 * Turns excursions above the keyboard into capitals, written straight into the word path, and
 * prices the resulting pattern. _RKCSearchDB_ApplyWordCase decides whether the gestures count,
 * raiseAtExcursions pairs excursions with keys by sample and finds each key's letter, and
 * capitalsCost judges the outcome. Raising has to come before pricing, which reads the case of the
 * letters as well as the tally.
 */
#include "trace/match/word_case.h"

#include <algorithm>

#include "base/symbols.h"
#include "language/one_letter_words.h"
#include "language/traits.h"
#include "lum/engine.h"

namespace zo {
namespace {

// What each odd pattern of capitals costs. Without a first capital:
constexpr float kLastCapitalCost = 2.5f;
constexpr float kInnerCapitalCost = 3.5f;
constexpr float kMissedFirstCapitalCost = 7;  // the trace went straight up from its start
constexpr float kCapitalAfterICost = 0.25f;
constexpr float kAllButFirstCost = 3.5f;
constexpr float kScatteredCapitalsCost = 4.5f;

// With one:
constexpr float kCrookedExitCost = 2;
constexpr float kAllButLastCost = 1.25f;
constexpr float kAllButSecondCost = 5.5f;
constexpr float kFirstAndThirdCost = 2.5f;
constexpr float kOtherCapitalsCost = 8;
constexpr int kMinLettersForPrefix = 5;  // of a name such as "McCoy"

struct Capitals {
  bool first;
  // Raised letters other than the first, without those raised right after an omission.
  int inner;
  int lastRaised;
};

// The letters of a word path, under the case rules of its language.
struct Letters {
  std::span<LUMSYMB> symbs;
  uint32_t language;

  int count() const { return static_cast<int>(symbs.size()); }
  bool isUpper(int index) const { return _LUM_SymIsUpper(symbs[index], language); }
  bool isLower(int index) const { return _LUM_SymIsLower(symbs[index], language); }
  void raise(int index) const { symbs[index] = _LUM_SymToUpper(symbs[index], language); }
};

// How far a transposition has moved a key from its letter.
int _RKCSearchDB_SwapLetterOffset(const WordMatch& match, int key) {
  if (match.repairs.swapCount == 0) return 0;
  const auto swappedWithNext = [&match](int position) {
    return match.markAt(position) == SwapMark::WithNext || match.markAt(position + 1) == SwapMark::WithPrevious;
  };
  // Keys are in swapped order here, letters still in the word's own. For "ab" matched as b, a
  // without repeats, key 0 gets 1 and so means letter 1; key 1 gets -1 on its running offset of 1
  // and means letter 0.
  if (key > 0 && swappedWithNext(key - 1)) return -(match.workRepeats[key - 1] + 1);
  return key < match.keyCount() - 1 && swappedWithNext(key) ? match.workRepeats[key] + 1 : 0;
}

bool startsAfterKey(const RKCWordPath& path, const ExitRecord& excursion, int key) {
  // A 0 means that the next key has no sample; the excursion may then start at any later place.
  const int nextKeySample = path.matchedSample[key + 1];
  return path.matchedSample[key] <= excursion.exitPathStart &&
         (nextKeySample > excursion.exitPathStart || nextKeySample == 0);
}

// A single pass over both lists, which relies on omissions sorted by key and excursions by start.
// A key takes at most one excursion.
Capitals raiseAtExcursions(const WordMatch& match, const Letters& letters) {
  Capitals capitals{};
  const ExitRecord* excursion = match.db.exits.begin();
  const Omission* omission = match.repairs.omissions.begin();
  // Index of the current key's first letter, which runs ahead of the key through repeats and
  // omitted letters. In "hello" the double l is one key with one repeat, so o is key 3 but letter
  // 1 + 1 + 2 = 4.
  int offset = 0;
  for (int key = 0; key < match.keyCount() && excursion != match.db.exits.end(); ++key) {
    bool afterOmission = false;
    for (; omission != match.repairs.omissions.end() && omission->key == key; ++omission) {
      offset += omission->span;
      afterOmission = true;
    }
    if (startsAfterKey(match.path, *excursion, key)) {
      capitals.lastRaised = std::min(offset + _RKCSearchDB_SwapLetterOffset(match, key), letters.count() - 1);
      letters.raise(capitals.lastRaised);
      if (capitals.lastRaised == 0) {
        capitals.first = true;
      } else if (!afterOmission) {
        ++capitals.inner;
      }
      ++excursion;
    }
    offset += match.workRepeats[key] + 1;
  }
  return capitals;
}

float innerCapitalsCost(const Letters& letters, const Capitals& capitals, bool straightExit) {
  const int last = letters.count() - 1;
  // The last index equals the number of letters after the first: "hELLO" has four inner capitals
  // and an index of 4, so it costs 3.5, while "hElLo" with two costs 4.5.
  if (capitals.inner > 1) return capitals.inner == last ? kAllButFirstCost : kScatteredCapitalsCost;
  if (capitals.lastRaised == last) return kLastCapitalCost;
  if (straightExit) return kMissedFirstCapitalCost;
  return letters.symbs[0] == u'i' && letters.isUpper(1) ? kCapitalAfterICost : kInnerCapitalCost;
}

float mixedCaseCost(const Letters& letters, int inner) {
  const bool longEnough = letters.count() >= kMinLettersForPrefix;
  // All but one of the letters after the first are counted capitals: "HELLo" costs 1.25, "HeLLO"
  // 5.5, and "AbC", too short for the prefix rule, 8.
  if (inner == letters.count() - 2) {
    if (letters.isLower(letters.count() - 1)) return kAllButLastCost;
    return longEnough && letters.isLower(1) ? kAllButSecondCost : kOtherCapitalsCost;
  }
  return inner == 1 && longEnough && letters.isUpper(2) ? kFirstAndThirdCost : kOtherCapitalsCost;
}

float capitalsCost(const Letters& letters, const Capitals& capitals, bool straightExit) {
  if (capitals.inner == 0 && (!capitals.first || straightExit)) return 0;
  if (!capitals.first) return innerCapitalsCost(letters, capitals, straightExit);
  // A word wholly in capitals costs nothing, even after a crooked exit.
  if (capitals.inner >= letters.count() - 1) return 0;
  return (straightExit ? 0 : kCrookedExitCost) + mixedCaseCost(letters, capitals.inner);
}

}  // namespace

float _RKCSearchDB_ApplyWordCase(const WordMatch& match) {
  const RKCSearchDB& db = match.db;
  const RKCTraceContext& context = *db.context;
  LUMAWSharedInfo& shared = *context.arenaOwner;
  const bool shiftDrawn = shared.pWordSymbInfo->bShiftGesture && !db.exits.empty();
  if (!db.doubleGestureCaps && !shiftDrawn) return 0;
  if (!_LUMAWWordLangIsNot17_18(*context.engine, match.path.word)) return 0;

  // A view into the path: raising a letter changes the word itself, although the match is const.
  const Letters letters{std::span{match.path.letters}.first(match.path.letterCount), context.language};
  if (letters.count() == 1 && !_LUMAWIsOneLetterWord(shared.languages.dwCurrentLdbNum, letters.symbs[0])) return 0;
  // The gesture for the whole word needs no pairing with keys and has no cost; it takes precedence
  // over single excursions.
  if (db.doubleGestureCaps) {
    for (int index = 0; index < letters.count(); ++index) letters.raise(index);
    return 0;
  }
  shared.list.bTraceCaseApplied = 1;
  return capitalsCost(letters, raiseAtExcursions(match, letters), db.straightExit);
}

}  // namespace zo
