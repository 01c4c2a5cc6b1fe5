/*
 * Draws words one at a time from a callback that the host registers, and either offers them as
 * candidates or looks for one given word among them. Both uses run on HostWords, which asks the
 * callback for the next word until it reports anything but success. Registering stores the
 * callback and sets the enabled flag, unregistering clears both, and a walk yields nothing unless
 * both are set.
 */
#include "candidates/host_word_list.h"

#include <algorithm>

#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/list_word.h"
#include "core/engine_check.h"
#include "lum/word_engine.h"

namespace zo {
namespace {

// A word's probability is (kTopWeight - its rank) / kWeightDivisor.
constexpr uint32_t kTopWeight = 1U << 30;
// Rank 0 gives 2^30 / 10, about 107 million, so these values are weights and not fractions of 1.
constexpr float kWeightDivisor = 10.0f;

// One walk over the list.
class HostWords {
 public:
  HostWords(LUMAWEngineInfo& engine, uint16_t inputLength) : engine_{engine}, inputLength_{inputLength} {}

  // Fetches the next word; false at the end.
  bool next() {
    if (!engine_.pfMdbCallback || !engine_.pShared->settings.bMdbEnabled) return false;
    do {
      // Reset before each call, so a length left from the previous word is not taken for the new
      // one.
      word_.wLen = 0;
      if (engine_.pfMdbCallback(&engine_, LUMAW_MDB_GET_ALL_WORDS, inputLength_, kMaxWordLength, word_.sString.data(),
                                &word_.wLen, &rank_) != LUMSTATUS_NONE) {
        // A failure ends the walk just like the end of the list; the caller cannot tell them
        // apart.
        return false;
      }
    } while (word_.wLen > kMaxWordLength);
    return true;
  }

  // The view points into the walk's own buffer, which the following next() overwrites.
  SymbView word() const { return word_.text(); }
  uint32_t rank() const { return rank_; }

 private:
  LUMAWEngineInfo& engine_;
  uint16_t inputLength_;
  uint32_t rank_ = 0;
  LUMSimpleWord word_{};
};

float probabilityOfRank(uint32_t rank) {
  // The test keeps the unsigned subtraction from wrapping. A weight of 5 would give 0.5 and is
  // raised to 1, the lowest result.
  const float weight = rank < kTopWeight ? static_cast<float>(kTopWeight - rank) : 1.0f;
  return std::max(weight / kWeightDivisor, 1.0f);
}

}  // namespace

void _LUMAWMdbGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t count, uint32_t pass) {
  if (count == 0) return;
  const LUMAWSharedInfo& shared = *engine.pShared;
  const uint16_t inputLength = shared.search.wInputLength;

  for (HostWords words{engine, inputLength}; words.next();) {
    // Compares with the length of the whole input, not with `count`.
    if (words.word().size() < inputLength) continue;
    LUMAWPrivWordInfo candidate = freshCandidate(words.word());
    candidate.bWordSource = LUMAW_SOURCE_MDB;
    candidate.fWordProb = probabilityOfRank(words.rank());
    candidate.fKeyMatchScore = 1.0f;
    candidate.bSearchLanguage = anyLanguageSlot(shared);
    // Behind a prefix, a name is part of a longer word and loses its capitals.
    if (start != 0) _LUM_SymbsToLower(candidate.wordSymbs(), shared.languages.dwActiveLdbNum);
    _LUMAWSelLstQualifyAndAddWord(engine, candidate, start, count, pass);
  }
}

bool _LUMAWMdbFindWord(LUMAWEngineInfo& engine, SymbView word, bool exactCase) {
  // The walk skips words this long, so none could match; the check also comes before the size is
  // narrowed to 16 bits.
  if (word.size() > kMaxWordLength) return false;
  const auto matches = [exactCase](LUMSYMB wanted, LUMSYMB listed) {
    return listed == wanted || (!exactCase && listed == _LUM_SymToOther(wanted, 0));
  };
  for (HostWords words{engine, static_cast<uint16_t>(word.size())}; words.next();) {
    const SymbView listed = words.word();
    // Both ends are passed, so words of different lengths never match, not even a prefix.
    if (std::equal(word.begin(), word.end(), listed.begin(), listed.end(), matches)) return true;
  }
  return false;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWRegisterMDB(LUMAWEngineInfo* engine, LUMAWMdbCallback callback) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  // Returns before anything is stored, so a null callback leaves an earlier registration in place.
  if (!callback) return LUMSTATUS_BAD_POINTER;
  engine->pfMdbCallback = callback;
  engine->pShared->settings.bMdbEnabled = 1;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWUnregisterMDB(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  engine->pfMdbCallback = nullptr;
  engine->pShared->settings.bMdbEnabled = 0;
  return LUMSTATUS_NONE;
}
