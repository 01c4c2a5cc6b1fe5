#include "english/english.h"

#include <algorithm>

#include "base/symbols.h"
#include "english/slips.h"
#include "english/trigram_trie.h"
#include "ldb_compiler/files.h"

namespace zo::writer {
namespace {

// The model was made for speech and knows no punctuation.
struct Mark {
  const char16_t* text;
  float logProb;
  bool endsSentence;
};
constexpr Mark kMarks[] = {{u",", -3.5f, false}, {u"?", -5.0f, true}, {u"!", -5.5f, true}};

// The dictionary has the usual contractions only, and lacks "that'll" and "must've".
constexpr SymbView kContractionEndings[] = {u"'d", u"'ll", u"'re", u"'ve"};

// What is shorter and yet unknown to the model is an abbreviation.
constexpr size_t kMinRareWordLength = 4;

// Up to this many letters, a capital marks a symbol or an abbreviation rather than a name.
constexpr size_t kMaxAbbreviationLength = 2;

// By lower-case form. Where the dictionary has several spellings of one, that with the fewest capitals.
using Spellings = std::map<Word, Word>;

Spellings readSpellings(const std::string& path) {
  Spellings spellings;
  for (TextFile file{path}; file.nextLine();) {
    const Word word = file.word(file.line());
    Word lower = word;
    _LUM_SymbsToLower(lower, kEnglish);
    spellings[lower] = std::max(spellings[lower], word);
  }
  spellings[u"i"] = u"I";
  spellings[u"."] = u".";
  return spellings;
}

std::optional<Word> spellingOf(const Word& lower, const Spellings& spellings) {
  if (const auto whole = spellings.find(lower); whole != spellings.end()) return whole->second;
  for (const SymbView ending : kContractionEndings) {
    if (!lower.ends_with(ending)) continue;
    const auto stem = spellings.find(lower.substr(0, lower.size() - ending.size()));
    if (stem != spellings.end()) return stem->second + Word{ending};
  }
  return std::nullopt;
}

void applySpellings(Corpus& corpus, const Spellings& spellings) {
  for (Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed) continue;
    if (const std::optional<Word> spelling = spellingOf(term.text, spellings)) {
      term.text = *spelling;
    } else {
      term.role = Role::Omitted;
    }
  }
}

void omitMisleadingAbbreviations(Corpus& corpus, const Slips& slips) {
  for (Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed || !_LUM_SymIsUpper(term.text.front(), kEnglish)) continue;
    if (keysOf(term.text).size() <= kMaxAbbreviationLength && slips.explain(term)) term.role = Role::Omitted;
  }
}

bool isPlainWord(const Word& word) {
  const auto isSmallLetter = [](char16_t symb) { return symb >= u'a' && symb <= u'z'; };
  return word.size() >= kMinRareWordLength && std::all_of(word.begin(), word.end(), isSmallLetter);
}

// Words that are too rare for the model would otherwise be corrected into others. They count as its rarest.
void addRareWords(Corpus& corpus, Spellings spellings, const Slips& slips) {
  float rarest = 0;
  for (const Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed) continue;
    spellings.erase(term.text);
    rarest = std::min(rarest, term.logProb);
  }
  for (const auto& [lower, word] : spellings) {
    if (isPlainWord(word) && !slips.explain({word, rarest})) corpus.addTerm(word, rarest);
  }
}

void addMarks(Corpus& corpus) {
  WordId start = 0;
  while (corpus.vocabulary.at(start).role != Role::ContextOnly) ++start;
  const History afterStart = corpus.histories.at({start});
  for (const Mark& mark : kMarks) {
    const WordId id = corpus.addTerm(mark.text, mark.logProb);
    if (mark.endsSentence) corpus.histories[{id}] = afterStart;
  }
}

}  // namespace

Corpus readEnglish(const std::string& trigramPath, const std::string& dictionaryPath) {
  Corpus corpus = readTrigramTrie(trigramPath);
  const Spellings spellings = readSpellings(dictionaryPath);
  applySpellings(corpus, spellings);
  const Slips slips{corpus};
  omitMisleadingAbbreviations(corpus, slips);
  addRareWords(corpus, spellings, slips);
  addMarks(corpus);
  return corpus;
}

}  // namespace zo::writer
