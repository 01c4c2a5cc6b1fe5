// The searches step from run to run; here they are held against rules that judge one word at a time.
#include <algorithm>
#include <random>
#include <set>

#include "candidates/search_setup.h"
#include "ldb/input_search.h"
#include "ldb/ldb_fixture.h"
#include "ldb/list_builder.h"
#include "ldb/scorers.h"
#include "ldb/search_index.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Indexes = std::vector<uint32_t>;

// So few letters that random words and keys often agree. The apostrophe comes last because random
// keys draw from the first five only: it occurs in words but is never pressed.
constexpr SymbView kLetters = u"abcdж'";

// Which words a tap search must find. Each key is its symbols, the primary one first.
struct TapRule {
  Words keys;
  // How many keys at the start of the input are locked. Such a key stands for its primary symbol
  // only and for its own position only.
  int lockedKeys;
  // Taken from the running search once that is set up, so the rule and the search judge by the
  // same limit.
  int edits;
  SpellMode mode;
  // Restricts the first letter of the shortest words: bit 2 allows the first key only, bit 4 the
  // first two, and bit 1 beside either of them just the primary symbols.
  uint32_t filter;

  int count() const { return static_cast<int>(keys.size()); }
  SymbView symbols(int key, bool primaryOnly) const {
    return SymbView{keys[key]}.substr(0, primaryOnly || key < lockedKeys ? 1 : SymbView::npos);
  }
  bool allows(int key, LUMSYMB symbol, bool primaryOnly) const {
    return symbols(key, primaryOnly).find(symbol) != SymbView::npos;
  }
  // Compares only as far as both the word and the keys reach, so a word shorter than the input can
  // pass: "ab" does for the keys a, b, c. Callers that mean a completion check the length
  // themselves.
  bool spellsUnedited(SymbView word) const {
    for (int i = 0; i < count() && i < static_cast<int>(word.size()); ++i) {
      if (!allows(i, word[i], false)) return false;
    }
    return true;
  }

  // For the first letter of variant 0 a filter with bit 2 or 4 takes precedence over the mode.
  // Filter 2 thus admits neighbours even in Exact mode, while filter 3 refuses them in the others.
  bool primaryOnly(int variant, int position) const {
    return variant == 0 && position == 0 && (filter & 6) != 0 ? (filter & 1) != 0 : mode == SpellMode::Exact;
  }
  // The keys that may account for the letter at a position. The variant is the word's length less
  // the shortest allowed one, so variant 0 has dropped as many keys as there are edits and variant
  // 2 * edits has as many extra letters. With two edits, variant 0 reaches from the position to
  // two keys on, variant 2 one key either way, and variant 4 two keys back.
  std::vector<int> window(int variant, int position) const {
    const int width = edits + 1 + variant % 2;
    const bool trimsFront = (edits == 2 && variant == 1) || (edits == 3 && (variant == 1 || variant == 3));
    const bool trimsBack = (edits == 2 && variant == 3) || (edits == 3 && (variant == 3 || variant == 5));
    std::vector<int> reached;
    for (int k = 0; k < width; ++k) {
      const int key = position - (variant + 1) / 2 + k;
      // Keys outside the input are left out, so windows shrink at both ends. A locked position
      // sees no key but its own.
      if (key < 0 || key >= count() || (position < lockedKeys && key != position)) continue;
      if (variant == 0 && position == 0 && (((filter & 2) && key >= 1) || ((filter & 4) && key >= 2))) continue;
      // Odd variants have one key more than the others, and at the word's last letter the leftmost
      // is not wanted. With six keys, two edits and variant 1, the last letter is at 4 and its
      // window is 3, 4, 5; key 3 is taken out.
      if (trimsFront && position == count() - edits + variant - 1 && k == 0) continue;
      // The counterpart at the other end: the input's last key is left out where it would be the
      // window's rightmost. With six keys, two edits and variant 3, position 4 keeps keys 2, 3 and
      // 4 but not 5.
      if (trimsBack && key == count() - 1 && k == width - 1) continue;
      reached.push_back(key);
    }
    return reached;
  }
  bool variantAllows(int variant, int position, LUMSYMB symbol) const {
    for (const int key : window(variant, position)) {
      if (allows(key, symbol, primaryOnly(variant, position))) return true;
    }
    return false;
  }
  // True if some window admits fewer symbols than its keys hold. Then a word that the keys spell
  // as typed may fail the windows, and accepts() has to let it through separately.
  bool masksDiffer() const {
    for (int variant = 0; variant <= 2 * edits; ++variant) {
      for (int position = 0; position < count() - edits + variant; ++position) {
        for (const int key : window(variant, position)) {
          if (primaryOnly(variant, position) && symbols(key, false).size() > 1) return true;
        }
      }
    }
    return false;
  }

  // The fewest substitutions, extra letters, dropped keys and swaps.
  int distance(SymbView word) const {
    // Letters and keys count from 1 here, to match the rows and columns of the cost table, whose
    // index 0 stands for nothing read yet.
    const auto meets = [&](int letter, int key) { return allows(key - 1, word[letter - 1], false); };
    std::vector cost(word.size() + 1, std::vector<int>(keys.size() + 1));
    for (int i = 0; i <= static_cast<int>(word.size()); ++i) {
      for (int j = 0; j <= count(); ++j) {
        // The sum is the true cost along the borders, where the rest is all extra letters or
        // dropped keys. Elsewhere it is an upper bound that the steps below improve on.
        int& best = cost[i][j] = i + j;
        if (i == 0 || j == 0) continue;
        best = std::min({cost[i - 1][j - 1] + (meets(i, j) ? 0 : 1), cost[i - 1][j] + 1, cost[i][j - 1] + 1});
        // Two neighbouring letters that meet each other's keys cost one edit instead of two: "the"
        // against the keys t, e, h has distance 1.
        if (i > 1 && j > 1 && meets(i, j - 1) && meets(i - 1, j)) best = std::min(best, cost[i - 2][j - 2] + 1);
      }
    }
    return cost.back().back();
  }

  bool accepts(SymbView word, bool differ) const {
    const int length = static_cast<int>(word.size());
    const bool completes = length >= count() && spellsUnedited(word);
    // With a single key, a one-letter word may use any of its symbols, but a longer word must
    // begin with the primary one.
    if (count() == 1) return allows(0, word[0], length > 1);
    // Without correction, with fewer than three keys, or beyond the longest correctable length,
    // only words that continue the input as typed remain.
    if (mode == SpellMode::Off || count() < 3 || length > count() + edits) return completes;
    if (length < count() - edits) return false;
    // The filter judges the first letter by the window of the shortest variant, whatever the
    // word's length. A completion is exempt only if bit 1 is set and the masks are narrower than
    // the keys.
    if (filter != 0 && !variantAllows(0, 0, word[0]) && !((filter & 1) && differ && completes)) return false;

    // Keys that the word is too short for have already used up edits. With six keys and two edits
    // a five-letter word starts at 1, so one letter outside its window is tolerated and a second
    // is not.
    int budget = edits - std::max(count() - length, 0);
    for (int i = 0; i < length; ++i) budget -= variantAllows(length - count() + edits, i, word[i]) ? 0 : 1;
    // The windows are a coarse sieve that ignores the order in which keys are used, so the true
    // distance must confirm what they let through.
    return (budget >= 0 || (differ && spellsUnedited(word))) && distance(word) <= edits;
  }

  // The indexes come out in rising order, which is also the order in which the searches are
  // expected to hand over their words.
  Indexes acceptedAmong(const Words& words) const {
    const bool differ = masksDiffer();
    Indexes accepted;
    for (uint32_t index = 0; index < words.size(); ++index) {
      if (accepts(words[index], differ)) accepted.push_back(index);
    }
    return accepted;
  }
};

class RandomLists : public LdbFixture {
 protected:
  // The bound must not be 0, since it is a divisor.
  size_t below(size_t bound) { return random_() % bound; }

  // Sorted within bands, as real lists are, so that the columns have runs of every length.
  Words useRandomList(writer::WordListLayout layout) {
    // Duplicates are refused, so that a word's index is unambiguous when it is looked up again.
    std::set<std::u16string> seen;
    Words words;
    while (words.size() < 700) {
      std::u16string word(1 + below(13), u' ');
      // The nested draw favours the early letters: "a" comes up in about 41 of 100 cases, the
      // apostrophe in about 1 of 36. That gives the long common prefixes and runs that the column
      // streams are built for.
      for (LUMSYMB& symbol : word) symbol = kLetters[below(1 + below(kLetters.size()))];
      if (seen.insert(word).second) words.push_back(word);
    }
    // The first 30 words stay unsorted, so short and irregular runs occur as well.
    std::sort(words.begin() + 30, words.begin() + 200);
    std::sort(words.begin() + 200, words.end());
    useLanguage({.words = words, .layout = std::move(layout)});
    return words;
  }

  // Mostly the letters of a listed word, each with up to two neighbours.
  Words pressRandomKeys(const Words& words, size_t most = SymbView::npos) {
    clearInput();
    Words keys;
    for (const LUMSYMB meant : words[below(words.size())].substr(0, most)) {
      // Three times in four the key is the letter meant, otherwise a random one, which leaves
      // something to correct. An apostrophe is always replaced.
      std::u16string key{meant != u'\'' && below(4) != 0 ? meant : kLetters[below(5)]};
      for (size_t more = below(3); more > 0; --more) {
        if (const LUMSYMB other = kLetters[below(5)]; key.find(other) == key.npos) key += other;
      }
      std::vector<WeightedSymb> symbs;
      // The weights fall by 50 from 200, so the first symbol of the key stays its primary one, as
      // TapRule expects.
      for (const LUMSYMB symbol : key) symbs.push_back({symbol, static_cast<uint8_t>(200 - 50 * symbs.size())});
      press(symbs);
      // A custom set counts every symbol as primary; a tap does not.
      wordSymb.positions().back().eInputKind = InputKind::Ambiguous;
      keys.push_back(key);
    }
    return keys;
  }

  // Collects the indexes in the order found, checking on the way that the decoded text is the word
  // written at that index.
  template <typename Search>
  Indexes drain(Search search, const Words& words) {
    Indexes found;
    while (search.next()) {
      found.push_back(search.found().index());
      EXPECT_TRUE(search.found().word() == words.at(found.back()));
    }
    return found;
  }

  // Where the items that look like skip records begin, in each column of the current list that has any.
  std::vector<std::vector<uint32_t>> skipRecordsOfList() const {
    const LdbWordList& list = shared.ldb.words;
    const writer::Bytes& image = images.at(kEnglish);
    std::vector<std::vector<uint32_t>> columns;
    for (size_t column = 0; column < list.bColumnCount; ++column) {
      std::vector<uint32_t> found;
      for (uint32_t at = list.adwStreams[column]; at + 1 < list.adwStreams[column + 1]; ++at) {
        // A pair of bytes with these values may also occur by chance within other data, so a place
        // found here is only a likely record.
        if (image[at] == 255 && image[at + 1] == shared.ldb.alphabet.bSkipRecord) found.push_back(at);
      }
      if (!found.empty()) columns.push_back(std::move(found));
    }
    return columns;
  }

  static std::vector<writer::WordListLayout> layouts() {
    // The default, then a list whose columns are visited out of order and have no skip records,
    // then one of the greatest width with two levels of skip records.
    return {{},
            {.columns = 13, .visitOrder = {2, 0, 12, 1, 4, 3, 5, 6, 7, 8, 9, 10, 11}, .runsPerSkip = 0},
            {.columns = 32, .codeCount = 5, .runsPerSkip = 3, .skipsPerOuterSkip = 2}};
  }

 private:
  // The seed is constant, so a failing round can be repeated. Adding or removing a draw changes
  // what follows it in the same test.
  std::mt19937 random_{5};
};

TEST_F(RandomLists, EveryWordIsFoundAtItsIndex) {
  for (const writer::WordListLayout& layout : layouts()) {
    const Words words = useRandomList(layout);
    EXPECT_EQ(shared.ldb.words.dwWordCount, words.size());
    for (uint32_t index = 0; index < words.size(); ++index) ASSERT_EQ(find(words[index]).wordIndex(), index);
  }
}

TEST_F(RandomLists, ATapSearchFindsJustTheWordsThatFit) {
  size_t hits = 0;
  for (const writer::WordListLayout& layout : layouts()) {
    const Words words = useRandomList(layout);
    for (int round = 0; round < 120; ++round) {
      // One round in ten presses a single key, which has rules of its own. The others press up to
      // 13, the length of the longest words.
      TapRule rule{.keys = pressRandomKeys(words, round % 10 == 0 ? 1 : 13), .mode = static_cast<SpellMode>(below(3))};
      rule.filter = shared.settings.dwSpellCorrSearchFilter = std::array{0U, 0U, 2U, 3U, 4U, 5U}[below(6)];
      // One round in five locks a random number of keys, possibly none, but at least one key stays
      // free.
      rule.lockedKeys = below(5) == 0 ? static_cast<int>(below(rule.keys.size())) : 0;
      for (int key = 0; key < rule.lockedKeys; ++key) wordSymb.sPositions[key].sLockedSymb = rule.keys[key][0];
      if (rule.lockedKeys > 0) wordSymb.sPositions[rule.lockedKeys - 1].bLockCovered = true;

      const ScopedSearch search{engine, 0, rule.keys.size(), rule.mode, kSearchKindPlain};
      rule.edits = shared.search.bMaxEdits;
      const Indexes expected = rule.acceptedAmong(words);
      ASSERT_EQ(drain(TapSearch{engine, 0, rule.keys.size()}, words), expected) << "round " << round;
      hits += expected.size();
    }
  }
  // Guards against a test that passes because both sides are empty.
  EXPECT_GT(hits, 3000U);
}

TEST_F(RandomLists, ASpellingSearchReachesTheLastColumnAndTheLastLetter) {
  Words words;
  // One word for each ideograph, leaving room for exactly the letters of kLetters, so that
  // together they fill the alphabet.
  for (LUMSYMB ideograph = u'\u4E00'; words.size() + kLetters.size() < writer::kMaxRealSymbols; ++ideograph) {
    words.emplace_back(1, ideograph);
  }
  const LUMSYMB lastLetter = words.back()[0];
  // The other words are variations of one word as long as the list is wide. Up to three letters
  // are cut and one is replaced, half the time by the ideograph made last, so they lie within a
  // few edits of each other.
  std::u16string model(kLdbMaxColumns, u' ');
  for (LUMSYMB& symbol : model) symbol = kLetters[below(4)];
  for (int count = 0; count < 200; ++count) {
    std::u16string& word = words.emplace_back(model);
    for (size_t cuts = below(4); cuts > 0; --cuts) word.erase(below(word.size()), 1);
    word[below(word.size())] = below(2) == 0 ? lastLetter : kLetters[below(kLetters.size())];
  }
  useLanguage({.words = words});
  ASSERT_EQ(shared.ldb.alphabet.bSize, kLdbMaxAlphabet);

  shared.settings.dwSpellCorrSearchFilter = kFilterNone;
  for (size_t round = 0; round < 10; ++round) {
    // Inputs of full width down to four keys less, so the windows of the longer variants reach
    // past the last column.
    const std::u16string typed = words[words.size() - 1 - round].substr(0, kLdbMaxColumns - round % 5);
    TapRule rule{.mode = SpellMode::Regional};
    clearInput();
    for (const LUMSYMB symbol : typed) {
      press(std::vector<WeightedSymb>{{symbol, 200}});
      rule.keys.emplace_back(1, symbol);
    }
    const ScopedSearch search{engine, 0, typed.size(), rule.mode, kSearchKindPlain};
    rule.edits = shared.search.bMaxEdits;
    const Indexes expected = rule.acceptedAmong(words);
    EXPECT_THAT(expected, testing::Not(IsEmpty()));
    ASSERT_EQ(drain(TapSearch{engine, 0, typed.size()}, words), expected) << "round " << round;
  }
}

// The index only changes where the searches read letters, so they find the same words with it and without: on a
// damaged image as well, where a skip record may lead elsewhere than its runs.
TEST_F(RandomLists, AnIndexLeavesWhatTheSearchesFindAsItWas) {
  using Found = std::vector<std::pair<uint32_t, std::u16string>>;
  // The text is copied, because the cursor moves on with the next step.
  const auto add = [](Found& found, const WordCursor& word) {
    found.emplace_back(word.index(), std::u16string{word.word()});
  };
  size_t corrections = 0;
  size_t damagedAndIndexed = 0;
  for (const writer::WordListLayout& layout : layouts()) {
    const Words words = useRandomList(layout);
    const writer::Bytes image = images[kEnglish];
    const std::vector<std::vector<uint32_t>> skipRecords = skipRecordsOfList();
    // Round 0 uses the image as written. The damaged rounds follow only where the layout has skip
    // records to damage.
    for (size_t damage = 0; damage <= (skipRecords.empty() ? 0 : 200); ++damage) {
      const bool sound = damage == 0;
      if (!sound) {
        // Starts again from the sound bytes, so that each round has just one flipped bit, in one
        // of the four bytes behind a record's two marker bytes.
        images[kEnglish] = image;
        // A column at random, so that the few records of the later columns are damaged as often as the others.
        const std::vector<uint32_t>& column = skipRecords[below(skipRecords.size())];
        const uint32_t record = column[below(column.size())];
        images[kEnglish][record + 2 + below(4)] ^= static_cast<uint8_t>(1U << below(8));
        // The index and its block belong to the round before, so they are detached before the
        // changed image is loaded.
        ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NONE);
        if (_LUMAWLdbLoadLanguage(engine, kEnglish) != LUMSTATUS_NONE) continue;
      }
      std::vector<uint8_t> block(SearchIndex::sizeFor(shared.ldb));
      ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, block.data(), static_cast<uint32_t>(block.size())),
                LUMSTATUS_NONE);
      // For the written image an index is required. For a damaged one attaching may succeed
      // without making any, and the counter below makes sure that some were made.
      if (sound) {
        ASSERT_TRUE(SearchIndex::ofCurrentImage(engine).has_value());
      }
      if (!sound && SearchIndex::ofCurrentImage(engine)) ++damagedAndIndexed;
      // Emptying these references and putting them back switches between the two ways of reading,
      // with the image and the block untouched.
      const std::array<LdbSearchIndexRef, 2> attached = shared.ldb.asIndexes;

      for (int round = 0; round < (sound ? 150 : 5); ++round) {
        const size_t keys = pressRandomKeys(words).size();
        const auto mode = static_cast<SpellMode>(below(3));
        shared.settings.dwSpellCorrSearchFilter = std::array{0U, 2U, 3U, 5U}[below(4)];
        const bool narrowing = round % 2 == 0;
        const auto searchBoth = [&] {
          std::pair<Found, Found> found;
          {
            // The inner scope ends this search before the ListBuilder starts the next one on the
            // same engine.
            const ScopedSearch search{engine, 0, keys, mode, kSearchKindPlain};
            for (TapSearch tap{engine, 0, keys}; tap.next();) add(found.first, tap.found());
          }
          // Passing over hopeless prefixes asks the cursor for the columns that the index spared it.
          ListBuilder builder{engine, {0, keys, 0, SpellMode::Regional}, kSearchKindFreeChars};
          for (FirstLetterSearch search{engine, shared.ldb.words, 0, keys, narrowing}; search.next();) {
            const AltVerdict verdict = _LUMAWLdbScoreAltCandidate(shared, builder.present(search.found()), keys);
            if (verdict.fits) add(found.second, search.found());
            if (verdict.hopelessLetters != 0) search.passOverPrefix(verdict.hopelessLetters);
          }
          return found;
        };
        const std::pair<Found, Found> indexed = searchBoth();
        shared.ldb.asIndexes = {};
        ASSERT_EQ(searchBoth(), indexed) << "round " << round << ", damage " << damage;
        shared.ldb.asIndexes = attached;
        if (shared.search.bMaxEdits != 0) corrections += indexed.first.size();
        // Only the sound image must spell the words as listed. A damaged one may decode to others,
        // as long as both ways agree.
        for (const auto& [index, word] : sound ? indexed.first : Found{}) ASSERT_EQ(word, words.at(index));
      }
    }
    ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NONE);
    EXPECT_FALSE(SearchIndex::ofCurrentImage(engine).has_value());
  }
  EXPECT_GT(corrections, 3000U);
  EXPECT_GT(damagedAndIndexed, 0U);
}

using DamagedImage = LdbFixture;

// The first skip record of the list claims one word more than its runs hold, so that a search that follows it reads the
// first letters of the words behind it one word off. Reading them from the index must give the same list.
TEST_F(DamagedImage, ASkipRecordThatMiscountsItsWordsListsTheSameWithTheIndexAndWithout) {
  useLanguage({.words = {u"a",  u"an", u"and", u"as",  u"at",  u"be", u"but", u"by", u"can", u"do", u"for", u"from",
                         u"go", u"he", u"her", u"his", u"if",  u"in", u"is",  u"it", u"me",  u"my", u"no",  u"not",
                         u"of", u"on", u"or",  u"so",  u"the", u"to", u"up",  u"we", u"was", u"you"},
               .layout = {.codeCount = 3, .runsPerSkip = 2, .skipsPerOuterSkip = 2}});
  // The record at the head of the first column covers two groups of two runs: five words with a,
  // three with b, one with c and one with d, hence its span of 10. With 11 it claims "for" too.
  const uint32_t record = shared.ldb.words.adwStreams[0];
  writer::Bytes& image = images[kEnglish];
  ASSERT_EQ(image[record], 255);
  ASSERT_EQ(image[record + 1], shared.ldb.alphabet.bSkipRecord);
  ASSERT_EQ(image[record + 3], 10);  // the low byte of its span
  image[record + 3] = 11;
  ASSERT_EQ(_LUMAWLdbLoadLanguage(engine, kEnglish), LUMSTATUS_NONE);

  std::vector<uint8_t> block(SearchIndex::sizeFor(shared.ldb));
  // The word asked for lies far behind the record, where a search that follows it reads misplaced
  // first letters.
  type(u"the");
  const Words plain = candidates(SpellMode::Regional);
  ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, block.data(), static_cast<uint32_t>(block.size())), LUMSTATUS_NONE);
  EXPECT_EQ(candidates(SpellMode::Regional), plain);
}

TEST_F(RandomLists, AnIndexIsUsedOnlyWithTheImageThatItWasMadeFrom) {
  useRandomList({});
  std::vector<uint8_t> block(SearchIndex::sizeFor(shared.ldb));
  const auto size = static_cast<uint32_t>(block.size());
  // A block one byte too small is refused outright, and nothing is attached.
  EXPECT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, block.data(), size - 1), LUMSTATUS_BAD_SIZE);
  EXPECT_FALSE(SearchIndex::ofCurrentImage(engine).has_value());

  ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, block.data(), size), LUMSTATUS_NONE);
  ASSERT_TRUE(SearchIndex::ofCurrentImage(engine).has_value());
  writer::Bytes copy = images[kEnglish];
  // The map now holds the copy's buffer, while the old one stays alive in the local variable. The
  // two therefore cannot share an address, and only the place of the image has changed.
  std::swap(images[kEnglish], copy);  // the same words, elsewhere
  ASSERT_EQ(_LUMAWLdbLoadLanguage(engine, kEnglish), LUMSTATUS_NONE);
  EXPECT_FALSE(SearchIndex::ofCurrentImage(engine).has_value());
}

// Passing over a prefix goes forward whatever the column streams hold, with the index wherever one is made.
TEST_F(RandomLists, PassingOverAPrefixEndsWhateverTheColumnStreamsHold) {
  const Words words = useRandomList({.codeCount = 5, .runsPerSkip = 3, .skipsPerOuterSkip = 2});
  pressRandomKeys(words, 2);
  const writer::Bytes image = images[kEnglish];
  size_t searched = 0;
  // Each byte gets three kinds of damage, a low bit, a higher bit and all bits, before the
  // position moves on: the comparison adds 1 only in every third round. A continue still passes
  // through this step.
  for (size_t at = shared.ldb.words.adwStreams[0], round = 0; at < image.size(); at += round++ % 3 == 2) {
    images[kEnglish] = image;
    images[kEnglish][at] ^= std::array<uint8_t, 3>{0x01, 0x10, 0xff}[round % 3];
    ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NONE);
    if (_LUMAWLdbLoadLanguage(engine, kEnglish) != LUMSTATUS_NONE) continue;
    std::vector<uint8_t> block(SearchIndex::sizeFor(shared.ldb));
    if (LUMAWLdbAttachIndex(&engine, kEnglish, block.data(), static_cast<uint32_t>(block.size())) != LUMSTATUS_NONE ||
        !SearchIndex::ofCurrentImage(engine)) {
      continue;
    }
    ++searched;
    size_t found = 0;
    for (FirstLetterSearch search{engine, shared.ldb.words, 0, 2, false}; search.next(); ++found) {
      // A search that only moves forward cannot find more words than the list has, so a higher
      // count reveals a loop without the test hanging.
      ASSERT_LE(found, shared.ldb.words.dwWordCount) << "at byte " << at;
      // Passes over three letters where the word has them, and over the whole word where it is
      // shorter.
      search.passOverPrefix(std::min<size_t>(search.found().length(), 3));
    }
  }
  ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NONE);
  // Many damaged images fail to load or get no index. This makes sure that enough of them were
  // really searched.
  EXPECT_GT(searched, image.size() / 4);
}

// Whatever a damaged stream holds, an index is made only where it holds the letters that decoding finds, so a tap
// search hands over the same words with the same letters with the index and without.
TEST_F(RandomLists, ATapSearchHandsOverTheLettersThatItDecoded) {
  // Few letters in the first columns, whose runs are then long enough to be decoded; and as many words as fill the
  // sieve's blocks, since a block that runs past the list takes all its letters from the index.
  std::set<std::u16string> seen;
  Words words;
  // 24 * 128 is 3072 words. Their first five letters are a or b, which allows 32 beginnings, so
  // about 96 words share each one.
  while (words.size() < 24 * 128) {
    // At least six letters, so a word of the sound list fills each of the five columns that are
    // examined, and six keys can be taken from it.
    std::u16string word(6 + below(7), u' ');
    for (size_t i = 0; i < word.size(); ++i) word[i] = kLetters[below(i < 5 ? 2 : kLetters.size())];
    if (seen.insert(word).second) words.push_back(word);
  }
  std::sort(words.begin() + 30, words.end());
  useLanguage({.words = words, .layout = {.codeCount = 5, .runsPerSkip = 3, .skipsPerOuterSkip = 2}});
  // Drawn once and pressed again for each image, so the damage is the only thing that differs
  // between images.
  std::vector<Words> keySets;
  for (int round = 0; round < 4; ++round) keySets.push_back(pressRandomKeys(words, 6));

  // Six keys allow two edits, so the sieve judges the first five letters of every word that it passes; the damage
  // stays in those columns.
  const uint32_t damagedEnd = shared.ldb.words.adwStreams[5];
  ASSERT_LT(shared.ldb.words.adwStreams[0], damagedEnd);
  const writer::Bytes image = images[kEnglish];
  size_t elsewhere = 0;
  size_t indexedImages = 0;
  for (size_t at = shared.ldb.words.adwStreams[0], round = 0; at < damagedEnd; at += round++ % 3 == 2) {
    images[kEnglish] = image;
    images[kEnglish][at] ^= std::array<uint8_t, 3>{0x01, 0x10, 0xff}[round % 3];
    ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NONE);
    if (_LUMAWLdbLoadLanguage(engine, kEnglish) != LUMSTATUS_NONE) continue;
    std::vector<uint8_t> block(SearchIndex::sizeFor(shared.ldb));
    if (LUMAWLdbAttachIndex(&engine, kEnglish, block.data(), static_cast<uint32_t>(block.size())) != LUMSTATUS_NONE) {
      continue;
    }
    const std::optional<SearchIndex> index = SearchIndex::ofCurrentImage(engine);
    if (!index) continue;
    ++indexedImages;
    // If a column had short runs, its letters could come from the index itself, and the comparison
    // further down would prove nothing.
    for (size_t column = 0; column < 5; ++column) ASSERT_FALSE(index->hasShortRuns(column));
    const std::array<LdbSearchIndexRef, 2> attached = shared.ldb.asIndexes;

    for (const Words& keys : keySets) {
      clearInput();
      for (const std::u16string& key : keys) {
        std::vector<WeightedSymb> symbs;
        for (const LUMSYMB symbol : key) symbs.push_back({symbol, static_cast<uint8_t>(200 - 50 * symbs.size())});
        press(symbs);
      }
      const ScopedSearch search{engine, 0, keys.size(), SpellMode::Regional, kSearchKindPlain};
      const auto found = [&] {
        std::vector<std::pair<uint32_t, std::vector<LdbLetter>>> list;
        for (TapSearch tap{engine, 0, keys.size()}; tap.next();) {
          // The letters themselves are compared, not just the text. They are copied because the
          // span looks into the cursor, which moves on.
          const std::span<const LdbLetter> letters = tap.found().letters();
          list.emplace_back(tap.found().index(), std::vector(letters.begin(), letters.end()));
        }
        return list;
      };
      const auto indexed = found();
      shared.ldb.asIndexes = {};
      ASSERT_EQ(found(), indexed) << "at byte " << at;
      shared.ldb.asIndexes = attached;
      for (const auto& [word, letters] : indexed) {
        for (size_t column = 0; column < 5; ++column) {
          // A damaged image can give words shorter than five letters. Past a word's end the index
          // is expected to hold the blank.
          const LdbLetter letter = column < letters.size() ? letters[column] : shared.ldb.alphabet.bBlank;
          elsewhere += letter != index->column(column)[word] ? 1 : 0;
        }
      }
    }
  }
  ASSERT_EQ(LUMAWLdbAttachIndex(&engine, kEnglish, nullptr, 0), LUMSTATUS_NONE);
  EXPECT_EQ(elsewhere, 0U) << "an index holds letters that decoding does not find";
  EXPECT_GT(indexedImages, 0U) << "no damaged image was indexed";
}

// The search drops the words beyond the edit limit unscored, which is sound only while this holds.
TEST_F(RandomLists, TheScorerTakesOnlyCompletionsAndWordsWithinTheEditLimit) {
  const Words words = useRandomList({});
  size_t corrections = 0;
  for (int round = 0; round < 100; ++round) {
    TapRule rule{.keys = pressRandomKeys(words), .mode = static_cast<SpellMode>(1 + below(2))};
    shared.settings.dwSpellCorrSearchFilter = kFilterNone;
    // A random completion point, so that the claim does not depend on when the scorer starts to
    // accept completions.
    shared.settings.wWordCompletionPoint = static_cast<uint16_t>(1 + below(12));
    ListBuilder builder{engine, {0, rule.keys.size(), 0, rule.mode}, kSearchKindPlain};
    // Never stepped. It is built for the masks that the scorer reads, so it has to come before the
    // loop.
    const TapSearch masksForTheScorer{engine, 0, rule.keys.size()};

    // Steps through the whole list without any search in between, so the scorer also sees the
    // words that a search would have dropped.
    for (WordCursor cursor{engine, shared.ldb.words}; cursor.moveTo(cursor.nextIndex());) {
      if (!_LUMAWLdbScoreTapCandidate(shared, builder.present(cursor), rule.keys.size())) continue;
      // Completions are accepted whatever their length, so the edit limit is not asked of them.
      if (cursor.length() >= rule.keys.size() && rule.spellsUnedited(cursor.word())) continue;
      ASSERT_LE(rule.distance(cursor.word()), shared.search.bMaxEdits) << "round " << round;
      ++corrections;
    }
  }
  EXPECT_GT(corrections, 300U);
}

TEST_F(RandomLists, AFirstLetterSearchNarrowsAfterTheFrequentWords) {
  const Words words = useRandomList({});
  for (int round = 0; round < 30; ++round) {
    const Words keys = pressRandomKeys(words);
    const bool narrowing = round % 2 == 0;
    const ScopedSearch search{engine, 0, keys.size(), SpellMode::Regional, kSearchKindFreeChars};

    Indexes expected;
    // Words that begin with an apostrophe are accepted whichever key comes first. The primary
    // symbol stands second, so cutting the string to two leaves the apostrophe and that symbol.
    std::u16string first = u"'" + keys[0];
    for (uint32_t index = 0; index < words.size(); ++index) {
      if (first.find(words[index][0]) == first.npos || words[index].size() < shared.search.wMinWordLength) continue;
      expected.push_back(index);
      // With 700 words the limit is 35. The first hit beyond it may still begin with a
      // neighbouring symbol, as the narrowing only takes effect after that hit.
      if (narrowing && index > words.size() / 20) first.resize(2);
    }
    ASSERT_EQ(drain(FirstLetterSearch{engine, shared.ldb.words, 0, keys.size(), narrowing}, words), expected);
  }
}

TEST_F(RandomLists, PassingOverHopelessPrefixesLosesNoWordThatFits) {
  const Words words = useRandomList({});
  size_t fitting = 0;
  size_t passedOver = 0;
  for (int round = 0; round < 100; ++round) {
    const size_t keys = pressRandomKeys(words, 2 + below(5)).size();
    const bool narrowing = round % 2 == 0;
    // Any word may be the last frequent one, such as one in the middle of a hopeless stretch.
    shared.ldb.words.dwFrequentCount = static_cast<uint32_t>(below(words.size()));
    // Returns the words that fit and the number of words looked at. Passing over must leave the
    // first unchanged and lower the second.
    const auto score = [&](bool passOver) {
      ListBuilder builder{engine, {0, keys, 0, SpellMode::Regional}, kSearchKindFreeChars};
      std::pair<Indexes, size_t> fitAndSeen;
      for (FirstLetterSearch search{engine, shared.ldb.words, 0, keys, narrowing}; search.next(); ++fitAndSeen.second) {
        const AltVerdict verdict = _LUMAWLdbScoreAltCandidate(shared, builder.present(search.found()), keys);
        if (verdict.fits) fitAndSeen.first.push_back(search.found().index());
        // The scorer tells how many leading letters already rule a word out, so the words that
        // share them can be skipped unscored.
        if (passOver && verdict.hopelessLetters != 0) search.passOverPrefix(verdict.hopelessLetters);
      }
      return fitAndSeen;
    };
    const auto plain = score(false);
    const auto quick = score(true);
    ASSERT_EQ(quick.first, plain.first) << "round " << round;
    fitting += plain.first.size();
    passedOver += plain.second - quick.second;
  }
  EXPECT_GT(fitting, 1000U);
  // Without this, a search that never passed over anything would satisfy the comparison too.
  EXPECT_GT(passedOver, 1000U);
}

class Candidates : public LdbFixture {
 protected:
  // The order gives the indexes used below: the is 0, to 1, they 4, don't 7, t 8 and tea 9. Ids
  // are one higher.
  Candidates() { useWords({u"the", u"to", u"and", u"then", u"they", u"than", u"Theo", u"don't", u"t", u"tea"}); }
};

TEST_F(Candidates, CarryWhatTheDatabaseKnowsOfThem) {
  tap(u"the");
  // Pretends that the previous list showed words 2 and 4, which are "and" and "they". Only the
  // second fits the input, so only it can show the mark.
  shared.list.adwListWordIndices = {2, 4};
  shared.list.dwListWordIndexCount = 2;
  startList();
  EXPECT_EQ(_LUMAWLdbGetCandidates(engine, kEnglish, 0, 3, 2, SpellMode::Off, false), 5);
  EXPECT_THAT(listWords(), ElementsAre(u"the", u"then", u"they", u"The", u"Theo"));  // the list adds the stem

  const LUMAWPrivWordInfo& then = entry(u"then");
  EXPECT_EQ(then.dwWordId, 4U);
  // The probability falls with the id: "then" has index 3 and id 4, hence a quarter of certainty.
  EXPECT_EQ(then.fEntryWordProb, kCertainty / 4);
  EXPECT_EQ(then.wCompletionLen, 1);
  EXPECT_EQ(then.source(), 26);
  EXPECT_EQ(then.bSearchLanguage, kSlotPrimary);
  EXPECT_EQ(then.bExactRank, 0);
  EXPECT_EQ(entry(u"they").bExactRank, 15) << "it was in the previous list";
  EXPECT_TRUE(shared.list.bLdbAlphabetCased);
}

TEST_F(Candidates, LoseTheirCapitalsBehindAPrefix) {
  // The search begins at key 2, behind "to", so "Theo" would stand in the middle of a word and is
  // offered in lower case.
  tap(u"totheo");
  EXPECT_THAT(candidates(SpellMode::Off, 2), ElementsAre(u"theo"));
}

TEST_F(Candidates, IncludeCorrectionsInBothKindsOfSearch) {
  tap(u"dont");
  EXPECT_THAT(candidates(), IsEmpty());
  for (const uint8_t kind : {kSearchKindPlain, kSearchKindFreeChars}) {
    shared.list.bSearchKind = kind;
    EXPECT_THAT(candidates(SpellMode::Regional), ElementsAre(u"don't"));
    // The apostrophe makes the word one letter longer than its four keys, yet it counts neither as
    // a completion nor as an edit.
    EXPECT_EQ(entry(u"don't").wCompletionLen, 0);
    EXPECT_EQ(entry(u"don't").bEditCount, 0);
  }
}

// As a key of punctuation would be; only the words matched through the match table may correct it.
TEST_F(Candidates, TakeACallersSetOfPunctuationAsTyped) {
  tap(u"the");
  // One substitution in the last place would turn this input into "then", an ordinary correction
  // that must not happen here.
  press({{u'\'', 200}, {u'-', 100}});
  for (const uint8_t kind : {kSearchKindPlain, kSearchKindFreeChars}) {
    shared.list.bSearchKind = kind;
    EXPECT_THAT(candidates(SpellMode::Regional), Not(Contains(u"then")));
  }
}

TEST_F(Candidates, AreNoneForInputLongerThanTheColumns) {
  useLanguage({.words = {u"then"}, .layout = {.columns = 4}});
  tap(u"thenn");
  EXPECT_THAT(candidates(SpellMode::Regional), IsEmpty());
  EXPECT_EQ(_LUMAWLdbGetCandidates(engine, kEnglish, 61, 4, 0, SpellMode::Off, false), 0);
}

TEST_F(Candidates, StopAtALetterThatIsAWordWhenOnlyOneIsShown) {
  tap(u"t");
  shared.list.wMaxCandLength = 1;
  // Takes up the limit of one letter set above. The search must then end at "t", index 8, and not
  // go on to "tea" at 9.
  const ScopedSearch limits{engine, 0, 1, SpellMode::Off, kSearchKindPlain};
  TapSearch search{engine, 0, 1};
  while (search.next()) EXPECT_NE(search.found().word(), u"tea");
  EXPECT_EQ(search.found().word(), u"t");
}

TEST_F(Candidates, AreDecodedByIndexInRisingOrder) {
  // Asked for out of order, and with an index past the list. The answers come by rising index,
  // each keeping the second number of its request, and the record for 99 stays empty.
  IndexedWord wanted[] = {{7, 3}, {99, 0}, {1, 2}};
  LUMAWPrivWordInfo records[3];
  _LUMAWLdbDecodeWordsByIndex(engine, kEnglish, wanted, records);
  EXPECT_EQ(records[0].word(), u"to");
  EXPECT_EQ(records[1].word(), u"don't");
  EXPECT_EQ(records[1].dwWordId, 8U);
  EXPECT_EQ(records[1].bContextOrder, 3);
  EXPECT_EQ(records[2].word(), u"");
}

TEST_F(Candidates, ByIndexLeaveOutMostLoneSymbols) {
  useWords({u"a", u"@", u"!", u"7", u"...", u"77"});
  const auto predicted = [&] {
    // Built anew for each call, since the decoder is handed an array that it may reorder.
    IndexedWord all[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    startList();
    _LUMAWLdbDecodeWordsByIndex(engine, kEnglish, all);
    return listWords();
  };
  LUMAWSetNextWordPrediction(&engine, 0, 0);
  // Besides the lone symbols and the digit, the three dots are dropped too, while two digits
  // together are kept. With the other setting below only the exclamation mark comes back.
  EXPECT_THAT(predicted(), ElementsAre(u"a", u"77"));
  LUMAWSetNextWordPrediction(&engine, 1, 0);
  EXPECT_THAT(predicted(), ElementsAre(u"a", u"!", u"77"));
}

}  // namespace
}  // namespace zo::test
