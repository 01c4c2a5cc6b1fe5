#include "core/diacritics.h"

#include "base/symbols.h"

namespace zo {
namespace {

struct Family {
  SymbView lower;
  SymbView upper;  // shorter where two letters share a capital
};

constexpr Family kFamilies[] = {
    // Latin
    {u"aàáâãäåæāăą", u"AÀÁÂÃÄÅÆĀĂĄ"},
    {u"bɓ", u"BƁ"},
    {u"cçćĉċč", u"CÇĆĈĊČ"},
    {u"dðďđɗ", u"DÐĎĐƊ"},
    {u"eèéêëēĕėęěɛẹ", u"EÈÉÊËĒĔĖĘĚƐẸ"},
    {u"fƒ", u"FƑ"},
    {u"gĝğġģ", u"GĜĞĠĢ"},
    {u"hĥħ", u"HĤĦ"},
    {u"iìíîïĩīĭįıĳị", u"IÌÍÎÏĨĪĬĮĲỊ"},
    {u"jĵ", u"JĴ"},
    {u"kķĸƙ", u"KĶĸƘ"},
    {u"lĺļľŀł", u"LĹĻĽĿŁ"},
    {u"nñńņňŉŋṅ", u"NÑŃŅŇŉŊṄ"},
    {u"oòóôõöøōŏőœơɔọ", u"OÒÓÔÕÖØŌŎŐŒƠƆỌ"},
    {u"rŕŗř", u"RŔŖŘ"},
    {u"sßśŝşšſṣș", u"SßŚŜŞŠṢȘ"},
    {u"tþţťŧț", u"TÞŢŤŦȚ"},
    {u"uùúûüũūŭůűųưụ", u"UÙÚÛÜŨŪŬŮŰŲƯỤ"},
    {u"wŵ", u"WŴ"},
    {u"yýÿŷƴ", u"YÝŸŶƳ"},
    {u"zźżž", u"ZŹŻŽ"},
    // Greek
    {u"αά", u"ΑΆ"},
    {u"εέ", u"ΕΈ"},
    {u"ηή", u"ΗΉ"},
    {u"ιίϊΐ", u"ΙΊΪ"},
    {u"οό", u"ΟΌ"},
    {u"υύϋΰ", u"ΥΎΫ"},
    {u"ωώ", u"ΩΏ"},
    // Devanagari: a consonant and its nukta form, escaped because editors decompose those
    {u"\u0915\u0958", u"\u0915\u0958"},
    {u"\u0916\u0959", u"\u0916\u0959"},
    {u"\u0917\u095A", u"\u0917\u095A"},
    {u"\u091C\u095B", u"\u091C\u095B"},
    {u"\u0921\u095C", u"\u0921\u095C"},
    {u"\u0922\u095D", u"\u0922\u095D"},
    {u"\u092B\u095E", u"\u092B\u095E"},
    {u"\u092F\u095F", u"\u092F\u095F"},
};

SymbView findFamily(SymbView Family::*letterCase, LUMSYMB symb) {
  for (const Family& family : kFamilies) {
    if (isOneOf(symb, family.*letterCase)) return family.*letterCase;
  }
  return {};
}

}  // namespace

SymbView _LUM_GetLowerDiacriticSet(LUMSYMB symb) { return findFamily(&Family::lower, symb); }

SymbView _LUM_GetUpperDiacriticSet(LUMSYMB symb) { return findFamily(&Family::upper, symb); }

}  // namespace zo
