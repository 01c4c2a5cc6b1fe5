// The three labels of a learned word: its source level, which says how far it is trusted, its category and its
// language. All are stored in blocks, streams and events.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "lum/types.h"

namespace zo::dlm {

using Level = int8_t;

inline constexpr Level kLevelDeleted = -15;        // a marker that keeps a word the user deleted out of the list
inline constexpr Level kLevelScanned = -14;        // only seen in scanned text, or a host's prediction word
inline constexpr Level kLevelSentenceStart = -13;  // only seen at a sentence's start, so its capital may be incidental
inline constexpr Level kLevelLeastTentative = -11;
inline constexpr Level kLevelTentative = -1;  // from here down: that many more uses until it is trusted
inline constexpr Level kLevelTrusted = 0;
inline constexpr Level kLevelOtherCase = 2;  // a database has it in another letter case, or the host's word list has it
inline constexpr Level kLevelListed = 3;     // a database has it as written, or a host category has it
inline constexpr Level kLevelExplicit = 15;  // added on purpose

// What the user decided. These records stand in front of all others, so that they are evicted last.
constexpr bool isSpecialLevel(Level level) { return level == kLevelExplicit || level == kLevelDeleted; }
constexpr bool isTentativeLevel(Level level) { return level >= kLevelLeastTentative && level <= kLevelTentative; }
constexpr bool isDatabaseLevel(Level level) { return level == kLevelOtherCase || level == kLevelListed; }
// Shown to the user as a word of their own.
constexpr bool isVisibleLevel(Level level) { return level >= kLevelTrusted && !isDatabaseLevel(level); }

constexpr bool isValidLevel(Level level) {
  return isSpecialLevel(level) || isTentativeLevel(level) || isDatabaseLevel(level) || level == kLevelScanned ||
         level == kLevelSentenceStart || level == kLevelTrusted;
}

inline constexpr uint16_t kBuiltInCategory = 0;  // of everything that is learned from the user
inline constexpr uint16_t kFirstHostCategory = 256;

constexpr bool isHostCategory(uint16_t category) { return category >= kFirstHostCategory; }

inline constexpr uint16_t kAnyLanguage = 0xFFFF;  // of special records only

inline constexpr uint8_t kFirstUnassignedLanguage = 0x9D;
inline constexpr uint8_t kLastUnassignedLanguage = 0xBF;
inline constexpr std::array<uint8_t, 8> kSubLanguages{1, 4, 5, 6, 7, 8, 12, 16};

// A language that the model's check counts as sound: an id outside the unassigned range, with one of these
// sub-languages. A word of another language is reported as a fault but kept, since a database of that number taught
// it and may be loaded again.
constexpr bool isKnownLanguage(uint16_t language) {
  const uint8_t id = languageId(language);
  return (id < kFirstUnassignedLanguage || id > kLastUnassignedLanguage) &&
         std::find(kSubLanguages.begin(), kSubLanguages.end(), language >> 8) != kSubLanguages.end();
}

// What a kept word's language must be: some language, and any language only for a special record.
constexpr bool isValidLanguage(uint16_t language, Level level) {
  return language == kAnyLanguage ? isSpecialLevel(level) : language != 0;
}

}  // namespace zo::dlm
