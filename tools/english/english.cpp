#include "english/english.h"

#include "base/symbols.h"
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
constexpr Mark kMarks[] = {{u",", -3.5F, false}, {u"?", -5.0F, true}, {u"!", -5.5F, true}};

// By lower-case form. Where the dictionary has several spellings of one, that with the fewest capitals.
std::unordered_map<Word, Word> readSpellings(const std::string& path) {
  std::unordered_map<Word, Word> spellings;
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

void applySpellings(Corpus& corpus, const std::unordered_map<Word, Word>& spellings) {
  for (Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed) continue;
    if (const auto spelling = spellings.find(term.text); spelling != spellings.end()) {
      term.text = spelling->second;
    } else {
      term.role = Role::Omitted;
    }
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
  applySpellings(corpus, readSpellings(dictionaryPath));
  addMarks(corpus);
  return corpus;
}

}  // namespace zo::writer
