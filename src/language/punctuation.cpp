/*
 * Picks the symbols that end a sentence, and the one that joins word parts, from the tables here
 * or from the host's settings. The count, index and membership queries all fetch their set through
 * _LUMAWGetLangTermPuncts, so a host set takes effect in all of them alike. The view they get
 * points at a string literal or straight into the shared settings, so a view of a host set follows
 * later changes to those settings.
 */
#include "language/punctuation.h"

#include <algorithm>

#include "base/language_id.h"
#include "base/symbols.h"

namespace zo {
namespace {

using namespace language;

// Hindi, Marathi, Tamil and ten more languages of India, which also end a sentence with a danda.
constexpr uint8_t kDandaLanguages[] = {kHindi, 69, 75, 87, 99, 106, kMarathi, 112, 115, 116, 124, kTamil, 133};

constexpr uint8_t kHyphenLanguages[] = {
    kCatalan, kGreek, kFrench, kPolish,   kPortuguese, kRomanian, kIndonesian, kBelarusian, kLithuanian, kBasque,  52,
    53,       kMalay, 84,      kGalician, 95,          102,       107,         134,         136,         kTagalog, 153};
constexpr uint8_t kSpaceLanguages[] = {kThai, kLao, kKhmer, kAmharic};

// Also a member of the built-in Armenian terminal set below, so there the embedded mark passes as
// terminal punctuation too.
constexpr LUMSYMB kArmenianQuestionMark = u'\u055E';

bool isAmong(uint8_t id, std::span<const uint8_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A macro, so that it can be joined with other literals.
#define COMMON_PUNCTS u".?!,-'\"@:/"

// The first symbol of each set doubles as the answer to an index out of range: '.' for Greek, but
// a space for Thai, Lao and Khmer.
SymbView builtInTermPuncts(uint8_t id) {
  switch (id) {
    case kArabic:
    case kUrdu: return u".\u061F!\u060C\u061B\"@:/";
    case kPersian: return u".\u061F!\u060C\u061B\"-:/@";
    case kPashto: return u".\u061F:\u060C!\u061B";
    case kCatalan: return COMMON_PUNCTS u"¿¡·";
    case kSpanish:
    case kGalician: return COMMON_PUNCTS u"¿¡";
    case kGreek: return u".;\u037E!,-'\"@:/";
    case kKorean: return COMMON_PUNCTS u"~";
    case kThai:
    case kLao: return u" " COMMON_PUNCTS;
    case kKhmer: return u" \u17D4\u17D5\u17D6\u17D7.\u17DB";
    case kAmharic: return u"\u1362\u1363?!/\u1364\u1365\u1366";
    case kArmenian: return u"\u0589\u055E\u055D\u055B\u055C.?:!,";
    case kBurmese:
    case kBurmeseVariant: return u"\u104F\u104D";
    // The dandas come last, at indexes 10 and 11, so the common marks keep indexes 0 to 9 in
    // either set.
    default: return isAmong(id, kDandaLanguages) ? SymbView{COMMON_PUNCTS u"\u0964\u0965"} : SymbView{COMMON_PUNCTS};
  }
}

#undef COMMON_PUNCTS

}  // namespace

SymbView _LUMAWGetLangTermPuncts(const LUMAWEngineInfo& engine, LdbNum language) {
  const Settings& settings = engine.pShared->settings;
  // A count of 0 means that the host has set none. That also keeps the result from being empty,
  // which the fallback to index 0 in _LUMAWGetLangTermPunct needs.
  if (settings.bCustomTermPunctCount != 0) return {settings.awCustomTermPuncts.data(), settings.bCustomTermPunctCount};
  return builtInTermPuncts(languageId(language));
}

size_t _LUMAWGetLangTermPunctCount(const LUMAWEngineInfo& engine, LdbNum language) {
  return _LUMAWGetLangTermPuncts(engine, language).size();
}

LUMSYMB _LUMAWGetLangTermPunct(const LUMAWEngineInfo& engine, LdbNum language, size_t index) {
  const SymbView puncts = _LUMAWGetLangTermPuncts(engine, language);
  return puncts[index < puncts.size() ? index : 0];
}

bool _LUMAWIsLangTermPunct(const LUMAWEngineInfo& engine, LdbNum language, LUMSYMB symbol) {
  return isOneOf(symbol, _LUMAWGetLangTermPuncts(engine, language));
}

bool isStandaloneMark(const LUMAWEngineInfo& engine, LdbNum language, LUMSYMB symbol) {
  // Of the common set this leaves '.', '?', '!' and ','.
  return !isOneOf(symbol, kNeverStandalone) && _LUMAWIsLangTermPunct(engine, language, symbol);
}

LUMSYMB _LUMAWGetLangEmbeddedPunct(const LUMAWEngineInfo& engine, LdbNum language) {
  // A zero symbol counts as not set.
  if (const LUMSYMB custom = engine.pShared->settings.wCustomEmbeddedPunct) return custom;
  const uint8_t id = languageId(language);
  // The first match wins: French gets '-', and English, which is in neither table, falls through
  // to '.'.
  if (isAmong(id, kHyphenLanguages)) return u'-';
  if (isAmong(id, kSpaceLanguages)) return u' ';
  return id == kArmenian ? kArmenianQuestionMark : u'.';
}

}  // namespace zo
