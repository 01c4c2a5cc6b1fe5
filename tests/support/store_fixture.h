// An engine with user stores, and a host that mirrors each of them through the write callback.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"
#include "support/files.h"

namespace zo::test {

class TestStores : public TestEngine {
 public:
  struct Store {
    Bytes image;
    Bytes mirror;  // sees only what the callback is told

    uint16_t field(size_t offset) const { return static_cast<uint16_t>(image[offset] | image[offset + 1] << 8); }
    Bytes bytesAt(size_t offset, size_t count) const { return {&image[offset], &image[offset] + count}; }
  };

  struct DictionaryWord {
    std::u16string word;
    uint16_t frequency;
    uint8_t language = 0;  // of a reorder record

    auto operator<=>(const DictionaryWord&) const = default;
  };
  using DictionaryWords = std::vector<DictionaryWord>;
  using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

  // The database counts as switched on even without a language, as the substitution calls need.
  TestStores() { LUMAWEnableDBs(&engine, LUMAW_DB_LDB); }

  // Each attaches its store's image as it is, or a zeroed one if it has another size.
  LUMStatus attachDictionary(uint16_t size = kMinRUDBSize);
  LUMStatus attachSubstitutions(uint16_t size = kMinASDBSize);
  LUMStatus attachContext(uint16_t size = kMinCDBSize);

  LUMStatus addWord(SymbView word) { return LUMAWUDBAddWord(&engine, word.data(), lengthOf(word)); }
  LUMStatus deleteWord(SymbView word) { return LUMAWUDBDeleteWord(&engine, word.data(), lengthOf(word)); }
  bool hasWord(SymbView word) { return LUMAWUDBFindWord(&engine, word.data(), lengthOf(word)) == LUMSTATUS_NONE; }
  DictionaryWords records();             // of both kinds, in ring order
  Words userWords(bool forward = true);  // as the host enumerates them

  LUMStatus addEntry(SymbView shortcut, SymbView text);
  LUMStatus deleteEntry(SymbView shortcut) {
    return LUMAWASDBDeleteEntry(&engine, shortcut.data(), lengthOf(shortcut));
  }
  std::u16string substitutionOf(SymbView shortcut);  // empty when there is none
  Entries entries(bool forward = true);

  Bytes exported();

  Store dictionary;
  Store substitutions;
  Store context;

 private:
  template <Store TestStores::*store>
  static LUMStatus write(LUMAWEngineInfo* handle, uint8_t* lastTo, const uint8_t* lastFrom, uint32_t count);
};

class StoreFixture : public testing::Test, public TestStores {};

// A sound user dictionary of the given size that holds the words, as an older version of the application left it.
inline Bytes dictionaryImageOf(uint16_t size, const Words& words) {
  TestStores stores;
  stores.attachDictionary(size);
  for (const std::u16string& word : words) stores.addWord(word);
  return stores.dictionary.image;
}

// What an image's checksum should be, worked out without the engine and from any bytes.
uint16_t dictionaryChecksum(const Bytes& image);
uint16_t substitutionChecksum(const Bytes& image);
void setStoreField(Bytes& image, size_t offset, uint32_t value);

}  // namespace zo::test
