// Attaches a damaged user dictionary, then searches, fills, empties, enumerates and exports it.
#include "fuzz/store_fuzzing.h"
#include "learning/stores/dictionary.h"

namespace zo::fuzz {
namespace {

// Builds a small dictionary, damages its image and attaches it again, then lets the remaining
// input change it through the engine. Each step reads four bytes: the low two bits of the first
// choose add, reorder, delete or counter advance, and the other six give the repeat count, so 0xFE
// asks for 63 deletions. Deletions name numbers 0 to 124 by twos, so they hit only every other
// added word and also miss.
void changeWords(TestStores& host, Dealer& dealer) {
  const uint8_t action = dealer.u8();
  const size_t length = 2 + dealer.u8() % 63;
  const uint16_t frequency = dealer.u16();
  for (size_t number = action >> 2; number-- > 0;) {
    LUMAWPrivWordInfo word = freshCandidate(nthWord(number, length));
    switch (action & 3) {
      case 0: _LUMAWRUDBAddUserWord(host.engine, word.word(), frequency); break;
      case 1: _LUMAWRUDBAddReorderWord(host.engine, word, frequency, 9, false); break;
      case 2: host.deleteWord(nthWord(2 * number, length)); break;
      default: _LUMAWRUDBAdvanceUpdateCounter(host.engine);
    }
  }
}

}  // namespace

std::vector<Input> seeds() {
  return {
      {0, 0xFC, 62, 0, 160, 0xFD, 40, 0, 54, 0xFE, 62, 0, 0, 0xFC, 30, 0xFA, 0x0A, 0xFC, 5, 0, 1},
      {1, 0, 20, 2, 0xFF, 0xFF, 0x10, 3, 0, 9},                // a marker beyond the ring
      {2, 0, 4, 2, 0xE7, 3, 0, 6, 6, 0, 0, 9, 0, 0, 0, 0x20},  // about to age, with wrong counts
  };
}

void run(std::span<const uint8_t> input) {
  TestStores host;
  host.attachDictionary();
  for (size_t length = 2; length < 20; ++length) host.addWord(nthWord(length, length));

  Dealer dealer{input};
  // The damage is dealt first, so the bytes that remain become the steps below.
  patchAndSeal(host.dictionary.image, dealer, dictionaryChecksum);
  require(host.attachDictionary() == LUMSTATUS_NONE, "any image can be attached");
  host.tap(u"ca");
  host.build();
  for (int steps = 0; steps < 32 && !dealer.empty(); ++steps) changeWords(host, dealer);
  host.userWords(true);
  host.exported();
  requireConsistent(host.dictionary, dictionaryChecksum);
}

}  // namespace zo::fuzz
