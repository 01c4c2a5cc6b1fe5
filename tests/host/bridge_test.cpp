// The natives: their registration, and what they make of bad arguments and of a virtual machine that refuses.
#include <numeric>

#include "host/host_fixture.h"
#include "host/jni/natives.h"
#include "ldb/search_index.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Bridge = HostFixture;

// Calls the natives by name through a fake virtual machine, as Java code would, and checks what
// they return and what they leave behind in the engine. Setting missingName makes a lookup of that
// name fail, and unpinnable marks the one array that cannot be pinned. The fixture starts the
// engine, types and lists the user's words; where a return value says too little, the tests read
// the host's global state. Most tests begin with startTyping(), while those about start-up and
// languages set up their own state.
constexpr jobject kNull = nullptr;

TEST_F(Bridge, RegistersEveryNativeOnTheFourClasses) {
  const std::string package = "com/vel/android/velime/KYRIME/";
  EXPECT_THAT(jvm.registrations,
              ElementsAre(Pair(package + "KYREngine", 67), Pair(package + "KYRIME", 67),
                          Pair(package + "util/KYRForProvider", 67), Pair(package + "util/KYRUDBHandler", 8)));
  // Methods are kept by name, so a native that several classes share counts once: the four classes
  // register 209 in all under 73 names.
  EXPECT_EQ(jvm.methods.size(), 73u);
  // A signature must match the Java declaration exactly, or the virtual machine refuses the
  // registration.
  for (const auto& [name, signature] : std::map<std::string, std::string>{
           {"nativeInitial", "(Landroid/content/res/AssetManager;)I"},
           {"nativeSetLanguage", "([I[Ljava/io/FileDescriptor;[J[J)V"},
           {"nativeSetKdb", "(IIZF)I"},
           {"nativeNoteWordChanged", "(Ljava/lang/String;IILjava/lang/String;)I"},
           {"nativeSMEfindNextError", "(Ljava/lang/Integer;Ljava/lang/Integer;Ljava/lang/Integer;)I"},
           {"nativeIsKnownWord", "([CI)I"},
           {"nativeSTMGetKeySymbol", "(II)C"},
           {"nativeIsMDBEnabled", "()Z"}}) {
    EXPECT_EQ(jvm.methods.at(name).signature, signature);
  }

  // The value is JNI_VERSION_1_4. With one class missing, loading must fail as a whole and return
  // JNI_ERR.
  EXPECT_EQ(jvm.loadLibrary(), 0x10004);
  jvm.missingName = package + "KYRIME";
  EXPECT_EQ(jvm.loadLibrary(), -1);
}

TEST_F(Bridge, RefusesEverythingUntilStartUpHasSucceeded) {
  EXPECT_EQ(initial(data.path()), -1);  // no fallback keyboard
  EXPECT_EQ(jvm.call("nativeInitial", kNull), -1);
  // Before start-up each native refuses in the manner of its return type: an error status, 0 for a
  // question or an index, null for an object.
  EXPECT_EQ(jvm.call("nativeSTMFlush"), ZO_ERR_GENERAL);
  EXPECT_EQ(addWord(u"zorp"), ZO_ERR_GENERAL);
  EXPECT_EQ(jvm.call("nativeIsKnownWord", jvm.text(u"a"), 1), 0);
  EXPECT_EQ(jvm.call("nativeGetActiveWordIndex"), 0);
  EXPECT_EQ(jvm.call<jobject>("nativeGetWCLString"), kNull);

  EXPECT_EQ(initial(), 1);
  // With the engine running but no list, the index is 255, no longer the 0 of an engine that has
  // not started.
  EXPECT_EQ(jvm.call("nativeGetActiveWordIndex"), 255);
  EXPECT_EQ(jvm.call("nativeGetCandCount"), 0);
  EXPECT_EQ(jvm.call<jboolean>("nativeIsMDBEnabled"), 0);

  tap(u"a");
  // This path failed above. It succeeds now because the engine already runs, and the typed letter
  // shows that it was not started afresh.
  EXPECT_EQ(initial(data.path()), 1);
  EXPECT_EQ(exactWord(), u"a");
}

TEST_F(Bridge, StartsWithoutAssetsFromPrivateCopies) {
  // The previous test shows that a null asset manager alone fails, so it is this copy that lets
  // the start-up succeed.
  put("app_db/kdb_ffff.cfg", readFile(sourcePath("app/assets/kyr_raw/kdb_ffff.cfg")));
  EXPECT_EQ(jvm.call("nativeInitial", kNull), 1);
}

TEST_F(Bridge, AnswersNullAndUnpinnableArgumentsWithAStatus) {
  startTyping();
  const jobject good = jvm.text(u"zorp");
  // The text is the same as that of the good array, so a refusal can only come from the failed
  // pinning.
  jvm.unpinnable = jvm.text(u"zorp");
  for (const jobject bad : {kNull, jvm.unpinnable}) {
    for (const char* name : {"nativeDLMAddWord", "nativeDLMDelWord", "nativeContextFill", "nativeNoteWordCommit",
                             "nativeReselectWord", "nativeProcessTrace"}) {
      EXPECT_EQ(jvm.call(name, bad), ZO_ERR_JNI) << name;
    }
    // One argument is bad at a time, so each is shown to be tested by itself.
    EXPECT_EQ(jvm.call("nativeNoteWordChanged", bad, 0, 4, good), ZO_ERR_JNI);
    EXPECT_EQ(jvm.call("nativeNoteWordChanged", good, 0, 4, bad), ZO_ERR_JNI);
    EXPECT_EQ(jvm.call("nativeDLMGetWordAll", bad), ZO_ERR_ARRAY_PIN);
    EXPECT_EQ(jvm.call("nativeScanArticleForCustomWord", bad), ZO_ERR_ARRAY_PIN);
    EXPECT_EQ(jvm.call("nativeASDBAddWord", bad, good), ZO_ERR_ARRAY_PIN);
    EXPECT_EQ(jvm.call("nativeASDBAddWord", good, bad), ZO_ERR_ARRAY_PIN);
    // This native answers yes or no, so a bad array is simply not a known word.
    EXPECT_EQ(jvm.call("nativeIsKnownWord", bad, 1), 0);
  }
  EXPECT_EQ(jvm.call("nativeSMEinit", kNull), ZO_ERR_JNI);
  EXPECT_EQ(jvm.call("nativeSMEfindNextError", jvm.boxed(0), kNull, jvm.boxed(0)), ZO_ERR_JNI);
  // The three boxes are good this time, but the field that holds their number cannot be found.
  jvm.missingName = "value";
  EXPECT_EQ(jvm.call("nativeSMEfindNextError", jvm.boxed(0), jvm.boxed(0), jvm.boxed(0)), ZO_ERR_JNI);
}

TEST_F(Bridge, TestsLengthsBeforeItNarrowsOrCopies) {
  startTyping();
  ASSERT_EQ(addWord(u"zo"), ZO_OK);
  // The length is 65538, which cut to 16 bits is 2. A native that narrowed first would see just
  // "zo", the word stored above, and delete it.
  const jobject huge = jvm.text(u"zo" + std::u16string(65536, u'x'));
  EXPECT_EQ(jvm.call("nativeDLMDelWord", huge), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(jvm.call("nativeDLMAddWord", huge), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(userWords(), u"zo");
  EXPECT_EQ(jvm.call("nativeReselectWord", huge), ZO_ERR_GENERAL);

  const jobject cat = jvm.text(u"cat");
  EXPECT_EQ(jvm.call("nativeNoteWordChanged", cat, 0, 3, jvm.text(u"car")), ZO_OK);
  EXPECT_EQ(jvm.call("nativeNoteWordChanged", cat, 0, 3, huge), ZO_ERR_ENGINE);
  // 3 - 65536 becomes 3 in 16 bits, which would be a valid length for this word.
  EXPECT_EQ(jvm.call("nativeNoteWordChanged", cat, 0, 3 - 65536, cat), ZO_ERR_ENGINE);

  EXPECT_EQ(jvm.call("nativeIsKnownWord", cat, 3), 1);
  // Lengths of 4 and 65 reach past the three characters of the array.
  for (const jint length : {-1, 0, 4, 65}) EXPECT_EQ(jvm.call("nativeIsKnownWord", cat, length), 0) << length;

  EXPECT_EQ(jvm.call("nativeASDBAddWord", huge, cat), ZO_ERR_WORD_TOO_LONG);
  // 64 characters are the most an entry's text may have; the next line shows that this length
  // still passes.
  EXPECT_EQ(jvm.call("nativeASDBAddWord", cat, jvm.text(std::u16string(65, u'x'))), ZO_ERR_WORD_TOO_LONG);
  EXPECT_EQ(jvm.call("nativeASDBAddWord", cat, jvm.text(std::u16string(64, u'x'))), ZO_OK);
}

TEST_F(Bridge, ThinsALongTraceAndKeepsItsEnds) {
  startTyping();
  // A single number is half a point, so there is no trace at all.
  EXPECT_EQ(jvm.call("nativeProcessTrace", jvm.array<jint>({5})), ZO_ERR_JNI);

  // 2998 points and one number left over. Point p is (2p, 2p + 1), so the coordinates tell which
  // point was kept.
  std::vector<jint> coordinates(2 * 2998 + 1);
  std::iota(coordinates.begin(), coordinates.end(), 0);
  jvm.call("nativeProcessTrace", jvm.array(coordinates));
  // Each third point is kept: the one at 999 is point 2997, the last, with x = 5994. The leftover
  // number 5996 appears nowhere.
  for (const uint32_t kept : {0, 1, 500, 999}) {
    EXPECT_EQ(gTracePoints[kept].x, 6 * kept);
    EXPECT_EQ(gTracePoints[kept].y, 6 * kept + 1);
  }
}

TEST_F(Bridge, LearnsNoHalfWordFromALongArticle) {
  startTyping();
  // The 13 characters added below make the article 3 longer than the buffer, so the cut falls
  // inside the second word. Its first half must not be learned as a word.
  std::u16string article(ArticleBuff.size() - 10, u' ');
  article += u"zorp blorfing";
  EXPECT_EQ(jvm.call("nativeScanArticleForCustomWord", jvm.text(article)), ZO_OK);
  EXPECT_EQ(userWords(), u"zorp");
}

TEST_F(Bridge, NeverLeaksOrStealsADescriptor) {
  restart();
  const Bytes image = writer::writeImage(english());
  const auto size = static_cast<jlong>(image.size());
  const int file = openImage(image);
  // Listing the directory opens a descriptor of its own, which is counted each time and so does
  // not disturb the comparison.
  const auto openCount = [] {
    return std::distance(std::filesystem::directory_iterator{"/proc/self/fd"}, std::filesystem::directory_iterator{});
  };
  const auto before = openCount();

  struct Case {
    std::vector<jint> ids;
    std::vector<jlong> lengths;
    // What should be selected after the row, with 0 for no language. The rows build on each other:
    // a row with bad arguments must keep the language of the row before, and a row with bad files
    // must drop it.
    uint32_t selectedAfter;
    std::string missingName = {};
  };
  // The length with 2^32 added equals the right one when cut to 32 bits, so it has to be tested
  // before narrowing. In the last row the lengths are right, but the image cannot serve as
  // language 12. The row before it loads 9 again, so that there is a language to lose.
  for (const Case& row : std::vector<Case>{
           {{9, 9}, {size, size}, 0x0109},
           // Faults in the arguments change nothing.
           {{12, 9}, {size, -1}, 0x0109},
           {{12, 0}, {size + (jlong{1} << 32), 0}, 0x0109},
           {{0, 12}, {size, size}, 0x0109},
           {{12}, {size, size}, 0x0109},
           {{12, 0}, {size}, 0x0109},
           {{12, 0}, {size, 0}, 0x0109, "fd"},
           // Faults in the files leave no language.
           {{9, 12}, {size + 1, size}, 0},
           {{9, 0}, {size, 0}, 0x0109},
           {{9, 12}, {size, size}, 0},
       }) {
    SCOPED_TRACE(testing::PrintToString(row.ids) + testing::PrintToString(row.lengths));
    // Set for each row, so a name that one row hides can be found again in the next.
    jvm.missingName = row.missingName;
    // Both languages are given the same descriptor, so a native that closed it instead of a copy
    // would break the later rows.
    jvm.call<void>("nativeSetLanguage", jvm.array(row.ids), jvm.array<jobject>({jvm.boxed(file), jvm.boxed(file)}),
                   jvm.array<jlong>({kImageOffset, kImageOffset}), jvm.array(row.lengths));
    EXPECT_EQ(languageId(gIMEInfo.shared.languages.dwPrimaryLdbNum), languageId(row.selectedAfter));
    EXPECT_EQ(gLdbInfo[0].pbLdbBuff != nullptr, row.selectedAfter != 0);
    EXPECT_EQ(gLdbInfo[1].pbLdbBuff, nullptr);
    // A chosen language has its index, which goes with the language.
    EXPECT_EQ(gLdbInfo[0].pbIndexBuff != nullptr, row.selectedAfter != 0);
    EXPECT_EQ(gLdbInfo[1].pbIndexBuff, nullptr);
    EXPECT_EQ(SearchIndex::ofCurrentImage(gIMEInfo.engine).has_value(), row.selectedAfter != 0);
    EXPECT_EQ(openCount(), before);
  }
  // Closing succeeds only if the descriptor is still open, which shows that no call above took it
  // over.
  EXPECT_EQ(close(file), 0);
}

TEST_F(Bridge, ItsCopyOfADescriptorIsClosedOnExec) {
  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  const int copy = host::jniGetFDFromFileDescriptor(&jvm, jvm.boxed(ends[0]));
  ASSERT_GE(copy, 0);
  // The flag belongs to the descriptor, not to the open file, and a plain dup() leaves it clear.
  // It has to be set on the copy itself.
  EXPECT_NE(fcntl(copy, F_GETFD) & FD_CLOEXEC, 0);
  for (const int descriptor : {copy, ends[0], ends[1]}) close(descriptor);
}

TEST_F(Bridge, TellsKeysFromTapsAndJoinsTheList) {
  startTyping();
  // Key 21 alone gives c, as the x of -1 marks no position. The next call names key 21 again but
  // with a place on the a key, and there the place decides.
  EXPECT_EQ(jvm.call("nativeProcessTapOnly", /*c*/ 21, -1, 200), ZO_OK);
  EXPECT_EQ(jvm.call("nativeProcessTap", 21, /*a*/ 47, 119), ZO_OK);
  EXPECT_EQ(exactWord(), u"ca");

  std::u16string joined;
  for (const std::u16string& word : candidates()) joined += (joined.empty() ? u"" : u"|") + word;
  EXPECT_GT(Zo_GetCandWordCount(), 1);
  EXPECT_EQ(FakeJvm::textOf(jvm.call<jobject>("nativeGetWCLString")), joined);
  // Indexes run from 0, so the count itself is the first index without a word.
  EXPECT_EQ(candidate(Zo_GetCandWordCount()), u"(null)");

  EXPECT_EQ(jvm.call<jchar>("nativeSTMGetKeySymbol", 0, 10), u'q');
  // Cut to 16 bits, -65536 is 0 and would give the q of the line above.
  EXPECT_EQ(jvm.call<jchar>("nativeSTMGetKeySymbol", -65536, 10), 0);
}

TEST_F(Bridge, HoldsTheEditorsTextOnlyFromInitToFinish) {
  startTyping();
  // The boxed integers are in and out arguments: the search writes its result into them, and the 7
  // must become 0 when there are no more errors.
  const jobject start = jvm.boxed(7);
  const auto findNext = [&] { return jvm.call("nativeSMEfindNextError", start, jvm.boxed(7), jvm.boxed(7)); };

  Zo_SetShiftMode(ZO_CAPS_LOCK);
  ASSERT_EQ(jvm.call("nativeSMEinit", jvm.text(u"the cat")), ZO_OK);
  EXPECT_EQ(findNext(), ZO_ERR_SME_NO_MORE);
  EXPECT_EQ(FakeJvm::at(start).intField, 0);
  EXPECT_EQ(jvm.call("nativeSMEfinish"), ZO_OK);
  // Caps lock was set before the text was handed over and has to be in force again, or still,
  // after it is released.
  EXPECT_EQ(Zo_GetShiftMode(), ZO_CAPS_LOCK);
  EXPECT_EQ(findNext(), LUMSTATUS_NO_INIT);
  EXPECT_EQ(jvm.call<jobject>("nativeSMEgetCandidate", 0), kNull);

  // This session is left open on purpose for the failing call below: an init that is refused must
  // also let go of the text held before it, so the search then reports that nothing is set up.
  ASSERT_EQ(jvm.call("nativeSMEinit", jvm.text(u"the cat")), ZO_OK);
  Zo_SetMDB(VEL_MDBTYPE_VOID);
  EXPECT_EQ(jvm.call("nativeSMEinit", jvm.text(u"the cat")), LUMSTATUS_STORE_EXCLUSIVE);
  EXPECT_EQ(findNext(), LUMSTATUS_NO_INIT);
}

}  // namespace
}  // namespace zo::test
