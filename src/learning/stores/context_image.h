// The stored form of the context store: the text committed most recently, in a ring of symbols.
//
//   | size | change counter | write index | unused:6 | symbols:2 each ... |
//
// One space follows each word; two or more break the context. Positions here count from the oldest symbol, which is
// the one at the write index, so that the ring reads as a plain text.
#pragma once

#include <cstdint>
#include <optional>

#include "learning/stores/store_image.h"

namespace zo {

class ContextImage {
 public:
  struct Word {
    uint32_t begin;
    uint32_t end;

    uint32_t length() const { return end - begin; }
    bool directlyPrecedes(const Word& next) const { return end + 1 == next.begin; }
  };

  static std::optional<ContextImage> attached(LUMAWEngineInfo& engine);
  static std::optional<ContextImage> enabled(LUMAWEngineInfo& engine);

  // Whether the image is usable and of this size. If not, it takes the size and must be cleared.
  bool adopt(uint16_t size);

  uint32_t capacity() const { return (image_.size() - kHeaderSize) / 2; }
  LUMSYMB operator[](uint32_t position) const { return image_.field(offsetOf(writeIndex() + position)); }

  // The last word that ends at or before a position.
  std::optional<Word> wordBefore(uint32_t position) const;
  std::optional<Word> newestWord() const { return wordBefore(capacity()); }
  LUMSimpleWord text(const Word& word) const;  // at most its first 64 symbols

  void clear();
  void _LUMAWCDBBlankRange(const Word& word);
  void appendWord(SymbView word);
  void _LUMAWCDBEndContext() { _LUMAWCDBEnsureTrailingSpaces(kSpacesOfBreak); }

 private:
  static constexpr uint32_t kChangeCounterField = 2;
  static constexpr uint32_t kWriteIndexField = 4;
  static constexpr uint32_t kHeaderSize = 12;
  static constexpr uint32_t kSpacesOfBreak = 2;

  explicit ContextImage(const StoreImage& image) : image_{image} {}

  uint32_t writeIndex() const { return image_.field(kWriteIndexField); }
  uint32_t wrap(uint32_t index) const { return index < capacity() ? index : index - capacity(); }
  uint32_t offsetOf(uint32_t index) const { return kHeaderSize + 2 * wrap(index); }

  void _LUMAWCDBBumpCounter() { image_.setField(kChangeCounterField, image_.field(kChangeCounterField) + 1U); }
  void _LUMAWCDBAppendText(SymbView symbs);
  void _LUMAWCDBEnsureTrailingSpaces(uint32_t count);

  StoreImage image_;
};

}  // namespace zo
