// Maps the context buffer onto the words of the current database.
#include "ldb/model_context.h"

#include <algorithm>

#include "base/symbols.h"
#include "core/word_shapes.h"
#include "language/traits.h"
#include "ldb/language_model.h"
#include "ldb/load.h"
#include "ldb/lookup.h"
#include "ldb/model_tables.h"

namespace zo {
namespace {

// Turns the words before the cursor into what the language model reads: spellings, word indexes or
// classes, and one hash per context length, newest word first. A refresh makes the language
// current, maps the buffer through the word lookup, puts a typed prefix in front if there is one,
// and then hashes. A full stop or an unknown word ends the mapping, and full stops fill the
// remaining slots. The results live in the shared lmContext, from which usableOrder tells how far
// back the context reaches.
constexpr SymbView kSentenceBoundary = u".";
constexpr SymbView kNumberToken = u"<NUM>";
constexpr SymbView kUnknownToken = u"<UNK>";
constexpr size_t kMinContextWords = 2;  // are mapped even for a model that uses fewer

constexpr uint32_t kHashPrime = 16777619;
constexpr LUMSYMB kWordSeparator = 183;

struct ContextWord {
  LUMSimpleWord word;
  uint32_t index;

  bool endsContext() const { return index == LUMAW_LM_CLASS_UNK || word.text() == kSentenceBoundary; }
};

LUMSimpleWord simpleWord(SymbView text) {
  LUMSimpleWord word{};
  word.setText(text);
  return word;
}

// The word's index. It is left in lower case or in the database's spelling, as the model's contexts have it.
std::optional<uint32_t> _LUMAWLdbLMFindContextWord(LUMAWEngineInfo& engine, LUMSimpleWord& word) {
  const LdbNum language = engine.pShared->languages.dwCurrentLdbNum;
  const bool lowerFirst = engine.pShared->ldb.lm.bLMLowerCase;
  const std::span<LUMSYMB> symbols{word.sString.data(), word.wLen};
  const auto lookUp = [&] { return _LUMAWLdbFindWord(engine, language, LookupMode::Standalone, word.text()); };

  if (lowerFirst) _LUM_SymbsToLower(symbols, language);
  LdbLookup lookup = lookUp();
  if (lookup.found() && !lookup.bExact && !lowerFirst) {
    if (_LUMAWCurLangIs17_18(engine)) return std::nullopt;
    // Where the database also has a form without capitals, "The" becomes "the" and is looked up
    // again for that form's index. Otherwise the spelling is adopted: "london" becomes "London"
    // when that is what is listed.
    if (lookup.bLower) _LUM_SymbsToLower(symbols, language);
    lookup = lookup.bLower ? lookUp() : _LUMAWLdbAdoptSpelling(engine, language, LookupMode::Standalone, symbols);
  }
  return lookup.found() ? std::optional{lookup.wordIndex()} : std::nullopt;
}

std::optional<ContextWord> findListed(LUMAWEngineInfo& engine, SymbView text) {
  LUMSimpleWord word = simpleWord(text);
  const std::optional<uint32_t> index = _LUMAWLdbLMFindContextWord(engine, word);
  return index ? std::optional{ContextWord{word, *index}} : std::nullopt;
}

ContextWord unlisted(SymbView text) {
  if (_LUM_AreAllDigits(text)) return {simpleWord(kNumberToken), LUMAW_LM_CLASS_NUM};
  return {simpleWord(kUnknownToken), LUMAW_LM_CLASS_UNK};
}

ContextWord classify(LUMAWEngineInfo& engine, SymbView text) {
  if (text.empty()) return {{}, LUMAW_LM_NO_WORD};
  const std::optional<ContextWord> listed = findListed(engine, text);
  return listed ? *listed : unlisted(text);
}

// A word of the buffer: the part nearest to the cursor, and what is left before that part.
struct SplitWord {
  ContextWord tail;
  SymbView head;
};

// The buffer leaves punctuation attached, so an unlisted word may be two listed ones: "cat," or "well-known".
SplitWord splitAtPunctuation(LUMAWEngineInfo& engine, SymbView text) {
  if (const std::optional<ContextWord> whole = findListed(engine, text)) return {*whole, {}};

  const auto last = std::find_if(text.rbegin(), text.rend(), _LUM_IsPunctSymb);
  if (last != text.rend()) {
    // In "cat," the comma is at 3, so after is 4 and the cuts try "," and then an empty tail,
    // which canLookUp rejects. In "well-known" they try "-known" and then "known".
    const auto after = static_cast<size_t>(text.rend() - last);
    for (const size_t cut : {after - 1, after}) {
      if (const std::optional<ContextWord> tail = findListed(engine, text.substr(cut))) {
        return {*tail, text.substr(0, cut)};
      }
    }
  }
  return {unlisted(text), {}};
}

void setSlot(LUMAWLdbLMContext& context, size_t slot, const ContextWord& word) {
  context.asWords[slot] = word.word;
  context.adwLMContextWordIds[slot] = word.index;
}

void _LUMAWLdbLMBuildContext(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWLdbLMContext& context = shared.ldb.lmContext;
  // An order of n needs n - 1 words: order 4 asks for 3, while orders 0 to 3 ask for 2.
  const size_t wanted = std::max<size_t>(shared.ldb.lm.bOrder, kMinContextWords + 1) - 1;
  const LdbLookup boundary =
      _LUMAWLdbFindWord(engine, shared.languages.dwCurrentLdbNum, LookupMode::Standalone, kSentenceBoundary);

  size_t filled = 0;
  const auto append = [&](const ContextWord& word) {
    setSlot(context, filled++, word);
    // False stops the walk: enough slots are filled, or nothing before this word may count. The
    // word itself is stored either way.
    return filled < wanted && !word.endsContext();
  };
  for (const LUMSimpleWord& source : shared.context.asWords) {
    if (source.wLen == 0) break;
    const SplitWord split = splitAtPunctuation(engine, source.text());
    if (!append(split.tail)) break;
    if (!split.head.empty() && !append(classify(engine, split.head))) break;
  }

  // A short buffer thus looks like the start of a sentence, and no slot keeps a word from the
  // previous build.
  const ContextWord filler{simpleWord(kSentenceBoundary), boundary.wordIndex()};
  while (filled < kLmContextWords) setSlot(context, filled++, filler);
}

void pushNewest(LUMAWLdbLMContext& context, const ContextWord& word) {
  std::shift_right(context.asWords.begin(), context.asWords.end(), 1);
  std::shift_right(context.adwLMContextWordIds.begin(), context.adwLMContextWordIds.end(), 1);
  setSlot(context, 0, word);
}

void _LUMAWLdbLMHashContext(LUMAWLdbLMContext& context) {
  uint32_t hash = kEmptyContextHash;
  for (size_t i = 0; i < kLmContextWords; ++i) {
    hash = hashContextWord(hash, context.asWords[i].text());
    // The hash runs on, so entry i covers the i + 1 newest words and one pass serves all context
    // lengths.
    context.adwHashes[i] = hash;
  }
}

}  // namespace

uint32_t hashContextWord(uint32_t hash, SymbView word) {
  // The separator keeps "ab", "c" from being hashed as the same symbols as "a", "bc". The product
  // wraps modulo 2^32, as FNV-1a expects, and a symbol is folded in whole rather than byte by
  // byte.
  hash = (hash ^ kWordSeparator) * kHashPrime;
  for (const LUMSYMB symbol : word) hash = (hash ^ symbol) * kHashPrime;
  return hash;
}

uint32_t _LUMAWLdbLMClassifyWord(LUMAWEngineInfo& engine, LUMSimpleWord& word) {
  const ContextWord classified = classify(engine, word.text());
  word = classified.word;
  return classified.index;
}

size_t usableOrder(const LdbState& ldb) {
  // With order 4 and "cat", "." in the first slots the result is 3, because the full stop itself
  // still counts; with <UNK> in slot 1 it is 2. Comparing i + 1 lets order 0 skip the loop.
  for (size_t i = 0; i + 1 < ldb.lm.bOrder; ++i) {
    const uint32_t index = ldb.lmContext.adwLMContextWordIds[i];
    if (index >= LUMAW_LM_CLASS_UNK && index != LUMAW_LM_CLASS_NUM) return i + 1;
    if (ldb.lmContext.asWords[i].text() == kSentenceBoundary) return i + 2;
  }
  return ldb.lm.bOrder;
}

LUMStatus _LUMAWLdbLMRefreshContext(LUMAWEngineInfo& engine, LdbNum ldbNum, const LUMAWPrivWordInfo* word) {
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, ldbNum)) return status;
  LUMAWLdbLMContext& context = engine.pShared->ldb.lmContext;
  // Cleared before the early return, so a refresh without a usable model leaves no class from an
  // earlier context.
  context.wNewestClass = 0;
  if (!hasUsableClassModel(*engine.pShared)) return LUMSTATUS_NONE;

  _LUMAWLdbLMBuildContext(engine);
  if (word && word->wPrefixLen != 0) {
    const SymbView prefix{word->awWord.data(), std::min<size_t>(word->wPrefixLen, kMaxWordLength)};
    pushNewest(context, classify(engine, prefix));
  }
  _LUMAWLdbLMHashContext(context);
  context.wNewestClass = _LUMAWLdbGetUnigram(engine, context.adwLMContextWordIds[0]);
  return LUMSTATUS_NONE;
}

}  // namespace zo
