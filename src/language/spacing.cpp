/*
 * Decides whether a word is written directly after the text before it. The exported function
 * checks the engine, takes a candidate from the list and hands it on with the first context word;
 * the inner function then asks whether the candidate pulls itself to the left, and last whether
 * the context word pulls it. Longer words are looked up by the hash of their lower-case form,
 * single symbols in the tables here. The primary language sets the rules, even for a candidate
 * found in the secondary one.
 */
#include "language/spacing.h"

#include "base/language_id.h"
#include "base/symbols.h"
#include "core/engine_check.h"
#include "language/attaching_words.h"
#include "language/punctuation.h"
#include "lum/word_engine.h"

namespace zo {
namespace {

constexpr SymbView kClosingPuncts = u"!'),-.:;?\u0964\u0965\u201D";
// These four are closing punctuation too, so French has to be tested before the general table.
constexpr SymbView kFrenchSpacedPuncts = u"!:;?";
constexpr SymbView kBasqueNumberEndings = u"an";

// A candidate such as ". " or " ! ", which brings its own spaces.
bool isSpacedTermPunct(const LUMAWEngineInfo& engine, SymbView word, LdbNum language) {
  // The mark is always the last symbol but one: index 0 in ". ", index 1 in " ! ".
  const bool spaced = (word.size() == 2 || (word.size() == 3 && word.front() == u' ')) && word.back() == u' ';
  return spaced && _LUMAWIsLangTermPunct(engine, language, word[word.size() - 2]);
}

bool wordAttachesToPrevious(SymbView word, LdbNum language, bool afterNumber) {
  const uint32_t hash = _LUMAWHashFoldedWord(word, language);
  return isAttachingWord(language, Attachment::ToPrevious, hash) ||
         (afterNumber && isAttachingWord(language, Attachment::ToNumber, hash));
}

bool symbolAttachesToPrevious(LUMSYMB symbol, LdbNum language, bool afterNumber) {
  // In Basque a lone "a" or "n", in either case, joins a number such as "12".
  return isOneOf(symbol, kClosingPuncts) || (languageId(language) == language::kBasque && afterNumber &&
                                             isOneOf(_LUM_SymToLower(symbol, language), kBasqueNumberEndings));
}

bool wordAttachesToNext(SymbView word, LdbNum language) {
  return word.size() >= 2 && isAttachingWord(language, Attachment::ToNext, _LUMAWHashFoldedWord(word, language));
}

}  // namespace

bool _LUMAWShouldRemoveSpaceBetween(const LUMAWEngineInfo& engine, SymbView previous, SymbView word) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const LdbNum language = shared.languages.dwPrimaryLdbNum;
  const bool afterNumber = _LUMAWIsDigitsWithOneSlash(previous);

  if (word.size() >= 2) {
    if (isSpacedTermPunct(engine, word, language) || wordAttachesToPrevious(word, language, afterNumber)) return true;
  } else if (word.size() == 1) {
    // Returning here also skips the last test, so a French "?" keeps its space even after a word
    // that pulls the next one.
    if (languageId(language) == language::kFrench && isOneOf(word[0], kFrenchSpacedPuncts)) return false;
    if (symbolAttachesToPrevious(word[0], language, afterNumber)) return true;
  }
  return wordAttachesToNext(shared.context.asWords[0].text(), language);
}

bool _LUMAWIsDigitsWithOneSlash(SymbView word) {
  // Only the first slash can be excused, and only between other symbols: "1/2" passes, while "/2",
  // "1/" and "1/2/3" fail.
  const size_t slash = word.find(u'/');
  for (size_t i = 0; i < word.size(); ++i) {
    const bool innerSlash = i == slash && i != 0 && i + 1 != word.size();
    if (!innerSlash && !_LUM_IsDigitSymb(word[i])) return false;
  }
  return !word.empty();
}

uint32_t _LUMAWHashFoldedWord(SymbView word, LdbNum language) { return hashLowerCase(word, language); }

}  // namespace zo

using namespace zo;

// 0 means "keep the space" but also stands for an engine that fails the check, changed input or an
// index past the list, so a caller cannot tell these apart.
uint8_t LUMAWShouldRemoveSpaceBeforeWord(LUMAWEngineInfo* engine, uint8_t index) {
  if (_LUMAWSysCheckInit(engine) != LUMSTATUS_NONE) return 0;
  const LUMAWSharedInfo& shared = *engine->pShared;
  const LUMAWSelLstInfo& list = *shared.storage.pSelLst;
  if (shared.changes.bInputChanged || index >= list.dwCount) return 0;
  return _LUMAWShouldRemoveSpaceBetween(*engine, shared.context.asWords[0].text(), list.at(index).word());
}
