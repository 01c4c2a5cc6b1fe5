#include "learning/model/classify.h"

#include "candidates/host_word_list.h"
#include "language/traits.h"
#include "learning/model/access.h"
#include "learning/model/tokens.h"
#include "learning/model/word_search.h"

namespace zo::dlm {
namespace {

// The most trusted record of one kind.
struct Best {
  LdbNum language = 0;
  Level level = kLevelUnknown;
  Slot slot = kNoWord;

  bool exists() const { return level > kLevelUnknown; }
  bool isConfirmed() const { return level > kLevelTrusted; }
  bool canBeBorrowed() const { return exists() && level < kLevelExplicit; }

  void consider(const LUMAWDLMWordRecord& record) {
    if (record.source <= level) return;
    if (record.language != static_cast<uint16_t>(language)) language = record.language;
    level = record.source;
    slot = record.slotId;
  }

  Best withLevel(Level other) const { return {language, other, slot}; }
};

struct Records {
  Best current;     // in the built-in category and the language in use
  Best other;       // ... the other selected language
  Best unselected;  // ... any further language
  Best elsewhere;   // in a further language or another category
};

void gatherRecords(const LUMAWDLMInfo& block, SymbView word, Records& records, WordFacts& facts) {
  const WordPattern pattern = WordPattern::exactly(word);
  for (const LUMAWDLMWordRecord& record : wordsOf(block)) {
    if (!pattern.matches(block, record)) continue;
    facts.isExplicit |= record.source == kLevelExplicit;
    facts.isDeleted |= record.source == kLevelDeleted;
    facts.isInHostCategory |= isHostCategory(record.category);
    if (isSpecialLevel(record.source)) continue;

    if (record.category != kBuiltInCategory) {
      records.elsewhere.consider(record);
    } else if (record.language == static_cast<uint16_t>(records.current.language)) {
      records.current.consider(record);
    } else if (record.language == static_cast<uint16_t>(records.other.language)) {
      records.other.consider(record);
    } else {
      records.unselected.consider(record);
      records.elsewhere.consider(record);
    }
  }
}

// From the strongest evidence to the weakest; the language in use wins every tie.
Best chooseEvidence(LUMAWEngineInfo& engine, SymbView word, const Records& records, bool isScan) {
  const Best& current = records.current;
  const Best& better = current.level >= records.other.level ? current : records.other;
  if (better.isConfirmed()) return better;

  for (const Best& side : {current, records.other}) {
    const LdbLookup listed = findInDatabase(engine, side.language, word);
    if (listed.found()) return side.withLevel(listed.bExact ? kLevelListed : kLevelOtherCase);
  }
  if (better.exists()) return better;

  if (isScan && records.unselected.canBeBorrowed()) return records.unselected;
  if (records.elsewhere.canBeBorrowed()) return current.withLevel(records.elsewhere.level);
  if (_LUMAWMdbFindWord(engine, word, /*exactCase=*/false)) return current.withLevel(kLevelOtherCase);
  return current;
}

}  // namespace

WordFacts _LUMAW_DLM_ClassifyWord(LUMAWEngineInfo& engine, SymbView word, bool isScan) {
  WordFacts facts;
  Records records;
  records.current.language = preferredLanguage(*engine.pShared);
  records.other.language = otherLanguage(*engine.pShared);
  if (languageId(records.current.language) == 0) return facts;

  gatherRecords(blockOf(engine), word, records, facts);
  const Best best = chooseEvidence(engine, word, records, isScan);
  facts.language = best.language;
  facts.level = best.level;
  facts.slot = best.slot;
  return facts;
}

}  // namespace zo::dlm
