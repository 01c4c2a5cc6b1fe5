// One row of the table: how often the meant word came first, how long each list took, and a digest of all the lists.
#pragma once

#include "meters.h"
#include "options.h"
#include "trials.h"

namespace zo::bench {

class Tally {
 public:
  explicit Tally(const Options& options) : showMisses_{options.showMisses} {}

  // Times a call that ends in a new list.
  template <typename Event>
  void measure(Event event) {
    milliseconds_.push_back(millisecondsOf(event));
    digestList();
  }

  // Looks for the meant word in the current list.
  void judge(const Trial& trial);

  static void printHeadings();
  void print(const std::string& name);

 private:
  void digestList();

  bool showMisses_;
  size_t words_ = 0;
  size_t known_ = 0;  // to the database
  size_t first_ = 0;
  size_t amongThree_ = 0;
  size_t knownFirst_ = 0;
  size_t knownAmongThree_ = 0;
  std::vector<double> milliseconds_;
  uint32_t digest_ = 0;
};

}  // namespace zo::bench
