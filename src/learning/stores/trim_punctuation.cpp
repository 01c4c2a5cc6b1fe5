#include "learning/stores/trim_punctuation.h"

#include <algorithm>

#include "base/symbols.h"

namespace zo {
namespace {

constexpr size_t kMaxMarksInSymbolicToken = 5;

}  // namespace

TokenMix mixOf(SymbView token) {
  const size_t punctuation = std::ranges::count_if(token, _LUM_IsPunctSymb);
  const size_t digits = std::ranges::count_if(token, _LUM_IsDigitSymb);
  return {punctuation, digits, token.size() - punctuation - digits};
}

SymbView withoutOuterPunctuation(SymbView token) {
  while (!token.empty() && _LUM_IsPunctSymb(token.front())) token.remove_prefix(1);
  while (!token.empty() && _LUM_IsPunctSymb(token.back())) token.remove_suffix(1);
  return token;
}

bool _LUMAWTrimWordPunct(LUMAWWordInfo& word) {
  const SymbView whole = word.word();
  const TokenMix mix = mixOf(whole);
  if (!mix.mostlyOthers() && mix.punctuation + mix.digits <= kMaxMarksInSymbolicToken) return false;
  const SymbView core = withoutOuterPunctuation(whole);
  if (core.size() == whole.size()) return false;

  const size_t trailing = whole.end() - core.end();
  word.wCompletionLen -= static_cast<uint16_t>(std::min<size_t>(word.wCompletionLen, trailing));
  std::char_traits<LUMSYMB>::move(word.awWord.data(), core.data(), core.size());
  word.wWordLen = static_cast<uint16_t>(core.size());
  return true;
}

}  // namespace zo
