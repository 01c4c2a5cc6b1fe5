// Walks a manufacturer's word list and lets the engine search it. The first byte says whether the list is repeated
// until it fills the buffer; the second and third are typed.
#include <array>
#include <cstdlib>

#include "fuzz/fuzzer.h"
#include "host/start_up.h"
#include "host/state.h"
#include "host/word_lists.h"
#include "lum/word_engine.h"
#include "support/files.h"

namespace zo::fuzz {
namespace {

// Fills MDB_Buff from the input and walks it through the host's callback, then gives that callback
// to a restarted engine, types two symbols and reads the candidates. The walk comes first, so a
// bad word is reported at the callback rather than somewhere in the engine.
void walkList() {
  std::array<LUMSYMB, kMaxWordLength> word;
  uint16_t length = 0;
  for (uint32_t cursor = 0; !host::MDBCallback(host::kEngine, 0, 0, kMaxWordLength, word.data(), &length, &cursor);) {
    require(length <= word.size(), "a word fits its buffer");
    require(cursor <= MDB_Buff.size() / sizeof(LUMSYMB), "the walk ends");
    // The length is given because the view would otherwise stop at the NUL and not look for it.
    require(SymbView{word.data(), length}.find_first_of(SymbView{u"\r\0", 2}) == SymbView::npos, "a word is one line");
  }
}

}  // namespace

std::vector<Input> seeds() {
  const Input list = readFile(sourcePath("app/assets/kyr_raw/mdb_url"));
  std::vector<Input> inputs{{0, 'h', 't'}, {1, 'w', 'w'}};
  for (Input& input : inputs) input.insert(input.end(), list.begin(), list.end());
  return inputs;
}

void run(std::span<const uint8_t> input) {
  // The last argument keeps a ZO_LOG that is already set.
  setenv("ZO_LOG", "off", 0);
  Dealer dealer{input};
  const bool repeated = dealer.u8() == 1;
  const std::span<const uint8_t> typed = dealer.bytes(2);
  const std::span<const uint8_t> list = dealer.rest();
  // The buffer is global, so a shorter list would otherwise be followed by the rest of the
  // previous one.
  MDB_Buff.fill(0);
  // The test for an empty list also protects the remainder below from a division by zero.
  for (size_t i = 0; i < MDB_Buff.size() && !list.empty() && (repeated || i < list.size()); ++i) {
    MDB_Buff[i] = list[i % list.size()];
  }
  walkList();

  host::restartWordEngine("fuzzer");
  LUMAWRegisterMDB(host::kEngine, host::MDBCallback);
  Zo_SetWordCompletePoint(1);
  for (const uint8_t symb : typed) Zo_AddSymbol(symb);
  std::array<LUMSYMB, kMaxCandidateText> text;
  for (int32_t index = 0; index < Zo_GetCandWordCount(); ++index) {
    require(Zo_GetWordByIndexNew(index, text.data()) > 0, "no candidate is empty");
  }
}

}  // namespace zo::fuzz
