#include "learning/model/context_words.h"

#include "base/hash.h"
#include "base/language_id.h"
#include "base/symbols.h"
#include "core/word_shapes.h"
#include "language/punctuation.h"
#include "learning/model/tokens.h"

namespace zo::dlm {
namespace {

constexpr SymbView kWrappers = u"\",~<>()";
constexpr SymbView kClauseEnds = u".!?:;";
constexpr SymbView kTextStart = u".";

// English numbers are told apart by the ordinal suffix that may follow them.
SymbView numberClass(SymbView digits, LdbNum language) {
  if (languageId(language) != language::kEnglish) return u"<NUM>";
  const bool isTeen = digits.size() > 1 && digits[digits.size() - 2] == u'1';
  switch (isTeen ? u'0' : digits.back()) {
    case u'1': return u"<NUM-ST>";
    case u'2': return u"<NUM-ND>";
    case u'3': return u"<NUM-RD>";
    default: return u"<NUM-TH>";
  }
}

std::optional<SymbView> classToken(SymbView word, LdbNum language) {
  if (_LUM_AreAllDigits(word)) return numberClass(word, language);
  if (isNumeric(word)) return u"<NUMPUNCT>";
  if (_LUMAW_DLM_IsJunkWord(word)) return u"<UNK>";
  return std::nullopt;
}

class ContextBuilder {
 public:
  ContextBuilder(LUMAWEngineInfo& engine, LdbNum language, bool markSentenceStart)
      : engine_{engine}, language_{language}, markSentenceStart_{markSentenceStart} {}

  void take(std::span<const LUMSimpleWord> words) {
    for (const LUMSimpleWord& word : words) {
      if (atSentenceStart_ || context_.full()) return;
      takeToken(word.text());
    }
  }

  const ContextWords& context() const { return context_; }

 private:
  void takeToken(SymbView token) {
    if (token.empty()) return startSentence(kTextStart);
    const SymbView word = unwrap(token);
    if (word.empty() || (word == u"-" && !isTerminal(u'-'))) return;
    if (standsAsWritten(word)) return push(word);
    if (endsClause(word.back())) return startSentence(word.substr(word.size() - 1));

    if (_LUM_IsTagOrMention(word)) {
      push(word);
      return _LUM_SymbsToLower({context_.back().word.sString.data(), word.size()}, language_);
    }
    const std::optional<SymbView> wordClass = classToken(word, language_);
    push(wordClass.value_or(word), wordClass.has_value());
  }

  // A trailing wrapper that is a terminal mark of the language stays, since it ends the context. A leading one goes
  // whatever it is, so that an opening quote leaves the word the model knows.
  SymbView unwrap(SymbView word) const {
    while (!word.empty() && isOneOf(word.back(), kWrappers) && !isTerminal(word.back())) word.remove_suffix(1);
    // What is last now is no wrapper, or a terminal mark: a lone one of those stays either way.
    while (word.size() > 1 && isOneOf(word.front(), kWrappers)) word.remove_prefix(1);
    return word;
  }

  bool standsAsWritten(SymbView word) const {
    if (word.size() == 1) return isOneOf(word[0], u"#@");
    return hasPunctuationAtAnEnd(word) && findInDatabase(engine_, language_, word).found();
  }

  bool isTerminal(LUMSYMB unit) const { return _LUMAWIsLangTermPunct(engine_, language_, unit); }

  bool endsClause(LUMSYMB unit) const {
    return isOneOf(unit, kClauseEnds) || isTerminal(unit) || LUMIsSentenceTermPunct(unit, language_);
  }

  void startSentence(SymbView mark) {
    if (markSentenceStart_) push(mark);
    atSentenceStart_ = true;
  }

  void push(SymbView word, bool isClass = false) {
    context_.push({{}, isClass});
    context_.back().word.setText(word);
  }

  LUMAWEngineInfo& engine_;
  LdbNum language_;
  bool markSentenceStart_;
  bool atSentenceStart_ = false;
  ContextWords context_{};
};

struct WordScript {
  uint8_t script = kScriptNone;
  bool mixed = false;
};

WordScript scriptOfWord(SymbView word) {
  WordScript result;
  for (const LUMSYMB unit : word) {
    const uint8_t script = scriptOf(unit);
    if (script <= kScriptCommon) continue;
    if (result.script != kScriptNone && result.script != script) result.mixed = true;
    result.script = script;
  }
  return result;
}

}  // namespace

ContextWords _LUMAW_DLM_GetContextWords(LUMAWEngineInfo& engine, LdbNum language, bool markSentenceStart,
                                        std::span<const LUMSimpleWord> nearer) {
  ContextBuilder builder{engine, language, markSentenceStart};
  builder.take(nearer);
  builder.take(engine.pShared->context.asWords);
  return builder.context();
}

std::optional<uint32_t> _LUMAW_DLM_HashContext(const ContextWords& context, size_t table) {
  if (context.size() <= table) return std::nullopt;
  uint32_t hash = 0;
  for (size_t index = 0; index <= table; ++index) {
    hash = hashNextWord(hash, context[index].word.text());
  }
  return hash;
}

bool _LUMAW_DLM_ScriptChanged(const ContextWords& context, SymbView word) {
  if (context.empty() || context.front().isClass) return false;
  const WordScript before = scriptOfWord(context.front().word.text());
  if (before.script == kScriptNone || before.mixed) return false;
  const WordScript now = scriptOfWord(word);
  return now.script != kScriptNone && (now.mixed || now.script != before.script);
}

}  // namespace zo::dlm
