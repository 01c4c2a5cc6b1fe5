#include "core/input_queries.h"

#include <algorithm>

#include "base/symbols.h"

namespace zo {
namespace {

// A diagnostic sequence is a short run of one symbol and a long run of another.
constexpr size_t kDiagSequenceLength = 32;
constexpr size_t kSettingsFirstRun = 5;
constexpr size_t kMagicStringFirstRun = 7;

bool isAmbiguous(const LUMSymbInfo& position) {
  const uint8_t bestWeight = position.sAlternatives[0].bWeight;
  return position.eInputKind == InputKind::Ambiguous ||
         std::ranges::any_of(position.alternatives(), [bestWeight](const LUMSymbAlternative& alternative) {
           return !alternative.bOtherKind && alternative.bWeight != bestWeight;
         });
}

bool mayHaveCase(const LUMSymbInfo& position) {
  switch (position.eSymbType) {
    case SymbType::Punctuation:
    case SymbType::Digit:
    case SymbType::MultiSymbol:
    case SymbType::NonLetterKey: return false;
    default: return true;
  }
}

bool isOneDigit(const LUMSymbInfo& position) { return _LUM_IsDigitSymb(soleSymb(position)); }

bool _LUM_IsDiagSequence(const LUMWordSymbInfo& wordSymb, size_t firstRun) {
  if (wordSymb.bSymbCount != kDiagSequenceLength) return false;
  for (size_t i = 1; i < kDiagSequenceLength; ++i) {
    const bool changes = wordSymb.sPositions[i].firstLower() != wordSymb.sPositions[i - 1].firstLower();
    if (changes != (i == firstRun)) return false;
  }
  return true;
}

// The first key that starts with the symbol, else the last that holds it.
const LUMKDBKey* searchKeys(const LUMKDBPage& page, LUMSYMB symb, LUMSYMB lower) {
  const LUMKDBKey* found = nullptr;
  for (const LUMKDBKey& key : page.keys()) {
    const LUMSYMB forms[] = {symb, lower};
    const size_t index = key.symbs().find_first_of(SymbView{forms, std::size(forms)});
    if (index == 0) return &key;
    if (index != SymbView::npos) found = &key;
  }
  return found;
}

}  // namespace

LUMSYMB soleSymb(const LUMSymbInfo& position) {
  size_t count = position.bAltCount;
  while (count > 0 && position.sAlternatives[count - 1].bOtherKind) --count;
  if (count != 1) return 0;

  const SymbView symbs = position.sAlternatives[0].lower();
  return symbs.size() == 1 || (symbs.size() == 2 && symbs[0] == symbs[1]) ? symbs[0] : LUMSYMB{0};
}

bool _LUM_HasTraceSymbs(const LUMWordSymbInfo& wordSymb) {
  return std::ranges::any_of(wordSymb.positions(), &LUMSymbInfo::isTraced);
}

bool _LUM_HasAmbiguousSymbs(const LUMWordSymbInfo& wordSymb) {
  return std::ranges::any_of(wordSymb.positions(), isAmbiguous);
}

bool _LUM_AllTraceSymbs(const LUMWordSymbInfo& wordSymb) {
  return std::ranges::all_of(wordSymb.positions(), &LUMSymbInfo::isTraced);
}

bool _LUM_AllSymbsUnambiguous(const LUMWordSymbInfo& wordSymb) {
  return std::ranges::all_of(wordSymb.positions(), [](const LUMSymbInfo& position) {
    return !position.isTraced() && position.eInputKind == InputKind::Unambiguous;
  });
}

bool _LUM_ExplicitSymbsShifted(const LUMWordSymbInfo& wordSymb) {
  bool any = false;
  for (const LUMSymbInfo& position : wordSymb.positions()) {
    if (!mayHaveCase(position)) continue;
    if (!position.isShifted()) return false;
    any = true;
  }
  return any;
}

bool _LUM_AllSymbsDigits(const LUMWordSymbInfo& wordSymb) {
  return wordSymb.bSymbCount > 0 && std::ranges::all_of(wordSymb.positions(), isOneDigit);
}

bool _LUM_LastTwoWordsTraced(const LUMWordSymbInfo& wordSymb) {
  const auto wasTraced = [&](size_t wordsAgo) {
    const size_t slot = (wordSymb.bWordKindIndex + kWordKindRingSize - wordsAgo) % kWordKindRingSize;
    return wordSymb.aeWordKinds[slot] == WordKind::Traced;
  };
  return wasTraced(1) && wasTraced(2) && !_LUM_HasTraceSymbs(wordSymb);
}

bool _LUM_SymbHasSpaceAlternative(const LUMWordSymbInfo& wordSymb, size_t position) {
  return position < wordSymb.bSymbCount &&
         std::ranges::any_of(wordSymb.sPositions[position].alternatives(),
                             [](const LUMSymbAlternative& alternative) { return isOneOf(u' ', alternative.lower()); });
}

bool _LUM_IsSettingsDiagSequence(const LUMWordSymbInfo& wordSymb) {
  return _LUM_IsDiagSequence(wordSymb, kSettingsFirstRun);
}

bool _LUM_IsMagicStringDiagSequence(const LUMWordSymbInfo& wordSymb) {
  return _LUM_IsDiagSequence(wordSymb, kMagicStringFirstRun);
}

const LUMKDBKey* _LUM_FindKeyOfSymb(LUMWordSymbInfo& wordSymb, LUMSYMB symb) {
  if (!wordSymb.sPage.bValid) return nullptr;
  KeyCacheEntry& cached = wordSymb.sKeyCache[symb % kKeyCacheSize];
  if (symb == 0 || cached.sSymb != symb) {
    cached = {symb, searchKeys(wordSymb.sPage, symb, _LUM_SymToLower(symb, wordSymb.dwLocale))};
  }
  return cached.pKey;
}

}  // namespace zo
