// Finding and learning the custom words of a text: those that no word source knows.
#include "candidates/host_word_list.h"
#include "core/engine_check.h"
#include "core/word_shapes.h"
#include "ldb/lookup.h"
#include "learning/context_buffer.h"
#include "learning/model/model.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/stored_words.h"
#include "learning/stores/substitutions.h"
#include "learning/stores/trim_punctuation.h"

namespace zo {
namespace {

// Starting this far before a range, a word that reaches into it is seen whole.
constexpr size_t kLookBehind = 2 * kMaxWordLength;

// With ownText unset, a word with a listed prefix counts as known and is passed over.
struct ScanOptions {
  bool checkHostList;
  bool ownText;
};

// For a token at 5 to 11 that loses one leading symbol, start is 6 and tokenEnd is still 11.
struct CustomWord {
  LUMAWPrivWordInfo record;
  size_t start;     // of the word in the text, after any punctuation that was trimmed
  size_t tokenEnd;  // where the search goes on
};

bool canLearnWords(const LUMAWSharedInfo& shared) { return shared.stores.pRUDBInfo || shared.model.pDLM; }

// A word counts as known as soon as one source has it, and the host list, the dictionary and the
// model are asked without regard to letter case. Words learned earlier are among them, so a word
// that was stored is not reported again while its store answers.
bool isKnown(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, const ScanOptions& options) {
  const Languages& languages = engine.pShared->languages;
  const auto listedIn = [&](LdbNum ldbNum) {
    return _LUMAWLdbFindListWord(engine, ldbNum, LookupMode::Compounds, word).found();
  };
  return listedIn(languages.dwPrimaryLdbNum) || (languages.hasSecondary() && listedIn(languages.dwSecondaryLdbNum)) ||
         (options.checkHostList && _LUMAWMdbFindWord(engine, word.word(), /*exactCase=*/false)) ||
         _LUMAWRUDBFindWord(engine, word.word(), {.exactCase = false}) ||
         _LUMAW_DLM_FindWordEx(engine, word.word(), /*includeDatabaseWords=*/true, /*exactCase=*/false) ||
         (!options.ownText && _LUM_HasListedPrefix(word.word()));
}

std::optional<CustomWord> nextCustomWord(LUMAWEngineInfo& engine, SymbView text, size_t from,
                                         const ScanOptions& options) {
  // After a token, end stands on the separator or at the end of the text, and the increment steps
  // over it. Two separators in a row give an empty token, which the length check drops.
  for (size_t start = from, end = from; start < text.size(); start = ++end) {
    while (end < text.size() && _LUM_GetFullSymbolKeyAndClass(text[end])) ++end;
    const SymbView token = text.substr(start, end - start);
    if (token.size() < kMinUserWordLength || token.size() > kMaxWordLength) continue;

    LUMAWPrivWordInfo word = freshCandidate(token);
    if (isKnown(engine, word, options)) continue;
    // The token is looked up whole first, since a source may list it with its punctuation, and
    // once more after trimming. A token of nothing but punctuation ends up empty and is skipped.
    if (_LUMAWTrimWordPunct(word) && (word.wWordLen == 0 || isKnown(engine, word, options))) continue;
    // Has to come before the shortcut spelling is adopted: that may change letters, and the word
    // would no longer be found in the token.
    const size_t wordStart = start + token.find(word.word());
    adoptShortcutSpelling(engine, word.wordSymbs(), /*exactCase=*/false);
    return CustomWord{word, wordStart, end};
  }
  return std::nullopt;
}

// The model learns the word together with the text before it, the dictionary takes the bare word
// as unconfirmed. A missing dictionary is no failure here, because the model may be the one store
// attached.
LUMStatus learn(LUMAWEngineInfo& engine, SymbView textBefore, SymbView word, bool ownText) {
  if (engine.pShared->model.pDLM) {
    fillContext(engine, textBefore);
    const LearnOrigin origin = ownText ? LearnOrigin::OwnText : LearnOrigin::ScannedText;
    _LUMAW_DLM_ScanSpan(engine, word, {.change = 0, .origin = origin, .withContext = true});
  }
  const LUMStatus status = _LUMAWRUDBAddUserWord(engine, word, kUnconfirmedFrequency);
  return status == LUMSTATUS_NO_RUDB ? LUMSTATUS_NONE : status;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWScanBufForNextCustomWord(LUMAWEngineInfo* engine, const LUMSYMB** position, uint16_t* remaining,
                                        LUMSYMB* word, uint16_t capacity, uint16_t* length, uint8_t checkHostList,
                                        uint8_t ownText) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!position || !remaining || !word || !length) return LUMSTATUS_BAD_POINTER;
  if (*remaining == 0) return LUMSTATUS_BAD_PARAM;
  if (!canLearnWords(*engine->pShared)) return LUMSTATUS_NO_RUDB;
  // Asked of every call, even if the word found would be shorter, so that the copy below always
  // fits.
  if (capacity < kMaxWordLength) return LUMSTATUS_BUFFER_TOO_SMALL;
  if (!*position) return LUMSTATUS_BAD_POINTER;

  const auto found = nextCustomWord(*engine, {*position, *remaining}, 0, {checkHostList != 0, ownText != 0});
  if (!found) {
    *remaining = 0;
    return LUMSTATUS_NO_MATCH;
  }
  // The caller's window moves to the end of the token, not of the trimmed word. With 20 symbols
  // remaining and tokenEnd at 11, 9 remain, and the next call starts on the separator.
  copyOut(found->record.word(), word, length);
  *position += found->tokenEnd;
  *remaining -= static_cast<uint16_t>(found->tokenEnd);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWScanBufForCustomWords(LUMAWEngineInfo* engine, const LUMSYMB* text, uint16_t textLength, uint16_t start,
                                     uint16_t end, uint8_t checkHostList, uint8_t ownText) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!text) return LUMSTATUS_BAD_POINTER;
  if (start >= textLength || end < start) return LUMSTATUS_BAD_PARAM;
  if (!canLearnWords(*engine->pShared)) return LUMSTATUS_NO_USER_STORE;

  // Clamped at the start of the text, so the subtraction cannot wrap below zero.
  size_t from = start - std::min<size_t>(start, kLookBehind);
  while (const auto found = nextCustomWord(*engine, {text, textLength}, from, {checkHostList != 0, ownText != 0})) {
    from = found->tokenEnd;
    const SymbView word = found->record.word();
    // Found through the look-behind but starting before the range; the search has already moved
    // past it.
    if (found->start < start) continue;
    // The end is inclusive: a word of 5 symbols at 40 has its last symbol at 44, so it is learned
    // with an end of 44 and stops the scan with 43.
    if (found->start + word.size() - 1 > end) break;
    if (const LUMStatus status = learn(*engine, {text, found->start}, word, ownText)) return status;
  }
  // Learning may have filled the context with scanned text, which must not count as what the user
  // typed last.
  breakContext(*engine);
  return LUMSTATUS_NONE;
}
