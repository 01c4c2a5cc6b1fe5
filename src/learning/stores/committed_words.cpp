#include "learning/stores/committed_words.h"

#include "candidates/host_word_list.h"
#include "ldb/lookup.h"
#include "ldb/substitutions.h"
#include "learning/stores/context_store.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/substitutions.h"
#include "learning/stores/trim_punctuation.h"

namespace zo {
namespace {

using Kind = LUMAWRUDBRecordKind;

constexpr SymbView kWordSeparators{u" \0", 2};

// Learns the rank of a word in one language. The word is changed on the way, and the next language sees it so.
class RankLesson {
 public:
  // `repeated` when the word has just been learned for the primary language: what belongs to no language is done.
  RankLesson(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, LdbNum ldbNum, bool repeated)
      : engine_{engine}, word_{word}, ldbNum_{ldbNum}, repeated_{repeated} {}

  LUMStatus learn() {
    if (word_.wWordLen < kMinUserWordLength) return LUMSTATUS_NONE;
    const LdbLookup listed = lookUp();
    if (listed.found()) return listed.bExact ? addAsDatabaseWord() : learnOtherCase(listed.bLower);

    const uint8_t source = word_.source();
    if (source == LUMAW_SOURCE_ASDB && !repeated_) return isUserShortcut() ? addAsDatabaseWord() : LUMSTATUS_NONE;
    if (source == LUMAW_SOURCE_LDB_AS) return isLdbShortcut() ? addAsDatabaseWord() : LUMSTATUS_NONE;
    if (source == LUMAW_SOURCE_RUDB && ((!repeated_ && isUserShortcut()) || isLdbShortcut())) {
      return bump(Kind::Any) ? LUMSTATUS_NONE : addAsDatabaseWord();
    }
    if (!repeated_ && bump(Kind::UserWord)) return LUMSTATUS_NONE;
    return learnTrimmed();
  }

 private:
  // The database has the word, but not in this letter case.
  LUMStatus learnOtherCase(bool listedInLowerCase) {
    if (bump(Kind::UserWord) && !repeated_) return LUMSTATUS_NONE;
    if (listedInLowerCase) return addReorderRecord(/*lowerCase=*/true);
    return lookUp(/*adopt=*/true).found() ? addReorderRecord(/*lowerCase=*/false) : LUMSTATUS_NONE;
  }

  LUMStatus learnTrimmed() {
    if (!_LUMAWTrimWordPunct(word_) || word_.wWordLen < kMinUserWordLength) return LUMSTATUS_NONE;
    const LdbLookup listed = lookUp();
    return listed.found() ? addAsDatabaseWord(/*lowerCase=*/!listed.bExact && listed.bLower) : LUMSTATUS_NONE;
  }

  LdbLookup lookUp(bool adopt = false) {
    return _LUMAWLdbFindListWord(engine_, ldbNum_, LookupMode::Compounds, word_, adopt);
  }

  // Both give the word the shortcut's spelling.
  bool isUserShortcut() {
    return _LUMAWASDBFindShortcut(engine_, word_.word(), /*exactCase=*/false, word_.wordSymbs());
  }
  bool isLdbShortcut() {
    return _LUMAWLdbASIsShortcut(engine_, ldbNum_, word_.word(), /*exactCase=*/false, word_.wordSymbs());
  }

  bool bump(Kind kind) {
    return _LUMAWRUDBFindWord(engine_, word_.word(),
                              {.kind = kind, .languageSlot = word_.bSearchLanguage, .bump = true});
  }

  LUMStatus addReorderRecord(bool lowerCase) {
    return _LUMAWRUDBAddReorderWord(engine_, word_, kReorderFrequency, languageId(ldbNum_), lowerCase);
  }

  LUMStatus addAsDatabaseWord(bool lowerCase = false) {
    word_.bWordSource = LUMAW_SOURCE_LDB;
    return addReorderRecord(lowerCase);
  }

  LUMAWEngineInfo& engine_;
  LUMAWPrivWordInfo& word_;
  LdbNum ldbNum_;
  bool repeated_;
};

LUMStatus _LUMAWUDBLearnWordInLanguage(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, LdbNum ldbNum, bool repeated) {
  return RankLesson{engine, word, ldbNum, repeated}.learn();
}

LUMStatus learnRank(LUMAWEngineInfo& engine, LUMAWPrivWordInfo word, uint8_t slot) {
  const Languages& languages = engine.pShared->languages;
  const bool both = slot == kSlotBoth || slot == 0;
  LUMStatus status = LUMSTATUS_ERROR;
  if (both || slot == kSlotPrimary) {
    status = _LUMAWUDBLearnWordInLanguage(engine, word, languages.dwPrimaryLdbNum, /*repeated=*/false);
  }
  if ((both || slot == kSlotSecondary) && languages.hasSecondary()) {
    status = _LUMAWUDBLearnWordInLanguage(engine, word, languages.dwSecondaryLdbNum, /*repeated=*/both);
  }
  return status;
}

bool isKnown(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word) {
  const Languages& languages = engine.pShared->languages;
  const auto listedIn = [&](LdbNum ldbNum) {
    return _LUMAWLdbFindListWord(engine, ldbNum, LookupMode::Compounds, word).found();
  };
  const uint8_t slot = languages.dwActiveLdbNum == languages.dwSecondaryLdbNum ? kSlotSecondary : kSlotPrimary;
  return listedIn(languages.dwPrimaryLdbNum) || _LUMAWMdbFindWord(engine, word.word(), /*exactCase=*/false) ||
         (languages.hasSecondary() && listedIn(languages.dwSecondaryLdbNum)) ||
         _LUMAWRUDBFindWord(engine, word.word(), {.languageSlot = slot});
}

// Leaves a new word without the punctuation around it.
bool isNew(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word) {
  if (word.wWordLen < kMinUserWordLength || isKnown(engine, word)) return false;
  return !_LUMAWTrimWordPunct(word) || (word.wWordLen != 0 && !isKnown(engine, word));
}

LUMStatus learnOneWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, uint8_t slot, LearningMode mode, bool traced) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const bool hasStore = shared.stores.pRUDBInfo || shared.stores.pCDBInfo;
  LUMStatus status = LUMSTATUS_NONE;
  if (hasStore && mode != LearningMode::Typed && word.wWordLen >= kMinUserWordLength) {
    status = learnRank(engine, word, slot);
  }
  if (mode == LearningMode::Selected) return status;

  _LUMAWCDBNoteWord(engine, word);
  if (!hasStore) return status;
  if (isNew(engine, word) && !traced) {
    const uint16_t frequency = shared.settings.bUDBDelayedReorderTyped ? kUnconfirmedFrequency : kNewWordFrequency;
    status = _LUMAWRUDBAddUserWord(engine, word.word(), frequency);
    if (status == LUMSTATUS_NONE) return status;                 // which has counted as an update
    if (status == LUMSTATUS_BAD_PARAM) status = LUMSTATUS_NONE;  // trimmed to a single symbol
  }
  _LUMAWRUDBAdvanceUpdateCounter(engine);
  return status;
}

}  // namespace

LUMStatus _LUMAWUDBLearnWord(LUMAWEngineInfo& engine, SymbView text, uint8_t source, uint8_t languageSlot,
                             LearningMode mode, bool traced) {
  while (true) {
    const size_t end = text.find_first_of(kWordSeparators);
    LUMAWPrivWordInfo word = freshCandidate(text.substr(0, end));
    word.bWordSource = source;
    const LUMStatus status =
        word.wWordLen != 0 ? learnOneWord(engine, word, languageSlot, mode, traced) : LUMSTATUS_NONE;
    if (end == SymbView::npos) return status;
    text.remove_prefix(end + 1);
  }
}

}  // namespace zo
