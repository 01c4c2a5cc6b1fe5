/*
 * Holds for each language the letters that are words by themselves, as one string with a symbol
 * for each word. The count, the access by index and the membership test all read that string, so a
 * change to it reaches all three. The views point at string literals and stay valid for the whole
 * run.
 */
#include "language/one_letter_words.h"

#include "base/language_id.h"
#include "base/symbols.h"

namespace zo {

// The position of a letter in its string is the index under which _LUMAWGetOneLetterWord returns
// it, so reordering a string changes those results.
SymbView oneLetterWords(LdbNum language) {
  using namespace language;
  switch (languageId(language)) {
    // Latin script.
    case kAlbanian: return u"ieuao";
    case kAzerbaijani: return u"oə";
    case kBasque: return u"ae";
    case kCatalan: return u"aiou";
    case kCroatian: return u"uioask";
    case kCzech: return u"akozsivu";
    // Small and capital i are separate entries here and count as two words.
    case kDanish: return u"iåøI";
    case kDutch:
    case kVietnamese: return u"u";
    case kEnglish: return u"aI";
    case kFrench: return u"àay";
    case kGalician: return u"aáeoé";
    case kHungarian: return u"aeoős";
    case kIcelandic: return u"áí";
    case kItalian: return u"eaèio";
    case kLatvian:
    case kTagalog: return u"o";
    case kLithuanian: return u"įoaeė";
    case kMalay: return u"x";
    case kNorwegian: return u"iå";
    case kPolish: return u"aoiuwz";
    case kPortuguese: return u"éeoaàá";
    case kRomanian: return u"aeio";
    case kSerbian: return u"uioas";
    case kSlovak: return u"avzoski";
    case kSlovenian: return u"zvsoakh";
    case kSpanish: return u"aoyue";
    case kSwedish: return u"iåö";
    case kTurkish: return u"oeh";

    // Cyrillic script.
    case kBulgarian: return u"еаиѝвосуя";
    case kRussian: return u"явиаоксу";
    case kSerbianCyrillic: return u"уиоа";
    case kUkrainian: return u"йзіваєяо";

    // Other scripts.
    case kArabic:
    case kUrdu: return u"\u0648";
    case kArmenian: return u"\u0567\u0587";
    case kBurmese:
    case kBurmeseVariant: return u"\u1000\u100A\u101C\u1025\u1019";
    case kGreek: return u"o\u03B7\u03AE";  // the first is the Latin letter
    case kHindi: return u"\u0906\u0928\u0913";
    case kMarathi: return u"\u0935\u0928\u0908\u0912";
    case kPersian: return u"\u0648\u0632";
    case kTamil: return u"\u0B88";
    case kThai: return u"\u0E13\u0E18\u0E2F\u0E46";
    // A language without a list gets an empty view: its count is 0, and asking for a letter gives
    // the symbol 0.
    default: return {};
  }
}

size_t _LUMAWGetOneLetterWordCount(LdbNum language) { return oneLetterWords(language).size(); }

LUMSYMB _LUMAWGetOneLetterWord(LdbNum language, size_t index) {
  const SymbView words = oneLetterWords(language);
  // The empty case has to come first, since the fallback to index 0 needs at least one letter. An
  // index past the end gives the first letter: for English, index 1 is "I" and index 5 is "a".
  return words.empty() ? LUMSYMB{0} : words[index < words.size() ? index : 0];
}

bool _LUMAWIsOneLetterWord(LdbNum language, LUMSYMB symbol) { return isOneOf(symbol, oneLetterWords(language)); }

}  // namespace zo
