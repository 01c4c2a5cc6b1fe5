// Runs bytes through the event codec, and applies them to a learned model that holds a few words.
#include "fuzz/fuzzer.h"
#include "fuzz/model_fuzzing.h"

namespace zo::fuzz {
namespace {

// Decodes the input as a single event and, if that works, encodes it again; the result may be
// shorter than the input but not longer. Then the whole input is converted as a list of events.
// The bytes are taken by value, so run() still applies the unconverted input to the model, scans
// more text and checks that the block is sound.
void checkCodec(Input bytes) {
  const auto length = static_cast<uint32_t>(bytes.size());
  LUM_SYNC_IsHighPriorityEvent(bytes.data(), length);
  LUM_SYNC_EventStruct event{};
  if (LUM_SYNC_ConvertEventToStruct(bytes.data(), length, &event) == LUMSTATUS_NONE) {
    const Bytes encoded = encodeEvent(event);
    require(!encoded.empty() && encoded.size() <= length, "what decodes also encodes, from the bytes that were there");
  }
  LUM_SYNC_ConvertEventsFromAdditiveToNonAdditive(bytes.data(), length);
}

}  // namespace

std::vector<Input> seeds() {
  TestModel model;
  // Comes before the first scan, so that the first seed holds the events of all the calls below.
  model.recordEvents();
  model.scan(u"we go, We stay");
  model.learn(u"we go");
  model.learn(u"We stay", LearnOrigin::Edit, -1);
  model.deleteWord(u"go");
  return {joined(model.events),
          joined({categoryEvent(300), batchEvent(wordEvent(u"host", 65'535, 3, 300)),
                  bigramEvent(7, wordKey(u"host", 300), 9), Input{43, 6, 1, 44, 0, 9, 42, 4, 1, 9, 41, 4, 1, 44}}),
          joined({bigramEvent(7, wordKey(u"a"), 65'535, LUM_SYNC_EVENT_ADD_NGRAM, true),
                  encodeEvent({.eType = LUM_SYNC_EVENT_DEMOTE_WORD, .demotedWord = wordKey(u"b")}), Input{40, 2}}),
          encodeEvent({.eType = LUM_SYNC_EVENT_ADD_WORD_EX, .wordWithData = {0, 9, 1, 0, 0, 1, 1, {u'a'}, {1}}})};
}

void run(std::span<const uint8_t> input) {
  const Input bytes{input.begin(), input.end()};
  checkCodec(bytes);

  // Prepared in the first run only; later runs roll it back.
  static ReusedModel reused{[](TestModel& model) { model.scan(u"a b a c"); }};
  TestModel& model = reused.restore();
  model.apply(bytes);
  model.scan(u"a b");
  require(model.fault().empty(), "no event damages the block");
}

}  // namespace zo::fuzz
