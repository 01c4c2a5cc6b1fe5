#include "keyboard/formats/xml_symbols.h"

#include <algorithm>

#include "base/symbols.h"
#include "core/diacritics.h"
#include "keyboard/key_symb_table.h"

namespace zo::kdbfile {
namespace {

struct KeptList {
  GivenList given;
  XmlSymbList LUMKDBXmlKey::*kept;
};

// The layout keeps these as they were given.
constexpr KeptList kKeptLists[] = {
    {GivenList::Note, &LUMKDBXmlKey::sNote},
    {GivenList::Text, &LUMKDBXmlKey::sText},
    {GivenList::ShiftedText, &LUMKDBXmlKey::sShiftedText},
    {GivenList::Extra, &LUMKDBXmlKey::sExtra},
    {GivenList::ShiftedExtra, &LUMKDBXmlKey::sShiftedExtra},
    {GivenList::Multitap, &LUMKDBXmlKey::sMultitap},
    {GivenList::ShiftedMultitap, &LUMKDBXmlKey::sShiftedMultitap},
};

struct Ingredient {
  GivenList plain;
  GivenList shifted;
};

// In this order, a key's symbols are the plain lists and the lower case of the shifted ones. Its shifted symbols are
// the shifted lists as they stand.
constexpr Ingredient kRecipe[] = {
    {GivenList::Text, GivenList::ShiftedText},
    {GivenList::Multitap, GivenList::ShiftedMultitap},
    {GivenList::Codes, GivenList::ShiftedCodes},
    {GivenList::Extra, GivenList::ShiftedExtra},
};

bool isLetterKey(const LUMKDBXmlKey& key) {
  return key.dwKind == XmlKeyKind::Ambiguous || key.dwKind == XmlKeyKind::Exact;
}

// Writes lists at the end of the pool, one after another. After a refusal it takes nothing more.
class ListWriter {
 public:
  ListWriter(LUMKDBXmlLayout& layout, uint32_t locale) : layout_{layout}, locale_{locale} {}

  LUMStatus status() const { return status_; }

  void begin(XmlSymbList& list) {
    list = {0, layout_.wPool.data() + layout_.dwPoolUsed};
    list_ = &list;
  }
  void beginDistinct(XmlSymbList& list) {
    begin(list);
    held_ = {};
  }

  void add(SymbView symbs) {
    if (!hasRoomFor(symbs)) return;
    for (const LUMSYMB symb : symbs) append(symb);
  }

  void addDistinct(SymbView symbs, bool lowerCase = false) {
    if (!hasRoomFor(symbs)) return;
    for (const LUMSYMB symb : symbs) {
      const LUMSYMB form = lowerCase ? _LUM_SymToLower(symb, locale_) : symb;
      if (enterSymb(held_, form) == SymbEntry::New) append(form);
    }
  }

  void addFamilies(SymbView (*familyOf)(LUMSYMB)) {
    for (const LUMSYMB symb : list_->view()) addDistinct(familyOf(symb));
  }

 private:
  bool hasRoomFor(SymbView symbs) {
    if (!status_ && layout_.dwPoolUsed + symbs.size() > kXmlPoolSize) status_ = LUMSTATUS_KDB_PAGE_SYMBS_FULL;
    if (!status_ && list_->dwCount + symbs.size() > kKeySymbTableSize) status_ = LUMSTATUS_KDB_KEY_SYMBS_FULL;
    return !status_;
  }

  void append(LUMSYMB symb) {
    layout_.wPool[layout_.dwPoolUsed++] = symb;
    ++list_->dwCount;
  }

  LUMKDBXmlLayout& layout_;
  uint32_t locale_;
  XmlSymbList* list_ = nullptr;
  KeySymbTable held_;
  LUMStatus status_ = LUMSTATUS_NONE;
};

}  // namespace

LUMStatus buildSymbLists(LUMKDBXmlLayout& layout, LUMKDBXmlKey& key, const Attributes& attributes, uint32_t locale) {
  const bool expand = isLetterKey(key) && attributes.truth(Attribute::Diacritics) != XmlTruth::False;
  layout.bDiacriticsExpanded |= expand;

  ListWriter writer{layout, locale};
  for (const KeptList& list : kKeptLists) {
    writer.begin(key.*list.kept);
    writer.add(attributes.symbs(list.given));
  }

  writer.beginDistinct(key.sSymbs);
  for (const Ingredient& lists : kRecipe) {
    // The text is what the key shows. It is only a label on a function key, and a sequence is typed as it is shown.
    const bool text = lists.plain == GivenList::Text;
    if (text && key.dwKind == XmlKeyKind::Function) continue;
    writer.addDistinct(attributes.symbs(lists.plain), /*lowerCase=*/text && key.dwKind != XmlKeyKind::Sequence);
    writer.addDistinct(attributes.symbs(lists.shifted), /*lowerCase=*/true);
  }
  if (expand) writer.addFamilies(_LUM_GetLowerDiacriticSet);

  writer.beginDistinct(key.sShiftedSymbs);
  for (const Ingredient& lists : kRecipe) writer.addDistinct(attributes.symbs(lists.shifted));
  if (expand) writer.addFamilies(_LUM_GetUpperDiacriticSet);

  if (const LUMStatus status = writer.status()) return status;
  return key.sSymbs.dwCount == 0 ? LUMSTATUS_KDB_KEY_NO_SYMBS : LUMSTATUS_NONE;
}

void pruneDiacritics(LUMKDBXmlLayout& layout) {
  if (!layout.bDiacriticsExpanded) return;
  const std::span keys{layout.sKeys.data(), layout.dwKeyCount};
  const auto hasOwnKey = [&](LUMSYMB symb) {
    return std::ranges::any_of(
        keys, [&](const LUMKDBXmlKey& key) { return isLetterKey(key) && key.sSymbs.pSymbs[0] == symb; });
  };

  for (LUMKDBXmlKey& key : keys) {
    if (!isLetterKey(key)) continue;
    XmlSymbList& list = key.sSymbs;
    for (uint32_t index = 1; index < list.dwCount;) {
      if (hasOwnKey(list.pSymbs[index])) {
        list.pSymbs[index] = list.pSymbs[--list.dwCount];
      } else {
        ++index;
      }
    }
  }
}

}  // namespace zo::kdbfile
