// Attaches a damaged context store, then notes words in it, predicts from it, deletes from it and follows the
// context with it, checking its ring after each step.
#include <algorithm>
#include <array>

#include "fuzz/store_fuzzing.h"
#include "learning/stores/context_store.h"

namespace zo::fuzz {
namespace {

// Lets the input damage a filled context store and then choose up to 32 steps on it. run()
// prepares the host, and each step draws its words and choices from the same stream of bytes, so
// an input replays the same way. requireSound() compares the image with its mirror and checks its
// header after every step. ringText() reads the ring straight from the image, so the steps can
// check the engine's work without relying on it.
constexpr size_t kRingStart = 12;
constexpr size_t kWriteIndexField = 4;

constexpr SymbView kWords[] = {u"see", u"you", u"soon", u"See", u"SOON", u"them,", u"(this)", u"Thx", u"brb",
                               u"42",  u"!",   u":-D",  u"we",  u"zorp", u"İı",    u"e-mail", u"a"};

struct Host : TestStores, Dealer {
  explicit Host(std::span<const uint8_t> input) : Dealer{input} {}

  std::u16string word() {
    const uint8_t byte = u8();
    // Three quarters of the byte values pick a listed word, which makes repeats and matches
    // likely. The others spell one out, from empty to seven symbols over the longest length.
    if (byte < 0xC0) return std::u16string{kWords[byte % std::size(kWords)]};
    constexpr SymbView kCommon = u"abcsSeEyou .,'-!()0İı";
    std::u16string spelled(u8() % (kMaxWordLength + 8), 0);
    for (LUMSYMB& unit : spelled) {
      const uint8_t choice = u8();
      // One choice in sixteen may be any unit at all, including 0 or half of a surrogate pair.
      unit = choice < 0xF0 ? kCommon[choice % kCommon.size()] : u16();
    }
    return spelled;
  }

  std::u16string phrase() {
    std::u16string text;
    for (int count = u8() % 8; count > 0; --count) text += word() + (u8() % 4 ? u" " : u"  ");
    return text;
  }

  bool attached() const { return shared.stores.pCDBInfo != nullptr; }
  bool enabled() const { return attached() && shared.settings.bCdbEnabled; }
};

// The ring from its oldest symbol to its newest, read without the engine.
std::u16string ringText(const TestStores::Store& store) {
  const size_t capacity = (store.image.size() - kRingStart) / 2;
  const size_t writeIndex = store.field(kWriteIndexField);
  std::u16string text(capacity, 0);
  for (size_t i = 0; i < capacity; ++i) {
    // The write index points at the oldest symbol, the next to be written over. With a capacity of
    // 4 and an index of 1 the order is 1, 2, 3, 0.
    text[i] = static_cast<LUMSYMB>(store.field(kRingStart + 2 * ((writeIndex + i) % capacity)));
  }
  return text;
}

// The words of the ring, each with whether a space follows it.
std::vector<std::pair<SymbView, bool>> wordsOf(SymbView text) {
  std::vector<std::pair<SymbView, bool>> words;
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find(u' ', begin), text.size());
    // Spaces in a row give empty stretches, which are skipped. Only a word that reaches the end of
    // the text has no space behind it.
    if (end > begin) words.emplace_back(text.substr(begin, end - begin), end < text.size());
    begin = end + 1;
  }
  return words;
}

// Letter case aside, that is; a symbol beyond ASCII may change in ways that only the locale knows.
bool startsAlike(SymbView word, SymbView prefix) {
  const auto lower = [](LUMSYMB unit) { return unit >= u'A' && unit <= u'Z' ? unit | 0x20 : unit; };
  // A symbol beyond ASCII on either side matches anything, so this can let a wrong prediction pass
  // but does not reject one for its locale's case rules.
  return prefix.size() <= word.size() && std::equal(prefix.begin(), prefix.end(), word.begin(), [&](auto a, auto b) {
           return a > 0x7F || b > 0x7F || lower(a) == lower(b);
         });
}

void requireSound(const Host& host) {
  require(host.context.mirror == host.context.image, "every change goes through the callback");
  // A host without a store has no header to check; the mirror must agree even then.
  if (!host.attached()) return;
  require(host.context.field(0) == host.context.image.size(), "the image keeps its size");
  require(host.context.field(kWriteIndexField) < (host.context.image.size() - kRingStart) / 2,
          "the write index lies in the ring");
}

void noteWord(Host& host) {
  LUMAWPrivWordInfo word = freshCandidate(host.word());
  // Copied before the call, which gets the word itself and not a copy of its text.
  const std::u16string noted{word.word()};
  _LUMAWCDBNoteWord(host.engine, word);
  if (!host.enabled() || noted.empty() || noted.find(u' ') != noted.npos) return;
  const std::u16string text = ringText(host.context);
  require(text.ends_with(u" " + noted + u" "), "a noted word ends the text, with one space on either side");
  // The oldest symbol must be a space: when a new word covers part of an old one, the rest of that
  // has to be blanked too.
  require(text.front() == u' ', "no part of a word that was written over is left");
}

void predict(Host& host) {
  host.setContext(host.phrase());
  host.clearInput();
  const std::u16string typed = host.word().substr(0, host.u8() % 3);
  if (!typed.empty()) host.tap(typed);
  host.build();
  const std::u16string text = ringText(host.context);
  const auto words = wordsOf(text);
  for (size_t i = 0; i < host.list().dwCount; ++i) {
    const LUMAWPrivWordInfo& entry = host.list().at(i);
    if (entry.bWordSrcType != LUMAW_SRC_TYPE_CONTEXT) continue;
    // The prediction may be shorter than the stored word: "them" passes for "them,".
    require(std::ranges::any_of(words, [&](const auto& stored) { return startsAlike(stored.first, entry.word()); }),
            "a prediction was stored");
  }
}

void deleteWord(Host& host) {
  const std::u16string word = host.word();
  if (_LUMAWCDBDeleteWord(host.engine, word) != LUMSTATUS_NONE) return;
  const std::u16string text = ringText(host.context);
  for (const auto& [stored, spaced] : wordsOf(text)) {
    // A last word without a space behind it is exempt, and one that differs in case may stay.
    require(!spaced || stored != word, "a deleted word is gone");
  }
}

// Any image of a size that may be attached can be.
void attach(Host& host, uint16_t size) {
  // Only the size decides. Whatever the content, an even size from the minimum up must be
  // accepted.
  const bool fits = size >= kMinCDBSize && size % 2 == 0;
  require(host.attachContext(size) == (fits ? LUMSTATUS_NONE : LUMSTATUS_BAD_SIZE), "any image can be attached");
}

void damage(Host& host) {
  patch(host.context.image, host);
  attach(host, static_cast<uint16_t>(host.context.image.size()));
}

using Step = void (*)(Host&);
// The seeds name these steps by their position, so a new one belongs at the end, or the constants
// in seeds() must change with it.
constexpr Step kSteps[] = {
    noteWord,
    [](Host& host) { _LUMAWCDBNoteSubstitution(host.engine, freshCandidate(host.word())); },
    [](Host& host) { host.setContext(host.phrase()); },
    predict,
    deleteWord,
    [](Host& host) { LUMAWCDBReset(&host.engine); },
    [](Host& host) { (host.u8() % 2 ? LUMAWEnableDBs : LUMAWDisableDBs)(&host.engine, LUMAW_DB_CDB); },
    [](Host& host) { attach(host, static_cast<uint16_t>(kMinCDBSize - 2 + host.u8() % 8)); },
    damage,
};

}  // namespace

std::vector<Input> seeds() {
  constexpr uint8_t kNote = 0, kContext = 2, kPredict = 3, kDelete = 4, kReset = 5;
  // The bytes ahead of the first named step are for damage(), which run() calls before it chooses
  // any step.
  return {
      {0, kNote, 0, kNote, 1, kNote, 2, kPredict, 1, 0, 0, 0, kPredict, 2, 12, 1, 13, 0, 1, kDelete, 4, kPredict},
      {1, 0, 4, 2, 0xFF, 0xFF, kNote, 13, kContext, 2, 0, 0, 1, 0, kPredict, 0, 0},  // the write index beyond the ring
      {1, 0, 12, 6, 0x20, 0, 0x20, 0, 0x78, 0, kNote, 0xC0, 70, 0, 1, 2, kReset, kNote, 7, kPredict, 1, 7, 1, 0},
  };
}

void run(std::span<const uint8_t> input) {
  Host host{input};
  host.useLanguage({.words = {u"the", u"see", u"you"}, .substitutions = {{u"brb", u"be right back"}}});
  host.attachSubstitutions();
  host.addEntry(u"Thx", u"thanks");
  LUMAWSetContextBasedPrediction(&host.engine);
  LUMAWSetNextWordPrediction(&host.engine, 0, 1);
  host.attachContext();
  // Fills the ring while the image is still intact, so that the damage falls on real text.
  for (const SymbView word : {u"we", u"see", u"you", u"soon", u"see", u"them,", u"we", u"see", u"(this)"}) {
    LUMAWPrivWordInfo noted = freshCandidate(word);
    _LUMAWCDBNoteWord(host.engine, noted);
  }

  damage(host);
  requireSound(host);
  for (int steps = 0; steps < 32 && !host.empty(); ++steps) {
    // The remainder makes every byte a valid step: with nine of them, 9 is noteWord again.
    kSteps[host.u8() % std::size(kSteps)](host);
    requireSound(host);
  }
}

}  // namespace zo::fuzz
