// Reads the tables of the language models in place.
//
// The class bigram:  | class of each word | value of each word in its class | value of each pair of classes |
// An n-gram table:   | context keys | back-offs | child starts | high flags | low flags | child keys | child values |
//
// A context is found by its hash: the low byte picks a bucket, and the rest is its key. Its children are the words that
// follow it, in rising order; a child's word index is its 16-bit key with the two flags above it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/byte_view.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

// Entry `index` of an array of 4-, 8- or 16-bit values, first entry in the highest bits. Other widths read as 0.
uint32_t readPacked(ByteView image, uint32_t array, uint32_t bits, uint32_t index);

inline float logValue(uint32_t stored, LogScale scale) {
  return (static_cast<float>(stored) - scale.fOffset) / scale.fScale;
}

// The width of a word's class; 0 when the model stores none, and all words are of class 0.
uint32_t classBits(const ClassBigramModel& model);
bool hasReadableTables(const ClassBigramModel& model);

// The class of a word in the current model.
uint16_t _LUMAWLdbGetUnigram(const LUMAWEngineInfo& engine, uint32_t wordIndex);

// One context of the current n-gram model, and the words that it predicts.
class NgramContext {
 public:
  // `length` is the number of words in the context, and `entry` its number in the table.
  NgramContext(const LUMAWEngineInfo& engine, size_t length, size_t table, uint32_t entry);

  uint8_t order() const { return order_; }
  // Where it was found: the number of its table, and its entry there.
  size_t table() const { return static_cast<size_t>(table_ - block_->asTables.data()); }
  uint32_t entry() const { return entry_; }
  float logBackOff() const { return logBackOff_; }

  uint32_t childCount() const { return childCount_; }
  uint32_t wordIndex(uint32_t child) const;
  float logProbability(uint32_t child) const;
  std::optional<uint32_t> _LUMAWLdbALMFindChild(uint32_t word) const;

 private:
  struct ChildBounds {
    uint32_t first;
    uint32_t end;
  };
  ChildBounds childBounds(uint32_t entry) const;
  struct ChildKeys;
  ChildKeys childKeys() const;
  // The word indexes of children whose keys and flags are known to lie inside the image, read without bounds tests.
  struct ContainedChildKeys {
    const uint8_t* keys;
    const uint8_t* lowFlags;
    const uint8_t* highFlags;
    uint8_t flagArrays;
    uint32_t firstChild;

    uint32_t operator()(uint32_t child) const;
  };

  ByteView image_;
  const LUMAWLdbLMInfo* lm_;
  const LUMAWLdbALMOrder* block_;
  const LUMAWLdbALMTable* table_;
  uint8_t order_;
  uint32_t entry_;
  uint32_t firstChild_ = 0;
  uint32_t childCount_ = 0;
  float logBackOff_;
  // Set where a sparse table keeps all the children inside the image: many words may be searched for among them.
  std::optional<ContainedChildKeys> containedKeys_;
};

// Searches one table of the contexts of `length` words, and remembers a hit.
std::optional<NgramContext> _LUMAWLdbALMFindContext(LUMAWEngineInfo& engine, size_t length, size_t table,
                                                    uint32_t hash);

// The remembered context if it has this hash, else the one in the first table that holds it.
std::optional<NgramContext> findContext(LUMAWEngineInfo& engine, size_t length, uint32_t hash);

// What `findContext` gave for each length of one context, hit or miss, for a pass that scores many words after it.
//
// An answer is given again only for the same length and hash on the same image, and only while that order's cache is
// as the call left it: a hit while the cache still names it, when `findContext` would build the same context and
// write nothing; a miss while the cache holds another hash or none, when it would search the same tables in vain and
// mark the cache empty, as this does. Beyond its cache `findContext` reads only the image and the model's records,
// which change only when an image is loaded: whoever holds the contexts lets go of them before anything can load one.
class HeldContexts {
 public:
  // Null when no table holds the context.
  const NgramContext* find(LUMAWEngineInfo& engine, size_t length, uint32_t hash);

 private:
  struct Held {
    bool known = false;
    uint32_t hash = 0;
    std::optional<NgramContext> context;
  };
  bool stillAnswers(const LUMAWLdbALMOrder& block, const Held& held, uint32_t hash) const;

  ByteView image_;  // that every known answer was found in
  std::array<Held, kLmContextWords> lengths_{};
};

}  // namespace zo
