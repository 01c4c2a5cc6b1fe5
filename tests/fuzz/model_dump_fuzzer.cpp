// Attaches a damaged learned-model dump and works with it. A dump is too large to mutate well, so an input is a list of
// patches to a sound one, each aimed at the start of one of its tables.
#include "fuzz/fuzzer.h"
#include "fuzz/model_fuzzing.h"
#include "fuzz/sound_model.h"

namespace zo::fuzz {
namespace {

constexpr size_t kTrigrams = offsetof(LUMAWDLMInfo, nGramTables) + sizeof(LUMAWDLMNGramTable);
constexpr std::array kTargets{size_t{0},
                              offsetof(LUMAWDLMInfo, nGramTables) + offsetof(LUMAWDLMNGramTable, linksUsed),
                              kTrigrams,
                              kTrigrams + offsetof(LUMAWDLMNGramTable, linksUsed),
                              offsetof(LUMAWDLMInfo, hasDeletedWords),
                              offsetof(LUMAWDLMInfo, wordCount),
                              offsetof(LUMAWDLMInfo, slotTable),
                              offsetof(LUMAWDLMInfo, categoryCount),
                              offsetof(LUMAWDLMInfo, scannedCount)};

void makeDump(TestModel& model) {
  model.scan(u"a b a c a d a e a f a g a h a b");
  model.apply(joined({categoryEvent(300), wordEvent(u"host", 2, 3, 300)}));
  model.deleteWord(u"gone");
  model.detach();
}

void patch(LUMAWDLMInfo& block, Dealer dealer) {
  while (!dealer.empty()) {
    uint8_t* target = reinterpret_cast<uint8_t*>(&block) + kTargets[dealer.u8() % kTargets.size()];
    target += dealer.u8();
    for (const uint8_t byte : dealer.bytes(1 + dealer.u8() % 4)) *target++ = byte;
  }
}

void use(TestModel& model) {
  model.recordEvents();
  LUMAWDLMExportAsEvents(&model.engine, 0, 0);
  model.setContext(u"b a ");
  model.build();
  model.tap(u"ho");
  model.build();
  model.clearInput();
  model.scan(u"a b a i a j. Gone");
  model.learn(u"a c", LearnOrigin::Edit, -1);
  model.deleteWord(u"d");
  model.apply(joined({wordEvent(u"a", UINT16_MAX), categoryEvent(301)}));
  LUMAWDLMDeleteCategory(&model.engine, 300);

  std::array<LUMSYMB, kMaxWordLength> buffer;
  for (uint16_t length = 0; LUMAWDLMGetWord(&model.engine, buffer.data(), kMaxWordLength, &length, 1) == 0;) {
  }
}

}  // namespace

std::vector<Input> seeds() {
  return {{},
          {4, 1, 1, 10, 0},                      // a pool that is all but full
          {5, 10, 1, 0xFF, 0xFF, 5, 41, 0, 70},  // a word beyond the pool, and one that is too long
          {1, 26, 1, 0, 0},                      // a chain that returns to its first link
          {6, 0, 1, 3, 0, 7, 2, 1, 9, 9}};       // a slot that leads to another word; no built-in category
}

void run(std::span<const uint8_t> input) {
  static ReusedModel reused{makeDump};
  TestModel& model = reused.restore();
  patch(model.block, Dealer{input});
  if (model.attach() != LUMSTATUS_NONE) return;
  require(model.fault().empty(), "an attached block is sound");
  requireRepairedModel(model.engine);
  use(model);
  require(model.structuralFault().empty(), "and it stays sound");
  model.health();
  require(model.import(model.exported()) == LUMSTATUS_NONE, "what is exported can be imported");
}

}  // namespace zo::fuzz
