// The smart editor: cutting a text, the best path through a window, the check as a whole, and smart reselection.
#include "lum/smart_editor.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "choosing_fixture.h"
#include "sellist/editor/availability.h"
#include "sellist/editor/tokenizer.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// Cuts a text into pieces, searches the candidates of the pieces for the best path, and checks
// what the smart editor reports and reselects. Some tests fill a window with addPiece and read the
// winners from bestPath, without any text. Others write words into the history with wrote() and
// then run a check, where startCheck has to come before findNext and each findNext goes on from
// the last. The expectations rest on the small model that the fixture loads. A finding holds where
// a flagged word starts and what is offered for it.
struct Finding {
  uint32_t start = 0;
  Words candidates;
};

class SmartEditor : public ChoosingFixture {
 protected:
  // On its own "cat" is likelier than "vat", but "vat" follows "big" and precedes "leaks".
  SmartEditor() {
    // The n-gram entries count from zero in this list: "big" leads to 3, "vat"; "vat" to 4,
    // "leaks"; and "cat" to 0, "the".
    useLanguage({.words = {u"the", u"cat", u"big", u"vat", u"leaks", u"bat", u"'s", u"l'", u"o'clock"},
                 .ngrams = writer::NGramModel{.contexts = {{{u"big"}, {{3, -0.5f}}, -3.0f},
                                                           {{u"vat"}, {{4, -0.1f}}, -0.1f},
                                                           {{u"cat"}, {{0, -0.5f}}, -5.0f}}}});
    build();
  }

  // Puts a word into the history without teaching it to the model.
  void wrote(const Words& shown, size_t index = 0) {
    detach();
    keyboard.tapText(shown[index]);
    showList(shown);
    for (LUMAWPrivWordInfo& entry : list().records()) {
      // Equal input scores and real word ids leave the choice between the entries to the language
      // model.
      entry.fInputScore = 1.0f;
      entry.dwWordId = editorWordId(engine, entry.word());
    }
    select(index);
    clearInput();
    attach();
  }

  LUMStatus startCheck(SymbView text) {
    return LUMAWSmartEditorCheckText(&engine, keyboard.info(), text.data(), static_cast<uint32_t>(text.size()));
  }

  LUMStatus findNext(Finding& finding) {
    uint16_t length = 0;
    uint8_t count = 0, changed = 0;
    const LUMStatus status =
        LUMAWSmartEditorFindNextError(&engine, keyboard.info(), &finding.start, &length, &count, &changed);
    finding.candidates.clear();
    // Reads until the getter reports a failure; the number read must then match the count that was
    // returned.
    for (LUMAWWordInfo word;
         !LUMAWSmartEditorSelListGetWord(&engine, static_cast<uint8_t>(finding.candidates.size()), &word);) {
      finding.candidates.emplace_back(word.word());
    }
    EXPECT_EQ(finding.candidates.size(), count);
    EXPECT_EQ(changed, status == LUMSTATUS_NONE);
    return status;
  }

  std::vector<uint32_t> errorsIn(const std::u16string& text) {
    EXPECT_EQ(startCheck(text), LUMSTATUS_NONE);
    std::vector<uint32_t> starts;
    Finding finding;
    while (findNext(finding) == LUMSTATUS_NONE) starts.push_back(finding.start);
    // The loop ends on any failure, so one more call makes sure that it was the end of the text.
    EXPECT_EQ(findNext(finding), LUMSTATUS_OUT_OF_RANGE);
    return starts;
  }

  void addPiece(const std::vector<std::pair<SymbView, float>>& candidates) {
    // Clears what an earlier window left in the slot. Nothing checks the room here: a test may add
    // up to kSmartEditWindowSize pieces before bestPath starts over.
    LUMAWSmartEditWord& piece = window.aSmartEditWords[window.bSmartEditWordCount++] = {};
    for (const auto& [text, score] : candidates) {
      piece.abOrder[piece.bCandCount] = piece.bCandCount;
      LUMAWSmartEditCand& candidate = piece.asCands[piece.bCandCount++];
      candidate.setText(text);
      candidate.fScore = score;
      candidate.dwWordId = editorWordId(engine, text);
    }
  }

  // The top candidates after the search, which starts a new window.
  Words bestPath() {
    EXPECT_EQ(_LUMAWSmartEditFindBestPath(&engine, nullptr, nullptr, &window, &changedCount), LUMSTATUS_NONE);
    Words best;
    for (const LUMAWSmartEditWord& piece : window.words()) best.emplace_back(piece.atRank(0).text());
    // Only the count is reset. The pieces stay readable, and tests look at their order and
    // severity afterwards.
    window.bSmartEditWordCount = 0;
    return best;
  }

  LUMStatus smartReselect(SymbView text, uint32_t start, uint16_t length) {
    uint8_t total = 0;
    return LUMAWSmartReselect(&engine, keyboard.info(), text.data(), static_cast<uint32_t>(text.size()), start, length,
                              &total, &defaultIndex, &bestIndex, nullptr, nullptr);
  }

  LUMAWSmartEditWindow window{};
  uint8_t changedCount = 0;
  uint8_t bestIndex = 0;
};

TEST_F(SmartEditor, CutsPunctuationOffAndSplitsWhereTheDatabaseDoes) {
  // A piece is split at an apostrophe only where the half with the apostrophe is a database word,
  // as "'s" and "l'" are. "o'clock" is one itself and stays whole, and in "l's" the front half
  // wins.
  const std::pair<SymbView, Words> cases[] = {
      {u" (cat), ...\n big", {u"(", u"cat", u")", u",", u".", u".", u".", u"big"}},
      {u"\"cat's\"", {u"\"", u"cat", u"'s", u"\""}},
      {u"l'eau l's", {u"l'", u"eau", u"l'", u"s"}},
      {u"o'clock cat'x d'eau a", {u"o'clock", u"cat'x", u"d'eau", u"a"}},
      {u"  ", {}},
  };
  for (const auto& [text, expected] : cases) {
    Words pieces;
    LUMAWSmartEditTokenizer tokenizer = tokenizerFor(text);
    while (const auto piece = _LUMAWSmartEditTokenize(engine, tokenizer)) pieces.emplace_back(*piece);
    EXPECT_EQ(pieces, expected);
  }
}

TEST_F(SmartEditor, AmongUnknownWordsTheListScoreDecidesAndTheLaterOfEqualsWins) {
  addPiece({{u"aa", 1}, {u"bb", 10}});
  EXPECT_EQ(bestPath(), Words{u"bb"});
  EXPECT_EQ(changedCount, 1);
  EXPECT_EQ(window.aSmartEditWords[0].dwSeverity, 16'777'215U);

  addPiece({{u"aa", 10}, {u"bb", 1}});
  EXPECT_EQ(bestPath(), Words{u"aa"});
  EXPECT_EQ(changedCount, 0);
  addPiece({{u"aa", 1}, {u"bb", 1}});
  EXPECT_EQ(bestPath(), Words{u"bb"});

  addPiece({{u"aa", 2}, {u"bb", 10}});
  // Ten against two would win, but a completion does not get by on its list score.
  window.aSmartEditWords[0].asCands[1].bKind = SmartEditCandKind::Completion;
  EXPECT_EQ(bestPath(), Words{u"aa"});

  // A piece without candidates breaks the path, so the piece behind it keeps its first candidate
  // despite the scores.
  addPiece({});
  addPiece({{u"aa", 1}, {u"bb", 10}});
  EXPECT_EQ(bestPath().back(), u"aa");
}

TEST_F(SmartEditor, RefusesAWindowWhoseCountsPassItsRoom) {
  LUMAWSmartEditCand longWord{};
  longWord.wLength = kMaxWordLength + 1;
  const std::pair<const char*, std::function<void(LUMAWSmartEditWindow&)>> cases[] = {
      {"pieces", [](LUMAWSmartEditWindow& w) { w.bSmartEditWordCount = kSmartEditWindowSize + 1; }},
      {"candidates", [](LUMAWSmartEditWindow& w) { w.aSmartEditWords[1].bCandCount = kMaxSmartEditCands + 1; }},
      {"rank", [](LUMAWSmartEditWindow& w) { w.aSmartEditWords[1].abOrder[1] = 2; }},
      {"symbols", [](LUMAWSmartEditWindow& w) { w.aSmartEditWords[0].asCands[1].wLength = kMaxWordLength + 1; }},
  };
  for (const auto& [what, spoil] : cases) {
    window = {};
    for (size_t i = 0; i < kSmartEditWindowSize; ++i) addPiece({{u"aa", 1}, {u"bb", 10}});
    spoil(window);
    const LUMAWSmartEditWindow before = window;
    // Not 0, so that the check below sees it being reset.
    changedCount = 7;
    EXPECT_EQ(_LUMAWSmartEditFindBestPath(&engine, nullptr, nullptr, &window, &changedCount), LUMSTATUS_BAD_PARAM)
        << what;
    EXPECT_EQ(changedCount, 0) << what;
    EXPECT_EQ(std::memcmp(&before, &window, sizeof window), 0) << what;
  }

  window = {};
  for (size_t i = 0; i < kSmartEditWindowSize; ++i) addPiece({{u"aa", 1}, {u"bb", 10}});
  EXPECT_EQ(_LUMAWSmartEditFindBestPath(&engine, &longWord, nullptr, &window, &changedCount), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(_LUMAWSmartEditFindBestPath(&engine, nullptr, &longWord, &window, &changedCount), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(bestPath(), Words(kSmartEditWindowSize, u"bb")) << "a full window is searched";
}

TEST_F(SmartEditor, ALaterWordCanOverturnTheChoiceThatLookedBest) {
  addPiece({{u"cat", 1}, {u"bat", 1}, {u"vat", 1}});
  EXPECT_EQ(bestPath(), Words{u"cat"}) << "as the last word";

  detach();
  LUMAWEnableDBs(&engine, LUMAW_DB_DLM);
  addPiece({{u"cat", 1}, {u"bat", 1}, {u"vat", 1}});
  addPiece({{u"leaks", 1}});
  EXPECT_EQ(bestPath(), (Words{u"vat", u"leaks"}));
  // "vat" was candidate 2 and now leads, with "cat" and "bat" behind it; the last two places are
  // unused.
  EXPECT_THAT(window.aSmartEditWords[0].abOrder, ElementsAre(2, 0, 1, 0, 0));
  EXPECT_EQ(window.aSmartEditWords[0].dwSeverity, 268'435'455U * 3);  // a bigram behind it
}

TEST_F(SmartEditor, ACandidateOfTwoWordsLeavesNoTraceInTheContextOfTheNext) {
  addPiece({{u"the", 1}});
  // "vat" comes right after a candidate that ends in "big". If that word stayed in the context,
  // "vat" would be raised and beat "cat".
  addPiece({{u"cat", 1}, {u"leaks big", 1}, {u"vat", 1}});
  EXPECT_EQ(bestPath().back(), u"cat");

  addPiece({{u"big cat", 1}, {u"big vat", 1}});
  EXPECT_EQ(bestPath().back(), u"big vat");
}

TEST_F(SmartEditor, TheLearnedModelCountsButNotForTheTextItself) {
  const auto better = [&] {
    addPiece({{u"the", 1}});
    // "zork" starts ahead on its list score, so what was learned has to outweigh that. Both words
    // follow "the" equally often until the last scan.
    addPiece({{u"zork", 1.05f}, {u"blorb", 1}});
    return bestPath().back();
  };
  for (int i = 0; i < 4; ++i) scan(u"the zork and the blorb");
  EXPECT_EQ(better(), u"blorb");
  scan(u"the zork");
  EXPECT_EQ(better(), u"zork");
}

TEST_F(SmartEditor, FlagsWordsOfTheHistoryUnlessTheUserPickedThem) {
  const std::u16string text = u"the cat, the big cat";
  EXPECT_THAT(errorsIn(text), ElementsAre());

  wrote({u"cat", u"bat", u"vat"});
  startCheck(text);
  Finding finding;
  EXPECT_EQ(findNext(finding), LUMSTATUS_NONE);
  // 17 is the second "cat", the one after "big"; the first follows "the" and is left alone.
  EXPECT_THAT(finding, FieldsAre(17, Words{u"vat", u"cat", u"bat"}));
  EXPECT_EQ(wordSymb.bSymbCount, 0);

  wrote({u"bat", u"cat", u"vat"}, 1);
  EXPECT_THAT(errorsIn(text), ElementsAre());
}

TEST_F(SmartEditor, TheNextWordExposesATapThatFellBetweenTwoKeys) {
  const LUMTracePoint_s c = keyboard.centreOf(u'c');
  // Keys are 30 apart, so 13 to the right of the centre of "c" is just short of the border to "v".
  keyboard.tap(static_cast<uint16_t>(c.x + 13), static_cast<uint16_t>(c.y));
  keyboard.tapText(u"at");
  ASSERT_EQ(build().at(defaultIndex), u"cat");
  select(defaultIndex);
  clearInput();

  EXPECT_THAT(errorsIn(u"cat the"), ElementsAre());
  EXPECT_THAT(errorsIn(u"cat leaks"), ElementsAre(0));
}

TEST_F(SmartEditor, TakesTheDefaultFirstAndNoAlternativesToAMark) {
  showList({u"ty", u"tu", u"to", u"toy", u"a", u"b"});
  shared.list.dwDefaultIndex = 1;
  list().at(0).setSubstitution(u"thank you");
  list().at(2).bIsSpellCorrection = true;
  list().at(3).wCompletionLen = 1;
  LUMAWSmartEditWord piece;
  _LUMAWSmartEditPopulateSelLstFromCore(&engine, &piece, false);
  // Six entries are listed, but a piece has room for five.
  EXPECT_EQ(piece.bCandCount, 5);
  EXPECT_THAT(std::tuple(piece.atRank(0).text(), piece.atRank(1).text(), piece.atRank(2).bKind, piece.atRank(3).bKind),
              FieldsAre(u"tu", u"thank you", SmartEditCandKind::Correction, SmartEditCandKind::Completion));

  showList({u",", u"m"});
  _LUMAWSmartEditPopulateSelLstFromCore(&engine, &piece, false);
  EXPECT_EQ(piece.bCandCount, 1);
}

TEST_F(SmartEditor, GoesOnThroughWindowsLinksAndOtherReselections) {
  wrote({u"cat", u"vat"});
  std::u16string text;
  for (size_t i = 0; i < 2 * kSmartEditWindowSize - 1; ++i) text += u"the ";
  const auto first = static_cast<uint32_t>(text.size() + 4);
  // Its "big" closes the window before, so the context has to carry over. The link is 65539 long,
  // which 16 bits would turn into 3.
  text += u"big cat " + std::u16string(0x10000 + 3, u'x') + u" big cat";  // the first "cat" opens a window
  const auto second = static_cast<uint32_t>(text.size() - 3);
  EXPECT_THAT(errorsIn(text), ElementsAre(first, second));

  text = u"big cat " + text;
  Finding finding;
  startCheck(text);
  findNext(finding);
  // A reselection in another text, in the middle of the check, must not move it on or end it. The
  // eight symbols put in front shift the next finding by 8.
  smartReselect(u"a cat leaks", 2, 3);
  EXPECT_EQ(findNext(finding), LUMSTATUS_NONE);
  EXPECT_EQ(finding.start, first + 8);
}

TEST_F(SmartEditor, AnEntryOfTwoWordsLeadsIntoWhatFollowsWithItsSecond) {
  wrote({u"bat", u"big cat", u"big vat"});
  EXPECT_EQ(smartReselect(u"the bat leaks the", 4, 3), LUMSTATUS_NONE);
  // "leaks" is likely after "vat", so "big vat" passes "big cat"; the selected word stays first.
  EXPECT_EQ(listWords(), (Words{u"bat", u"big vat", u"big cat"}));
}

TEST_F(SmartEditor, NeedsATextTheModelAndOneLanguage) {
  Finding finding;
  // Nothing was started yet, which has a status of its own; the blank text below is valid and has
  // no findings.
  EXPECT_EQ(findNext(finding), LUMSTATUS_NO_INIT);
  EXPECT_THAT(errorsIn(u" \n "), ElementsAre());
  LUMAWWordInfo word;
  EXPECT_EQ(LUMAWSmartEditorSelListGetWord(&engine, 0, &word), LUMSTATUS_ERROR);

  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  EXPECT_EQ(startCheck(u"cat"), LUMSTATUS_STORE_EXCLUSIVE);
  LUMAWEnableDBs(&engine, LUMAW_DB_DLM);
  const writer::Language english{.words = {u"the"}, .ngrams = writer::NGramModel{}};
  useLanguages(english, {.ldbNum = kFrench, .words = {u"le"}});
  EXPECT_EQ(startCheck(u"cat"), LUMSTATUS_STORE_EXCLUSIVE);
  useLanguage({.ldbNum = 0x011E, .words = {u"the"}, .ngrams = writer::NGramModel{}});  // Thai
  EXPECT_EQ(startCheck(u"cat"), LUMSTATUS_STORE_EXCLUSIVE);
  // Back to a single language with a model, the same text is accepted, so the refusals left
  // nothing behind.
  useLanguage(english);
  EXPECT_EQ(startCheck(u"cat"), LUMSTATUS_NONE);
}

TEST_F(SmartEditor, SmartReselectionOrdersTheOtherEntriesByBothContexts) {
  wrote({u"bat", u"zork", u"vat", u"cat"});
  const std::u16string link(65, u'x');
  // 65 letters are too many for a word. As a neighbour such a link only ends the context: "leaks"
  // counts in front of it and not behind it.
  const std::pair<std::u16string, Words> cases[] = {
      {u"the bat", {u"bat", u"cat", u"vat", u"zork"}},
      {u"big bat", {u"bat", u"vat", u"cat", u"zork"}},
      {u"the bat leaks " + link, {u"bat", u"vat", u"cat", u"zork"}},
      {u"the bat " + link + u" leaks", {u"bat", u"cat", u"vat", u"zork"}},
  };
  for (const auto& [text, order] : cases) {
    EXPECT_EQ(smartReselect(text, 4, 3), LUMSTATUS_NONE);
    EXPECT_EQ(listWords(), order) << narrow(text);
    EXPECT_THAT(std::pair(defaultIndex, bestIndex), FieldsAre(0, 1));
    LUMAWWordInfo* word = nullptr;
    EXPECT_EQ(LUMAWSelLstGetWord(&engine, &word, 0), LUMSTATUS_NONE);
  }

  // In 32 bits this start plus 5 wraps to 3, which lies inside the text.
  EXPECT_EQ(smartReselect(u"a hello b", 0xFFFFFFFE, 5), LUMSTATUS_OUT_OF_RANGE);
  EXPECT_EQ(smartReselect(link, 0, 65), LUMSTATUS_ERROR);
  clearInput();
  LUMAWDisableDBs(&engine, LUMAW_DB_DLM);
  // With LUMAW_DB_DLM off the reselection still works, but the entries keep their old order.
  EXPECT_EQ(smartReselect(u"big bat", 4, 3), LUMSTATUS_NONE);
  EXPECT_EQ(listWords(), (Words{u"bat", u"zork", u"vat", u"cat"}));
  EXPECT_EQ(bestIndex, 0);
}

}  // namespace
}  // namespace zo::test
