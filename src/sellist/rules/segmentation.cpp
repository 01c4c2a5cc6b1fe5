// Two words typed without the space between them: finds the split that reads best as a pair.
#include <optional>

#include "base/symbols.h"
#include "candidates/add_word.h"
#include "candidates/input_case.h"
#include "candidates/storage.h"
#include "core/input_queries.h"
#include "language/one_letter_words.h"
#include "language/spacing.h"
#include "language/traits.h"
#include "ldb/language_model.h"
#include "ldb/lookup.h"
#include "learning/model/model.h"
#include "sellist/rules/entry_kinds.h"
#include "sellist/rules/rematch.h"
#include "sellist/rules/split_words.h"

namespace zo {
namespace {

// Two keys could only split into two single letters.
constexpr size_t kMinKeysToSplit = 3;

// `split` counts typed keys, not the symbols of `first`, whose listed form may differ in length
// from what was typed. A score of 0 stands for no pair.
struct WordPair {
  LUMSimpleWord first;
  LUMSimpleWord second;
  size_t split;  // the keys before the space
  float score;
  uint8_t source;
  uint8_t order;
};

// What the learned model says about a word after another.
struct LearnedReading {
  bool known;
  ModelProbability score;
  LUMSimpleWord spelling;  // its own, when that is not the one asked for
};

// Tries each split of the typed text. Once the text reads as a pair just as it was typed, only other such readings
// compete; until then, near misses do too.
class PairSearch {
 public:
  PairSearch(LUMAWEngineInfo& engine, LdbNum language, SymbView typed)
      : engine_{engine}, shared_{*engine.pShared}, language_{language}, typed_{typed} {}

  // The score is 0 when no split makes a pair.
  WordPair run() {
    // The range leaves at least one key on each side. `split_` is shared state: typedFirst,
    // typedSecond and the try methods all read it.
    for (split_ = 1; split_ < typed_.size(); ++split_) trySplit();
    return best_;
  }

 private:
  SymbView typedFirst() const { return typed_.substr(0, split_); }
  SymbView typedSecond() const { return typed_.substr(split_); }
  // Only single letters are tested here. Longer parts are vouched for by the lookups, or by rate,
  // which drops pairs that neither model knows.
  bool isWord(SymbView part) const { return part.size() != 1 || _LUMAWIsOneLetterWord(language_, part.front()); }

  void trySplit() {
    WordForms firsts = _LUMAWLdbFindWordFormsCached(engine_, language_, typedFirst(), 0);
    // Every reading of this split starts with the same typed first part, so when neither the
    // database nor the learned model has it, the whole split is given up, the one with a key as
    // space included.
    if (firsts.count == 0 &&
        !_LUMAW_DLM_FindWordEx(engine_, typedFirst(), /*includeDatabaseWords=*/true, /*exactCase=*/false)) {
      return;
    }
    const WordForms seconds = _LUMAWLdbFindWordFormsCached(engine_, language_, typedSecond(), split_);
    if (shared_.ldb.lm.bLMLowerCase) {
      // The forms are lowered in place, so exactPos and the word ids still belong to them. Only
      // the first word's forms are touched.
      for (LUMSimpleWord& form : std::span{firsts.forms}.first(firsts.count)) {
        _LUM_SymbsToLower({form.sString.data(), form.wLen}, language_);
      }
    }

    // A lone letter that is no word rules out this pair of forms, not the split: the other readings still run.
    const bool bothWords = firsts.exactFound && seconds.exactFound && isWord(firsts.forms[firsts.exactPos].text()) &&
                           isWord(seconds.forms[seconds.exactPos].text());
    // The pair as typed goes first: once it is taken, the flag keeps near misses out for this
    // split and all later ones.
    if (bothWords && takeIfPreferred(rateForms(firsts, firsts.exactPos, seconds, seconds.exactPos))) {
      typedPairFound_ = true;
    }
    if (!typedPairFound_) tryOtherForms(firsts, seconds);
    tryLearnedPair();
    if (!typedPairFound_) tryKeyAsSpace();
  }

  // When both parts are words as typed, only their other letter cases are left to try.
  void tryOtherForms(const WordForms& firsts, const WordForms& seconds) {
    // For "polishshoes" split after 6 keys, both parts are words as typed, so "Polish shoes" is
    // still tried but other spellings are not. The pair that trySplit has already handled is
    // skipped.
    const bool bothTyped = firsts.exactFound && seconds.exactFound;
    const auto serves = [&](const LUMSimpleWord& form, SymbView typed) {
      return isWord(form.text()) && (!bothTyped || equalIgnoringCase(form.text(), typed, language_));
    };
    for (size_t first = 0; first < firsts.count; ++first) {
      if (!serves(firsts.forms[first], typedFirst())) continue;
      for (size_t second = 0; second < seconds.count; ++second) {
        const bool rated = bothTyped && first == firsts.exactPos && second == seconds.exactPos;
        if (!rated && serves(seconds.forms[second], typedSecond())) {
          takeIfBetter(rateForms(firsts, first, seconds, second));
        }
      }
    }
  }

  void tryLearnedPair() {
    const LearnedReading learned = readLearned(typedSecond());
    // A reading in the model's own spelling is not the text as typed, so it leaves the flag alone
    // and near misses may still be tried.
    if (learned.known && takeIfPreferred(rateSpelling(typedSecond(), learned)) && learned.spelling.wLen == 0) {
      typedPairFound_ = true;
    }
  }

  // The user may have aimed for the space bar and hit a letter next to it.
  void tryKeyAsSpace() {
    // The key at the split is dropped. "thevcat" split after 3 keys gives "the" and "cat",
    // provided that the key for "v" has a space alternative. At the last split nothing is left
    // behind the key.
    const SymbView rest = typed_.substr(split_ + 1);
    if (rest.empty() || !_LUM_SymbHasSpaceAlternative(engine_.wordSymb(), split_)) return;
    if (isWord(typedFirst()) && isWord(rest)) takeIfBetter(rateSpelling(rest, readLearned(rest)));
  }

  LearnedReading readLearned(SymbView second) {
    LearnedReading learned{};
    learned.known = _LUMAW_DLM_ScoreCandidateInContext(engine_, typedFirst(), second, learned.score, &learned.spelling);
    return learned;
  }

  std::optional<WordPair> rateSpelling(SymbView second, const LearnedReading& learned) {
    // The view now points into `learned`, which the caller keeps alive until rate has copied both
    // texts into the pair.
    if (learned.known && learned.spelling.wLen != 0) second = learned.spelling.text();
    return rate(typedFirst(), second, _LUMAWLdbIsLMEntriesByIndexTwin(engine_, typedFirst(), second), learned);
  }

  std::optional<WordPair> rateForms(const WordForms& firsts, size_t firstIndex, const WordForms& seconds,
                                    size_t secondIndex) {
    const SymbView first = firsts.forms[firstIndex].text();
    const SymbView second = seconds.forms[secondIndex].text();
    // Word ids are one higher than the indices that this lookup takes.
    const auto listed = _LUMAWLdbIsLMEntriesByIndex(engine_, language_, first, firsts.wordIds[firstIndex] - 1,
                                                    seconds.wordIds[secondIndex] - 1);
    LearnedReading learned{};
    learned.known = _LUMAW_DLM_ScoreCandidateInContext(engine_, first, second, learned.score);
    return rate(first, second, listed, learned);
  }

  std::optional<WordPair> rate(SymbView first, SymbView second, std::optional<LmScore> listed,
                               const LearnedReading& learned) const {
    // One model knowing the pair is enough, and the other then enters with its initial values. A
    // pair that the spacing rules would write without a space is refused whatever its score.
    if ((!listed && !learned.known) || _LUMAWShouldRemoveSpaceBetween(engine_, first, second)) return std::nullopt;
    const LmScore database = listed.value_or(LmScore{});
    const ModelProbability& model = learned.score;

    WordPair pair{};
    pair.first.setText(first);
    pair.second.setText(second);
    pair.split = split_;
    if (shared_.settings.bDlmEnabled && shared_.settings.bContextBasedPrediction) {
      // With weights of 0.6 and 0.4, a database probability of 0.02 and a learned one of 0.05 give
      // 0.012 + 0.020 = 0.032.
      pair.score = shared_.list.fLdbMixWeight * database.probability + shared_.list.fDLMMixWeight * model.probability;
    } else {
      // Without mixing, a learned reading of any order above 0 replaces the database's
      // probability, even when it is lower.
      pair.score = model.order > 0 ? model.probability : database.probability;
    }
    // On equal orders the database is named as the source.
    const bool modelLeads = database.order < model.order;
    pair.source = modelLeads ? LUMAW_SOURCE_DLM : LUMAW_SOURCE_LDB;
    pair.order = modelLeads ? model.order : database.order;
    return pair;
  }

  void takeIfBetter(const std::optional<WordPair>& pair) {
    // The strict comparison keeps the earlier split on a tie, and a pair that scores 0 never
    // replaces the initial empty one.
    if (pair && pair->score > best_.score) best_ = *pair;
  }

  // A reading of the text as typed displaces a near miss whatever their scores.
  bool takeIfPreferred(const std::optional<WordPair>& pair) {
    // Until a typed pair has been found the score does not count here; afterwards the better one
    // wins.
    const bool preferred = pair && (!typedPairFound_ || pair->score > best_.score);
    if (preferred) best_ = *pair;
    return preferred;
  }

  LUMAWEngineInfo& engine_;
  const LUMAWSharedInfo& shared_;
  const LdbNum language_;
  const SymbView typed_;
  size_t split_ = 0;
  WordPair best_{};
  bool typedPairFound_ = false;
};

bool mayLackSpace(const LUMAWSharedInfo& shared) {
  const ListState& state = shared.list;
  return shared.settings.bSpaceSegmentation && shared.pWordSymbInfo->bSymbCount >= kMinKeysToSplit &&
         state.bInputAmbiguous && !state.bInputTraced && state.wLockedLength == 0 && !_LUMAWCmnCurLangIsGroupA(shared);
}

bool typedTextIsTrustedWord(const LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  const uint32_t exact = shared.list.dwExactWordIndex;
  // The index is checked before the entry is read. Without a usable exact index, the known-word
  // flag decides alone.
  return (list.dwListFlags & kListTypedWordKnown) != 0 && !(exact < list.dwCapacity && isDoubtful(list.at(exact)));
}

LUMAWPrivWordInfo candidateOf(const WordPair& pair, uint8_t languageSlot) {
  // There is no length check here: the caller has made sure that both words and the space fit into
  // awWord.
  LUMAWPrivWordInfo word = freshCandidate(pair.first.text());
  word.awWord[word.wWordLen++] = u' ';
  word.wWordLen += static_cast<uint16_t>(pair.second.text().copy(word.awWord.data() + word.wWordLen, pair.second.wLen));
  word.bExactLength = true;
  word.bFreeLetterCount = 1;
  word.bNoPrefix = true;
  word.bSearchLanguage = languageSlot;
  word.bContextOrder = pair.order;
  word.bWordSource = pair.source;
  word.fWordProb = pair.score;
  return word;
}

}  // namespace

void _LUMAWSelLstAddSegmentedWord(LUMAWEngineInfo& engine, SpellMode spellMode, size_t stemStart) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const auto typed = mayLackSpace(shared) ? exactTypedWord(engine) : std::nullopt;
  if (!typed) return;
  // The length limit and the prefix are reset before the next check, so they stay reset even when
  // the typed word is trusted and no pair is sought.
  shared.list.wMaxCandLength = kMaxWordLength;
  activeList(shared).sPrefixWord = freshCandidate();
  if (stemStart == 0 && typedTextIsTrustedWord(shared)) return;

  const LdbNum language = preferredLanguage(shared);
  // The pairs are scored with the language model, so its context is refreshed before the search.
  _LUMAWLdbLMRefreshContext(engine, language);
  const WordPair pair = PairSearch{engine, language, typed->text()}.run();
  // Words of 4 and 5 symbols need 10 places with the space.
  if (pair.score == 0.0f || pair.first.wLen + 1 + pair.second.wLen > kMaxWordLength) return;

  LUMAWPrivWordInfo word =
      candidateOf(pair, language == shared.languages.dwSecondaryLdbNum ? kSlotSecondary : kSlotPrimary);
  // The pair is matched against all the typed keys, from the first one on, whatever stemStart is.
  // A poor fit does not stop it here; the word goes on with the counts that the match left.
  _LUMAWSelLstRematchWord(engine, word, 0, typed->wLen, spellMode);
  if (shared.settings.bDownshiftAllLdbWords && shared.ldb.alphabet.bUpperCount != 0 &&
      _LUMAWWordLangIsNot17_18(engine, &word)) {
    // Lowering comes before the input case is applied, or it would undo the capitals that the
    // input asks for.
    _LUM_SymbsToLower(word.wordSymbs(), language);
  }
  _LUMAWSelLstApplyInputCase(engine, word, 0, word.wWordLen, pair.split);
  _LUMAWSelLstAddWord(engine, word, word.wWordLen, kPassPlain);
}

}  // namespace zo
