// Reads the substitution module in place.
//
//   Head:   | module header:5 | language:1 | first entry:3 | last entry:3 | entry count:2 |
//   Entry:  | n:1 | shortcut: 2n | m:1 | substitution: 2m |
#include "ldb/substitutions.h"

#include "base/symbols.h"
#include "candidates/add_word.h"
#include "ldb/hooks.h"
#include "ldb/load.h"

namespace zo {
namespace {

// Every candidate starts with this value, whatever its entry; only free letters lower it later.
constexpr float kSubstitutionProbability = 16383.0f;
// A candidate with any free letters has its probability divided once, however many there are:
// 16383 becomes 4095.75.
constexpr float kFreeLetterDivisor = 4.0f;

// These offsets count from the start of the module, whose own header takes bytes 0 to 4. Each
// field begins where the one before it ends: 5 + 1 = 6, 6 + 3 = 9, 9 + 3 = 12, and 12 + 2 gives
// the head size of 14.
constexpr uint32_t kLanguageField = 5;
constexpr uint32_t kFirstEntryField = 6;
constexpr uint32_t kLastEntryField = 9;
constexpr uint32_t kEntryCountField = 12;
constexpr uint32_t kHeadSize = 14;

// A length byte and that many symbols.
class StoredText {
 public:
  StoredText() = default;
  explicit StoredText(ByteView bytes) : bytes_{bytes} {}

  size_t length() const { return bytes_.u8(0); }
  // Length counts symbols of two bytes, so a text of 3 symbols takes 1 + 6 = 7 bytes.
  size_t byteSize() const { return 1 + 2 * length(); }
  // Must hold before read() or operator[] is used, since neither checks the length itself.
  bool isSound() const { return length() <= kMaxWordLength && bytes_.holds(0, byteSize()); }
  LUMSYMB operator[](size_t i) const { return bytes_.be16(1 + 2 * i); }

  // The word's own length serves as the loop index, so it ends up equal to the stored length; the
  // symbols after it stay zero.
  LUMSimpleWord read() const {
    LUMSimpleWord word{};
    for (; word.wLen < length(); ++word.wLen) word.sString[word.wLen] = (*this)[word.wLen];
    return word;
  }

 private:
  ByteView bytes_;
};

// Steps through the entries of the current list. A malformed one ends the walk.
class EntryWalk {
 public:
  // The walk reads whichever image is current, so openList() has to succeed first.
  explicit EntryWalk(const LUMAWEngineInfo& engine)
      : image_{currentImage(engine)}, list_{engine.pShared->ldb.substitutions}, offset_{list_.dwFirstEntry} {}

  bool next() {
    // Offsets count from the start of the image. The last entry offset is where that entry begins,
    // so an offset equal to it is still read. Whichever limit comes first, count or offset, ends
    // the walk.
    if (visited_ == list_.wEntryCount || offset_ > list_.dwLastEntry) return false;
    shortcut_ = StoredText{image_.from(offset_)};
    text_ = StoredText{image_.from(offset_ + shortcut_.byteSize())};
    // The offset moves on before the entry is judged, so a caller stops at the first false. A
    // shortcut of 2 symbols with a text of 5 takes 5 + 11 = 16 bytes.
    offset_ += shortcut_.byteSize() + text_.byteSize();
    ++visited_;
    return shortcut_.isSound() && text_.isSound();
  }

  // Moves on to the next entry whose shortcut is `word`, by a test of (typed symbol, stored symbol).
  template <typename Same>
  bool find(SymbView word, Same same) {
    while (next()) {
      // Equal lengths keep the index below inside both texts, and rule out a match on a mere
      // beginning.
      if (shortcut_.length() != word.size()) continue;
      size_t matched = 0;
      while (matched < word.size() && same(word[matched], shortcut_[matched])) ++matched;
      if (matched == word.size()) return true;
    }
    return false;
  }

  // Valid only after next() has returned true; the first entry then gives 0.
  uint16_t number() const { return static_cast<uint16_t>(visited_ - 1); }
  const StoredText& shortcut() const { return shortcut_; }
  LdbSubstitution entry() const { return {number(), shortcut_.read(), text_.read()}; }

 private:
  ByteView image_;
  // A copy of the list head, declared before the offset because the constructor initializes the
  // offset from it.
  LdbSubstitutionList list_;
  size_t offset_;
  uint16_t visited_ = 0;
  StoredText shortcut_;
  StoredText text_;
};

// Makes the language current; LUMSTATUS_NO_MATCH when it has no list.
LUMStatus openList(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  if (languageId(ldbNum) == 0) return LUMSTATUS_NO_MATCH;
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, ldbNum)) return status;
  const LdbSubstitutionList& list = engine.pShared->ldb.substitutions;
  // A list whose language byte differs from the language asked for counts as no list at all.
  return list.bPresent && list.bLanguage == languageId(ldbNum) ? LUMSTATUS_NONE : LUMSTATUS_NO_MATCH;
}

LUMAWPrivWordInfo candidateFor(const LdbSubstitution& entry, const Languages& languages, LdbNum ldbNum) {
  LUMAWPrivWordInfo candidate = freshCandidate(entry.shortcut.text());
  candidate.setSubstitution(entry.text.text());
  candidate.bWordSource = LUMAW_SOURCE_LDB_AS;
  candidate.fWordProb = kSubstitutionProbability;
  candidate.fKeyMatchScore = 1.0f;
  // The primary slot is tested first, so it wins when both slots hold the same database. With
  // neither, the slot stays as freshCandidate() left it.
  if (ldbNum == languages.dwPrimaryLdbNum) {
    candidate.bSearchLanguage = kSlotPrimary;
  } else if (ldbNum == languages.dwSecondaryLdbNum) {
    candidate.bSearchLanguage = kSlotSecondary;
  }
  return candidate;
}

}  // namespace

LUMStatus loadSubstitutionList(ByteView image, const ModuleDirectory& modules, LdbSubstitutionList& list) {
  // Clearing first means that each early return below leaves an absent list, not that of an
  // earlier load.
  list = {};
  const std::optional<uint32_t> module = _LUMAWLdbFindModule(image, modules, LUMAW_LDB_MODULE_AS);
  if (!module) return LUMSTATUS_NONE;
  const std::optional<ByteView> head = image.slice(*module, kHeadSize);
  if (!head) return LUMSTATUS_CORRUPT_DB;

  const LdbSubstitutionList stored{.bPresent = true,
                                   .bLanguage = head->u8(kLanguageField),
                                   .wEntryCount = head->be16(kEntryCountField),
                                   .dwFirstEntry = head->be24(kFirstEntryField),
                                   .dwLastEntry = head->be24(kLastEntryField)};
  // Only the bounds of the two offsets are checked here; the entries themselves are checked as
  // EntryWalk reaches them.
  if (stored.dwFirstEntry > image.size() || stored.dwLastEntry > image.size()) return LUMSTATUS_CORRUPT_DB;
  list = stored;
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAWLdbASGetEntry(LUMAWEngineInfo& engine, LdbNum ldbNum, size_t number, LdbSubstitution& entry) {
  if (const LUMStatus status = openList(engine, ldbNum)) return status;
  // Entries vary in size, so the place of one is known only by stepping over those before it.
  for (EntryWalk walk{engine}; walk.next();) {
    if (walk.number() != number) continue;
    entry = walk.entry();
    return LUMSTATUS_NONE;
  }
  return LUMSTATUS_NO_MATCH;
}

LUMStatus _LUMAWLdbASFindShortcut(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, LdbSubstitution& entry) {
  if (const LUMStatus status = openList(engine, ldbNum)) return status;
  EntryWalk walk{engine};
  const auto same = [ldbNum](LUMSYMB typed, LUMSYMB stored) {
    return _LUM_SymToLower(typed, ldbNum) == _LUM_SymToLower(stored, ldbNum);
  };
  if (!walk.find(word, same)) return LUMSTATUS_NO_MATCH;
  entry = walk.entry();
  return LUMSTATUS_NONE;
}

bool _LUMAWLdbASIsShortcut(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, bool exactCase,
                           std::span<LUMSYMB> storedSpelling) {
  const Settings& settings = engine.pShared->settings;
  if (!settings.bLdbAutoSubstitution || !settings.bAsdbEnabled) return false;
  // The load comes last, so a word that cannot match never causes one.
  if (word.empty() || word.size() > kMaxWordLength || openList(engine, ldbNum) != LUMSTATUS_NONE) return false;

  EntryWalk walk{engine};
  const auto same = [&](LUMSYMB typed, LUMSYMB stored) {
    // The host's conversion works on the by-value parameter, so the image keeps its symbol.
    if (engine.pfConvertSymb) engine.pfConvertSymb(engine.pConvertSymbInfo, &stored);
    return typed == stored || (!exactCase && _LUM_SymToOther(typed, ldbNum) == stored);
  };
  if (!walk.find(word, same)) return false;
  // Written only once the search is over, because the buffer may be the word being compared. It
  // gets the symbols as the list stores them, before the host's conversion; a shorter buffer gets
  // just the first ones.
  for (size_t i = 0; i < word.size() && i < storedSpelling.size(); ++i) storedSpelling[i] = walk.shortcut()[i];
  return true;
}

LUMStatus _LUMAWLdbASGetCandidates(LUMAWEngineInfo& engine, LdbNum ldbNum, size_t start, size_t length, uint32_t pass) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  if (!shared.settings.bAsdbEnabled) return LUMSTATUS_NO_MATCH;
  if (const LUMStatus status = openList(engine, ldbNum)) return status;
  // An empty span offers nothing, but a missing list or a failed load has been reported by now.
  if (length == 0) return LUMSTATUS_NONE;

  for (EntryWalk walk{engine}; walk.next();) {
    if (walk.shortcut().length() < shared.search.wMinWordLength) continue;
    // Entries are switched on and off by their place in the list, so skipped ones must still be
    // counted, as the walk does.
    if (!_LUMAWASDBIsLdbEntryEnabled(engine, ldbNum, walk.number())) continue;

    LUMAWPrivWordInfo candidate = candidateFor(walk.entry(), shared.languages, ldbNum);
    if (!_LUMAWSelLstQualifyWord(engine, candidate, start, length)) continue;
    // Comes before the candidate is added, so that the selection list receives the lowered value.
    if (candidate.bFreeLetterCount != 0) candidate.fWordProb /= kFreeLetterDivisor;
    _LUMAWSelLstAddWord(engine, candidate, length, pass);
  }
  return LUMSTATUS_NONE;
}

}  // namespace zo
