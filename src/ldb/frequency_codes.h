// The codes that tell which words may stand alone and which endings they take.
//
//   Module:  | module header:5 | unused:9 | attribute bits:1 | escape threshold:1 | unused:4 | endings | words |
//   Table:   | entry count:3 | start of each entry:3 ... | data length:3 | data |
//
// An entry is a rising sequence of values, each with an attribute that grows with frequency. A byte holds the step to
// the next value above its attribute; a step from the threshold up goes on in a second byte. A word whose first value
// is 0 stands alone; any other value is a link, and joins the word to each ending that has it too.
#pragma once

#include <cstdint>
#include <optional>

#include "base/fixed_list.h"
#include "ldb/image.h"

namespace zo {

struct FrequencyCode {
  uint16_t value;
  uint8_t attribute;
};

// The attribute, or sum of two, that stands for none: with eight attribute bits a stored 255 means none as well.
inline constexpr uint8_t kNoAttribute = 255;

// Part of a load; it reads the list of endings too, which counts as many words as its codes have entries.
LUMStatus loadFrequencyCodes(ByteView image, const ModuleDirectory& modules, LdbState& ldb);

// Each search of the endings ends with this. The main list then counts as many words as its codes have entries, where
// after a load it counts those of its last column.
void returnFromEndings(LdbState& ldb);

}  // namespace zo

// Reads the codes of one entry. A word id that the table lacks has none.
class LUMAWLdbHCCursor {
 public:
  LUMAWLdbHCCursor(const LUMAWEngineInfo& engine, const zo::LdbCodeTable& table, uint32_t wordId);

  bool atEnd() const { return rest_.empty(); }
  std::optional<zo::FrequencyCode> _LUMAWLdbHCNextValue();

  // Takes the first code of a word if it lets the word stand alone, and gives its attribute.
  std::optional<uint8_t> takeOwnAttribute();

 private:
  const zo::LdbFrequencyCodes* codes_;
  zo::ByteView rest_;
  uint16_t value_ = 0;
};

namespace zo {

// A word's links are compared with the endings so many at a time.
using LinkBatch = FixedList<FrequencyCode, 40>;

template <typename Wanted>
LinkBatch collectLinks(LUMAWLdbHCCursor& word, Wanted wanted) {
  LinkBatch batch{};
  while (!batch.full()) {
    const std::optional<FrequencyCode> code = word._LUMAWLdbHCNextValue();
    if (!code) break;
    if (wanted(code->value)) batch.push(*code);
  }
  return batch;
}

// The largest sum of attributes over the links that the ending has too; none when it has none of them.
std::optional<uint8_t> bestSharedAttribute(const LUMAWEngineInfo& engine, const LinkBatch& links, uint32_t endingId);

// The attribute of a word that may stand alone; kNoAttribute for one that may not.
uint8_t _LUMAWLdbGetHCAttribute(const LUMAWEngineInfo& engine, uint32_t wordId);

// The best attribute with which the word takes the ending; kNoAttribute when it does not.
uint8_t _LUMAWLdbGetBestHCAttribute(const LUMAWEngineInfo& engine, uint32_t wordId, uint32_t endingId);

}  // namespace zo
