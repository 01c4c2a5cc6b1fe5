// Made-up languages that are large enough to overflow the learned model, and the same on every machine.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ldb_writer/language.h"

namespace zo::soak {

// The first has n-grams, the second word classes, and the third compounds.
inline constexpr std::array<uint32_t, 3> kLanguages{9, 12, 7};

// The most frequent first. The languages share many of these words, and none has all.
const std::vector<std::u16string>& vocabulary();

writer::Language madeUpLanguage(uint32_t id);

// In the data folder.
std::string imagePath(uint32_t id);

}  // namespace zo::soak
