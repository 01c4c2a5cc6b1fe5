// Imports any bytes as a transfer stream. The stores must stay sound, whatever was accepted.
#include "fuzz/store_fuzzing.h"
#include "learning/stores/dictionary.h"

namespace zo::fuzz {

// Imports the input into two freshly attached stores, checks both, then exports them, attaches
// them anew and expects the same export. The first seed is itself an export, of stores that hold a
// word, a reordered word and a substitution.
std::vector<Input> seeds() {
  TestStores host;
  host.attachDictionary();
  host.attachSubstitutions();
  host.useLanguage({.words = {u"the"}, .substitutions = {{u"u", u"you"}}});
  host.addWord(u"café");
  LUMAWPrivWordInfo the = freshCandidate(u"the");
  _LUMAWRUDBAddReorderWord(host.engine, the, kReorderFrequency, 9, false);
  host.addEntry(u"eur", u"€");
  return {host.exported(), {1, 0, 10, 1, 0, 2, 0, 2, 4, 0, 2, 'o', 'k'}};
}

void run(std::span<const uint8_t> input) {
  TestStores host;
  host.attachDictionary();
  host.attachSubstitutions();
  uint16_t accepted = 0;
  uint16_t rejected = 0;
  // Status and counts are not looked at, as refusing a stream is a valid outcome.
  LUMAWTUDBImport(&host.engine, input.data(), static_cast<uint32_t>(input.size()), nullptr, &accepted, &rejected);
  requireConsistent(host.dictionary, dictionaryChecksum);
  requireConsistent(host.substitutions, substitutionChecksum);

  const Bytes stream = host.exported();
  host.attachDictionary();
  host.attachSubstitutions();
  require(host.exported() == stream, "attaching keeps what was imported");
}

}  // namespace zo::fuzz
