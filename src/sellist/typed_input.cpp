/*
 * Turns typed input into exact text and finds the last key that separates two words. The search
 * walks backward from the newest position, so the boundary nearest the end wins. A lock outranks
 * every other kind, and keys that a trace merely crossed are passed over.
 */
#include "sellist/typed_input.h"

#include "base/symbols.h"
#include "core/input_queries.h"

namespace zo {
namespace {

// A directly entered mark or digit is a fixed symbol whatever its key type, hence its test comes
// first.
Boundary boundaryOf(const LUMSymbInfo& position) {
  if (position.bDirect && _LUM_IsPunctOrDigitSymb(position.firstLower())) return Boundary::FixedSymb;
  if (position.eSymbType == SymbType::Punctuation) return Boundary::PunctuationKey;
  if (position.eSymbType == SymbType::NonLetterKey) return Boundary::NonLetterKey;
  return !position.isTraced() && _LUM_IsPunctOrDigitSymb(soleSymb(position)) ? Boundary::FixedSymb : Boundary::None;
}

}  // namespace

std::optional<LUMSimpleWord> exactTypedWord(const LUMAWEngineInfo& engine) {
  LUMSimpleWord word{};
  if (LUMGetExactWord(&engine.wordSymb(), &word, engine.pfConvertSymb, engine.pConvertSymbInfo)) return std::nullopt;
  return word;
}

bool isFixedNonLetter(const LUMSymbInfo& position) {
  return !position.isTraced() && (position.bDirect || _LUM_IsPunctOrDigitSymb(soleSymb(position)));
}

Segment _LUMAWGetTrailingSegment(const LUMWordSymbInfo& wordSymb, size_t start) {
  const auto positions = wordSymb.positions();
  bool traceMet = false;
  for (size_t end = positions.size(); end > start; --end) {
    const LUMSymbInfo& position = positions[end - 1];
    const size_t length = end - start;
    if (endsLock(position)) return {Boundary::Lock, length};

    // Length 1 must be ruled out before positions[end - 2] is read, which would lie before the
    // segment, or before the array when start is 0.
    if (position.isTraced()) {
      // A trace merely passes most of its keys. Only the one on which the last trace begins was aimed at.
      if (traceMet || length == 1 || positions[end - 2].bTraceId == position.bTraceId) continue;
      traceMet = true;
    } else if (end == positions.size() && isFixedNonLetter(position)) {
      // Only the newest position is exempt: from start 0, "a." has no boundary, while "a.b" and
      // "a.." both give length 2.
      continue;
    }
    if (const Boundary boundary = boundaryOf(position); boundary != Boundary::None) return {boundary, length};
  }
  return {Boundary::None, 0};
}

}  // namespace zo
