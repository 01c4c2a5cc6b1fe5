// The facade's options and other ways of typing, and the functions that only a service tool calls.
#include "host/host_fixture.h"
#include "host/maintenance.h"
#include "support/keyboard_files.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

class Options : public HostFixture {
 protected:
  void SetUp() override { startTyping(); }

  Words listFor(SymbView letters) {
    Zo_ClearAll();
    tap(letters);
    return candidates();
  }
};

TEST_F(Options, ShapeTheList) {
  Zo_SetContextBasedPD(1);  // until this is asked for, prediction brings correction with it
  EXPECT_THAT(listFor(u"hllo"), Contains(u"hello"));
  EXPECT_EQ(Zo_SetSpellCorrectionMode(0), LUMSTATUS_NONE);
  EXPECT_THAT(listFor(u"hllo"), Not(Contains(u"hello")));

  Zo_SetExactInList(LUMAW_EXACT_IN_LIST_DEFAULT);
  EXPECT_EQ(listFor(u"cst").at(Zo_GetActiveWordIndex()), u"cst");
  Zo_SetExactInList(LUMAW_EXACT_IN_LIST_OFF);
  EXPECT_THAT(listFor(u"cst"), Not(Contains(u"cst")));
  EXPECT_EQ(Zo_GetWordSrcType(0), LUMAW_SRC_TYPE_LDB);
}

TEST_F(Options, SwitchesIgnoreAnUnknownValue) {
  const Settings& settings = gIMEInfo.shared.settings;
  const std::pair<ZoStatus (*)(int32_t), const uint8_t*> switches[] = {
      {Zo_EnableWordComplete, &settings.bDBCompletion},
      {Zo_EnableWordStem, &settings.bDBStems},
      {Zo_EnableAutoDownshift, &settings.bDownshiftDefault},
  };
  for (const auto& [enable, setting] : switches) {
    for (const int32_t mode : {0, 1}) {
      enable(mode);
      enable(2);
      EXPECT_EQ(*setting, mode);
    }
  }
}

TEST_F(Options, ALockedCandidateStartsEveryLaterOne) {
  const Words shown = listFor(u"car");
  EXPECT_EQ(Zo_LockWord(static_cast<int32_t>(std::ranges::find(shown, u"cat") - shown.begin())), LUMSTATUS_NONE);
  EXPECT_EQ(Zo_ProcessKeyBySymbol(u's', 1), ZO_OK);
  EXPECT_EQ(exactWord(), u"cats");
  for (const std::u16string& word : candidates()) EXPECT_TRUE(word.starts_with(u"cat"));
}

TEST_F(Options, AContextThatIsFilledInCountsFromTheNextBuild) {
  EXPECT_EQ(Zo_ContextFill(u"on the ", 7), ZO_OK);
  EXPECT_EQ(Zo_BuildCandList(), ZO_OK);
  EXPECT_EQ(candidate(0), u"<cat>");
}

TEST_F(Options, ATextKeyboardTakesMultitapAndTurnsPages) {
  const std::string assets = data / "assets";
  std::filesystem::copy(sourcePath("app/assets"), assets, std::filesystem::copy_options::recursive);
  writeFile(assets + "/kyr_raw/kdb_0a09.txt", bytesOf(exampleTextKeyboard()));
  endProcess();
  ASSERT_EQ(initial(assets), 1);
  ASSERT_EQ(Zo_SetKdb(kExampleTextKeyboard, VEL_KIDNone, 0, 0.5f), ZO_OK);

  EXPECT_EQ(Zo_SetMultiTapMode(), LUMSTATUS_NONE);
  Zo_ProcessKey(0);
  Zo_ProcessKey(0);
  EXPECT_EQ(Zo_SetMultiTapWordDone(), LUMSTATUS_NONE);
  Zo_ProcessKey(0);
  EXPECT_EQ(Zo_SetAmbigiousMode(), LUMSTATUS_NONE);
  Zo_SetKdbPage(1);
  Zo_ProcessKey(0);
  EXPECT_EQ(exactWord(), u"äa1");
}

using Maintenance = Options;

TEST_F(Maintenance, ValidationTellsASoundImageFromADamagedOne) {
  Bytes image = writer::writeImage(english());
  const auto validate = [&] {
    const uint32_t ids[] = {0x0109, VEL_LIDNone};
    const int descriptors[] = {openImage(image), -1};
    const int32_t offsets[] = {kImageOffset, 0};
    const int32_t lengths[] = {static_cast<int32_t>(image.size()), 0};
    host::validateLDB(ids, descriptors, offsets, lengths);
  };
  EXPECT_THAT(logOf(validate), HasSubstr("validation [done]"));
  image.back() ^= 1;
  EXPECT_THAT(logOf(validate), HasSubstr("validation failure. (status=22)"));
  EXPECT_THAT(logOf([] { host::validateKDB(kQwerty); }), HasSubstr("validation [done]"));
}

TEST_F(Maintenance, TheVersionMarkIsDeletedWithEverySourceOnForAWhile) {
  ASSERT_EQ(addWord(u"\u0104!VEL_UDB_V0.4_JonasKarr"), ZO_OK);
  Zo_SetMDB(VEL_MDBTYPE_URL);
  host::addUDBWord_workaroundBegin();
  EXPECT_EQ(host::rmRUDBOldInfo(), LUMSTATUS_NONE);
  EXPECT_EQ(userWords(), u"");
  host::addUDBWord_workaroundEnd();
  EXPECT_EQ(currentMdbType, VEL_MDBTYPE_URL);
}

TEST_F(Maintenance, AJavaStringIsLoggedWithoutItsWideCharacters) {
  EXPECT_THAT(logOf([&] { host::printJstring(&jvm, static_cast<jstring>(jvm.text(u"éé€é"))); }),
              HasSubstr("text len = 4, text=[ééé]"));
}

}  // namespace
}  // namespace zo::test
