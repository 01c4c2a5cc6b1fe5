/*
 * Makes each language from one list of invented words and from dice with fixed seeds, so equal ids
 * give equal languages. The word list is built once, and its order stands for frequency. A
 * language then rolls dice seeded by its own id, first to leave out some words and next to fill
 * its models. Word classes and successors go by a word's place in the language's own list, so that
 * list must be complete before them. An added or moved roll changes what is rolled after it.
 */
#include "soak/languages.h"

#include <cstdlib>
#include <set>

#include "lum/types.h"
#include "soak/dice.h"

namespace zo::soak {
namespace {

constexpr size_t kVocabularySize = 16'000;
constexpr size_t kContextWords = 400;  // the most frequent ones have successors
constexpr uint16_t kClassCount = 16;

constexpr SymbView kOnsets[] = {u"",  u"b",  u"c", u"d", u"f", u"g", u"h",  u"j",  u"k", u"l", u"m", u"n",
                                u"p", u"qu", u"r", u"s", u"t", u"v", u"st", u"th", u"w", u"y", u"z", u"tr"};
constexpr SymbView kRhymes[] = {u"a", u"e", u"i", u"o", u"u", u"an", u"er", u"ing", u"oo", u"ell", u"ex", u"é"};
constexpr SymbView kSuffixes[] = {u"'s", u"-up", u"s", u"2"};

std::u16string madeUpWord(Dice& dice, int syllables) {
  std::u16string word;
  for (; syllables > 0; --syllables) {
    word += dice.among(kOnsets);
    word += dice.among(kRhymes);
  }
  if (dice.oneIn(15)) word += dice.among(kSuffixes);
  // Onsets and rhymes are in lower case, so taking away 32 turns b into B. Needs a word of at
  // least one syllable.
  if (dice.oneIn(15)) word[0] -= u'a' - u'A';
  return word;
}

// From -0.125 down to -6 in steps of an eighth, which a float holds exactly.
float someLogProb(Dice& dice) { return static_cast<float>(1 + dice.below(48)) / -8; }

writer::ClassModel classModel(Dice& dice, size_t wordCount) {
  writer::ClassModel model{.classCount = kClassCount};
  for (size_t index = 0; index < wordCount; ++index) model.classes.push_back(dice.below(kClassCount) & UINT8_MAX);
  for (uint16_t before = 0; before < kClassCount; ++before) {
    for (uint16_t next = 0; next < kClassCount; ++next) model.classLogProbs[{before, next}] = someLogProb(dice);
  }
  return model;
}

writer::NGramModel nGramModel(Dice& dice, const std::vector<writer::Word>& words) {
  writer::NGramModel model;
  const auto addContext = [&](std::vector<writer::Word> history) {
    std::set<uint32_t> successors;
    // Draws 1 to 20 times, since a count of 0 still draws once; repeats fall together in the set.
    for (int count = dice.below(20); count >= 0; --count) successors.insert(dice.rankBelow(words.size()));
    writer::Context context{.words = std::move(history), .logBackoff = someLogProb(dice) / 4};
    for (const uint32_t word : successors) context.successors.push_back({word, someLogProb(dice)});
    model.contexts.push_back(context);
  };
  addContext({u"."});
  for (size_t index = 0; index < kContextWords; ++index) {
    addContext({words[index]});
    // Two rolls can stand side by side here because a braced list is evaluated from left to right.
    addContext({words[dice.rankBelow(kContextWords)], words[dice.rankBelow(kContextWords)]});
  }
  return model;
}

writer::Compounds compounds(size_t wordCount) {
  const writer::FrequencyCode alone{0, 5};
  const writer::FrequencyCode joined{1, 3};
  return {.wordCodes = {wordCount / 2, {alone, joined}},
          .endings = {{u"s", {joined}}, {u"ing", {joined}}, {u"tran", {joined}}}};
}

}  // namespace

const std::vector<std::u16string>& vocabulary() {
  static const std::vector<std::u16string> words = [] {
    Dice dice{0};
    std::vector<std::u16string> made;
    for (std::set<std::u16string> seen; made.size() < kVocabularySize;) {
      const std::u16string word = madeUpWord(dice, 1 + dice.below(made.size() < kContextWords ? 2 : 4));
      // A repeated word is dropped and rolled again, so the list ends with exactly 16,000
      // different ones.
      if (seen.insert(word).second) made.push_back(word);
    }
    return made;
  }();
  return words;
}

writer::Language madeUpLanguage(uint32_t id) {
  Dice dice{id};
  writer::Language language{.ldbNum = withSubLanguage(id), .substitutions = {{u"ba", u"be about"}, {u"i", u"I"}}};
  for (const std::u16string& word : vocabulary()) {
    // Keeps about 12,000 words, still in order of frequency.
    if (!dice.oneIn(4)) language.words.push_back(word);
  }
  if (id == kLanguages[2]) {
    language.compounds = compounds(language.words.size());
    return language;
  }
  language.classModel = classModel(dice, language.words.size());
  if (id == kLanguages[0]) language.ngrams = nGramModel(dice, language.words);
  return language;
}

// Needs ZO_DATA_DIR to be set already.
std::string imagePath(uint32_t id) { return std::getenv("ZO_DATA_DIR") + ("/" + std::to_string(id) + ".ldb"); }

}  // namespace zo::soak
