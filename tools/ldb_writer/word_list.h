// A word list: a table with a row for each word, stored column by column as runs of equal symbols.
#pragma once

#include "ldb_writer/image_builder.h"

namespace zo::writer {

// The main list and the list of endings share their alphabet and their column count.
class WordListWriter {
 public:
  explicit WordListWriter(const Language& language);

  void writeMainList(ImageBuilder& image) const;
  void writeEndings(ImageBuilder& image) const;

 private:
  void writeColumnOrder(ImageBuilder& image) const;
  void writeColumns(ImageBuilder& image, const std::vector<Word>& words) const;

  const Language& language_;
  std::vector<Word> reversedEndings_;
  Word alphabet_;  // sorted, but for the control symbols at its end
  size_t columns_ = 0;
};

}  // namespace zo::writer
