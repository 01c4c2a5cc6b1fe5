#include "core/word_shapes.h"

#include <algorithm>
#include <array>

#include "base/hash.h"
#include "base/symbols.h"

namespace zo {
namespace {

constexpr size_t kRepeatsOfStretchedWord = 4;

constexpr SymbView kPhoneMarks = u"()+-.";
constexpr size_t kMinPhoneLength = 7;
constexpr size_t kMinPhoneDigits = 3;
constexpr size_t kMaxPhoneCapitals = 7;  // as in 1-800-FLOWERS
constexpr size_t kMaxPhoneSeparators = 3;
constexpr size_t kLatestAreaCodeStart = 2;
constexpr size_t kAreaCodeLength = 3;

constexpr size_t kMinSymbolicLength = 2;

// A listed string, known by its length and hash.
struct Listed {
  size_t length;
  uint32_t hash;

  bool operator==(const Listed&) const = default;
};

constexpr Listed listed(SymbView text) { return {text.size(), _LUM_HashSymbs(text)}; }

constexpr size_t kMaxPrefixLength = 4;
constexpr std::array kPrefixes{listed(u"www"), listed(u"http"), listed(u"ftp:")};

// Only those with letters or digits need to be listed.
constexpr std::array kEmoticons{
    listed(u":D"),  listed(u":P"),  listed(u":p"),  listed(u":O"),  listed(u":o"),   listed(u":S"),   listed(u":3"),
    listed(u";D"),  listed(u";P"),  listed(u";p"),  listed(u"=D"),  listed(u"=P"),   listed(u"<3"),   listed(u":-D"),
    listed(u":-P"), listed(u":-p"), listed(u":-O"), listed(u":-o"), listed(u":-S"),  listed(u":-X"),  listed(u";-D"),
    listed(u";-P"), listed(u"B-)"), listed(u"8-)"), listed(u"</3"), listed(u"\\o/"), listed(u"O:-)"),
};

bool isListed(const auto& list, SymbView text) { return std::ranges::find(list, listed(text)) != list.end(); }

bool isAsciiDigit(LUMSYMB symb) { return symb >= u'0' && symb <= u'9'; }
bool isAsciiCapital(LUMSYMB symb) { return symb >= u'A' && symb <= u'Z'; }

bool isBlankOrUnassigned(LUMSYMB symb) { return !_LUM_GetFullSymbolKeyAndClass(symb); }

size_t countOf(SymbView token, LUMSYMB symb) { return std::ranges::count(token, symb); }
size_t countOf(SymbView token, bool (*test)(LUMSYMB)) { return std::ranges::count_if(token, test); }

bool hasPhoneSymbs(SymbView token) {
  const size_t digits = countOf(token, isAsciiDigit);
  const size_t capitals = countOf(token, isAsciiCapital);
  const size_t marks = countOf(token, [](LUMSYMB symb) { return isOneOf(symb, kPhoneMarks); });
  return digits + capitals + marks == token.size() && digits >= kMinPhoneDigits && capitals <= kMaxPhoneCapitals &&
         std::ranges::find_if(token, isAsciiDigit) < std::ranges::find_if(token, isAsciiCapital);
}

// Either no parentheses, or one pair near the start.
bool hasSoundAreaCode(SymbView token) {
  const size_t pairs = countOf(token, u'(');
  if (pairs > 1 || pairs != countOf(token, u')')) return false;
  const size_t open = token.find(u'(');
  return pairs == 0 || (open <= kLatestAreaCodeStart && token.find(u')') == open + kAreaCodeLength + 1);
}

// A plus only in front, and a few separators of one kind.
bool hasSoundSeparators(SymbView token) {
  const size_t dots = countOf(token, u'.');
  const size_t hyphens = countOf(token, u'-');
  return token.find(u'+', 1) == SymbView::npos && (dots == 0 || hyphens == 0) && dots + hyphens <= kMaxPhoneSeparators;
}

}  // namespace

bool _LUM_AreAllDigits(SymbView token) { return !token.empty() && std::ranges::all_of(token, _LUM_IsDigitSymb); }

bool _LUM_HasNonWordSymb(SymbView token) {
  return std::ranges::any_of(token, [](LUMSYMB symb) { return isBlankOrUnassigned(symb) || isFunctionKeySymb(symb); });
}

bool _LUM_HasListedPrefix(SymbView token) {
  std::array<LUMSYMB, kMaxPrefixLength> lower{};
  for (size_t i = 0; i < std::min(token.size(), lower.size()); ++i) {
    lower[i] = _LUM_SymToLower(token[i], language::kNone);
    if (isListed(kPrefixes, {lower.data(), i + 1})) return true;
  }
  return false;
}

bool _LUM_IsPhoneNumberLike(SymbView token) {
  return token.size() >= kMinPhoneLength && hasPhoneSymbs(token) && hasSoundAreaCode(token) &&
         hasSoundSeparators(token);
}

bool _LUM_IsTagOrMention(SymbView token) {
  if (token.size() < 2 || (token[0] != u'#' && token[0] != u'@')) return false;
  return std::ranges::all_of(token.substr(1),
                             [](LUMSYMB symb) { return isAlphaSymb(symb) || _LUM_IsDigitSymb(symb) || symb == u'_'; });
}

bool _LUM_HasFourRepeats(SymbView token) {
  size_t run = 0;
  for (size_t i = 0; i < token.size() && run < kRepeatsOfStretchedWord; ++i) {
    run = i > 0 && token[i] == token[i - 1] ? run + 1 : 1;
  }
  return run == kRepeatsOfStretchedWord;
}

bool _LUM_IsSymbolicToken(SymbView token) {
  if (token.size() < kMinSymbolicLength || std::ranges::any_of(token, isBlankOrUnassigned)) return false;
  if (2 * countOf(token, isAlphaSymb) > token.size()) return false;
  return std::ranges::all_of(token, _LUM_IsPunctSymb) || isListed(kEmoticons, token);
}

}  // namespace zo
