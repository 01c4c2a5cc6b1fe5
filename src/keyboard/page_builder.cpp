// The calls with which the host's load callback builds a page. They check everything they are given, so a page that
// loads is consistent: every key inside the page, no overlaps, no repeated ids, no repeated symbols on a key.
#include "keyboard/page_builder.h"

#include <algorithm>
#include <optional>

#include "base/fixed_list.h"
#include "base/symbols.h"
#include "keyboard/key_symb_table.h"

namespace zo {
namespace {

constexpr uint8_t kDefaultIdExtra = 15;
constexpr size_t kSymbsThatClassifyKey = 5;
constexpr size_t kMaxFormsPerMerge = 100;
constexpr LUMSYMB kFirstBopomofo = 0x3105;
constexpr LUMSYMB kLastBopomofo = 0x312D;

bool poolHasRoom(const LUMKDBPage& page, uint64_t count) { return page.dwPoolUsed + count <= kPagePoolSize; }

void appendToPool(LUMKDBPage& page, SymbView symbs, uint32_t& count, const LUMSYMB*& stored) {
  if (symbs.empty()) return;
  LUMSYMB* const end = page.wPool.data() + page.dwPoolUsed;
  count = static_cast<uint32_t>(symbs.copy(end, symbs.size()));
  stored = end;
  page.dwPoolUsed += count;
}

// Of the function-key symbols, an ordinary key may carry only those that are also text: space, tab and the like.
bool fitsOrdinaryKey(SymbView symbs) {
  return std::ranges::none_of(symbs,
                              [](LUMSYMB symb) { return symb == 0 || (symb > u' ' && isFunctionKeySymb(symb)); });
}

// Nothing when the declared type does not suit the symbols.
std::optional<KeyKind> classifyKey(KeyType type, SymbView symbs) {
  std::array<uint8_t, LUM_SYMB_CLASS_UNASSIGNED + 1> votes{};
  bool bopomofo = false;  // its keys share their place with digits and punctuation
  for (const LUMSYMB symb : symbs.substr(0, kSymbsThatClassifyKey)) {
    ++votes[_LUM_GetSymbolClass(symb)];
    bopomofo |= symb >= kFirstBopomofo && symb <= kLastBopomofo;
  }
  const auto dominant = std::max_element(votes.begin(), votes.end()) - votes.begin();
  const bool punctuation = dominant == LUM_SYMB_CLASS_PUNCT;
  const bool digits = dominant == LUM_SYMB_CLASS_DIGIT;

  switch (type) {
    case KeyType::Ambiguous:
      if ((punctuation || (digits && !bopomofo)) && !isAlphaSymb(symbs.front())) break;
      return KeyKind::Letter;
    case KeyType::Exact: return punctuation ? KeyKind::Punctuation : digits ? KeyKind::Digit : KeyKind::Letter;
    case KeyType::NonLetter:
      if (!punctuation && !digits && !bopomofo) break;
      return KeyKind::NonLetter;
    case KeyType::Sequence: return KeyKind::Sequence;
    case KeyType::Function: return KeyKind::Function;
  }
  return std::nullopt;
}

LUMStatus checkKeyArguments(const LUMKDBPage& page, KeyType type, const Rect& rect, uint32_t count,
                            const LUMSYMB* symbs) {
  if (rect.wRight < rect.wLeft || rect.wBottom < rect.wTop) return LUMSTATUS_KDB_BAD_RECT;
  if (type > KeyType::Function || count == 0 || !symbs) return LUMSTATUS_BAD_PARAM;
  if (type == KeyType::Function) {
    if (count > 1) return LUMSTATUS_BAD_PARAM;
    if (!isFunctionKeySymb(symbs[0])) return LUMSTATUS_INVALID_CHARS;
  }
  if (rect.wRight >= page.wWidth || rect.wBottom >= page.wHeight) return LUMSTATUS_KDB_KEY_OUTSIDE;
  if (type != KeyType::Function && !fitsOrdinaryKey({symbs, count})) return LUMSTATUS_INVALID_CHARS;
  return LUMSTATUS_NONE;
}

LUMStatus checkRoomForKey(const LUMKDBPage& page, uint16_t keyId, const Rect& rect, uint32_t symbCount) {
  if (page.dwKeyCount == kMaxPageKeys) return LUMSTATUS_KDB_TOO_MANY_KEYS;
  if (symbCount > kKeySymbTableSize) return LUMSTATUS_KDB_KEY_SYMBS_FULL;
  if (!poolHasRoom(page, symbCount)) return LUMSTATUS_KDB_PAGE_SYMBS_FULL;
  for (const LUMKDBKey& key : page.keys()) {
    if (key.wKeyId == keyId) return LUMSTATUS_KDB_DUP_KEY_ID;
  }
  for (const LUMKDBKey& key : page.keys()) {
    if (key.sRect.overlaps(rect)) return LUMSTATUS_KDB_KEY_OVERLAP;
  }
  return LUMSTATUS_NONE;
}

void appendKey(LUMKDBPage& page, uint16_t keyId, KeyType type, KeyKind kind, const Rect& rect, SymbView symbs) {
  LUMKDBKey& key = page.sKeys[page.dwKeyCount++] = {};
  key.wKeyId = keyId;
  key.dwKind = kind;
  key.dwRegional = type == KeyType::Ambiguous || type == KeyType::Function;
  key.dwCentreX = (rect.wLeft + rect.wRight) / 2;
  key.dwCentreY = (rect.wTop + rect.wBottom) / 2;
  key.sRect = rect;
  appendToPool(page, symbs, key.dwSymbCount, key.pSymbs);
}

// The last key's lists end the pool, so its own symbols can grow by pushing its attachments along.
void extendLastKey(LUMKDBPage& page, SymbView symbs) {
  LUMKDBKey& key = page.keys().back();
  LUMSYMB* const pool = page.wPool.data();
  LUMSYMB* const attachments = pool + (key.pSymbs - pool) + key.dwSymbCount;
  LUMSYMB* const end = pool + page.dwPoolUsed;
  std::copy_backward(attachments, end, end + symbs.size());
  symbs.copy(attachments, symbs.size());

  key.dwSymbCount += static_cast<uint32_t>(symbs.size());
  page.dwPoolUsed += static_cast<uint32_t>(symbs.size());
  for (const LUMSYMB** list : {&key.pShiftedSymbs, &key.pMultitapSymbs, &key.pShiftedMultitapSymbs}) {
    if (*list) *list += symbs.size();
  }
}

// Whatever an attachment can produce must also be found among the key's own symbols, in lower case.
LUMStatus mergeIntoLastKey(LUMKDBInfo& kdb, SymbView symbs) {
  KeySymbTable table = kdb.wSymbHashTable;
  FixedList<LUMSYMB, kMaxFormsPerMerge> newForms{};
  for (const LUMSYMB symb : symbs) {
    const LUMSYMB form = _LUM_SymToLower(symb, kdb.pWordSymbInfo->dwLocale);
    const SymbEntry entry = enterSymb(table, form);
    if (entry == SymbEntry::NoRoom) {
      LUMKDB_Load_Reset(&kdb);  // the page must not load, even if the callback carries on
      return LUMSTATUS_KDB_KEY_SYMBS_FULL;
    }
    if (entry == SymbEntry::New && !newForms.push(form)) return LUMSTATUS_KDB_PAGE_SYMBS_FULL;
  }
  if (!poolHasRoom(*kdb.pCurrPage, newForms.size())) return LUMSTATUS_KDB_PAGE_SYMBS_FULL;

  kdb.wSymbHashTable = table;
  extendLastKey(*kdb.pCurrPage, {newForms.data(), newForms.size()});
  return LUMSTATUS_NONE;
}

// One list given to an attach call, and the fields of the key that receive it.
struct Attachment {
  uint32_t count;
  const LUMSYMB* symbs;
  uint32_t LUMKDBKey::*keyCount;
  const LUMSYMB* LUMKDBKey::*keySymbs;

  SymbView view() const { return {symbs, count}; }
};

// The first list must be there for the others to count.
LUMStatus attachToLastKey(LUMKDBInfo* kdb, std::initializer_list<Attachment> lists) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  if (kdb->dwLoadState != PageLoadState::HasKeys) return LUMSTATUS_KDB_LOAD_ORDER;

  const Attachment& first = *lists.begin();
  uint64_t total = 0;
  for (const Attachment& list : lists) {
    if (list.count != 0 && (!list.symbs || first.count == 0)) return LUMSTATUS_BAD_PARAM;
    total += list.count;
  }
  if (total == 0) return LUMSTATUS_NONE;
  for (const Attachment& list : lists) {
    if (!fitsOrdinaryKey(list.view())) return LUMSTATUS_INVALID_CHARS;
  }

  LUMKDBPage& page = *kdb->pCurrPage;
  LUMKDBKey& key = page.keys().back();
  if (key.isFunctionKey()) return LUMSTATUS_KDB_NOT_ALLOWED;
  if (key.*first.keyCount != 0) return LUMSTATUS_KDB_ALREADY_SET;

  for (const Attachment& list : lists) {
    if (const LUMStatus status = mergeIntoLastKey(*kdb, list.view())) return status;
  }
  if (!poolHasRoom(page, total)) return LUMSTATUS_KDB_PAGE_SYMBS_FULL;
  for (const Attachment& list : lists) appendToPool(page, list.view(), key.*list.keyCount, key.*list.keySymbs);
  return LUMSTATUS_NONE;
}

}  // namespace

LUMStatus _LUMKDB_CheckLoadState(const LUMKDBInfo* kdb) {
  if (!kdb) return LUMSTATUS_BAD_POINTER;
  if (kdb->wInitMarker != kInitMarker) return LUMSTATUS_NO_INIT;
  return kdb->bInLoad ? LUMSTATUS_NONE : LUMSTATUS_KDB_NOT_LOADING;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_Load_Reset(LUMKDBInfo* kdb) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  kdb->wTotalPages = 0;
  kdb->dwLoadState = PageLoadState::Reset;

  LUMKDBPage& page = *kdb->pCurrPage;
  page.bTypeMajor = page.bTypeMinor = page.bIdLow = page.bIdHigh = page.bFormatMajor = page.bFormatMinor = 0;
  page.bIdExtra = kDefaultIdExtra;
  page.wWidth = page.wHeight = 0;
  page.bSmartTouch = SmartTouchSetting::NotGiven;
  page.fProtectedFraction = kDefaultProtectedFraction;
  page.dwMinKeyWidth = page.dwMinKeyHeight = page.dwMedianKeyWidth = page.dwMedianKeyHeight = 0;
  page.dwTapBoxWidth = page.dwTapBoxHeight = 0;
  page.dwKeyCount = page.dwPoolUsed = 0;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_Load_SetProperties(LUMKDBInfo* kdb, uint8_t formatMajor, uint8_t formatMinor, uint8_t idLow,
                                    uint8_t idHigh, uint16_t width, uint16_t height, uint16_t pageCount) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  if (kdb->dwLoadState != PageLoadState::Reset) return LUMSTATUS_KDB_LOAD_ORDER;
  if (width == 0 || height == 0) return LUMSTATUS_KDB_BAD_SIZE;
  if (pageCount == 0) return LUMSTATUS_KDB_BAD_PAGE_COUNT;

  LUMKDBPage& page = *kdb->pCurrPage;
  page.bIdLow = idLow;
  page.bIdHigh = idHigh;
  page.bFormatMajor = formatMajor;
  page.bFormatMinor = formatMinor;
  page.wTotalPages = pageCount;
  page.wWidth = width;
  page.wHeight = height;
  kdb->dwLoadState = PageLoadState::HasProperties;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_Load_SetSmartTouch(LUMKDBInfo* kdb, uint8_t enable, float protectedFraction) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  if (kdb->dwLoadState == PageLoadState::Reset) return LUMSTATUS_KDB_LOAD_ORDER;
  const bool inRange = protectedFraction >= 0.0f && protectedFraction <= 1.0f;  // NaN is not
  if (!inRange) return LUMSTATUS_BAD_PARAM;

  LUMKDBPage& page = *kdb->pCurrPage;
  if (page.bSmartTouch != SmartTouchSetting::NotGiven) return LUMSTATUS_KDB_ALREADY_SET;
  page.bSmartTouch = enable ? SmartTouchSetting::On : SmartTouchSetting::Off;
  page.fProtectedFraction = protectedFraction;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_Load_AddKey(LUMKDBInfo* kdb, uint16_t keyId, KeyType type, uint16_t left, uint16_t top, uint16_t right,
                             uint16_t bottom, uint32_t symbCount, const LUMSYMB* symbs) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  if (kdb->dwLoadState == PageLoadState::Reset) return LUMSTATUS_KDB_LOAD_ORDER;

  LUMKDBPage& page = *kdb->pCurrPage;
  const Rect rect{left, top, right, bottom};
  if (keyId == kNoKeyId) keyId = static_cast<uint16_t>(page.dwKeyCount);
  if (const LUMStatus status = checkKeyArguments(page, type, rect, symbCount, symbs)) return status;
  if (const LUMStatus status = checkRoomForKey(page, keyId, rect, symbCount)) return status;

  // The record's table stays the previous key's until this one is accepted: that key may still get attachments.
  const SymbView ownSymbs{symbs, symbCount};
  KeySymbTable table{};
  for (const LUMSYMB symb : ownSymbs) {
    if (enterSymb(table, symb) == SymbEntry::Known) return LUMSTATUS_KDB_DUP_SYMB;
  }
  const std::optional<KeyKind> kind = classifyKey(type, ownSymbs);
  if (!kind) return LUMSTATUS_KDB_KEY_MIX;

  appendKey(page, keyId, type, *kind, rect, ownSymbs);
  kdb->wSymbHashTable = table;
  kdb->dwLoadState = PageLoadState::HasKeys;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_Load_AttachShiftedChars(LUMKDBInfo* kdb, uint32_t count, const LUMSYMB* symbs) {
  return attachToLastKey(kdb, {{count, symbs, &LUMKDBKey::dwShiftedCount, &LUMKDBKey::pShiftedSymbs}});
}

LUMStatus LUMKDB_Load_AttachMultitapInfo(LUMKDBInfo* kdb, uint32_t count, const LUMSYMB* symbs, uint32_t shiftedCount,
                                         const LUMSYMB* shiftedSymbs) {
  return attachToLastKey(
      kdb, {{count, symbs, &LUMKDBKey::dwMultitapCount, &LUMKDBKey::pMultitapSymbs},
            {shiftedCount, shiftedSymbs, &LUMKDBKey::dwShiftedMultitapCount, &LUMKDBKey::pShiftedMultitapSymbs}});
}
