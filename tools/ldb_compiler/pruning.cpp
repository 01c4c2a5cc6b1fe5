#include "ldb_compiler/pruning.h"

#include <algorithm>
#include <cmath>

namespace zo::writer {
namespace {

// Predicting a word costs time for each successor of its context.
constexpr size_t kMaxSuccessors = 1024;

// A table has 17 segments of 65,536 successors.
constexpr size_t kMaxNGramsPerOrder = 17 * (65536 - kMaxSuccessors);

// Rounding in the source can leave a history with nothing, or less, to back off with.
constexpr double kLeastLeftover = 1e-6;

struct Entry {
  const WordIds* words;
  History* history;
  std::vector<bool> kept;  // by successor
  size_t keptListed = 0;
};

struct Offer {
  float gain;
  uint32_t entry;
  uint32_t successor;
};

// The probability that a history's successors leave to all other words: in the history, and in the one below it.
struct Leftover {
  double own = 1;
  double lower = 1;

  double logBackoff() const { return std::log(own / lower); }
};

double lowerProb(const Corpus& corpus, const Entry& entry, const Successor& next) {
  return std::exp(double{corpus.logProb(std::u32string_view{*entry.words}.substr(1), next.word)});
}

Leftover leftoverOf(const Corpus& corpus, const Entry& entry) {
  Leftover left;
  for (const Successor& next : entry.history->successors) {
    left.own -= std::exp(double{next.logProb});
    left.lower -= lowerProb(corpus, entry, next);
  }
  return {std::max(left.own, kLeastLeftover), std::max(left.lower, kLeastLeftover)};
}

// The shortest histories first, since the longer ones back off to them.
std::vector<Entry> usableEntries(Corpus& corpus) {
  std::vector<Entry> entries;
  for (auto& [words, history] : corpus.histories) {
    if (isUsable(corpus, words))
      entries.push_back({&words, &history, std::vector<bool>(history.successors.size(), true)});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.words->size() != b.words->size() ? a.words->size() < b.words->size() : *a.words < *b.words;
  });
  return entries;
}

// An n-gram's gain is the relative entropy between the model with it and the model without it. Words that are not
// listed cost no space, so they stay, and keep their share from being given to the others.
std::vector<Offer> offersByGain(const Corpus& corpus, std::vector<Entry>& entries) {
  std::vector<Offer> offers;
  for (uint32_t e = 0; e < entries.size(); ++e) {
    Entry& entry = entries[e];
    const double historyProb = std::exp(double{corpus.logProb(*entry.words)});
    const Leftover with = leftoverOf(corpus, entry);
    for (uint32_t s = 0; s < entry.kept.size(); ++s) {
      const Successor& next = entry.history->successors[s];
      if (corpus.vocabulary[next.word].role != Role::Listed) continue;
      const double own = std::exp(double{next.logProb});
      const double lower = lowerProb(corpus, entry, next);
      const Leftover without{with.own + own, with.lower + lower};
      const double gain = own * (next.logProb - std::log(lower) - without.logBackoff()) +
                          with.own * (with.logBackoff() - without.logBackoff());
      offers.push_back({static_cast<float>(historyProb * gain), e, s});
      entry.kept[s] = false;
    }
  }
  std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.gain > b.gain; });
  return offers;
}

// Returns whether all of them fit.
bool acceptOffers(const std::vector<Offer>& offers, std::vector<Entry>& entries, size_t bytes) {
  std::array<size_t, kMaxOrder> acceptedByLength{};
  size_t accepted = 0;
  for (const Offer& offer : offers) {
    Entry& entry = entries[offer.entry];
    size_t& ofThisLength = acceptedByLength[entry.words->size()];
    const size_t cost = kBytesPerSuccessor + (entry.keptListed == 0 ? kBytesPerContext : 0);
    if (cost > bytes || entry.keptListed == kMaxSuccessors || ofThisLength == kMaxNGramsPerOrder) continue;
    bytes -= cost;
    entry.kept[offer.successor] = true;
    ++entry.keptListed;
    ++ofThisLength;
    ++accepted;
  }
  return accepted == offers.size();
}

void dropTheRest(const Corpus& corpus, Entry& entry) {
  std::vector<Successor> kept;
  for (size_t s = 0; s < entry.kept.size() && entry.keptListed != 0; ++s) {
    if (entry.kept[s]) kept.push_back(entry.history->successors[s]);
  }
  entry.history->successors = std::move(kept);
  entry.history->logBackoff = static_cast<float>(leftoverOf(corpus, entry).logBackoff());
}

}  // namespace

bool isUsable(const Corpus& corpus, std::u32string_view history) {
  for (size_t i = 0; i < history.size(); ++i) {
    const Term& term = corpus.vocabulary[history[i]];
    // The engine looks no further back than a full stop.
    if (term.role == Role::Omitted || (i > 0 && term.text == u".")) return false;
  }
  return true;
}

void prune(Corpus& corpus, size_t bytes) {
  std::vector<Entry> entries = usableEntries(corpus);
  if (acceptOffers(offersByGain(corpus, entries), entries, bytes)) return;
  for (Entry& entry : entries) dropTheRest(corpus, entry);
}

}  // namespace zo::writer
