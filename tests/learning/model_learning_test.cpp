// What the learned model makes of typed, scanned and added words.
#include "learning/model/context_words.h"
#include "learning/model/tokens.h"
#include "support/model_fixture.h"

namespace zo::test {
namespace {

using enum LearnOrigin;

class ModelLearning : public ModelFixture {
 protected:
  // A word in the text before the learned one keeps it away from a sentence start, where a capital
  // would be judged differently, and gives it a context to be found under.
  ModelLearning() { setContext(u"so "); }

  void restart() {
    LUMAWDLMReset(&engine);
    setContext(u"so ");
  }

  void useDatabases(const Words& english, const Words& french) {
    shared.settings.bLdbEnabled = true;
    shared.languages.dwPrimaryLdbNum = 0;
    useLanguages({.ldbNum = kEnglish, .words = {english.begin(), english.end()}},
                 {.ldbNum = kFrench, .words = {french.begin(), french.end()}});
  }

  // The host is asked about typed words, and gives `answer` unless it fails.
  void askHost() {
    // The lambda captures nothing, so it converts to a plain function pointer, and the fixture
    // travels as the integer argument. Each question is noted before it is answered, and a nonzero
    // return means that the host failed.
    const auto callback = [](uintptr_t self, LUMAWDLMRequest* request) -> uint32_t {
      auto& test = *reinterpret_cast<ModelLearning*>(self);
      test.asked.emplace_back(request->sWord.data(), request->wWordLen);
      request->dwAnswer = test.answer;
      return test.fails;
    };
    LUMAWSetExplicitLearning(&engine, 1, 0);
    LUMAWDLMRegisterForRequests(&engine, callback, reinterpret_cast<uintptr_t>(this));
  }

  Words asked;
  bool answer = false;
  bool fails = false;
};

TEST_F(ModelLearning, TrustGrowsWithUse) {
  struct Case {
    uint8_t typedDelay, scannedDelay;
    std::vector<LearnOrigin> uses;
    std::vector<int> levels;  // after each
  };
  // A word starts at minus the delay for its origin, and OwnText uses the scanned one: a delay of
  // 4 gives -4 and a delay of 0 gives 0 at once. With 2 and 1, typing starts at -2, own text
  // leaves that alone, and three more typed uses give -1, 0 and 0. A first use in ScannedText
  // starts at -14 unless the scanned delay is 0.
  const Case cases[] = {
      {1, 1, {Chosen}, {0}},
      {2, 1, {TypedDelayed, OwnText, TypedDelayed, TypedDelayed, TypedDelayed}, {-2, -2, -1, 0, 0}},
      {0, 1, {TypedDelayed}, {0}},
      {1, 2, {ScannedText, ScannedText, ScannedText, OwnText, ScannedText, TypedDelayed}, {-14, -14, -14, -14, -2, -1}},
      {1, 3, {ScannedText, TypedDelayed, Edit}, {-14, -3, 0}},
      {1, 0, {ScannedText}, {0}},
      {0, 4, {OwnText, TypedDelayed}, {-4, 0}},
      {3, 0, {TypedDelayed, ScannedText}, {-3, 0}}};
  for (const Case& test : cases) {
    restart();
    LUMAWSetUDBDelayedReorder(&engine, test.typedDelay, test.scannedDelay);
    std::vector<int> levels;
    for (const LearnOrigin origin : test.uses) {
      learn(u"zorp", origin);
      levels.push_back(record(u"zorp")->source);
    }
    EXPECT_EQ(levels, test.levels);
    // A word is found only once its level has reached 0. Below that it is stored but still
    // pending.
    EXPECT_EQ(findWord(u"zorp") == LUMSTATUS_NONE, levels.back() == 0);
  }
}

TEST_F(ModelLearning, CountsFollowTheChange) {
  // Neither lowering an unknown word nor a scan with noCreate may create a record.
  learn(u"zorp", TypedDelayed, -1);
  _LUMAW_DLM_ScanSpan(engine, u"zorp", {.change = 1, .origin = Chosen, .noCreate = true});
  EXPECT_EQ(words(), "");
  // A change of 0 creates the word with count 1, and the second one leaves that count alone. Then
  // +1 makes it 2 and lifts the level to 0, -1 gives 1, and the last -1 removes the word together
  // with its bigram.
  learn(u"zorp", TypedDelayed, 0);
  learn(u"zorp", TypedDelayed, 0);
  EXPECT_EQ(words(), "zorp:1:-1");
  learn(u"zorp", TypedDelayed, 1);
  EXPECT_EQ(successorsAfter({u"so"}), "zorp:2");
  learn(u"zorp", TypedDelayed, -1);
  EXPECT_EQ(words(), "zorp:1:0");
  learn(u"zorp", TypedDelayed, -1);
  EXPECT_EQ(words(), "");
  EXPECT_EQ(block.nGramTables[0].entryCount, 0);

  EXPECT_EQ(learn(u"zorp", Chosen, 2), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(learn(std::u16string(65, u'a')), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(learn(u"one t\xD800o three"), LUMSTATUS_INVALID_CHARS);
  // Learning stops at the unpaired surrogate, but what came before is kept: "one" is stored and
  // "three" is never reached.
  EXPECT_EQ(words(), "one:1:0");
}

TEST_F(ModelLearning, ACapitalAtASentenceStartProvesNothing) {
  setContext(u"Yes. ");
  // After "Yes. " any word would have a capital, so two uses bring "Zorp" only to -13. "ZIP" is
  // all capitals, which its position does not explain, and it reaches 0 with one use.
  learn(u"Zorp");
  learn(u"Zorp");
  learn(u"ZIP");
  EXPECT_EQ(words(), "ZIP:1:0 Zorp:2:-13");
  setContext(u"so ");
  learn(u"Zorp", ScannedText);
  EXPECT_EQ(record(u"Zorp")->source, -14);
}

TEST_F(ModelLearning, ADeletedWordReturnsOnlyWhenTheUserWritesIt) {
  learn(u"Zorp zorp");
  deleteWord(u"zorp");
  // The word was never learned, and deleting it still stores a record at level -15, which keeps it
  // from being picked up later.
  deleteWord(u"x");
  learn(u"zorp", ScannedText);
  // The scan leaves "zorp" at -15. Only the user's own text below lifts it to -1, and the record
  // takes the new spelling "ZORP".
  EXPECT_EQ(words(), "x:5:-15 zorp:1:-15");
  EXPECT_EQ(successorsAfter({u"so"}), "");
  learn(u"ZORP", OwnText);
  EXPECT_EQ(words(), "x:5:-15 ZORP:1:-1");
  learn(u"x");
  // The flag falls only now, because "x" was the last word still marked as deleted.
  EXPECT_FALSE(block.hasDeletedWords);
}

TEST_F(ModelLearning, AWordIsCreditedToTheLanguageThatKnowsIt) {
  useDatabases({u"both", u"Paris", u"etc."}, {u"both", u"chat"});
  useHostWords({u"Brand"});
  apply(joined({wordEvent(u"hosted", 1, -1, 300), wordEvent(u"deux", 1, -2, 0, kFrench),
                wordEvent(u"drei", 1, -2, 0, 0x0107), wordEvent(u"vier", 1, 0, 0, 0x0107)}));
  addWord(u"mine");
  struct Case {
    SymbView word;
    LearnOrigin origin;
    LdbNum language;
    int level;
  };
  // Level 3 means that the word is known exactly as typed, and 2 that it is known only with other
  // capitals, like "paris" for "Paris". "both" is in both lists and goes to the primary language.
  // "deux" and "drei" are still pending and keep their own language, while "vier", already at 0,
  // is credited to English.
  const Case cases[] = {{u"both", TypedDelayed, kEnglish, 3},  {u"paris", TypedDelayed, kEnglish, 2},
                        {u"chat", TypedDelayed, kFrench, 3},   {u"etc.", TypedDelayed, kEnglish, 3},
                        {u"brand", TypedDelayed, kEnglish, 2}, {u"hosted", Chosen, kEnglish, 3},
                        {u"deux", TypedDelayed, kFrench, -1},  {u"drei", OwnText, 0x0107, -2},
                        {u"vier", TypedDelayed, kEnglish, 0},  {u"mine", TypedDelayed, kEnglish, 0}};
  for (const Case& test : cases) {
    learn(test.word, test.origin);
    const LUMAWDLMWordRecord& newest = block.words[1];  // behind the explicit word
    EXPECT_EQ(spelling(newest), narrow(test.word));
    EXPECT_EQ(newest.language, test.language) << spelling(newest);
    EXPECT_EQ(newest.source, test.level) << spelling(newest);
  }
  // The third argument decides whether "Chat" may match the stored "chat" despite the capital.
  EXPECT_FALSE(_LUMAW_DLM_FindWordEx(engine, u"Chat", false, false));
  EXPECT_TRUE(_LUMAW_DLM_FindWordEx(engine, u"Chat", true, false));

  // No list knows "neuf", so the active language alone decides, and that is now the second one.
  wordSymb.bSecondLanguageActive = true;
  learn(u"neuf");
  EXPECT_EQ(record(u"neuf")->language, kFrench);
}

TEST_F(ModelLearning, TheHostDecidesWhenItIsAsked) {
  learn(u"pending", TypedDelayed);
  LUMAWSetExplicitLearning(&engine, 1, 0);
  // Explicit learning is on but no callback is registered yet, so the word is neither asked about
  // nor learned.
  learn(u"unasked");
  askHost();
  learn(u"no no");
  fails = true;
  learn(u"later later");
  learn(u"scanned", OwnText);
  // A refusal holds for the repeated "no", so that is one question. A failed call settles nothing,
  // so "later" is asked about both times. Own text is learned without asking.
  EXPECT_EQ(asked, (Words{u"no", u"later", u"later"}));
  EXPECT_EQ(words(), "scanned:1:-1 pending:1:-1");

  // The three questions got the ids 1 to 3. This takes "no" by its id, and the next call takes the
  // last one, "later".
  EXPECT_EQ(LUMAWDLMExplicitLearningAddRecentWord(&engine, 1), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWDLMExplicitLearningAddLastWord(&engine), LUMSTATUS_NONE);
  // Ids 1 and 3 are used up, and 0 and 4 were never given out. Id 2, the first "later", stays open
  // and is left out here.
  for (const uint32_t id : {0, 1, 3, 4}) {
    EXPECT_EQ(LUMAWDLMExplicitLearningAddRecentWord(&engine, id), LUMSTATUS_BAD_PARAM);
  }

  fails = false;
  answer = true;
  setContext(u"");
  // Even with a change of 0 the host's yes lifts "pending" from -1 to 0, and it admits "Yes" at 0
  // despite its capital at a sentence start.
  learn(u"Yes pending", TypedDelayed, 0);
  EXPECT_EQ(words(), "pending:1:0 Yes:1:0 later:1:0 no:1:0 scanned:1:-1");

  answer = false;
  // Three earlier questions, two for "Yes pending" and these thirteen make 18. Word 18 takes the
  // place of word 2, so sixteen are remembered.
  for (size_t i = 0; i < 13; ++i) learn(numberedWord(i));
  EXPECT_EQ(LUMAWDLMExplicitLearningAddRecentWord(&engine, 2), LUMSTATUS_BAD_PARAM) << "overwritten by the 18th";
}

TEST_F(ModelLearning, TokensLoseThePunctuationAroundThem) {
  // These three words contain marks that would otherwise be cut off or rule the token out. Because
  // they are known, "yahoo!" keeps its mark, "a/b," loses only the comma, and "(inc.)" loses only
  // the brackets.
  addWord(u"Yahoo!");
  addWord(u"a/b");
  addWord(u"inc.");
  struct Case {
    SymbView token, word;
    size_t leading, trailing;
  };
  // The numbers count the units removed at each end, so the second token loses two in front and
  // three behind. An empty word means that nothing is left to learn, as with "x=y." and "a@b@c".
  const Case cases[] = {{u"word.", u"word", 0, 1},  {u"(\"word\"),", u"word", 2, 3},
                        {u"word:", u"word", 0, 1},  {u".word.!", u"word", 1, 2},
                        {u"don't", u"don't", 0, 0}, {u"?", u"?", 0, 0},
                        {u";", u"", 0, 1},          {u"&", u"", 0, 0},
                        {u":-)", u":-)", 0, 0},     {u"www.x/y.", u"www.x/y.", 0, 0},
                        {u"@me!", u"@me", 0, 1},    {u"yahoo!", u"yahoo!", 0, 0},
                        {u"(inc.)", u"inc.", 1, 1}, {u"x=y.", u"", 0, 1},
                        {u"a/b,", u"a/b", 0, 1},    {u"a@b@c", u"", 0, 0},
                        {u"a..b", u"", 0, 0},       {u"(555)123-4567", u"(555)123-4567", 0, 0}};
  for (const Case& test : cases) {
    const dlm::TrimmedToken trimmed = dlm::_LUMAW_DLM_TrimToken(engine, kEnglish, test.token, Chosen);
    EXPECT_EQ(std::tuple(narrow(trimmed.word), trimmed.leading, trimmed.trailing),
              std::tuple(narrow(test.word), test.leading, test.trailing))
        << narrow(test.token);
  }
  // For an edit the token is taken as it stands, although the same letters gave no word above.
  EXPECT_EQ(dlm::_LUMAW_DLM_TrimToken(engine, kEnglish, u"x=y", Edit).word, u"x=y");
}

TEST_F(ModelLearning, OddTokensAreLearnedOnlyFromTheUsersOwnText) {
  learn(u"soooo 12:30 www.x.org");
  EXPECT_EQ(words(), "");
  learn(u"soooo 12:30 www.x.org", OwnText);
  EXPECT_EQ(block.wordCount, 3);
}

TEST_F(ModelLearning, AMarkBesideAWordIsAWordOfItsOwn) {
  learn(u"yes, (no) end. Next");
  // The list runs from newest to oldest. The comma and the full stop become words, while the
  // brackets around "no" leave no trace.
  EXPECT_EQ(words(), "Next:1:0 .:1:0 end:1:0 no:1:0 ,:1:0 yes:1:0");
  // Contexts are named from the nearest word backwards, so this is the text "so yes".
  EXPECT_EQ(successorsAfter({u"yes", u"so"}), ",:1");
  EXPECT_EQ(successorsAfter({u","}), "no:1");
  EXPECT_EQ(successorsAfter({u"."}), "Next:1");
  EXPECT_EQ(successorsAfter({u".", u"end"}), "") << "a context ends at the start of its sentence";
}

TEST_F(ModelLearning, ContextWordsAreNormalised) {
  // Sets the text and joins its context words, nearest first, with a space after each. With
  // `marked` false the sentence marks are left out, as the second expectation shows.
  const auto prepared = [this](SymbView text, LdbNum language = kEnglish, bool marked = true) {
    setContext(text);
    std::string result;
    for (const auto& each : dlm::_LUMAW_DLM_GetContextWords(engine, language, marked)) {
      result += narrow(each.word.text()) + ' ';
    }
    return result;
  };
  // An empty text counts as the start of a sentence and gives the full stop that would have ended
  // the one before.
  EXPECT_EQ(prepared(u""), ". ");
  EXPECT_EQ(prepared(u"a b", kEnglish, false), "b a ");
  // Read backwards, "~" is skipped, "#Tag" loses its capital and "yes" its brackets. The walk ends
  // with "!", so "no" is not reached.
  EXPECT_EQ(prepared(u"no! (yes) ~ #Tag @"), "@ #tag yes ! ");
  // In English '"' and ',' end sentences: at the end of a word they stay and end the context, at its start they go.
  for (const auto& [text, words] : std::initializer_list<std::pair<SymbView, std::string>>{
           {u"no! \"hello", "hello ! "},
           {u"he said \"hello", "hello said he . "},
           {u"no! ,hello", "hello ! "},
           {u"no! (hi)", "hi ! "},
           {u"no! \"", "\" "},
           {u"no! (\"", "\" "},  // the leading strip stops at a lone terminal mark
           {u"no! \",", ", "},
           {u"no! hi\"", "\" "},
           {u"no! ((", "! "}}) {
    EXPECT_EQ(prepared(text), words) << narrow(text);
  }
  // From right to left: "a=b" is unknown, "4.5" is a number with punctuation, and 2, 3, 11 and 21
  // are sorted by their English ordinal endings, so 11 gets TH and 21 gets ST. In French below, 21
  // is a plain number.
  EXPECT_EQ(prepared(u"21 11 3 2 4.5 a=b"), "<UNK> <NUMPUNCT> <NUM-ND> <NUM-RD> <NUM-TH> <NUM-ST> ");
  EXPECT_EQ(prepared(u"a; 21", kFrench, false), "<NUM> ");
  useDatabases({u"etc."}, {u"chat"});
  // The full stop belongs to "etc." because the English list has it in that form, so the walk goes
  // on to the one after "end".
  EXPECT_EQ(prepared(u"end. etc. so"), "so etc. . ");
}

TEST_F(ModelLearning, NoNGramSpansAChangeOfScript) {
  // The script changes from "so" to "мир" and from "труд" to "7x", and no pair is stored across
  // either border. The pairs within one script are.
  learn(u"мир труд 7x go", OwnText);
  EXPECT_EQ(successorsAfter({u"so"}), "");
  EXPECT_NE(successorsAfter({u"мир"}), "");
  EXPECT_EQ(successorsAfter({u"труд"}), "");
  EXPECT_EQ(successorsAfter({u"7x"}), "go:1");
}

TEST_F(ModelLearning, AScanLearnsATextOnce) {
  shared.languages.dwPrimaryLdbNum = 0;
  // The second round passes the same text and must change neither the counts nor the update
  // counter, because the hash of the text was remembered in the first.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(LUMAWDLMScanBuf(&engine, u"we go we go", 11, 0, 10, 9, 1, 1, 1), LUMSTATUS_NONE);
    EXPECT_EQ(words(), "go:2:-1 we:2:-1");
    EXPECT_EQ(block.updateCounter, 6U);
  }
  std::vector<uint32_t> contexts;
  for (const auto& entry : dlm::entriesOf(block.nGramTables[0])) contexts.push_back(entry.contextHash);
  EXPECT_EQ(contexts, (std::vector<uint32_t>{0x5A9432E5, 0x5A842EFF, 0x00B72D37}));
  EXPECT_EQ(successors(contexts[0]), "go:2");
  EXPECT_EQ(block.nGramTables[1].entryCount, 3);
  EXPECT_EQ(block.words[0].language, kEnglish);
  EXPECT_EQ(block.scannedHashes[0], 0x47FB8E54U);

  scan(u"we go we go", 9);
  EXPECT_EQ(words(), "go:4:-1 we:4:-1");
  EXPECT_EQ(block.scannedCount, 1);
}

TEST_F(ModelLearning, AScanKeepsToItsRangeAndLeavesTheLanguagesAlone) {
  shared.languages.dwSecondaryLdbNum = 0x0107;
  wordSymb.bSecondLanguageActive = true;
  const auto scanRange = [this](uint32_t start, uint32_t end, LdbNum language) {
    return LUMAWDLMScanBuf(&engine, u"un deux trois", 13, start, end, language, 0, 1, 0);
  };
  // The end is inclusive: units 3 to 10 are "deux tro", so the last word is cut short. "un" lies
  // before the range and is not learned, but it still serves as the context of "deux".
  EXPECT_EQ(scanRange(3, 10, kFrench), LUMSTATUS_NONE);
  EXPECT_EQ(words(), "tro:1:-14 deux:1:-14");
  EXPECT_EQ(record(u"tro")->language, kFrench);
  EXPECT_EQ(successorsAfter({u"un"}), "deux:1");
  EXPECT_EQ(shared.languages.dwPrimaryLdbNum, kEnglish);
  EXPECT_EQ(shared.languages.dwSecondaryLdbNum, 0x0107U);
  EXPECT_TRUE(wordSymb.bSecondLanguageActive);
  EXPECT_EQ(shared.context.wTextLen, 0);

  EXPECT_EQ(scanRange(13, 20, 0), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(scanRange(3, 2, 0), LUMSTATUS_BAD_PARAM);
  // A scan for a language that is not learned succeeds without effect, and its text is not
  // remembered as scanned.
  EXPECT_EQ(scanRange(0, 1, 17), LUMSTATUS_NONE);
  EXPECT_EQ(block.scannedCount, 1) << "that language is not learned";

  // The hashes form a ring of 20,000 places. "a" goes into the last one, the position wraps, and
  // "b" overwrites place 0. The hash of a single unit is that unit itself.
  block.scannedNext = 19'999;
  scan(u"a");
  scan(u"b");
  EXPECT_EQ(block.scannedCount, 20'000);
  EXPECT_EQ(block.scannedHashes[0], uint32_t{u'b'});
}

TEST_F(ModelLearning, WordsAreAddedOnPurposeEvenWithoutALanguage) {
  shared.languages.dwPrimaryLdbNum = 0;
  EXPECT_EQ(addWord(u"zorp!"), LUMSTATUS_NONE);
  EXPECT_EQ(block.updateCounter, 2U);
  // A word added on purpose keeps its mark and is found only with the same capitals. Single
  // letters are refused both here and when adding.
  EXPECT_EQ(findWord(u"zorp!"), LUMSTATUS_NONE);
  EXPECT_EQ(findWord(u"Zorp!"), LUMSTATUS_NO_MATCH);
  EXPECT_EQ(findWord(u"z"), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addWord(u"z"), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(addWord(u"a b"), LUMSTATUS_INVALID_CHARS);
  EXPECT_EQ(LUMAWDLMDeleteWord(&engine, nullptr, 1), LUMSTATUS_BAD_POINTER);
  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  EXPECT_EQ(findWord(u"zorp!"), LUMSTATUS_NO_MATCH);
}

TEST_F(ModelLearning, OnlyTheUsersOwnWordsAreEnumerated) {
  // Four of these are held back from the first pass: "listed" is a known word at level 3,
  // "pending" is not yet trusted, "host" belongs to a category, and "autre" has a language that is
  // not active until French becomes the secondary one.
  apply(joined({wordEvent(u"old"), wordEvent(u"listed", 1, 3), wordEvent(u"pending", 1, -1),
                wordEvent(u"host", 1, 0, 300), wordEvent(u"autre", 1, 0, 0, kFrench), wordEvent(u"new")}));
  addWord(u"added");
  std::array<LUMSYMB, kMaxWordLength> buffer{};
  uint16_t length = 0;
  const auto next = [&](bool forward) { return LUMAWDLMGetWord(&engine, buffer.data(), 64, &length, forward); };
  const auto all = [&](bool forward) {
    Words found;
    // A length of 0 starts a new pass, and the following calls go on from the word returned
    // before. Forward runs from the newest word to the oldest.
    for (length = 0; next(forward) == LUMSTATUS_NONE;) found.emplace_back(buffer.data(), length);
    EXPECT_EQ(next(forward), LUMSTATUS_NO_MATCH);
    return found;
  };
  EXPECT_EQ(all(true), (Words{u"added", u"new", u"old"}));
  shared.languages.dwSecondaryLdbNum = kFrench;
  EXPECT_EQ(all(false), (Words{u"old", u"autre", u"new", u"added"}));
  uint16_t count = 0;
  LUMAWDLMGetWordCount(&engine, &count);
  EXPECT_EQ(count, 4);

  addWord(u"fresh");
  // After a change the walk starts again at the newest word. The status reports this, but the word
  // is delivered all the same and the next call continues normally.
  EXPECT_EQ(next(true), LUMSTATUS_DB_CHANGED);
  EXPECT_EQ(SymbView(buffer.data(), length), u"fresh");
  EXPECT_EQ(next(true), LUMSTATUS_NONE);
  // The buffer must have room for the longest possible word, 64 units, however short the next one
  // is.
  EXPECT_EQ(LUMAWDLMGetWord(&engine, buffer.data(), 63, &length, 1), LUMSTATUS_BUFFER_TOO_SMALL);
}

}  // namespace
}  // namespace zo::test
