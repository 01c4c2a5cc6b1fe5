// The context, the probabilities and the predictions of the two language models, in each of their layouts.
#include "ldb/language_model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <tuple>

#include "ldb/ldb_fixture.h"
#include "ldb/model_context.h"
#include "ldb/model_tables.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using writer::NGramModel;

// The indexes of the default words in use(), in the same order. kKnown, the last, also bounds a
// loop over the whole list.
enum : uint32_t { kThe, kCat, kDog, kSat, kStop, kComma, kParis, kKnown };

constexpr float kStep = 0.05f;  // a little over half a step of an 8-bit logarithm

// use() loads a language, after() sets the preceding words and refreshes the context, and score()
// and predictions() then answer for them.
class LanguageModel : public LdbFixture {
 protected:
  void use(writer::Language language) {
    if (language.words.empty()) language.words = {u"the", u"cat", u"dog", u"sat", u".", u",", u"Paris", u"known"};
    useLanguage(language);
    // No list build works out these two flags here, so they are set from the engine's own answers,
    // once the language is loaded.
    shared.list.bCtxPredictionAvailable = _LUMAWIsContextPredictionAvailable(engine);
    shared.list.bLdbNextWordReady = _LUMAWLdbHasNextWordPrediction(engine);
  }

  // The class model gives word i the logarithm -(i + 1), so Paris, index 6, has -7. The last
  // number of a context, where there is one, is the weight added when the search backs off from
  // it. "the" gives dog -0.5 but "sat the" gives it -6, which shows which of the two answered.
  void useTrigrams() {
    use({.classModel = writer::ClassModel{.logProbs = {-1, -2, -3, -4, -5, -6, -7, -8}},
         .ngrams = NGramModel{.contexts = {{{u"sat", u"the"}, {{kDog, -6}}, -1},
                                           {{u"the"}, {{kCat, -1}, {kDog, -0.5}, {kSat, -2}}, -0.5},
                                           {{u"the", u"cat"}, {{kSat, -0.25}}},
                                           {{u"cat"}, {{kSat, -1}}},
                                           {{u"."}, {{kThe, -2}}},
                                           {{u"<NUM>"}, {{kDog, -3}}}}}});
  }

  // The words are in reading order.
  void after(const Words& words) {
    // Empties all slots first, or a shorter text would keep words of the previous call behind its
    // own.
    shared.context = {};
    // Slot 0 holds the newest word: for "sat the" it gets "the", and slot 1 gets "sat".
    for (size_t i = 0; i < words.size(); ++i) shared.context.asWords[i].setText(words[words.size() - 1 - i]);
    ASSERT_EQ(_LUMAWLdbLMRefreshContext(engine, kEnglish), LUMSTATUS_NONE);
  }

  Words context() {
    Words words;
    for (const LUMSimpleWord& word : shared.ldb.lmContext.asWords) words.emplace_back(word.text());
    return words;
  }

  LmScore score(uint32_t word) { return _LUMAWLdbLMGetWordProbability(engine, kEnglish, word); }
  static float logOf(LmScore score) { return std::log(score.probability / kCertainty); }

  Words predictions() {
    startList();
    _LUMAWLdbGetNextWordPredictions(engine, kEnglish);
    return listWords();
  }
};

TEST_F(LanguageModel, HashesAContextNewestWordFirst) {
  EXPECT_EQ(hashContextWord(kEmptyContextHash, u""), 0xB20BDA76);
  EXPECT_EQ(hashContextWord(kEmptyContextHash, u"."), 0xA0A8B888);
  useTrigrams();
  after({u"cat", u"The"});
  EXPECT_EQ(shared.ldb.lmContext.adwHashes[0], 0xA2173A7D);
  // The hash of two words continues that of the newest one, so adwHashes[n - 1] covers the n
  // newest words.
  EXPECT_EQ(shared.ldb.lmContext.adwHashes[1], hashContextWord(0xA2173A7D, u"cat"));
}

TEST_F(LanguageModel, MapsTheBufferOntoItsOwnWords) {
  use({.ngrams = NGramModel{.order = 4, .lowerCase = false}});
  // Order 4 leaves three words of context, so "dog" drops out of the second case. A comma becomes
  // a word of its own and takes one of the three places. A full stop cuts off what stands before
  // it. An unlisted word becomes the unknown word, and nothing older is kept behind it: "the zebra
  // cat" loses "the".
  const std::pair<Words, Words> cases[] = {
      {{}, {}},
      {{u"dog", u"sat", u"THE", u"paris"}, {u"Paris", u"the", u"sat"}},
      {{u"dog", u"the", u"cat,"}, {u",", u"cat", u"the"}},
      {{u"cat,", u"the", u"dog"}, {u"dog", u"the", u","}},
      {{u"the", u"cat."}, {}},
      {{u"the", u"42"}, {u"<NUM>", u"the"}},
      {{u"the", u"zebra", u"cat"}, {u"cat", u"<UNK>"}},
      {{u"the", u"cat!"}, {u"<UNK>"}},
      {{u"the", u"well-known"}, {u"known", u"<UNK>"}},
  };
  for (auto [buffer, expected] : cases) {
    after(buffer);
    expected.resize(kLmContextWords, u".");
    EXPECT_EQ(context(), expected);
  }

  after({u"PARIS"});
  // These ids are plain indexes, 6 for Paris, whereas dwWordId of a candidate is one higher.
  EXPECT_THAT(shared.ldb.lmContext.adwLMContextWordIds, ElementsAre(kParis, kStop, kStop, kStop, kStop, kStop));
  LUMAWPrivWordInfo twoWords = freshCandidate(u"catsat");
  // The first three letters count as a finished word, so "cat" becomes the newest word and "Paris"
  // moves to the second slot.
  twoWords.wPrefixLen = 3;
  _LUMAWLdbLMRefreshContext(engine, kEnglish, &twoWords);
  EXPECT_THAT(context(), ElementsAre(u"cat", u"Paris", u".", u".", u".", u"."));
}

TEST_F(LanguageModel, BacksOffFromTheLongestContext) {
  useTrigrams();
  // The order counts the words of the matching entry, the predicted one included, and is 0 when
  // the class model answers. A known context that lacks the word adds its weight: Paris after "sat
  // the" gets -1 - 0.5 - 7 = -8.5. An unknown context adds nothing, so cat after "dog the" keeps
  // its -1. An empty buffer reads as a full stop.
  const struct {
    Words context;
    uint32_t word;
    float logProbability;
    int order;
  } cases[] = {
      {{u"sat", u"the"}, kDog, -6, 3},
      {{u"sat", u"the"}, kCat, -1 - 1, 2},
      {{u"sat", u"the"}, kParis, -1 - 0.5 - 7, 0},
      {{u"dog", u"the"}, kCat, -1, 2},
      {{}, kThe, -2, 2},
      {{u"12"}, kDog, -3, 2},
      {{u"the", u"zebra"}, kSat, -4, 0},
  };
  for (const auto& [words, word, logProbability, order] : cases) {
    after(words);
    EXPECT_NEAR(logOf(score(word)), logProbability, kStep);
    EXPECT_EQ(score(word).order, order) << logProbability;

    LUMAWPrivWordInfo record = freshCandidate();
    record.dwWordId = word + 1;
    _LUMAWLdbLMScoreListWord(engine, kEnglish, record);
    EXPECT_EQ(record.fWordProb, score(word).probability);
    EXPECT_EQ(record.bContextOrder, order);
    // An n-gram match gives 0. Otherwise the count grows by 12 per index: Paris, index 6, gets 257
    // + 84 = 341.
    EXPECT_EQ(record.wLMCount, order == 0 ? 512 - 255 + 12 * (word + 1) : 0);
  }

  // Beyond the word list only the index counts, as one part in index + 1.
  EXPECT_EQ(score(99).probability, kCertainty / 100) << "a word beyond the tables";
  // Without context prediction the same rule holds for listed words: sat, index 3, gets a quarter
  // instead of its -4.
  LUMAWClearContextBasedPrediction(&engine);
  EXPECT_EQ(score(kSat).probability, kCertainty / 4);
}

// A pass keeps what the tables said about its context across its words. Whatever moved the caches of the model between
// two words, each word gets the score, and leaves the caches, as a search of its own would.
TEST_F(LanguageModel, APassScoresEachWordAsItsOwnSearchWould) {
  useTrigrams();
  const auto caches = [&] {
    std::vector<std::tuple<bool, uint8_t, uint32_t, uint32_t>> found;
    for (const LUMAWLdbALMOrder& block : shared.ldb.lm.asOrders) {
      found.emplace_back(block.bCacheValid, block.bCachedTable, block.dwCachedHash, block.dwCachedEntry);
    }
    return found;
  };
  // Plants one state in the caches for contexts of one and of two words, the lengths that a
  // trigram model uses. With ownHash they claim the current context, so entry 1 is taken at its
  // word; without it the hash is off by one and must not match.
  const auto setCaches = [&](bool valid, uint32_t entry, bool ownHash) {
    for (size_t length = 1; length <= 2; ++length) {
      LUMAWLdbALMOrder& block = shared.ldb.lm.asOrders[length - 1];
      block.bCacheValid = valid;
      block.bCachedTable = 0;
      block.dwCachedEntry = entry;
      block.dwCachedHash = shared.ldb.lmContext.adwHashes[length - 1] + (ownHash ? 0 : 1);
    }
  };
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"nothing", [] {}},
      {"the caches emptied", [&] { setCaches(false, 0, true); }},
      {"the caches naming other contexts", [&] { setCaches(true, 0, false); }},
      {"the caches naming other entries for the same hashes", [&] { setCaches(true, 1, true); }},
      {"a prediction", [&] { predictions(); }},
  };
  const std::pair<const char*, Words> contexts[] = {
      {"hits at both lengths", {u"sat", u"the"}},
      {"a miss at two words", {u"dog", u"the"}},
      {"misses at both", {u"the", u"Paris"}},
  };
  for (const auto& [found, words] : contexts) {
    after(words);
    // One pass serves all words and moves of a context, so what it kept early meets each later
    // state of the caches. Another context needs a new pass.
    ListScoring pass;
    for (const auto& [what, move] : moves) {
      for (uint32_t word = kThe; word <= kKnown; ++word) {
        SCOPED_TRACE(testing::Message() << found << ", " << what << ", word " << word);
        move();
        // Scoring changes the caches. Putting this copy back before the second scoring lets both
        // start from the same state, and the caches of the first have to be read before that.
        const LUMAWLdbLMInfo before = shared.ldb.lm;
        LUMAWPrivWordInfo alone = freshCandidate();
        alone.dwWordId = word + 1;
        LUMAWPrivWordInfo inPass = alone;
        _LUMAWLdbLMScoreListWord(engine, kEnglish, alone);
        const auto aloneCaches = caches();
        shared.ldb.lm = before;
        _LUMAWLdbLMScoreListWord(engine, kEnglish, inPass, pass);
        EXPECT_EQ(caches(), aloneCaches);
        EXPECT_EQ(inPass.fWordProb, alone.fWordProb);
        EXPECT_EQ(inPass.bContextOrder, alone.bContextOrder);
        EXPECT_EQ(inPass.wLMCount, alone.wLMCount);
        EXPECT_EQ(inPass.wLMCount2, alone.wLMCount2);
      }
    }
  }
}

// Powers kept in one slot, or in all zeros, never stand in for the power of another x.
TEST(RecentExponentials, GiveWhatTheExponentialGives) {
  RecentExponentials<2> powers;
  // The values cover a zero asked of an unused slot, repeats of a power just kept, values that
  // return after others replaced them, and minus zero, which compares equal to zero. The power for
  // -200 is too small for a float. NaN does not even equal itself, hence the separate check for it
  // below.
  const float xs[] = {0.0f, -1.5f, -1.5f, -0.0f, -2.0f, -200.0f, -200.0f, std::nanf(""), 3.0f, -1.5f, 0.0f};
  // Slot 2 lies past the two that exist, and the result must still be right.
  for (const uint32_t slot : {0U, 1U, 2U}) {
    for (const float x : xs) {
      const float expected = exponential(x);
      const float power = powers.of(x, slot);
      EXPECT_TRUE(power == expected || (std::isnan(power) && std::isnan(expected))) << x << " in " << slot;
    }
  }
}

TEST_F(LanguageModel, AnswersInEveryLayoutOfTheNgrams) {
  Words words;
  for (size_t i = 0; i < 40; ++i) words.push_back(fiveLetterWord(i));
  std::mt19937 random{3};
  const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
  std::vector<writer::Context> contexts;
  for (size_t i = 0; i < 400; ++i) {
    writer::Context& context = contexts.emplace_back(Words{words[i / 40], words[i % 40]});
    // Starts at 0 to 19 and moves on by 1 to 20, so a context has at least one successor, none of
    // them twice, in ascending order.
    for (uint32_t word = below(20); word < 40; word += 1 + below(20)) {
      context.successors.push_back({word, -static_cast<float>(below(100)) / 10});
    }
  }

  // The contexts have two words in all four layouts, so a full match has order 3 even in the model
  // of order 7.
  for (NGramModel model : {NGramModel{}, NGramModel{.keyBytes = 2, .minFlagArrays = 1, .segmentSpan = 150},
                           NGramModel{.order = 7, .minFlagArrays = 2, .denseCounts = {2, 3}, .sparseTables = 2},
                           NGramModel{.valueBits = 4, .backoffBits = 4}}) {
    model.contexts = contexts;
    use({.words = words, .ngrams = model});
    for (const writer::Context& context : contexts) {
      after(context.words);
      size_t matches = 0;
      // Asks for unlisted words too, so that a false match shows up as well as a lost one.
      for (uint32_t word = 0; word < words.size(); ++word) matches += score(word).order == 3 ? 1 : 0;
      ASSERT_EQ(matches, context.successors.size());
      for (const auto& [word, logProb] : context.successors) {
        // Four bits give a sixteenth of the steps of eight, so the tolerance grows by 16, to 0.8.
        ASSERT_NEAR(logOf(score(word)), logProb, model.valueBits == 4 ? 16 * kStep : kStep);
      }
    }
  }
}

TEST(PackedValues, OfAnUnknownWidthReadAsZero) {
  // 0xFE starts with ones, so reading widths 1 and 2 literally would give 1 and 3; the zeros
  // cannot come from the data. The known widths take the high bits first: 4 gives 0xF.
  const uint8_t bytes[] = {0xFE, 0xDC};
  const std::pair<uint32_t, uint32_t> cases[] = {{1, 0}, {2, 0}, {4, 0xF}, {8, 0xFE}, {16, 0xFEDC}};
  for (const auto& [bits, first] : cases) EXPECT_EQ(readPacked(ByteView{bytes}, 0, bits, 0), first) << bits;
}

TEST_F(LanguageModel, ReachesWordsBeyondSixteenBits) {
  Words words;
  for (size_t i = 0; i < 131'080; ++i) words.push_back(fiveLetterWord(i));
  // The low 16 bits of the successors are 7, 5 and 3, which fall while the full indexes rise, so
  // an order by the low part alone would be wrong.
  use({.words = words, .ngrams = NGramModel{.contexts = {{{words[0]}, {{7, -1}, {65'541, -2}, {131'075, -3}}}}}});
  after({words[0]});
  EXPECT_THAT(predictions(), ElementsAre(words[7], words[65'541], words[131'075]));
  EXPECT_NEAR(logOf(score(131'075)), -3, kStep);
  // These share their low 16 bits with a successor but differ above: 65,543 is 65,536 + 7.
  for (const uint32_t alias : {3, 5, 65'539, 65'543, 131'077}) EXPECT_EQ(score(alias).order, 0) << alias;
}

// Tables that a damaged image places at its very end, or at offsets that wrap past 32 bits, read as their bounded
// reads give them: a key, flag or threshold beyond the image reads 0, and no byte beyond it is touched.
TEST_F(LanguageModel, ReadsDamagedTablesAtTheEdgesOfTheImage) {
  const auto bigEndian = [](std::initializer_list<uint32_t> values, size_t width) {
    writer::Bytes bytes;
    for (const uint32_t value : values) {
      for (size_t byte = width; byte-- > 0;) bytes.push_back(static_cast<uint8_t>(value >> 8 * byte));
    }
    return bytes;
  };
  const auto be16s = [&](std::initializer_list<uint32_t> values) { return bigEndian(values, 2); };
  const auto be24s = [&](std::initializer_list<uint32_t> values) { return bigEndian(values, 3); };
  const auto join = [](std::initializer_list<writer::Bytes> parts) {
    writer::Bytes bytes;
    for (const writer::Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  };
  const auto cut = [](writer::Bytes bytes) { return writer::Bytes(bytes.begin(), bytes.end() - 1); };
  constexpr uint32_t kFar = 0x8000'0000;  // a head beyond the image: every segment threshold reads 0
  // The thresholds stand this many bytes after the head of a table. A head of 0 - kThresholds
  // wraps and puts them at byte 0.
  constexpr uint32_t kThresholds = 778;
  const writer::Bytes keys = be16s({0, 10, 20, 30, 40});  // one context, its children starting at 0
  // Two thresholds and their segment offsets, then the child starts of three contexts and the keys of their children.
  const writer::Bytes noMore = writer::Bytes(3 * 14);
  // Sixteen thresholds and sixteen offsets of three bytes fill 96 bytes, then come the starts and,
  // at 102, the keys. Entry 1 adds offset 1 to its start 0, and entry 2 adds 2 to its start 1, so
  // entry 1 owns children 1 and 2, keys 10 and 20. If the first threshold reads 0, no offset is
  // added, which leaves child 0, key 5.
  const writer::Bytes segmented = join({be24s({1, 2}), noMore, be24s({1, 2}), noMore, be16s({0, 0, 1, 5, 10, 20, 30})});
  // Sixteen thresholds at the end of the image, after the child starts and keys of three contexts.
  const writer::Bytes padded = join({be16s({0, 0, 2, 10, 20, 30}), writer::Bytes(kThresholds - 12),
                                     be24s({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})});

  using Search = std::pair<uint32_t, std::optional<uint32_t>>;
  // Flags extend the 16-bit keys, the first child in the highest bit. Low flags of 0x30 add 65,536
  // to children 2 and 3, turning 30 into 65,566; high flags of 0x10 add 131,072 to child 3, giving
  // 196,648. With the keys at 0xFFFF'FFFE, a child start of 1 wraps to byte 0, where 10 stands.
  const struct {
    const char* what;
    writer::Bytes image;
    LUMAWLdbALMTable table;
    uint8_t flagArrays;
    uint32_t entry;
    std::vector<uint32_t> indexes;  // of each child
    std::vector<Search> searches;
  } cases[] = {
      {"keys that end the image",
       keys,
       {.dwHead = kFar, .dwContextCount = 1, .dwChildCount = 4, .dwChildKeys = 2},
       0,
       0,
       {10, 20, 30, 40},
       {{10, 0}, {40, 3}, {25, {}}}},
      {"a last key cut short",
       cut(keys),
       {.dwHead = kFar, .dwContextCount = 1, .dwChildCount = 4, .dwChildKeys = 2},
       0,
       0,
       {10, 20, 30, 0},
       {{30, 2}, {40, {}}}},
      {"keys whose offsets wrap",
       be16s({10, 20, 30, 1}),
       {.dwHead = kFar, .dwContextCount = 1, .dwChildCount = 4, .dwChildStarts = 6, .dwChildKeys = 0xFFFF'FFFE},
       0,
       0,
       {10, 20, 30},
       {{10, 0}, {30, 2}}},
      {"flags in the last byte",
       join({keys, {0x30}}),
       {.dwHead = kFar, .dwContextCount = 1, .dwChildCount = 4, .dwLowFlags = 10, .dwChildKeys = 2},
       1,
       0,
       {10, 20, 65'566, 65'576},
       {{10, 0}, {65'576, 3}, {40, {}}}},
      {"flags beyond the image",
       keys,
       {.dwHead = kFar, .dwContextCount = 1, .dwChildCount = 4, .dwLowFlags = 10, .dwChildKeys = 2},
       1,
       0,
       {10, 20, 30, 40},
       {{40, 3}, {65'576, {}}}},
      {"high flags in the last byte",
       join({keys, {0x30, 0x10}}),
       {.dwHead = kFar, .dwContextCount = 1, .dwChildCount = 4, .dwHighFlags = 11, .dwLowFlags = 10, .dwChildKeys = 2},
       2,
       0,
       {10, 20, 65'566, 196'648},
       {{196'648, 3}, {65'576, {}}}},
      {"segments whose head wraps",
       segmented,
       {.dwHead = 0 - kThresholds, .dwContextCount = 3, .dwChildCount = 4, .dwChildStarts = 96, .dwChildKeys = 102},
       0,
       1,
       {10, 20},
       {{10, 0}, {20, 1}, {5, {}}}},
      {"segments whose first threshold lies beyond the wrap",
       segmented,
       {.dwHead = 0 - kThresholds - 3, .dwContextCount = 3, .dwChildCount = 4, .dwChildStarts = 96, .dwChildKeys = 102},
       0,
       1,
       {5},
       {{5, 0}, {10, {}}}},
      {"thresholds that end the image",
       padded,
       {.dwContextCount = 3, .dwChildCount = 3, .dwChildKeys = 6},
       0,
       1,
       {10, 20},
       {{20, 1}}},
      {"a last threshold cut short",
       cut(padded),
       {.dwContextCount = 3, .dwChildCount = 3, .dwChildKeys = 6},
       0,
       1,
       {10, 20},
       {{20, 1}}},
  };
  // The images below live for one round of the loop, so the engine's own pointer and size are put
  // back at the end. An ASSERT in the loop could return early and leave the engine pointing at
  // freed bytes.
  const uint8_t* const ownImage = engine.pLdbData;
  const uint32_t ownSize = engine.dwLdbSize;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // A copy of exactly this size, so that the sanitizers see a read beyond it.
    const auto image = std::make_unique<uint8_t[]>(test.image.size());
    std::copy(test.image.begin(), test.image.end(), image.get());
    engine.pLdbData = image.get();
    engine.dwLdbSize = static_cast<uint32_t>(test.image.size());
    shared.ldb.lm.bFlagArrays = test.flagArrays;
    shared.ldb.lm.asOrders[0].asTables[0] = test.table;

    const NgramContext context{engine, 1, 0, test.entry};
    std::vector<uint32_t> indexes;
    for (uint32_t child = 0; child < context.childCount(); ++child) indexes.push_back(context.wordIndex(child));
    EXPECT_EQ(indexes, test.indexes);
    for (const auto& [word, child] : test.searches) EXPECT_EQ(context._LUMAWLdbALMFindChild(word), child) << word;
  }
  engine.pLdbData = ownImage;
  engine.dwLdbSize = ownSize;
}

TEST_F(LanguageModel, WeighsTheClassOfThePreviousWord) {
  const struct {
    uint16_t classCount;
    uint8_t wordBits;
    uint8_t pairBits;
    float tolerance;
  } layouts[] = {{256, 8, 8, 2 * kStep}, {512, 16, 8, 0.5f}, {256, 4, 8, 1.0f}};
  // An n-gram model of order 1 has no contexts, so the class model has to give the scores both
  // when embedded and when alone.
  for (const bool embedded : {false, true}) {
    for (const auto& layout : layouts) {
      const auto noun = static_cast<uint16_t>(layout.classCount - 1);
      use({.classModel = writer::ClassModel{.logProbs = {-1, -2, -4},
                                            .classes = {1, noun, noun},
                                            .classLogProbs = {{{1, noun}, -1}, {{noun, noun}, -8}},
                                            .classCount = layout.classCount,
                                            .wordBits = layout.wordBits,
                                            .pairBits = layout.pairBits},
           .ngrams = embedded ? std::optional{NGramModel{.order = 1}} : std::nullopt});
      SCOPED_TRACE(testing::Message() << embedded << " " << int{layout.wordBits});
      after({u"the"});
      // The word and the pair of classes add up: dog has -4, the class of "the" adds -1, and that
      // of "cat" adds -8.
      EXPECT_NEAR(logOf(score(kDog)), -4 - 1, layout.tolerance);
      after({u"cat"});
      EXPECT_NEAR(logOf(score(kDog)), -4 - 8, layout.tolerance);
    }
  }
}

TEST_F(LanguageModel, PredictsEachWordByItsLongestContext) {
  useTrigrams();
  after({u"sat", u"the"});
  EXPECT_THAT(predictions(), UnorderedElementsAre(u"cat", u"dog", u"sat"));
  EXPECT_EQ(entry(u"dog").bContextOrder, 3);
  EXPECT_EQ(entry(u"cat").bContextOrder, 2);

  // With room for two words the scores decide: cat has -2, sat -3 and dog -6. After "dog the", an
  // unknown context, dog has -0.5 and sat, at -2, drops out.
  shared.settings.bMaxPredictions = 2;
  EXPECT_THAT(predictions(), UnorderedElementsAre(u"cat", u"sat")) << "the trigram makes the dog unlikely";
  after({u"dog", u"the"});
  EXPECT_THAT(predictions(), UnorderedElementsAre(u"cat", u"dog"));
}

TEST_F(LanguageModel, MarksTheCandidatesThatTheContextPredicts) {
  useTrigrams();
  after({u"sat", u"the"});
  for (const auto& [word, rank] : {std::pair{u"dog", 3}, {u"sat", 2}, {u"the", 0}}) {
    clearInput();
    type(word);
    candidates();
    // The rank equals the order of the match, and is 0 for "the", which neither context lists.
    EXPECT_EQ(entry(word).bExactRank, rank);
  }
}

TEST_F(LanguageModel, ScoresAPairOfWords) {
  useTrigrams();
  after({u"the"});
  for (const auto pair : {_LUMAWLdbIsLMEntriesByIndex(engine, kEnglish, u"Cat", kCat, kSat),
                          _LUMAWLdbIsLMEntriesByIndexTwin(engine, u"Cat", u"SAT")}) {
    // The order is that of the second word, and the logarithms add up: -1 for cat after "the",
    // -0.25 for sat after "the cat".
    EXPECT_EQ(pair.value().order, 3);
    EXPECT_NEAR(logOf(*pair), -1 - 0.25, kStep);
  }
  // No context lists dog after cat. "12" is not in the word list, so it forms no pair although the
  // tables let dog follow a number.
  EXPECT_FALSE(_LUMAWLdbIsLMEntriesByIndexTwin(engine, u"cat", u"dog"));
  EXPECT_FALSE(_LUMAWLdbIsLMEntriesByIndexTwin(engine, u"12", u"dog"));

  use({.ngrams = NGramModel{.order = 2, .contexts = {{{u"cat"}, {{kSat, -1}}}}}});
  after({u"the"});
  // cat has no entry after "the" in this model; a match of the second word is enough.
  EXPECT_EQ(_LUMAWLdbIsLMEntriesByIndexTwin(engine, u"cat", u"sat").value().order, 2);
  use({.ngrams = NGramModel{.order = 1}});
  EXPECT_FALSE(_LUMAWLdbIsLMEntriesByIndexTwin(engine, u"cat", u"sat"));
}

TEST_F(LanguageModel, PairsOnlyFrequentWordsWithoutNgrams) {
  Words words;
  for (size_t i = 0; i < 60; ++i) words.push_back(fiveLetterWord(i));
  use({.words = words});
  // Without a model, index 1 counts as 1/2 and index 2 as 1/3, which makes 1/6. Index 3 would make
  // 1/8 and is refused.
  EXPECT_EQ(_LUMAWLdbIsLMEntriesByIndex(engine, kEnglish, words[1], 1, 2).value().probability, kCertainty / 6);
  EXPECT_FALSE(_LUMAWLdbIsLMEntriesByIndex(engine, kEnglish, words[1], 1, 3));
}

}  // namespace
}  // namespace zo::test
