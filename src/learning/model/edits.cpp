// Relearning after the user has changed one word of a text: the n-grams that hold the new word are learned, and those
// that held the old one are unlearned.
#include "base/fixed_list.h"
#include "base/symbols.h"
#include "core/input_history.h"
#include "core/sentence.h"
#include "core/word_shapes.h"
#include "learning/context_buffer.h"
#include "learning/model/access.h"
#include "learning/model/learn_span.h"
#include "learning/model/learn_word.h"
#include "learning/model/room.h"

namespace zo::dlm {
namespace {

constexpr size_t kHighestOrder = orderOf(kTrigramTable);
constexpr size_t kNeighboursPerSide = kHighestOrder - 1;

// The edited word between its neighbours, in the order of the text. An empty edited word was removed, or is yet to be
// inserted; an empty neighbour stands for the start of a sentence.
using Neighbourhood = std::array<SymbView, 2 * kNeighboursPerSide + 1>;
constexpr size_t kEdited = kNeighboursPerSide;

// The words of one n-gram, the last one first.
using Window = FixedList<LUMSimpleWord, kHighestOrder>;

enum class Direction : bool { Unlearn, Learn };

// Moves `edge` over the next word and gives its length; 0 when the word is too long, or further than one space away.
template <typename Iterator>
size_t passNeighbour(Iterator& edge, Iterator end) {
  const Iterator start = std::find_if_not(edge, end, _LUM_IsWhiteSymb);
  if (start - edge > 1) return 0;
  edge = std::find_if(start, end, _LUM_IsWhiteSymb);
  return edge - start <= kMaxWordLength ? edge - start : 0;
}

Neighbourhood findNeighbours(SymbView before, SymbView after) {
  Neighbourhood words{};
  auto left = before.rbegin();
  for (size_t distance = 1; distance <= kNeighboursPerSide; ++distance) {
    const size_t length = passNeighbour(left, before.rend());
    if (length == 0) break;
    words[kEdited - distance] = before.substr(before.rend() - left, length);
  }
  auto right = after.begin();
  for (size_t distance = 1; distance <= kNeighboursPerSide; ++distance) {
    const size_t length = passNeighbour(right, after.end());
    if (length == 0) break;
    words[kEdited + distance] = after.substr(right - after.begin() - length, length);
  }
  return words;
}

// A window reaches across the place of an empty edited word, and so joins its neighbours.
std::optional<Window> _LUMAW_DLM_PickWindow(const Neighbourhood& words, size_t first, size_t order) {
  if (first == kEdited && words[kEdited].empty()) return std::nullopt;
  Window window{};
  for (size_t index = first; window.size() < order; ++index) {
    if (index == kEdited && words[index].empty()) continue;
    window.insert(0, {});
    window.front().setText(words[index]);
  }
  return window.front().wLen > 0 ? std::optional{window} : std::nullopt;
}

void _LUMAW_DLM_LearnNGramWindow(LUMAWEngineInfo& engine, const Window& window, int change, bool noCreate) {
  _LUMAW_DLM_MakeRoom(modelOf(engine), /*additions=*/1);
  breakContext(engine);

  const std::span<const LUMSimpleWord> context{window.begin() + 1, window.end()};
  const Lesson lesson{.change = context.empty() ? change : 0, .origin = LearnOrigin::Edit, .noCreate = noCreate};
  const bool atSentenceStart = context.empty() || _LUM_EndsAtSentenceBreak(context[0].text(), primaryLanguage(engine));
  const Slot slot = _LUMAW_DLM_LearnWord(engine, window.front().text(), lesson, atSentenceStart).slot;
  _LUMAW_DLM_LearnNGramOfOrder(engine, static_cast<uint32_t>(window.size()), /*language=*/0,
                               {slot, change, CountMode::Additive}, context);
}

void relearnWindows(LUMAWEngineInfo& engine, Neighbourhood words, SymbView edited, Direction direction) {
  words[kEdited] = edited;
  for (size_t order = 1; order <= kHighestOrder; ++order) {
    for (size_t first = kEdited + 1 - order; first <= kEdited; ++first) {
      const std::optional<Window> window = _LUMAW_DLM_PickWindow(words, first, order);
      if (!window) continue;
      if (direction == Direction::Unlearn) {
        _LUMAW_DLM_LearnNGramWindow(engine, *window, /*change=*/-1, /*noCreate=*/true);
        continue;
      }
      // A word that was just typed has been counted already, with the words before it.
      const bool endsAtEdit = first + order - 1 == kEdited;
      const bool isCounted = endsAtEdit && _LUM_FindWordInInputHistory(engine.wordSymb(), window->front().text());
      _LUMAW_DLM_LearnNGramWindow(engine, *window, /*change=*/isCounted ? 0 : 1, /*noCreate=*/!endsAtEdit);
    }
  }
}

LUMStatus checkPlace(uint32_t textLength, uint32_t position, uint16_t wordLength, bool mayAppend) {
  if (!mayAppend && textLength == 0) return LUMSTATUS_OUT_OF_RANGE;
  if (!mayAppend && position >= textLength) return LUMSTATUS_BAD_PARAM;
  return uint64_t{position} + wordLength > textLength ? LUMSTATUS_OUT_OF_RANGE : LUMSTATUS_NONE;
}

LUMStatus checkWords(uint16_t wordLength, const LUMSYMB* oldWord, const LUMSYMB* newWord, uint16_t otherLength) {
  if (!oldWord && !newWord) return LUMSTATUS_BAD_POINTER;
  const uint16_t longer = std::max(wordLength, otherLength);
  return (oldWord && newWord) || longer == 0 || longer > kMaxWordLength ? LUMSTATUS_BAD_PARAM : LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo::dlm

using namespace zo;
using namespace zo::dlm;

LUMStatus LUMAWNoteWordChanged(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t textLength, uint32_t position,
                               uint16_t wordLength, const LUMSYMB* oldWord, const LUMSYMB* newWord,
                               uint16_t otherLength) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!text) return LUMSTATUS_BAD_POINTER;
  if (const LUMStatus status = checkPlace(textLength, position, wordLength, /*mayAppend=*/newWord != nullptr))
    return status;
  if (const LUMStatus status = checkWords(wordLength, oldWord, newWord, otherLength)) return status;
  if (!isAttached(*engine)) return LUMSTATUS_NO_DLM;
  if (wordLength == 0 && position < textLength && !_LUM_IsWhiteSymb(text[position])) return LUMSTATUS_BAD_PARAM;
  if (const LUMStatus status = checkModel(engine)) return status;
  const SymbView inText{text + position, wordLength};
  const SymbView given{oldWord ? oldWord : newWord, otherLength};
  if (_LUM_HasNonWordSymb(inText) || _LUM_HasNonWordSymb(given)) return LUMSTATUS_INVALID_CHARS;

  add(blockOf(*engine).updateCounter, 1);
  const uint32_t wordEnd = position + wordLength;
  const Neighbourhood words = findNeighbours({text, position}, {text + wordEnd, textLength - wordEnd});
  relearnWindows(*engine, words, newWord ? given : inText, Direction::Learn);
  relearnWindows(*engine, words, newWord ? inText : given, Direction::Unlearn);

  // The cursor now stands behind the new word.
  fillContext(*engine, {text, newWord ? position : wordEnd});
  if (newWord && !given.empty()) _LUMAWContextPushWord(*engine, given);
  return LUMSTATUS_NONE;
}
