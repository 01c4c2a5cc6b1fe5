// Imports an export stream and works with the result. An input is a stream without its checksum: it is tried as it is,
// and then with the checksum that lets it in.
#include "fuzz/fuzzer.h"
#include "fuzz/model_fuzzing.h"
#include "fuzz/sound_model.h"
#include "support/model_stream.h"

namespace zo::fuzz {
namespace {

void use(TestModel& model) {
  model.setContext(u"b a ");
  model.build();
  _LUMAW_DLM_GetWordContextProb(model.engine, u"b", 1);
  model.tap(u"ho");
  model.build();
  model.replaceWord(u"a b a", 2, 1, u"host");
  std::array<uint32_t, kModelFaultKinds> counters;
  uint8_t repaired = 0;
  _LUMAW_DLM_ValidateAllContent(&model.engine, counters.data(), 1, &repaired);
}

}  // namespace

std::vector<Input> seeds() {
  TestModel model;
  model.scan(u"a b a c a d a e a f a g a h a b");
  model.addCategory(300);
  model.addCategoryWord(300, u"host", 3, LUMAW_DLM_WORD_PLAIN, u"a");
  model.deleteWord(u"hot");
  std::vector<Input> streams;
  for (uint8_t version = 1; version <= dlm::kBlockVersion; ++version) {
    streams.push_back(exportOld(blockOfVersion(model.block, version)).stream);
    streams.back().resize(streams.back().size() - sizeof(uint32_t));
  }
  return streams;
}

void run(std::span<const uint8_t> input) {
  const StreamBuilder stream{{input.begin(), input.end()}};
  static ReusedModel reused{[](TestModel&) {}};
  TestModel& model = reused.restore();
  model.import(stream.bytes);
  if (model.import(stream.sealed()) != LUMSTATUS_NONE) {
    require(model.block.wordCount == 0 && model.block.categoryCount == 1, "a failed import leaves an empty model");
    return;
  }
  require(model.fault().empty(), "an imported model is sound");
  requireRepairedModel(model.engine);
  const std::string words = model.words();
  require(model.import(model.exported()) == LUMSTATUS_NONE && model.words() == words, "it survives an export");
  use(model);
  require(model.structuralFault().empty(), "and it stays sound");
}

}  // namespace zo::fuzz
