// Predictions from the context store: the words that followed the last context word, the most recent first.
#include "candidates/add_word.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "core/shift.h"
#include "core/word_shapes.h"
#include "learning/stores/context_image.h"
#include "learning/stores/context_store.h"

namespace zo {
namespace {

// Each find is one step less likely than the one before.
constexpr int32_t kFirstFindProb = 256;
constexpr float kRecencyScale = 100.0f;

using Word = ContextImage::Word;

bool canPredict(const LUMAWSharedInfo& shared, size_t start, size_t length) {
  const SymbView last = shared.context.asWords[0].text();
  if (!shared.settings.bContextBasedPrediction || last.empty() || start != 0) return false;
  if (length == 0 && !shared.settings.bNextWordPrediction) return false;
  return !_LUM_IsPunctSymb(last.back()) || _LUM_IsSymbolicToken(last);
}

// Takes the punctuation off the untyped end of an ordinary word. Empty when the successor is not worth offering.
SymbView offeredPart(const LUMAWSharedInfo& shared, SymbView word, size_t typed) {
  const SymbView rest = word.substr(std::min(typed, word.size()));
  const size_t leading = typed == 0 ? std::find_if_not(rest.begin(), rest.end(), _LUM_IsPunctSymb) - rest.begin() : 0;
  const size_t trailing = std::find_if_not(rest.rbegin(), rest.rend(), _LUM_IsPunctSymb) - rest.rbegin();
  const size_t digits = std::ranges::count_if(rest, _LUM_IsDigitSymb);

  if (2 * (leading + trailing + digits) >= word.size()) {
    if (word.size() == 1 && trailing == 1) return {};
  } else if (word.size() != typed) {
    word.remove_suffix(trailing);
    if (leading != 0 || word.size() < shared.search.wMinWordLength) return {};
  }
  return shared.settings.bDBCompletion || typed == 0 || word.size() == typed ? word : SymbView{};
}

LUMAWPrivWordInfo makeCandidate(const LUMAWSharedInfo& shared, SymbView word, bool afterTwoWords) {
  LUMAWPrivWordInfo candidate = freshCandidate(word);
  candidate.bWordSource = LUMAW_SOURCE_CDB;
  candidate.bSearchLanguage = anyLanguageSlot(shared);
  candidate.bRankFirst = afterTwoWords;
  candidate.fKeyMatchScore = 1.0f;
  candidate.fWordProb = static_cast<float>(kFirstFindProb - static_cast<int32_t>(activeList(shared).dwCount));
  if (_LUMAWSelLstModeIs3Or4(shared)) {
    candidate.fWordProb = candidate.fWordProb * kRecencyScale + kStoredWordProb;
    if (afterTwoWords) candidate.fWordProb += kStoredWordBonus;
  }
  return candidate;
}

class Prediction {
 public:
  Prediction(LUMAWEngineInfo& engine, const ContextImage& store, size_t typed, uint32_t pass)
      : engine_{engine}, shared_{*engine.pShared}, store_{store}, typed_{typed}, pass_{pass} {}

  LUMStatus run() {
    for (auto successor = store_.newestWord(); successor;) {
      const auto word = store_.wordBefore(successor->begin);
      if (isContextWord(0, word, *successor)) {
        offer(*successor, isContextWord(1, store_.wordBefore(word->begin), *word));
      }
      successor = word;
    }
    return status_;
  }

 private:
  // Only the first letter may differ in case, as it does at the start of a sentence.
  bool isContextWord(size_t slot, const std::optional<Word>& word, const Word& next) const {
    const SymbView wanted = shared_.context.asWords[slot].text();
    if (!word || !word->directlyPrecedes(next) || word->length() != wanted.size()) return false;
    return contextCaseRules(engine_).alike(store_[word->begin], wanted[0]) &&
           store_.text(*word).text().substr(1) == wanted.substr(1);
  }

  void offer(const Word& successor, bool afterTwoWords) {
    const LUMSimpleWord copy = store_.text(successor);
    const bool unfinished = successor.begin + copy.wLen == store_.capacity();
    if (unfinished || successor.length() < shared_.search.wMinWordLength) return;
    const SymbView word = offeredPart(shared_, copy.text(), typed_);
    if (word.empty()) return;

    LUMAWPrivWordInfo candidate = makeCandidate(shared_, word, afterTwoWords);
    if (typed_ == 0) {
      offerNextWord(candidate);
    } else {
      _LUMAWSelLstQualifyAndAddWord(engine_, candidate, 0, typed_, pass_);
    }
  }

  void offerNextWord(LUMAWPrivWordInfo& candidate) {
    const uint32_t locale = engine_.wordSymb().dwLocale;
    status_ = LUMAWASDBFindEntry(&engine_, candidate.awWord.data(), candidate.wWordLen, candidate.awSubstitution.data(),
                                 kMaxWordLength, &candidate.wSubstitutionLen);
    if (status_ == LUMSTATUS_NO_MATCH) {
      addAndRemember(candidate);
      if (wantsLowerCaseTwin(candidate.awWord[0])) {
        _LUM_SymbsToLower(candidate.wordSymbs(), locale);
        status_ = _LUMAWSelLstAddWord(engine_, candidate, 0, pass_);
      }
      return;
    }

    // A shortcut is redundant right after the word that its substitution starts with.
    const SymbView last = lastAdded_.text();
    if (!last.empty() && equalIgnoringCase(candidate.substitution().substr(0, last.size()), last, locale)) return;
    candidate.wSubstitutionLen = 0;
    addAndRemember(candidate);
  }

  void addAndRemember(LUMAWPrivWordInfo& candidate) {
    status_ = _LUMAWSelLstAddWord(engine_, candidate, 0, pass_);
    lastAdded_.setText(candidate.word());
  }

  bool wantsLowerCaseTwin(LUMSYMB initial) const {
    const LUMWordSymbInfo& wordSymb = engine_.wordSymb();
    return activeList(shared_).dwCount == 1 && shared_.settings.bDownshiftDefault &&
           currentShiftState(wordSymb) == ShiftState::None && _LUM_SymIsUpper(initial, wordSymb.dwLocale);
  }

  LUMAWEngineInfo& engine_;
  const LUMAWSharedInfo& shared_;
  const ContextImage& store_;
  size_t typed_;
  uint32_t pass_;
  LUMSimpleWord lastAdded_{};
  LUMStatus status_ = LUMSTATUS_NONE;
};

}  // namespace

LUMStatus _LUMAWCDBPredict(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass) {
  const auto store = ContextImage::enabled(engine);
  if (!store || !canPredict(*engine.pShared, start, length)) return LUMSTATUS_NONE;
  return Prediction{engine, *store, length, pass}.run();
}

}  // namespace zo
