#include "learning/stores/context_image.h"

#include <algorithm>

namespace zo {

std::optional<ContextImage> ContextImage::attached(LUMAWEngineInfo& engine) {
  LUMAWCDBInfo* memory = engine.pShared->stores.pCDBInfo;
  if (!memory) return std::nullopt;
  return ContextImage{{engine, memory, engine.pfCDBWriteCallback}};
}

std::optional<ContextImage> ContextImage::enabled(LUMAWEngineInfo& engine) {
  return engine.pShared->settings.bCdbEnabled ? attached(engine) : std::nullopt;
}

bool ContextImage::adopt(uint16_t size) {
  if (image_.size() == size && writeIndex() < capacity()) return true;
  image_.setField(StoreImage::kSizeField, size);
  return false;
}

std::optional<ContextImage::Word> ContextImage::wordBefore(uint32_t position) const {
  uint32_t end = position;
  while (end > 0 && (*this)[end - 1] == u' ') --end;
  if (end == 0) return std::nullopt;
  uint32_t begin = end;
  while (begin > 0 && (*this)[begin - 1] != u' ') --begin;
  return Word{begin, end};
}

LUMSimpleWord ContextImage::text(const Word& word) const {
  LUMSimpleWord copy{};
  copy.wLen = static_cast<uint16_t>(std::min<uint32_t>(word.length(), kMaxWordLength));
  for (uint32_t i = 0; i < copy.wLen; ++i) copy.sString[i] = (*this)[word.begin + i];
  return copy;
}

void ContextImage::clear() {
  image_.setField(kChangeCounterField, 0);
  image_.setField(kWriteIndexField, 0);
  _LUMAWCDBBlankRange({0, capacity()});
}

void ContextImage::_LUMAWCDBBlankRange(const Word& word) {
  for (uint32_t position = word.begin; position < word.end; ++position) {
    image_.setField(offsetOf(writeIndex() + position), u' ');
  }
}

void ContextImage::appendWord(SymbView word) {
  _LUMAWCDBAppendText(word);
  _LUMAWCDBEnsureTrailingSpaces(1);
}

void ContextImage::_LUMAWCDBAppendText(SymbView symbs) {
  uint32_t index = writeIndex();
  uint32_t stretchStart = index;
  for (const LUMSYMB symb : symbs) {
    if (index == 0) stretchStart = 0;
    image_.setField(offsetOf(index), symb);
    index = wrap(index + 1);
  }
  _LUMAWCDBBumpCounter();

  // The rest of an old word that was cut would pass for a word of its own.
  for (uint32_t rest = index; rest != stretchStart && image_.field(offsetOf(rest)) != u' '; rest = wrap(rest + 1)) {
    image_.setField(offsetOf(rest), u' ');
  }
  image_.setField(kWriteIndexField, index);
  _LUMAWCDBBumpCounter();
}

void ContextImage::_LUMAWCDBEnsureTrailingSpaces(uint32_t count) {
  uint32_t spaces = 0;
  while (spaces < count && (*this)[capacity() - 1 - spaces] == u' ') ++spaces;
  for (; spaces < count; ++spaces) _LUMAWCDBAppendText(u" ");
}

}  // namespace zo
