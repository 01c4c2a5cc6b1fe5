#include "candidates/list_word.h"

#include <algorithm>

#include "base/symbols.h"
#include "core/word_shapes.h"

namespace zo {
namespace {

constexpr LUMSYMB kApostrophe = u'\'';

// A word that ends at the last key and stands alone in its entry, and that neither its source nor a mark nor an edit
// makes doubtful as the typed word.
bool isUncorrectedWholeWord(const LUMAWPrivWordInfo& word) {
  const uint8_t source = word.source();
  const bool joined = isTermPunctSource(source) || isSecondPassSource(source) || isThirdPassSource(source) ||
                      source == LUMAW_SOURCE_PUNCT_AFTER_WORD;
  return !joined && !isExcludedSource(source) && source != LUMAW_SOURCE_SCANNED_UNCHOSEN && !word.hasCorrectionMark() &&
         !word.bHasSpellEdits && word.bExactLength;
}

bool isPressedAs(const LUMSymbInfo& position, LUMSYMB symb, LdbNum language) {
  if (position.eInputKind == InputKind::Unambiguous || position.eInputKind == InputKind::Multitap) return true;
  const LUMSymbAlternative& first = position.sAlternatives[0];
  return first.upper().find(_LUM_SymToUpper(symb, language)) != SymbView::npos ||
         first.lower().find(_LUM_SymToLower(symb, language)) != SymbView::npos;
}

// The word has one symbol for each position, and beyond that only apostrophes.
bool spellsPositions(std::span<const LUMSymbInfo> positions, SymbView word, LdbNum language) {
  size_t spareApostrophes = word.size() - positions.size();
  size_t position = 0;
  for (const LUMSYMB symb : word) {
    if (isPressedAs(positions[position], symb, language)) {
      if (position + 1 < positions.size()) ++position;
    } else if (symb == kApostrophe && spareApostrophes > 0) {
      --spareApostrophes;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

LUMAWPrivWordInfo _LUMAWInitListWordFromSimpleWord(const LUMSimpleWord& word) {
  LUMAWPrivWordInfo record = freshCandidate(word.text());
  record.wCompletionLen = word.wCompLen;
  return record;
}

void _LUMAWCopyListWordToSimpleWord(const LUMAWWordInfo& record, LUMSimpleWord& word) {
  word.setText(record.word());
  word.wCompLen = record.wCompletionLen;
}

bool _LUMAWSelLstPrependPrefix(LUMAWPrivWordInfo& word, const LUMAWPrivWordInfo& prefix, size_t length) {
  if (prefix.wWordLen >= kMaxWordLength || length > prefix.wWordLen) return false;
  const size_t kept = std::min<size_t>(word.wWordLen, kMaxWordLength - length);
  const size_t lost = word.wWordLen - kept;
  std::char_traits<LUMSYMB>::move(word.awWord.data() + length, word.awWord.data(), kept);
  std::copy_n(prefix.awWord.begin(), length, word.awWord.begin());
  word.wWordLen = static_cast<uint16_t>(length + kept);
  word.wCompletionLen = static_cast<uint16_t>(word.wCompletionLen > lost ? word.wCompletionLen - lost : 0);
  word.wPrefixLen = static_cast<uint16_t>(length);
  word.bEditCount += prefix.bEditCount;
  word.bInexactCount += prefix.bInexactCount;
  return true;
}

void _LUMAWSelLstCompletionToErrors(LUMAWEngineInfo& engine, LUMAWSelLstInfo& list, size_t position) {
  LUMAWPrivWordInfo& entry = list.at(position);
  entry.addInsertions(static_cast<uint8_t>(entry.wCompletionLen));
  entry.bExactLength = 1;
  entry.wCompletionLen = 0;
  ++engine.pShared->list.dwTraceCompletionsCut;
}

bool _LUMAWSelLstIsExactTypedWord(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo& word, bool anyLanguage) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const std::span<const LUMSymbInfo> positions = engine.wordSymb().positions();
  if (positions.empty() || positions.back().eSymbType == SymbType::NonLetterKey) return false;
  if (!isUncorrectedWholeWord(word)) return false;
  if (!anyLanguage && word.bLanguage == shared.list.bOtherLangSlot) return false;
  if (word.bWordSource == LUMAW_SOURCE_SHORT_WORD &&
      _LUM_GetSymbolClass(word.awWord[0]) != _LUM_GetSymbolClass(positions.back().firstLower())) {
    return false;
  }

  const SymbView text = word.word();
  const size_t apostrophes = std::count(text.begin(), text.end(), kApostrophe);
  if (text.size() != positions.size() && text.size() != positions.size() + apostrophes) return false;
  if (_LUM_AreAllDigits(text)) return false;
  return _LUMAWSelLstAllSymbsPlainInput(engine) || spellsPositions(positions, text, searchLanguageOf(shared, word));
}

bool _LUMAWSelLstAllSymbsPlainInput(const LUMAWEngineInfo& engine) {
  const std::span<const LUMSymbInfo> positions = engine.wordSymb().positions();
  return std::all_of(positions.begin(), positions.end(),
                     [](const LUMSymbInfo& position) { return position.eInputKind == InputKind::Unambiguous; });
}

}  // namespace zo
