#include "learning/model/tokens.h"

#include "base/symbols.h"
#include "core/word_shapes.h"
#include "language/punctuation.h"
#include "ldb/lookup.h"
#include "learning/model/access.h"
#include "learning/model/word_search.h"

namespace zo::dlm {
namespace {

constexpr SymbView kAlwaysStripped = u".!?\",;~";
constexpr SymbView kJunkUnits = u"#$%*+/<=>[\\]{|}";

bool _LUMAW_DLM_IsKnownToken(LUMAWEngineInfo& engine, LdbNum language, SymbView token) {
  const auto isOfLanguage = [language](const LUMAWDLMWordRecord& record) {
    return record.language == static_cast<uint16_t>(language) || record.language == kAnyLanguage;
  };
  return findInDatabase(engine, language, token).found() ||
         findRecord(blockOf(engine), WordPattern::anyCase(token, language), isOfLanguage);
}

// Colons and the language's embedded punctuation often belong to the word, as in "etc." They are stripped only after
// the token has had its chance to be recognised with them.
enum class Strip : bool { Gently, Fully };

class Trimmer {
 public:
  Trimmer(LUMAWEngineInfo& engine, LdbNum language, SymbView token)
      : engine_{engine}, language_{language}, token_{token} {}

  TrimmedToken trim(LearnOrigin origin) {
    const bool isSettled = isMeaningfulAsItIs() || isKnownWithPunctuation() || stripGently() || stripFully();
    if (!isSettled && origin <= LearnOrigin::Chosen && _LUMAW_DLM_IsJunkWord(token_.word) && !isKnown()) {
      token_.word = {};
    }
    return token_;
  }

 private:
  // Each stage returns true when it has settled what the word is.

  bool isMeaningfulAsItIs() const {
    const SymbView word = token_.word;
    return (word.size() == 1 && isStandaloneMark(engine_, language_, word[0])) || _LUM_IsSymbolicToken(word) ||
           _LUM_HasListedPrefix(word) || _LUM_IsPhoneNumberLike(word);
  }

  bool stripGently() {
    stripTrailing(Strip::Gently);
    if (_LUM_IsTagOrMention(token_.word)) return true;
    stripLeading(Strip::Gently);
    return settleLonePunctuation() || isKnownWithPunctuation();
  }

  bool stripFully() {
    stripTrailing(Strip::Fully);
    if (settleLonePunctuation() || isKnownWithPunctuation()) return true;
    stripLeading(Strip::Fully);
    return settleLonePunctuation();
  }

  bool settleLonePunctuation() {
    SymbView& word = token_.word;
    if (word.size() != 1 || !_LUM_IsPunctSymb(word[0])) return word.empty();
    if (!isStandaloneMark(engine_, language_, word[0])) word = {};
    return true;
  }

  bool isKnownWithPunctuation() const { return hasPunctuationAtAnEnd(token_.word) && isKnown(); }
  bool isKnown() const { return _LUMAW_DLM_IsKnownToken(engine_, language_, token_.word); }

  bool isStripped(LUMSYMB unit, Strip strip) const {
    if (unit == _LUMAWGetLangEmbeddedPunct(engine_, language_)) return strip == Strip::Fully;
    if (unit == u':' && strip == Strip::Gently) return false;
    return isOneOf(unit, kAlwaysStripped) || isEnclosingChar(unit) || _LUMAWIsLangTermPunct(engine_, language_, unit) ||
           LUMIsSentenceInitPunct(unit, language_) || LUMIsSentenceTermPunct(unit, language_);
  }

  void stripTrailing(Strip strip) {
    for (; !token_.word.empty() && isStripped(token_.word.back(), strip); ++token_.trailing) {
      token_.word.remove_suffix(1);
    }
  }

  void stripLeading(Strip strip) {
    for (; !token_.word.empty() && isStripped(token_.word.front(), strip); ++token_.leading) {
      token_.word.remove_prefix(1);
    }
  }

  LUMAWEngineInfo& engine_;
  LdbNum language_;
  TrimmedToken token_;
};

}  // namespace

SymbView takeToken(SymbView& text) {
  const auto start = std::find_if_not(text.begin(), text.end(), _LUM_IsWhiteSymb);
  const auto end = std::find_if(start, text.end(), _LUM_IsWhiteSymb);
  text = {end, text.end()};
  return {start, end};
}

TrimmedToken _LUMAW_DLM_TrimToken(LUMAWEngineInfo& engine, LdbNum language, SymbView token, LearnOrigin origin) {
  return Trimmer{engine, language, token}.trim(origin);
}

bool _LUMAW_DLM_IsUnlearnable(const LUMAWEngineInfo& engine, LdbNum language, SymbView word, LearnOrigin origin,
                              bool asksHost) {
  if (word.size() == 1 && isStandaloneMark(engine, language, word[0])) return false;
  if ((word.size() == 1 && _LUM_IsPunctSymb(word[0])) || _LUM_HasNonWordSymb(word)) return true;
  if (origin > LearnOrigin::Chosen || origin == LearnOrigin::OwnText || asksHost) return false;
  return _LUM_HasFourRepeats(word) || isNumeric(word) || _LUM_HasListedPrefix(word);
}

bool _LUMAW_DLM_IsJunkWord(SymbView token) {
  return token.find_first_of(kJunkUnits) != SymbView::npos || token.find(u"..") != SymbView::npos ||
         token.find(u'@') != token.rfind(u'@');
}

bool isNumeric(SymbView token) {
  return std::ranges::all_of(token, _LUM_IsPunctOrDigitSymb) && std::ranges::any_of(token, _LUM_IsDigitSymb);
}

bool hasPunctuationAtAnEnd(SymbView token) {
  return !token.empty() && (_LUM_IsPunctSymb(token.front()) || _LUM_IsPunctSymb(token.back()));
}

LdbLookup findInDatabase(LUMAWEngineInfo& engine, LdbNum language, SymbView word) {
  if (languageId(language) == 0) return {};
  return _LUMAWLdbFindWord(engine, language, LookupMode::Compounds, word);
}

}  // namespace zo::dlm
