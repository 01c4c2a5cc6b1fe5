// Input with a boundary key in it, as in "well-known": the text before the key becomes the list's prefix, and the keys
// behind it are searched as a word of their own.
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "candidates/store_word.h"
#include "language/punctuation.h"
#include "language/traits.h"
#include "ldb/candidate_search.h"
#include "sellist/gather.h"
#include "sellist/recent_stems.h"
#include "sellist/rules/rematch.h"
#include "sellist/rules/split_words.h"
#include "sellist/stem_memory.h"

namespace zo {
namespace {

// The keys fall into three runs:  | an earlier prefix's | those that now join it | the rest, which is searched |
// The mode says on which side of the second line the boundary key stands.
class SplitSearch {
 public:
  SplitSearch(LUMAWEngineInfo& engine, size_t stemStart, Segment segment, const LUMAWPrivWordInfo& stem, SplitMode mode,
              SpellMode spellMode)
      : engine_{engine},
        shared_{*engine.pShared},
        prefix_{activeList(shared_).sPrefixWord},
        stem_{stem},
        mode_{mode},
        spellMode_{spellMode},
        pass_{mode == SplitMode::EndsLock ? kPassBehindLock : kPassBehindBoundary},
        stemStart_{stemStart},
        stemLength_{_LUMAWStemGetLength(shared_, PrefixLength::InEffect)},
        prefixKeys_{segment.length - (boundaryInPrefix() ? 0 : 1)},
        restStart_{stemStart + segment.length - (mode == SplitMode::StartsRest ? 1 : 0)},
        locked_{segment.boundary == Boundary::Lock && prefixKeys_ > 0} {}

  bool run(LUMSYMB joiner) {
    const uint8_t languageSlot = prefix_.bSearchLanguage;
    prefix_ = freshCandidate();
    prefix_.bSearchLanguage = languageSlot;
    if (prefixKeys_ > 0 && !fillPrefix()) return false;
    const size_t restLength = engine_.wordSymb().bSymbCount - restStart_;
    return restLength == 0 ? listPrefixAlone(joiner) : searchRest(restLength, joiner);
  }

 private:
  bool boundaryInPrefix() const { return mode_ == SplitMode::EndsPrefix || mode_ == SplitMode::EndsLock; }

  bool fillPrefix() {
    const auto positions = engine_.wordSymb().positions();
    if (locked_) {
      for (const LUMSymbInfo& position : positions.first(stemStart_ + prefixKeys_)) append(position.sLockedSymb);
      return true;
    }
    if (_LUMAWStemRecentLookup(shared_, prefix_, stemStart_, prefixKeys_, /*allowCompletion=*/!boundaryInPrefix())) {
      return true;
    }
    if (boundaryInPrefix()) return false;
    if (prefixKeys_ == 1 && positions[stemStart_].eSymbType == SymbType::NonLetterKey) {
      return append(_LUMAWGetLangEmbeddedPunct(engine_, shared_.languages.dwActiveLdbNum));
    }

    const size_t length = stemStart_ == 0 ? _LUMAWStemCutLength(shared_, prefixKeys_ + 1) : prefixKeys_;
    if (length == 0 || stem_.wWordLen < stemLength_ + length) return false;
    prefix_.setWord(stem_.word().substr(stemLength_, length));
    return true;
  }

  bool append(LUMSYMB symb) {
    if (prefix_.wWordLen == kMaxWordLength) return false;
    prefix_.awWord[prefix_.wWordLen++] = symb;
    return true;
  }

  // Locked text is taken from the first key on, so it holds the stem already.
  bool prependStem() { return stemStart_ == 0 || locked_ || _LUMAWSelLstPrependPrefix(prefix_, stem_, stemLength_); }

  // Nothing follows the boundary yet. The store step puts the prefix in front of an empty word.
  bool listPrefixAlone(LUMSYMB joiner) {
    if (mode_ != SplitMode::Joins && mode_ != SplitMode::EndsLock) return false;
    const bool stemPrepended = prependStem();
    if (mode_ == SplitMode::Joins && !(stemPrepended && append(joiner))) return false;
    _LUMAWSelLstRematchWord(engine_, prefix_, 0, restStart_, spellMode_);

    openSearchWindow(shared_);
    LUMAWPrivWordInfo empty = freshCandidate();
    empty.bExactLength = true;
    empty.bWordSource = LUMAW_SOURCE_LDB;
    _LUMAWSelLstStoreWord(engine_, empty, pass_);
    return true;
  }

  bool searchRest(size_t length, LUMSYMB joiner) {
    if (mode_ == SplitMode::Joins) append(joiner);
    if (!prependStem()) return false;
    setSearchWindow(shared_, length);
    _LUMAWStemApplyLockedSymbs(shared_, prefix_);
    _LUMAWSelLstRematchWord(engine_, prefix_, 0, restStart_, spellMode_);

    int added = _LUMAWGetWordsFromSources(engine_, restStart_, length, pass_, LUMAW_GATHER_STORES, spellMode_);
    added += _LUMAWLdbGetCandidates(engine_, preferredLanguage(shared_), restStart_, length, pass_, spellMode_,
                                    /*markPredicted=*/false);
    added += _LUMAWGetWordsFromSources(engine_, restStart_, length, pass_, LUMAW_GATHER_SUBSTITUTIONS, spellMode_);
    return added != 0;
  }

  LUMAWEngineInfo& engine_;
  LUMAWSharedInfo& shared_;
  LUMAWPrivWordInfo& prefix_;
  const LUMAWPrivWordInfo& stem_;
  const SplitMode mode_;
  const SpellMode spellMode_;
  const uint32_t pass_;
  const size_t stemStart_;   // the keys that an earlier prefix covers
  const size_t stemLength_;  // and its symbols
  const size_t prefixKeys_;  // the keys from there on that join it
  const size_t restStart_;
  const bool locked_;
};

}  // namespace

bool _LUMAWSelLstSearchAfterStem(LUMAWEngineInfo& engine, size_t stemStart, Segment segment,
                                 const LUMAWPrivWordInfo& stem, SplitMode mode, LUMSYMB joiner, SpellMode spellMode) {
  const size_t keyCount = engine.wordSymb().bSymbCount;
  if (!_LUMAWPrimaryLangIsNot17(engine) || keyCount == 0 || engine.pShared->list.wLockedLength == keyCount) {
    return false;
  }
  return SplitSearch{engine, stemStart, segment, stem, mode, spellMode}.run(joiner);
}

}  // namespace zo
