#include "learning/model/learn_word.h"

#include "base/saturate.h"
#include "base/symbols.h"
#include "language/traits.h"
#include "learning/model/access.h"
#include "learning/model/classify.h"
#include "learning/model/emit.h"
#include "learning/model/requests.h"
#include "learning/model/trust.h"
#include "learning/model/word_search.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

// One word on its way into the model.
struct Learning {
  LUMAWEngineInfo& engine;
  ModelState& model;
  SymbView word;
  const Lesson& lesson;
  bool atSentenceStart;
  WordFacts facts;

  uint16_t language() const { return static_cast<uint16_t>(facts.language); }
};

bool asksHost(const LUMAWEngineInfo& engine, LearnOrigin origin) {
  const Settings& settings = engine.pShared->settings;
  return isScan(origin) ? settings.bExplicitLearningScanned : settings.bExplicitLearningTyped;
}

TrustDelays delaysOf(const LUMAWEngineInfo& engine) {
  const Settings& settings = engine.pShared->settings;
  return {settings.bUDBDelayedReorderTyped, settings.bUDBDelayedReorderScanned};
}

bool mayLearn(const LUMAWEngineInfo& engine, SymbView token, LearnOrigin origin) {
  return isWordLength(token.size()) && blockOf(engine).freeChars >= kMaxWordLength &&
         (origin == LearnOrigin::Explicit || _LUMAWLangIdIsLearnable(preferredLanguage(*engine.pShared)));
}

bool isWorthLearning(const LUMAWEngineInfo& engine, SymbView word, LearnOrigin origin) {
  return !word.empty() && !isOneOf(u'\0', word) &&
         !_LUMAW_DLM_IsUnlearnable(engine, preferredLanguage(*engine.pShared), word, origin, asksHost(engine, origin));
}

// A deleted word that the user writes or adds again is wanted after all.
void purgeMarkers(Learning& learning) {
  const Lesson& lesson = learning.lesson;
  const LUMAWDLMInfo& block = *learning.model.pDLM;
  const bool isWanted =
      lesson.origin == LearnOrigin::Explicit || (lesson.origin > LearnOrigin::ScannedText && lesson.change > 0);
  if (!block.hasDeletedWords || !isWanted) return;

  const WordPattern pattern = WordPattern::anyCase(learning.word, primaryLanguage(learning.engine));
  const auto isItsMarker = [&](const LUMAWDLMWordRecord& record) {
    return record.source == kLevelDeleted && pattern.matches(block, record);
  };
  if (deleteWordsIf(learning.model, isItsMarker)) learning.facts.slot = kNoWord;
}

bool hostConsents(const Learning& learning) {
  return _LUMAW_DLM_RequestLearnConfirmation(learning.model, learning.word, learning.language());
}

Slot createWord(const Learning& learning) {
  const Lesson& lesson = learning.lesson;
  if (lesson.noCreate || lesson.change < 0) return kNoWord;
  if (learning.facts.isDeleted && lesson.origin == LearnOrigin::ScannedText) return kNoWord;

  Level level = _LUMAW_DLM_InitialLevel(learning.facts, lesson.origin, delaysOf(learning.engine));
  bool atSentenceStart = learning.atSentenceStart;
  if (asksHost(learning.engine, lesson.origin) && level >= kLevelScanned && level <= kLevelTrusted) {
    if (!hostConsents(learning)) return kNoWord;
    level = kLevelTrusted;
    atSentenceStart = false;
  }
  const NewWord word{.text = learning.word,
                     .category = kBuiltInCategory,
                     .language = learning.language(),
                     .count = saturate<uint16_t>(lesson.change),
                     .level = level,
                     .mode = CountMode::Additive};
  return _LUMAW_DLM_InsertWord(learning.model, word, atSentenceStart);
}

// False when the host was asked about a word that is not trusted yet, and declined.
bool confirmPendingWord(Learning& learning, const LUMAWDLMWordRecord& record) {
  const Lesson& lesson = learning.lesson;
  const bool isPending = learning.facts.level < kLevelTrusted && record.source < kLevelTrusted;
  if (!isPending || lesson.change < 0 || lesson.noCreate || !asksHost(learning.engine, lesson.origin)) return true;
  if (!hostConsents(learning)) return false;
  learning.facts.level = kLevelTrusted;
  return true;
}

bool changeLevel(const ModelState& model, LUMAWDLMWordRecord& record, Level level) {
  if (record.source == level) return false;
  record.source = level;
  _LUMAW_DLM_EmitWordSource(model, record);
  return true;
}

Slot updateWord(const Learning& learning, LUMAWDLMWordRecord& record) {
  ModelState& model = learning.model;
  const Lesson& lesson = learning.lesson;
  const Slot slot = record.slotId;
  if (lesson.change == 0) {
    const Level level = levelAfterSighting(record.source, learning.facts);
    if (changeLevel(model, record, level)) _LUMAW_DLM_ReorderWord(model, slot);
    return slot;
  }

  emitCountChange(model, kOwnCount, record, lesson.change, CountMode::Additive);
  if (_LUMAW_DLM_AdjustCount(*model.pDLM, record.count, lesson.change)) {
    _LUMAW_DLM_DeleteWordBySlot(*model.pDLM, slot);
    _LUMAW_DLM_CleanNGramTables(model);
    return kNoWord;
  }
  changeLevel(model, record,
              levelAfterUse(record.source, record.count, learning.facts, lesson.origin, learning.atSentenceStart,
                            delaysOf(learning.engine)));
  _LUMAW_DLM_ReorderWord(model, slot);
  return slot;
}

Slot learn(Learning learning) {
  LUMAWDLMInfo& block = *learning.model.pDLM;
  purgeMarkers(learning);
  Slot slot = learning.facts.slot;
  if (slot == kNoWord) {
    slot = _LUMAW_DLM_FindWordSlot(block, WordPattern::exactly(learning.word), kBuiltInCategory, learning.language());
  }
  LUMAWDLMWordRecord* record = wordAt(block, slot);
  if (!record) return createWord(learning);
  return confirmPendingWord(learning, *record) ? updateWord(learning, *record) : kNoWord;
}

}  // namespace

LearnedWord _LUMAW_DLM_LearnWord(LUMAWEngineInfo& engine, SymbView token, const Lesson& lesson, bool atSentenceStart,
                                 bool forAnyLanguage) {
  LearnedWord learned;
  if (!mayLearn(engine, token, lesson.origin)) return learned;
  const bool isExplicit = lesson.origin == LearnOrigin::Explicit;
  learned.token = isExplicit ? TrimmedToken{token}
                             : _LUMAW_DLM_TrimToken(engine, preferredLanguage(*engine.pShared), token, lesson.origin);
  const SymbView word = learned.token.word;
  if (!isWorthLearning(engine, word, lesson.origin)) return learned;

  WordFacts facts = forAnyLanguage ? WordFacts{.language = kAnyLanguage}
                                   : _LUMAW_DLM_ClassifyWord(engine, word, isScan(lesson.origin));
  if (languageId(facts.language) == 0) return learned;
  if (isExplicit) facts.level = kLevelExplicit;
  learned.language = facts.language;
  learned.slot = learn({engine, modelOf(engine), word, lesson, atSentenceStart, facts});
  return learned;
}

}  // namespace zo::dlm
