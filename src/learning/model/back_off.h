// From counts to probabilities. A word seen n times keeps n / (n + 1) of its share of a context. What the words give up
// is handed down from the trigram to the bigram, and from there to the words' own counts.
#pragma once

#include "learning/model/access.h"
#include "learning/model/context_words.h"
#include "learning/model/ngrams.h"

namespace zo::dlm {

// Which words a lookup considers.
struct WordFilter {
  uint16_t category;
  SelectedLanguages languages;
  bool includeUntrusted;  // as successors
};

struct Smoothing {
  uint32_t reliableSum;     // counts that add up to less say too little about what else may follow
  float backoff = 1.0f;     // the share that is handed down after such counts, or after none
  bool pads = true;         // such counts are filled up to the reliable sum with unseen words
  uint16_t discount = 0;    // taken off the sum, and off each count
  uint16_t emptyCount = 0;  // stands in for a count of 0, which only an import can bring
};

// The counts of one order.
class Distribution {
 public:
  // `mass` is what the longer contexts have left.
  Distribution(uint32_t sum, const Smoothing& smoothing, float mass);

  float probabilityOf(uint16_t count) const {
    const float seen = discounted(count);
    return seen / (seen + 1.0f) * (seen / total_) * mass_;
  }

  // Every count must have been noted before the mass left is asked for.
  void note(uint16_t count) {
    const float seen = discounted(count);
    givenUp_ += 1.0f / (seen + 1.0f) * (seen / total_);
  }
  float massLeft() const { return mass_ * (isReliable_ ? givenUp_ : smoothing_.backoff); }

 private:
  float discounted(uint16_t count) const {
    return static_cast<float>(count == 0 ? smoothing_.emptyCount : count - smoothing_.discount);
  }

  Smoothing smoothing_;
  bool isReliable_;
  float mass_;
  float total_;
  float givenUp_ = 0.0f;
};

struct Prediction {
  const LUMAWDLMWordRecord* word;
  uint16_t count;
  float probability;
};
using Predictions = FixedList<Prediction, kMaxSuccessors>;

inline constexpr std::array kTablesLongestFirst{kTrigramTable, kBigramTable};

// One descent through the orders.
class BackOff {
 public:
  BackOff(ModelState& model, const WordFilter& filter) : model_{model}, filter_{filter} {}

  // The words that followed the context in this table, in their stored order. Each call takes its share of the mass.
  Predictions predict(const ContextWords& context, size_t table, const Smoothing& smoothing);

  // The words' own counts, which share what is left.
  Distribution unigrams(const Smoothing& smoothing) const;

 private:
  Predictions _LUMAW_DLM_CollectSuccessors(const ContextWords& context, size_t table);

  ModelState& model_;
  WordFilter filter_;
  float mass_ = 1.0f;
};

}  // namespace zo::dlm
