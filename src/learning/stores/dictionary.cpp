/*
 * Finds, adds, deletes and enumerates the words of the user dictionary, each through a
 * DictionaryImage opened for the one call. Lookups open it as enabled and find nothing while the
 * dictionary is switched off; changes open it as attached and go through regardless. Adding first
 * looks for an existing record and bumps it, so a repeated word gains frequency rather than a
 * second record. The enumeration keeps its place in the shared stores between calls, and attaching
 * an image resets it.
 */
#include "learning/stores/dictionary.h"

#include "core/engine_check.h"
#include "core/word_shapes.h"
#include "language/traits.h"
#include "learning/stores/stored_words.h"

namespace zo {
namespace {

using Kind = LUMAWRUDBRecordKind;

// Slot 0 accepts just the records whose language byte is 0. For kSlotBoth the secondary id counts
// only if a secondary language is selected; otherwise the id derived from an unset number could
// match by chance.
bool isLanguageOfSlot(uint8_t language, uint8_t slot, const Languages& languages) {
  const bool primary = language == languageId(languages.dwPrimaryLdbNum);
  const bool secondary = language == languageId(languages.dwSecondaryLdbNum);
  switch (slot) {
    case kSlotPrimary: return primary;
    case kSlotSecondary: return secondary;
    case kSlotBoth: return primary || (secondary && languages.hasSecondary());
    default: return language == 0;
  }
}

// The comparison runs over the length of the stored word and reads as many symbols of the other,
// so both must be equally long. The dictionary search is given the word's length for that reason.
bool isSpelled(SymbView stored, SymbView word, bool exactCase) {
  return std::equal(stored.begin(), stored.end(), word.begin(), [exactCase](LUMSYMB kept, LUMSYMB given) {
    return kept == given || (!exactCase && kept == _LUM_SymToOther(given, language::kNone));
  });
}

template <typename Predicate>
LUMStatus removeFirst(DictionaryImage& dictionary, Kind kind, size_t length, Predicate wanted) {
  // Counts towards aging even if no record matches. Aging changes frequencies, not positions, and
  // the record is looked up afterwards in any case.
  dictionary.countUpdate();
  const auto record = dictionary.find(kind, length, wanted);
  if (!record) return LUMSTATUS_NO_MATCH;
  dictionary.remove(*record);
  return LUMSTATUS_NONE;
}

// The host sees only these.
bool isConfirmedUserWord(const DictionaryImage& dictionary, const RingRecord& record) {
  // The free test comes first, because the kind of a free block would be read as a user word.
  return !record.free && dictionary._LUMAWRUDBGetRecordKind(record) == Kind::UserWord &&
         !isUnconfirmed(dictionary.frequency(record));
}

// The host hands back the word it got last, and the cursor is trusted only if its record still
// holds that very word. If the word was deleted or replaced, the enumeration starts again at the
// first word, even when going backwards, and LUMSTATUS_DB_CHANGED tells the host so. At either end
// LUMSTATUS_NO_MATCH leaves the cursor and the host's buffer as they were.
LUMStatus stepEnumeration(DictionaryImage& dictionary, LUMSYMB* word, uint16_t* length, bool forward, bool starting) {
  const auto shown = [&](const RingRecord& record) { return isConfirmedUserWord(dictionary, record); };
  const auto last = dictionary.cursor();
  const bool lost = !starting && !(last && shown(*last) && dictionary.word(*last).text() == SymbView{word, *length});

  std::optional<RingRecord> next;
  if (starting || lost) {
    next = forward || lost ? dictionary.all().first(shown) : dictionary.all().last(shown);
  } else {
    next = forward ? dictionary.after(*last).first(shown) : dictionary.before(*last).last(shown);
  }
  if (!next) return LUMSTATUS_NO_MATCH;
  dictionary.setCursor(*next);
  copyOut(dictionary.word(*next).text(), word, length);
  return lost ? LUMSTATUS_DB_CHANGED : LUMSTATUS_NONE;
}

}  // namespace

bool _LUMAWRUDBFindWord(LUMAWEngineInfo& engine, SymbView word, const DictionaryQuery& query) {
  auto dictionary = DictionaryImage::enabled(engine);
  if (!dictionary || word.size() < kMinUserWordLength || word.size() > kMaxWordLength) return false;
  // The header counts spare a walk through the records when there are none of the wanted kind.
  if (query.kind != Kind::Any && dictionary->count(query.kind) == 0) return false;

  // The language matters for reorder records alone; a user word matches whatever slot the query
  // names.
  const auto found = dictionary->find(query.kind, word.size(), [&](const RingRecord& record) {
    return (dictionary->_LUMAWRUDBGetRecordKind(record) == Kind::UserWord ||
            isLanguageOfSlot(dictionary->language(record), query.languageSlot, engine.pShared->languages)) &&
           isSpelled(dictionary->word(record).text(), word, query.exactCase);
  });
  if (found && query.bump) dictionary->bump(*found);
  return found.has_value();
}

LUMStatus _LUMAWRUDBAddUserWord(LUMAWEngineInfo& engine, SymbView word, uint16_t frequency) {
  auto dictionary = DictionaryImage::attached(engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;
  if (word.size() < kMinUserWordLength) return LUMSTATUS_BAD_PARAM;
  if (_LUM_HasNonWordSymb(word)) return LUMSTATUS_INVALID_CHARS;
  // Longer words are cut, not refused. The cut must come before the search, which rejects anything
  // above the maximum.
  word = word.substr(0, kMaxWordLength);

  dictionary->countUpdate();
  // The search is exact in letter case, so "Zorp" and "zorp" become two records. For a word that
  // exists the given frequency is ignored: an unconfirmed one is confirmed by the bump, any other
  // gains one step.
  if (_LUMAWRUDBFindWord(engine, word, {.kind = Kind::UserWord, .bump = true})) return LUMSTATUS_NONE;
  return dictionary->add(Kind::UserWord, word, frequency) ? LUMSTATUS_NONE : LUMSTATUS_ERROR;
}

// Unlike a user word, a reorder word is dropped without an error if no dictionary is attached.
// Nothing is counted towards aging here; _LUMAWRUDBAdvanceUpdateCounter does that separately.
LUMStatus _LUMAWRUDBAddReorderWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, uint16_t frequency,
                                   uint8_t language, bool lowerCase) {
  auto dictionary = DictionaryImage::attached(engine);
  if (!dictionary) return LUMSTATUS_NONE;
  const Languages& languages = engine.pShared->languages;

  word.wWordLen = std::min<uint16_t>(word.wWordLen, kMaxReorderLength);
  // Lowered before the search, so that the search compares the form that would be stored. The
  // language is taken from the slot the word arrives with, which the next lines may replace.
  if (lowerCase) _LUM_SymbsToLower(word.wordSymbs(), searchLanguageOf(*engine.pShared, word));
  // The secondary language is tested first and wins if both have the same id. A language that is
  // neither leaves the slot unchanged.
  if (language == languageId(languages.dwSecondaryLdbNum)) {
    word.bSearchLanguage = kSlotSecondary;
  } else if (language == languageId(languages.dwPrimaryLdbNum)) {
    word.bSearchLanguage = kSlotPrimary;
  }

  const DictionaryQuery existing{.kind = Kind::Reorder, .languageSlot = word.bSearchLanguage, .bump = true};
  if (_LUMAWRUDBFindWord(engine, word.word(), existing)) return LUMSTATUS_NONE;
  return dictionary->add(Kind::Reorder, word.word(), frequency, language) ? LUMSTATUS_NONE : LUMSTATUS_ERROR;
}

LUMStatus _LUMAWRUDBDeleteUserWord(LUMAWEngineInfo& engine, SymbView word) {
  if (!isWordLength(word.size())) return LUMSTATUS_BAD_PARAM;
  auto dictionary = DictionaryImage::attached(engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;
  if (dictionary->count(Kind::UserWord) == 0) return LUMSTATUS_NO_MATCH;
  if (_LUM_HasNonWordSymb(word)) return LUMSTATUS_INVALID_CHARS;

  const Languages& languages = engine.pShared->languages;
  // Letter case is ignored by the rules of the primary language, as user words carry no language
  // of their own. If several spellings are stored, one call removes just the first that is found.
  const CaseRules rules{languages, languages.dwPrimaryLdbNum};
  return removeFirst(*dictionary, Kind::UserWord, word.size(),
                     [&](const RingRecord& record) { return rules.alike(dictionary->word(record).text(), word); });
}

LUMStatus _LUMAWRUDBDeleteReorderWord(LUMAWEngineInfo& engine, SymbView word) {
  if (!isWordLength(word.size())) return LUMSTATUS_BAD_PARAM;
  auto dictionary = DictionaryImage::attached(engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;
  if (dictionary->count(Kind::Reorder) == 0) return LUMSTATUS_NO_MATCH;

  return removeFirst(*dictionary, Kind::Reorder, word.size(), [&](const RingRecord& record) {
    // A reorder record of a language that is not selected now stays, even if its text is the same.
    return isLanguageOfSlot(dictionary->language(record), kSlotBoth, engine.pShared->languages) &&
           dictionary->word(record).text() == word;
  });
}

void _LUMAWRUDBAdvanceUpdateCounter(LUMAWEngineInfo& engine) {
  if (auto dictionary = DictionaryImage::attached(engine)) dictionary->countUpdate();
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWRUDBInit(LUMAWEngineInfo* engine, LUMAWRUDBInfo* image, uint16_t size, LUMAWDBWriteCallback write) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  LUMAWSharedInfo& shared = *engine->pShared;
  if (!isImageWithSize(image, size)) return LUMSTATUS_BAD_POINTER;
  if (image && shared.model.pDLM) return LUMSTATUS_STORE_EXCLUSIVE;
  if (image && size < kMinRUDBSize) return LUMSTATUS_BAD_SIZE;

  // Compares with the image attached so far, so it has to run before the pointer is replaced. A
  // null image detaches the dictionary and switches it off below.
  const LUMStatus outcome = attachOutcome(shared.stores.pRUDBInfo, image, size);
  engine->pfRUDBWriteCallback = write;
  shared.stores.pRUDBInfo = image;
  shared.stores.dwUDBEnumOffset = 0;
  // Opens the image through the shared pointer and the write callback, so both must be in place by
  // now.
  if (image) DictionaryImage::adopt(*engine, size);
  shared.settings.bRudbEnabled = image != nullptr;
  return outcome;
}

LUMStatus LUMAWRUDBReset(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  auto dictionary = DictionaryImage::attached(*engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;
  // Drops user words and reorder records alike, and works on a dictionary that is switched off
  // too.
  dictionary->format();
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWUDBOnlyReset(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  auto dictionary = DictionaryImage::attached(*engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;
  if (dictionary->count(Kind::UserWord) == 0) return LUMSTATUS_NO_MATCH;

  // The whole reset counts as one change. Unconfirmed words go as well; reorder records stay.
  dictionary->countUpdate();
  // Records are released while the walk is under way, so the iteration has to cope with the
  // current record turning into free space.
  for (const RingRecord& record : dictionary->all()) {
    if (!record.free && dictionary->_LUMAWRUDBGetRecordKind(record) == Kind::UserWord) dictionary->remove(record);
  }
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWUDBFindWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  if (!engine->pShared->stores.pRUDBInfo) return LUMSTATUS_NO_RUDB;
  if (length < kMinUserWordLength || length > kMaxWordLength) return LUMSTATUS_BAD_PARAM;
  // Exact in letter case, and the lookup does not count as a use. While the dictionary is attached
  // but switched off, the answer is LUMSTATUS_NO_MATCH.
  return _LUMAWRUDBFindWord(*engine, {word, length}, {.kind = Kind::UserWord}) ? LUMSTATUS_NONE : LUMSTATUS_NO_MATCH;
}

LUMStatus LUMAWUDBGetWordCount(LUMAWEngineInfo* engine, uint16_t* count) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!count) return LUMSTATUS_BAD_POINTER;
  const auto dictionary = DictionaryImage::attached(*engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;

  *count = 0;
  // The count in the header includes unconfirmed words: with 5 user words of which 2 are
  // unconfirmed, the host is told 3. Hence the walk.
  for (const RingRecord& record : dictionary->all()) {
    if (isConfirmedUserWord(*dictionary, record)) ++*count;
  }
  return LUMSTATUS_NONE;
}

// word and length are input as well as output: they carry the word returned last.
LUMStatus LUMAWUDBGetWord(LUMAWEngineInfo* engine, LUMSYMB* word, uint16_t capacity, uint16_t* length,
                          uint8_t forward) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!word || !length) return LUMSTATUS_BAD_POINTER;
  if (capacity < kMaxWordLength) return LUMSTATUS_BUFFER_TOO_SMALL;
  auto dictionary = DictionaryImage::attached(*engine);
  if (!dictionary) return LUMSTATUS_NO_RUDB;
  // The buffer is read up to this length when it is compared with the record at the cursor.
  if (*length > kMaxWordLength) return LUMSTATUS_BAD_PARAM;
  if (dictionary->count(Kind::UserWord) == 0) return LUMSTATUS_NO_MATCH;

  // A length of 0 asks for a fresh start; an offset of 0 means that no word has been handed out
  // since the image was attached or the cursor dropped.
  const bool starting = *length == 0 || engine->pShared->stores.dwUDBEnumOffset == 0;
  return stepEnumeration(*dictionary, word, length, forward, starting);
}
