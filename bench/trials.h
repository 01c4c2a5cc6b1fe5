// The measuring data, as words to enter. README.md in this folder describes the files.
#pragma once

#include <string>
#include <vector>

#include "keys.h"

namespace zo::bench {

struct Trial {
  std::u16string context;  // the text before the word
  std::u16string meant;
  Points points;  // its taps or its trace
};
using Trials = std::vector<Trial>;

// Every word of every phrase, `rounds` times over with new taps.
Trials readPhrases(const std::string& folder, double scatter, int rounds);

// Tapped at the centres of the keys.
Trials readMisspellings(const std::string& folder);

// Scaled to our keyboard.
Trials readTraces(const std::string& folder);

}  // namespace zo::bench
