// Shared by the fuzzers of the store images. An image is too large to mutate well, and a checksum would stop nearly
// every mutation, so an input is a list of patches to a sound image, followed by operations on it.
#pragma once

#include "fuzz/fuzzer.h"
#include "support/store_fixture.h"

namespace zo::fuzz {

inline constexpr size_t kStoreChecksumField = 2;

inline void patch(Bytes& image, Dealer& dealer) {
  for (uint8_t patches = dealer.u8(); patches > 0; --patches) {
    size_t offset = dealer.u16();
    for (const uint8_t byte : dealer.bytes(dealer.u8())) image[offset++ % image.size()] = byte;
  }
}

inline void patchAndSeal(Bytes& image, Dealer& dealer, uint16_t (*checksumOf)(const Bytes&)) {
  patch(image, dealer);
  setStoreField(image, kStoreChecksumField, checksumOf(image));
}

inline void requireConsistent(const TestStores::Store& store, uint16_t (*checksumOf)(const Bytes&)) {
  require(store.field(kStoreChecksumField) == checksumOf(store.image), "every change keeps the checksum current");
  require(store.mirror == store.image, "every change goes through the callback");
}

// The words of one length differ in their first two symbols.
inline std::u16string nthWord(size_t number, size_t length) {
  std::u16string word(length, u'x');
  for (size_t i = 0; i < length && i < 2; ++i, number /= 26) word[i] = static_cast<char16_t>(u'a' + number % 26);
  return word;
}

}  // namespace zo::fuzz
