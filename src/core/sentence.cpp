#include "core/sentence.h"

#include <algorithm>
#include <array>

#include "base/language_id.h"
#include "base/symbols.h"
#include "core/word_symb.h"

namespace zo {
namespace {

// How much of the text before the cursor the host is asked for.
constexpr uint16_t kContextLength = 20;

constexpr SymbView kOpeningMarks =
    u"\"([{\u00A1\u00A7\u00AB\u00B6\u00BF\u17D9\u201E\u2022"
    u"\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D";

constexpr SymbView kEndingMarks =
    u"!?\u037E\u0589\u061F\u06D4\u0700\u0701\u0702\u0964\u0965\u0DF4\u0E5A\u0E5B\u0F0D\u0F0E\u104A\u104B\u10FB"
    u"\u1362\u1366\u1367\u1368\u166E\u17D4\u17D5\u17DA\u1803\u1809\u203C\u203D\u2047\u2048\u2049"
    u"\u3002\uFE52\uFE57\uFF01\uFF0E\uFF1F\uFF61";

bool opensSentence(LUMSYMB symb) { return isOneOf(symb, kOpeningMarks); }

// Greek asks with a semicolon, and Armenian ends with a colon, not with a full stop.
bool endsSentence(LUMSYMB symb, uint32_t language) {
  const uint8_t id = languageId(language);
  switch (symb) {
    case u'.': return id != language::kArmenian;
    case u':': return id == language::kArmenian;
    case u';': return id == language::kGreek;
    default: return isOneOf(symb, kEndingMarks);
  }
}

}  // namespace

// Wants, from the cursor backwards: at most one opening mark, whitespace, any closing marks, the end of a sentence.
bool _LUM_IsAutoCapContext(const LUMWordSymbInfo& wordSymb, SymbView text) {
  if (!text.empty() && opensSentence(text.back())) text.remove_suffix(1);
  if (text.empty()) return true;

  if (!_LUM_IsWhiteSymb(text.back())) return false;
  while (!text.empty() && _LUM_IsWhiteSymb(text.back())) text.remove_suffix(1);
  if (text.empty()) return true;

  for (; !text.empty() && _LUM_IsPunctSymb(text.back()); text.remove_suffix(1)) {
    if (endsSentence(text.back(), wordSymb.dwLocale)) return true;
  }
  return false;
}

bool _LUM_EndsAtSentenceBreak(SymbView text, uint32_t language) {
  for (; !text.empty(); text.remove_suffix(1)) {
    const LUMSYMB symb = text.back();
    if (_LUM_IsLineBreakSymb(symb)) return true;
    if (!_LUM_IsWhiteSymb(symb)) return opensSentence(symb) || endsSentence(symb, language);
  }
  return true;
}

}  // namespace zo

using namespace zo;

uint8_t LUMIsSentenceInitPunct(LUMSYMB symb, uint32_t /*language*/) { return opensSentence(symb); }

uint8_t LUMIsSentenceTermPunct(LUMSYMB symb, uint32_t language) { return endsSentence(symb, language); }

LUMStatus LUMGetAutoCapSituation(LUMWordSymbInfo* wordSymb, uint8_t* capital, LUMContextCallback readContext,
                                 void* context) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (!capital || !readContext) return LUMSTATUS_BAD_POINTER;

  *capital = 0;
  if (wordSymb->bSymbCount > 1 || (wordSymb->dwStateBits & kStateCapsLock)) return LUMSTATUS_NONE;

  std::array<LUMSYMB, kContextLength> buffer{};
  uint16_t length = 0;
  if (const LUMStatus status = readContext(context, kContextLength, buffer.data(), &length)) return status;
  const SymbView text{buffer.data(), std::min(length, kContextLength)};

  if (_LUM_IsAutoCapContext(*wordSymb, text)) {
    *capital = 1;
    wordSymb->eAutoCapState = AutoCapState::Offered;
  } else if (wordSymb->bSymbCount == 0 && wordSymb->ePostShiftMode == PostShiftMode::Default) {
    // With no space before it, the new input continues a word, and no candidate should bring a capital into that.
    wordSymb->bLowerCase = !_LUM_IsWhiteSymb(text.back());
  }
  return LUMSTATUS_NONE;
}
