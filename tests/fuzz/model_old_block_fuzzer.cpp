// Exports a damaged block of any version. An input is the version, and then patches to a sound block, each aimed at the
// start of one of its tables.
#include "fuzz/fuzzer.h"
#include "fuzz/model_fuzzing.h"
#include "support/model_stream.h"

namespace zo::fuzz {
namespace {

constexpr size_t kVersion1Size = 1'121'032;

// The header, both tables' entries and links, the words, the slots, the categories and the scanned hashes. Those that a
// version lacks lie at or beyond its end.
std::array<size_t, 9> targetsIn(const Bytes& block) {
  const size_t slots = block.size() == kVersion1Size ? 1'107'032 : 1'149'034;
  return {0, 19, 140'021, 452'023, 592'025, 1'002'030, slots, 1'163'034, 1'169'852};
}

// One of each version, the oldest first.
using Blocks = std::array<Bytes, dlm::kBlockVersion>;

Blocks soundBlocks() {
  TestModel model;
  model.scan(u"a b a c a d a e a f a g a h a b");
  model.addCategory(300);
  model.addCategoryWord(300, u"host");
  return {blockOfVersion(model.block, 1), blockOfVersion(model.block, 2), blockOfVersion(model.block, 3)};
}

}  // namespace

std::vector<Input> seeds() {
  return {{0},
          {1, 7, 4, 0, 200},          // a category name that is too long
          {0, 5, 6, 1, 0xFF, 0xFF},   // a word beyond the pool
          {2, 6, 0, 1, 0xFE, 0xFF}};  // a successor without a word
}

void run(std::span<const uint8_t> input) {
  // Kept between runs, since new memory of this size is slow under the address sanitizer.
  static const Blocks sound = soundBlocks();
  static Blocks damaged = sound;
  static ReusedModel reused{[](TestModel&) {}};

  Dealer dealer{input};
  const size_t layout = dealer.u8() % sound.size();
  Bytes& block = damaged[layout] = sound[layout];
  const auto targets = targetsIn(block);
  while (!dealer.empty()) {
    size_t offset = targets[dealer.u8() % targets.size()];
    offset += dealer.u8();
    for (const uint8_t byte : dealer.bytes(1 + dealer.u8() % 4)) block[offset++ % block.size()] = byte;
  }

  const OldExport old = exportOld(block);
  require((old.status == LUMSTATUS_NONE) == (old.bound >= 2048), "the bound and the export judge a block alike");
  if (old.status != LUMSTATUS_NONE) return;
  TestModel& model = reused.restore();
  require(model.import(old.stream) == LUMSTATUS_NONE, "what is exported can be imported");
  require(model.fault().empty(), "and gives a sound model");
}

}  // namespace zo::fuzz
