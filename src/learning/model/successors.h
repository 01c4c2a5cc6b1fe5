// The successors of one n-gram entry as a sequence, whether the entry holds its only one itself or has a chain of
// links. A chain that leaves the link table ends the sequence early.
#pragma once

#include <type_traits>

#include "base/fixed_list.h"
#include "learning/model/block.h"

namespace zo::dlm {

constexpr size_t linksFor(size_t successorCount) {
  return (successorCount + kSuccessorsPerLink - 1) / kSuccessorsPerLink;
}

// `Table` is LUMAWDLMNGramTable, const or not. An inline successor is a copy: writing to it changes nothing.
template <typename Table>
class Successors {
 public:
  using Successor = std::conditional_t<std::is_const_v<Table>, const LUMAWDLMSuccessor, LUMAWDLMSuccessor>;

  Successors(Table& table, const NGramEntry& entry) : table_{table}, storedCount_{entry.successorCount} {
    inline_.slotId = entry.firstLink;
    inline_.count = 1;
    for (uint16_t link = entry.firstLink; !complete() && link < kLinkCapacity; link = table.links[link].nextLink) {
      links_.push(link);
    }
  }

  size_t size() const { return storedCount_ == 0 ? 1 : std::min(storedCount_, links_.size() * kSuccessorsPerLink); }

  // The indexes of the chain's links, and whether they hold all the successors that the entry claims.
  std::span<const uint16_t> links() const { return {links_.data(), links_.size()}; }
  bool complete() const { return links_.size() == linksFor(storedCount_); }

  Successor& operator[](size_t index) const {
    if (storedCount_ == 0) return inline_;
    return table_.links[links_[index / kSuccessorsPerLink]].successors[index % kSuccessorsPerLink];
  }

  struct Iterator {
    const Successors* successors;
    size_t index;

    Successor& operator*() const { return (*successors)[index]; }
    void operator++() { ++index; }
    bool operator==(const Iterator&) const = default;
  };

  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  Table& table_;
  size_t storedCount_;
  mutable LUMAWDLMSuccessor inline_{};
  FixedList<uint16_t, linksFor(UINT8_MAX)> links_{};
};

}  // namespace zo::dlm
