// Counting and enumerating the auto-substitutions: the user's entries in ring order, then the enabled entries of the
// primary language's list.
#include "core/engine_check.h"
#include "ldb/substitutions.h"
#include "learning/stores/stored_words.h"
#include "learning/stores/substitution_image.h"
#include "learning/stores/substitutions.h"

namespace zo {
namespace {

constexpr int kForward = 1;
constexpr int kBackward = -1;
constexpr auto kAnyEntry = [](const RingRecord&) { return true; };

// Each step that finds an entry moves the cursor there.
class Listing {
 public:
  explicit Listing(LUMAWEngineInfo& engine)
      : engine_{engine},
        shared_{*engine.pShared},
        cursor_{shared_.stores.sASDBCursor},
        store_{SubstitutionImage::attached(engine)},
        ldbList_{store_ ? store_->listOf(languageId(shared_.languages.dwPrimaryLdbNum)) : std::nullopt},
        userCount_{store_ && shared_.settings.bUserDefinedAutoSubstitution ? store_->entryCount() : 0},
        ldbCount_{shared_.settings.bLdbAutoSubstitution ? shared_.ldb.substitutions.wEntryCount : 0} {}

  bool empty() const { return userCount_ == 0 && ldbCount_ == 0; }
  SymbView shortcut() const { return entry_.shortcut.text(); }
  SymbView text() const { return entry_.text.text(); }

  uint16_t count() const {
    if (!store_) return static_cast<uint16_t>(ldbCount_);
    const bool withLdb = shared_.settings.bLdbAutoSubstitution && ldbList_;
    return static_cast<uint16_t>(userCount_ + (withLdb ? ldbList_->enabledCount : 0));
  }

  // Whether the entry returned last still stands where it was. A database entry is gone once the language has changed
  // or the entry has been switched off.
  bool standsAt(SymbView shortcut) const {
    if (cursor_.wLdbEntry != 0) {
      LdbSubstitution entry{};
      return isListedLdbEntry(ldbIndex()) &&
             _LUMAWLdbASGetEntry(engine_, shared_.languages.dwPrimaryLdbNum, ldbIndex(), entry) == LUMSTATUS_NONE &&
             entry.shortcut.text() == shortcut;
    }
    const auto entry = userCount_ != 0 ? store_->cursor() : std::nullopt;
    return entry && store_->shortcut(*entry).text() == shortcut;
  }

  bool first() {
    return (userCount_ != 0 && takeUserEntry(store_->all().first(kAnyEntry))) || seekLdbEntry(0, kForward);
  }
  bool last() { return seekLdbEntry(ldbCount_ - 1, kBackward) || lastUserEntry(); }

  bool next() {
    if (cursor_.wLdbEntry != 0) return seekLdbEntry(ldbIndex() + 1, kForward);
    return takeUserEntry(store_->after(*store_->cursor()).first(kAnyEntry)) || seekLdbEntry(0, kForward);
  }

  bool previous() {
    if (cursor_.wLdbEntry != 0) return seekLdbEntry(ldbIndex() - 1, kBackward) || lastUserEntry();
    return takeUserEntry(store_->before(*store_->cursor()).last(kAnyEntry));
  }

 private:
  int ldbIndex() const { return cursor_.wLdbEntry - 1; }
  bool lastUserEntry() { return userCount_ != 0 && takeUserEntry(store_->all().last(kAnyEntry)); }

  bool takeUserEntry(const std::optional<RingRecord>& record) {
    if (!record) return false;
    entry_.shortcut = store_->shortcut(*record);
    entry_.text = store_->text(*record);
    store_->setCursor(*record);
    cursor_.wLdbEntry = 0;
    return true;
  }

  bool isListedLdbEntry(int index) const {
    return index >= 0 && index < ldbCount_ && (!ldbList_ || ldbList_->isEnabled(index));
  }

  bool seekLdbEntry(int index, int step) {
    for (; index >= 0 && index < ldbCount_; index += step) {
      if (!isListedLdbEntry(index)) continue;
      if (_LUMAWLdbASGetEntry(engine_, shared_.languages.dwPrimaryLdbNum, index, entry_) != LUMSTATUS_NONE) continue;
      cursor_ = {0, static_cast<uint16_t>(index + 1)};
      return true;
    }
    return false;
  }

  LUMAWEngineInfo& engine_;
  LUMAWSharedInfo& shared_;
  SubstitutionCursor& cursor_;
  std::optional<SubstitutionImage> store_;
  std::optional<LdbListState> ldbList_;
  int userCount_;  // both are 0 while their kind is switched off
  int ldbCount_;
  LdbSubstitution entry_{};
};

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWASDBGetEntryCount(LUMAWEngineInfo* engine, uint16_t* count) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!count) return LUMSTATUS_BAD_POINTER;
  if (const LUMStatus status = openSubstitutions(*engine)) return status;
  *count = Listing{*engine}.count();
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWASDBGetEntry(LUMAWEngineInfo* engine, LUMSYMB* shortcut, uint16_t shortcutCapacity,
                            uint16_t* shortcutLength, LUMSYMB* substitution, uint16_t substitutionCapacity,
                            uint16_t* substitutionLength, uint8_t forward) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!shortcut || !shortcutLength || !substitution || !substitutionLength) return LUMSTATUS_BAD_POINTER;
  if (shortcutCapacity < kMaxWordLength || substitutionCapacity < kMaxWordLength) return LUMSTATUS_BUFFER_TOO_SMALL;
  if (const LUMStatus status = openSubstitutions(*engine)) return status;
  if (*shortcutLength > kMaxWordLength) return LUMSTATUS_BAD_PARAM;
  Listing listing{*engine};
  if (listing.empty()) return LUMSTATUS_NO_MATCH;

  const bool starting = *shortcutLength == 0;
  const bool lost = !starting && !listing.standsAt({shortcut, *shortcutLength});
  bool found = false;
  if (starting || lost) {
    found = forward || lost ? listing.first() : listing.last();
  } else {
    found = forward ? listing.next() : listing.previous();
  }
  if (!found) {
    engine->pShared->stores.sASDBCursor = {};
    return LUMSTATUS_NO_MATCH;
  }
  copyOut(listing.shortcut(), shortcut, shortcutLength);
  copyOut(listing.text(), substitution, substitutionLength);
  return lost ? LUMSTATUS_DB_CHANGED : LUMSTATUS_NONE;
}
