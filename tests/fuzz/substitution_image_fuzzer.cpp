// Attaches a damaged substitution store under a language with a list of its own, then searches, changes and exports it.
#include "fuzz/store_fuzzing.h"

namespace zo::fuzz {
namespace {

void changeEntries(TestStores& host, Dealer& dealer) {
  const uint8_t action = dealer.u8();
  const size_t length = 1 + dealer.u8() % kMaxWordLength;
  const std::u16string text = nthWord(0, 1 + dealer.u8() % kMaxWordLength);
  for (size_t number = action >> 2; number-- > 0;) {
    if (action & 1) {
      host.deleteEntry(nthWord(2 * number, length));
    } else {
      host.addEntry(nthWord(number, length), text);
    }
  }
}

}  // namespace

std::vector<Input> seeds() {
  return {
      {0, 0xFC, 2, 63, 0xFC, 8, 40, 0xFD, 2, 0, 0xFC, 0, 9, 0xFC, 4, 63},
      {1, 0, 22, 2, 0xFF, 0xFF, 0x10, 3, 3},                     // a marker beyond the ring
      {2, 0, 76, 4, 0xFF, 0xFF, 0, 0, 0, 32, 1, 7, 0x11, 0, 0},  // a wild list, and its language not among the recent
  };
}

void run(std::span<const uint8_t> input) {
  TestStores host;
  host.useLanguage({.words = {u"the"}, .substitutions = {{u"a", u"and"}, {u"c", u"see"}}});
  host.attachSubstitutions();
  for (size_t length = 1; length < 9; ++length) host.addEntry(nthWord(length, length), u"text");

  Dealer dealer{input};
  patchAndSeal(host.substitutions.image, dealer, substitutionChecksum);
  require(host.attachSubstitutions() == LUMSTATUS_NONE, "any image can be attached");
  host.tap(u"ca");
  host.build();
  for (int steps = 0; steps < 32 && !dealer.empty(); ++steps) changeEntries(host, dealer);
  require(host.entries(true).size() == host.entries(false).size(), "both directions list the same entries");
  host.exported();
  requireConsistent(host.substitutions, substitutionChecksum);
}

}  // namespace zo::fuzz
