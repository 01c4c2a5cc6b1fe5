// Typing through the facade, with the keyboards, word lists and options that it sets up.
#include "host/host_fixture.h"

#include "host/maintenance.h"
#include "host/word_lists.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Drives the facade's Zo_ calls and checks the statuses they return, the candidates they offer and
// the state they leave in gIMEInfo. A Typing test starts from startTyping(), taps or traces
// letters and reads the candidates, with Zo_ClearAll() between one word and the next. A Keyboards
// test starts from restart(), writes a layout as text into the data folder, loads it with
// Zo_SetKdb() and reads the keys back from the current page. The engine's state is global, so the
// steps within a test depend on those before them and cannot be reordered freely.
class Typing : public HostFixture {
 protected:
  void SetUp() override { startTyping(); }

  std::u16string defaultWord() { return candidate(Zo_GetActiveWordIndex()); }

  // The acceptance goes by the index of the active candidate, so it has to be noted before
  // Zo_ClearAll() ends the input. The word must be the one that is active: the two are passed
  // separately and are not compared here.
  void commit(SymbView word) {
    EXPECT_EQ(Zo_NoteCandAccept(Zo_GetActiveWordIndex()), ZO_OK);
    EXPECT_EQ(Zo_NoteWordCommit(word.data(), static_cast<int32_t>(word.size())), ZO_OK);
    Zo_ClearAll();
  }

  // The letters must not be empty. The path has one point for the first letter and 20 for each one
  // after it, so "the" gives 1 + 2 * 20 = 41 points.
  static ZoStatus trace(SymbView letters) {
    constexpr uint32_t kSteps = 20;
    std::vector<LUMTracePoint_s> points{centreOf(letters.front())};
    for (const LUMSYMB letter : letters.substr(1)) {
      // A copy, not a reference: push_back() below may move the points.
      const LUMTracePoint_s from = points.back();
      const LUMTracePoint_s to = centreOf(letter);
      // Each point weighs both ends: step 5 is 15 parts of the start and 5 of the end, and step 20
      // lands on the next letter's centre.
      for (uint32_t step = 1; step <= kSteps; ++step) {
        points.push_back(
            {(from.x * (kSteps - step) + to.x * step) / kSteps, (from.y * (kSteps - step) + to.y * step) / kSteps});
      }
    }
    return Zo_ProcessTrace(points.data(), static_cast<uint32_t>(points.size()));
  }

  // The tap stands until Zo_PreRegCorrectDone() takes it back.
  static ZoStatus tapOnTrial(LUMSYMB letter) { return Zo_PreRegCorrect(centreOf(letter).x, centreOf(letter).y); }
};

// The brackets in a candidate enclose what was not typed, so a prediction, made before any tap, is
// bracketed whole.
TEST_F(Typing, CompletesCorrectsAndPredicts) {
  tap(u"hel");
  EXPECT_THAT(candidates(), Contains(u"hel<lo>"));
  std::array<LUMSYMB, kMaxCandidateText> text;
  // An index equal to the count is one past the last candidate and answers -1; a negative one
  // answers -2.
  EXPECT_EQ(Zo_GetWordByIndexNew(Zo_GetCandWordCount(), text.data()), -1);
  EXPECT_EQ(Zo_GetWordByIndexNew(-1, text.data()), -2);
  Zo_ClearAll();

  tap(u"teh");
  EXPECT_EQ(defaultWord(), u"the");
  EXPECT_TRUE(Zo_IsSCWord(Zo_GetActiveWordIndex()));
  commit(u"the");
  EXPECT_EQ(candidate(0), u"<cat>");
}

TEST_F(Typing, ShiftAppliesToSymbolsUnlessOneIsGiven) {
  Zo_SetShiftMode(ZO_CAPS_LOCK);
  // 7 is no shift mode, so caps lock stays in force.
  Zo_SetShiftMode(7);
  EXPECT_EQ(Zo_GetShiftMode(), ZO_CAPS_LOCK);
  // With kCurrentShift the symbol takes the mode set above; an explicit 0 overrides it, even under
  // caps lock.
  Zo_AddSymbolOnly(u'c', kCurrentShift);
  Zo_AddSymbolOnly(u'a', 0);
  EXPECT_EQ(gIMEInfo.wordSymb.sPositions[0].eShiftState, ShiftState::CapsLock);
  EXPECT_EQ(gIMEInfo.wordSymb.sPositions[1].eShiftState, ShiftState::None);
}

TEST_F(Typing, TheFirstBackspaceAfterAReselectionCounts) {
  tap(u"cat");
  commit(u"cat");
  ASSERT_EQ(Zo_ReselectWord(u"cat", 3), ZO_OK);
  // A backspace spent on merely ending the reselection would leave "cat" here.
  Zo_ClearOneChar();
  EXPECT_EQ(exactWord(), u"ca");
}

TEST_F(Typing, ATapOnTrialIsTakenBackOnce) {
  tap(u"ca");
  // With no tap on trial there is nothing to take back, so both letters must survive this.
  Zo_PreRegCorrectDone();
  EXPECT_EQ(tapOnTrial(u't'), ZO_OK);
  EXPECT_EQ(exactWord(), u"cat");
  Zo_PreRegCorrectDone();
  EXPECT_EQ(exactWord(), u"ca");
  tap(u"r");
  // The trial was already taken back, so a second call must not remove the r, which was tapped for
  // good.
  Zo_PreRegCorrectDone();
  EXPECT_EQ(exactWord(), u"car");
}

// In each block something is replaced between the trial tap and its taking back: the language
// data, the word list, the kind of field, the keyboard. Taking the tap back must undo the tap
// alone; putting back all the state from before it would revive what was replaced, such as a
// pointer to released language data.
TEST_F(Typing, ATapOnTrialDoesNotBringBackWhatWasReplaced) {
  tap(u"ca");
  tapOnTrial(u't');
  Zo_ReleaseBuffer();
  Zo_PreRegCorrectDone();
  EXPECT_EQ(gIMEInfo.engine.pLdbData, nullptr);

  tapOnTrial(u't');
  ASSERT_EQ(setLanguage({.words = {u"cab"}}), ZO_OK);
  Zo_PreRegCorrectDone();
  tap(u"b");
  EXPECT_EQ(defaultWord(), u"cab");

  tapOnTrial(u't');
  Zo_SetMDB(VEL_MDBTYPE_VOID);
  Zo_PreRegCorrectDone();
  EXPECT_FALSE(Zo_IsMDBEnabled());

  tapOnTrial(u't');
  Zo_SetKdb(0xFFFF, VEL_KIDNone, 1, 0.5f);
  Zo_PreRegCorrectDone();
  EXPECT_EQ(gIMEInfo.keyboard.dwFirstKdbNum, 0xFFFFu);
}

TEST_F(Typing, TracesFollowAKeyboardThatIsLoadedAgain) {
  Zo_EnableAutoSubstitute(0, ZO_SUBSTITUTIONS_BOTH);
  const auto traceThe = [&] {
    EXPECT_EQ(trace(u"the"), ZO_OK);
    EXPECT_EQ(defaultWord(), u"the");
    // Shows that the candidates were scored as a trace, and not reached some other way.
    EXPECT_TRUE(gIMEInfo.shared.list.bListTraceScored);
    Zo_ClearAll();
  };
  traceThe();

  // The same keyboard, with t and m changing places.
  const Bytes packaged = readFile(sourcePath("app/assets/kyr_raw/kdb_0109.cfg"));
  std::string text{packaged.begin(), packaged.end()};
  // The place of t is found before anything is replaced, since afterwards a search for 0x74 could
  // find the key that was m. It stays right because both codes are four characters long.
  const size_t t = text.find("0x74");
  text.replace(text.find("0x6d"), 4, "0x74").replace(t, 4, "0x6d");
  put("app_db/kdb_0109.cfg", bytesOf(text));
  // The number is the one already loaded, so the load must not be skipped as a repeat, and nothing
  // that tracing keeps of the old key positions may outlive it.
  ASSERT_EQ(Zo_SetKdb(kQwerty, VEL_KIDNone, 1, 0.5f), ZO_OK);
  traceThe();
}

TEST_F(Typing, UserSubstitutionsAreForLanguageNineOnly) {
  ASSERT_EQ(Zo_ASDBAddWord(u"brb", 3, u"be right back", 13), ZO_OK);
  tap(u"brb");
  EXPECT_THAT(candidates(), Contains(u"be right back"));

  // With expansion cleared in the engine, the substitution is no longer read from the candidates
  // but asked for through the native method, until it is reset for that word.
  LUMAWClearExpandAutoSubstitutions(&gIMEInfo.engine);
  Zo_ClearAll();
  tap(u"brb");
  const auto substitute = [&] {
    return FakeJvm::textOf(jvm.call<jobject>("nativeGetSubstituteString", Zo_GetActiveWordIndex()));
  };
  EXPECT_EQ(substitute(), u"be right back");
  Zo_ResetSubstituteWord(Zo_GetActiveWordIndex());
  EXPECT_EQ(substitute(), u"(null)");

  // A reference, so the checks below see the settings as each call leaves them.
  const Settings& settings = gIMEInfo.shared.settings;
  EXPECT_EQ(Zo_EnableAutoSubstitute(0, ZO_SUBSTITUTIONS_BOTH), ZO_OK);
  // The low byte of 0x010C is 12, the id given with it. Below, the same image offered as kEnglish
  // is refused.
  ASSERT_EQ(setLanguage({.ldbNum = 0x010C, .words = {u"le"}}, 12), ZO_OK);
  // The call succeeds although only the language's own substitutions come on; the user's stay off
  // for this language.
  EXPECT_EQ(Zo_EnableAutoSubstitute(1, ZO_SUBSTITUTIONS_BOTH), ZO_OK);
  EXPECT_TRUE(settings.bLdbAutoSubstitution);
  EXPECT_FALSE(settings.bUserDefinedAutoSubstitution);

  EXPECT_EQ(setLanguage({.ldbNum = 0x010C, .words = {u"le"}}, kEnglish), ZO_ERR_GENERAL);
  EXPECT_FALSE(settings.bUserDefinedAutoSubstitution);
}

TEST_F(Typing, NextWordsNeedContextPrediction) {
  // This clears it in the engine alone, and next-word prediction still reads as enabled. Only
  // turning it off through the facade takes next-word prediction along, which then cannot be
  // turned on by itself.
  LUMAWClearContextBasedPrediction(&gIMEInfo.engine);
  EXPECT_TRUE(Zo_IsNextWordPDEnabled());
  EXPECT_EQ(Zo_SetContextBasedPD(0), ZO_OK);
  EXPECT_FALSE(Zo_IsNextWordPDEnabled());
  EXPECT_EQ(Zo_SetNextWordPD(1), ZO_ERR_PD_REFUSED);

  EXPECT_THAT(logOf([] { Zo_EnableWordComplete(2); }), HasSubstr("[Zo_EnableWordComplete] Unknown value: newMode=2"));
  EXPECT_TRUE(gIMEInfo.shared.settings.bDBCompletion);
}

TEST_F(Typing, TheKindOfFieldChoosesTheWordSources) {
  Zo_SetMDB(VEL_MDBTYPE_CONTACT_NAME);
  tap(u"voi");
  EXPECT_THAT(candidates(), Contains(u"Voi<cemail>"));
  Zo_ClearAll();
  tap(u"hel");
  EXPECT_THAT(candidates(), Not(Contains(u"hel<lo>")));

  for (const int32_t type : {-1, 6}) {
    // Set afresh for each type, so that the void kind can only come from the bad value and not
    // from the round before.
    Zo_SetMDB(VEL_MDBTYPE_NORMAL);
    Zo_SetMDB(type);
    EXPECT_EQ(currentMdbType, VEL_MDBTYPE_VOID);
    EXPECT_FALSE(gIMEInfo.shared.settings.bLdbEnabled);
  }
}

TEST_F(Typing, WordListsEndAtAZeroOrAtTheBuffersEnd) {
  const auto wordsOf = [&](const std::u16string& file) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    put("app_db/list", {bytes, bytes + 2 * file.size()});
    EXPECT_EQ(host::RegisterKYRMDB("list"), ZO_OK);
    Words words;
    LUMSimpleWord word{};
    // The callback answers 0 for as long as it delivers a word; the cursor, which starts at 0,
    // carries the place in the list from call to call. 64 is the most units a word may have.
    for (uint32_t cursor = 0; !host::MDBCallback(nullptr, 0, 0, 64, word.sString.data(), &word.wLen, &cursor);) {
      words.emplace_back(word.text());
    }
    return words;
  };
  const std::u16string longest(64, u'x');
  EXPECT_THAT(wordsOf(u"one\r\ntwo\r\n"), ElementsAre(u"one", u"two"));
  // The length is given because the string would otherwise end at the zero: 3 units, the zero and
  // 7 more make 11.
  EXPECT_THAT(wordsOf({u"one\0 hidden", 11}), ElementsAre(u"one"));
  // A line of 66 units is cut to 64, and its last two do not become a word of their own.
  EXPECT_THAT(wordsOf(longest + u"yy\r\ntwo"), ElementsAre(longest, u"two"));
  // At two bytes a unit this makes MDB_Buff.size() bytes with neither a line break nor a zero to
  // stop at.
  EXPECT_THAT(wordsOf(std::u16string(MDB_Buff.size() / 2, u'x')), ElementsAre(longest));
}

class Keyboards : public HostFixture {
 protected:
  void SetUp() override { restart(); }

  // Each call overwrites the same file, so a test can load one layout after another under one
  // number.
  ZoStatus load(const std::string& text, float fraction = 0.5f) {
    put("app_db/kdb_0409.cfg", bytesOf(text));
    return Zo_SetKdb(0x0409, VEL_KIDNone, 1, fraction);
  }

  static Words keys() {
    Words symbs;
    for (const LUMKDBKey& key : gIMEInfo.keyboard.pCurrPage->keys()) symbs.emplace_back(key.symbs());
    return symbs;
  }

  // The number's low byte comes first: 0x09,0x04 is 0x0409. The key z spans 100 to 147 across,
  // which leaves room on its left for a key under test.
  const std::string head = "keyboard,0x09,0x04,480,320\nKey,1,0,100,0,147,79,1,0x7a\n";
};

TEST_F(Keyboards, ABadKeyIsLeftOut) {
  // Each line goes between the good keys z and y, and empty symbols mean that it alone is dropped.
  // Numbers keep their low 16 bits: 65546 is 65536 + 10, so that right edge is 10, and 0x10061
  // becomes 0x61, the letter a. A count below the codes present takes only the first ones; a count
  // above them drops the key.
  for (const auto& [line, symbs] : std::vector<std::pair<std::string, std::u16string>>{
           {"Key,5,0,0,0,10,10,2,0x61||62", u"ab"},
           {",,Key,5,0,0,0,10,10,1,0x61|0x62,ignored", u"a"},
           {"Key,5,0,0,0,65546,10,1,0x10061\r", u"a"},
           {"Key,5,0,0,0,10,10,3,0x61|0x62", u""},
           {"Key,5,0,0,0,10,10,0,0x61", u""},
           {"Key,5,0,0,0,10,10,99999999999,0x61", u""},
           {"Key,5,0,0,0,10,10,1", u""},
           {"Key,5,0,0,0,0000000010,10,1,0x61", u""},
           {"Key,5,0,0,0,100,10,1,0x61", u""},  // touches its neighbour
           {"key,5,0,0,0,10,10,1,0x61", u""},
           {"keyboard,0x09,0x04,0000000480,320", u""},
       }) {
    ASSERT_EQ(load(head + line + "\nKey,2,0,200,0,247,79,1,0x79"), ZO_OK) << line;
    EXPECT_EQ(keys(), (symbs.empty() ? Words{u"z", u"y"} : Words{u"z", symbs, u"y"})) << line;
  }
  EXPECT_THAT(logOf([&] { load("\n\n" + head + "\nKey,5,0,0,0,10,10,0,0x61"); }),
              HasSubstr("KeyCodesCount is 0. (KDB#0, dwKdbNum=0409, line#4, keyID=5)"));
}

TEST_F(Keyboards, PassesOverDoubledCommas) {
  ASSERT_EQ(load("keyboard,,0x09,0x04,,480,320\nKey,1,,0,100,0,147,79,1,0x7a\nKey,,2,0,200,0,247,79,,2,,0x79|0x59,"),
            ZO_OK);
  EXPECT_EQ(keys(), (Words{u"z", u"yY"}));
}

TEST_F(Keyboards, ABadPageFailsAndAMissingFileChangesNothing) {
  EXPECT_EQ(Zo_SetKdb(0x0509, VEL_KIDNone, 1, 0.5f), ZO_ERR_FILE_IO);
  EXPECT_EQ(Zo_SetKdb(VEL_KIDNone, kQwerty, 1, 0.5f), ZO_ERR_GENERAL);
  put("app_db/kdb_0b09.txt", bytesOf(head));
  put("app_db/kdb_0b09.cfg", bytesOf(head));
  EXPECT_EQ(Zo_SetKdb(0x0B09, VEL_KIDNone, 1, 0.5f), ZO_ERR_FILE_IO);  // text keyboards come from the assets only
  // The loads refused above left the keyboard from restart() in place, so it still takes keys.
  EXPECT_EQ(Zo_ProcessKeyOnly(0), ZO_OK);

  // From here the file is found but its page is bad: a header without its height, a second page
  // without keys, a fraction above 1. Such a failure leaves no usable keyboard, and keys are
  // refused until a good load.
  EXPECT_EQ(load("keyboard,0x09,0x04,480\nKey,1,0,0,0,47,79,1,0x7a"), ZO_ERR_ENGINE);
  EXPECT_EQ(load(head + "keyboard,0x09,0x04,480,320"), ZO_ERR_ENGINE);
  EXPECT_EQ(load(head, 1.5f), ZO_ERR_ENGINE);
  EXPECT_FALSE(gSTMIsActived);
  EXPECT_EQ(Zo_ProcessKeyOnly(1), ZO_ERR_ENGINE);
  EXPECT_EQ(load(head), ZO_OK);
  EXPECT_EQ(Zo_ProcessKeyOnly(1), ZO_OK);
}

TEST_F(Keyboards, TheSecondNeedsASecondLanguage) {
  // With one language set, the request succeeds but the second keyboard is dropped.
  ASSERT_EQ(Zo_SetKdb(kQwerty, 0xFFFF, 1, 0.5f), ZO_OK);
  EXPECT_EQ(gIMEInfo.keyboard.dwSecondKdbNum, VEL_KIDNone);

  const Bytes first = writer::writeImage(english());
  const Bytes second = writer::writeImage({.ldbNum = 0x010C, .words = {u"chat"}});
  const uint32_t ids[] = {kEnglish, 12};
  const int descriptors[] = {openImage(first), openImage(second)};
  const int32_t offsets[] = {kImageOffset, kImageOffset};
  const int32_t lengths[] = {static_cast<int32_t>(first.size()), static_cast<int32_t>(second.size())};
  ASSERT_EQ(Zo_SetLanguage(ids, descriptors, offsets, lengths), ZO_OK);
  ASSERT_EQ(Zo_SetKdb(kQwerty, 0xFFFF, 1, 0.5f), ZO_OK);
  EXPECT_EQ(gIMEInfo.keyboard.dwSecondKdbNum, 0xFFFFu);
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
  // The length is in bytes: four units of two bytes are 8.
  EXPECT_TRUE(Zo_isKnownWord(u"chat", 8));
  EXPECT_TRUE(Zo_isKnownWord(u"hello", 10));
  EXPECT_FALSE(Zo_isKnownWord(u"chien", 10));
}

TEST_F(Keyboards, ThePackagedOnesLoadWholeAndDumpAsTheyWereWritten) {
  EXPECT_EQ(keys().size(), 32u);
  ASSERT_EQ(Zo_SetKdb(kQwerty, VEL_KIDNone, 1, 0.5f), ZO_OK);
  EXPECT_EQ(keys().size(), 32u);
  const std::string dump = logOf(host::dumpKDBInfo);
  EXPECT_THAT(dump, HasSubstr("keyboard,0x9,0x1,480,320\n"));
  EXPECT_THAT(dump, HasSubstr("Key,4,0,192,0,239,79,1,0x74\n"));
  EXPECT_THAT(dump, HasSubstr("Key,29,4,72,240,335,319,1,0x20\n"));
}

}  // namespace
}  // namespace zo::test
