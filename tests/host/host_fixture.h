// The library as an application finds it at its first start: loaded, with the project's assets and an empty data
// folder.
#pragma once

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/fake_jvm.h"
#include "ldb_writer/language.h"
#include "support/files.h"
#include "support/text.h"
#include "zo/state.h"

namespace zo::test {

inline constexpr uint32_t kEnglish = 9;
inline constexpr uint32_t kQwerty = 0x0109;

// Googletest builds a new fixture for each test, but the library's globals outlive it within the
// process. The constructor and `restart` therefore go through `endProcess` before a start, while
// the data folder stays the same across restarts, so a test can check what one run leaves to the
// next.
class HostFixture : public testing::Test {
 protected:
  HostFixture() {
    setenv("ZO_DATA_DIR", data.path().c_str(), 1);
    setenv("ZO_LOG", "off", 1);
    mkdir((data / "app_db").c_str(), 0700);
    jvm.loadLibrary();
    endProcess();
  }
  // A loan still open when the test ends fails that test. The check runs before the members are
  // destroyed, so `jvm` is still whole here.
  ~HostFixture() override { EXPECT_EQ(jvm.loans, 0); }

  // Undoes what start-up itself does not, since it counts on a new process.
  void endProcess() {
    jvm.call("nativeSMEfinish");
    Zo_ReleaseBuffer();
    isNativeInitiated = 0;
    gSTMEnable = 1;
    gSTMProtectedKeyFraction = 0.5f;
  }

  jint initial(const std::string& assets = sourcePath("app/assets")) {
    return jvm.call("nativeInitial", jvm.assetManager(assets));
  }
  // A failed ASSERT returns from this helper alone: the test that called it runs on, with the
  // failure recorded.
  void restart() {
    endProcess();
    ASSERT_EQ(initial(), 1);
  }

  // An image lies behind other bytes, as it does in an application's package.
  static constexpr int32_t kImageOffset = 7;
  // The descriptor stands at the start of the file, so a reader has to skip `kImageOffset` bytes
  // itself.
  int openImage(const Bytes& image) {
    Bytes file(kImageOffset, 0xEE);
    file.insert(file.end(), image.begin(), image.end());
    const std::string path = data / ("image" + std::to_string(imageCount_++));
    writeFile(path, file);
    return open(path.c_str(), O_RDONLY);
  }

  // The four arrays run in parallel, and their second entries name no language. An image of 100
  // bytes makes a file of 107, passed with offset 7 and length 100.
  ZoStatus setLanguage(const writer::Language& language, uint32_t id = kEnglish) {
    const Bytes image = writer::writeImage(language);
    const uint32_t ids[] = {id, VEL_LIDNone};
    const int descriptors[] = {openImage(image), -1};
    const int32_t offsets[] = {kImageOffset, 0};
    const int32_t lengths[] = {static_cast<int32_t>(image.size()), 0};
    return Zo_SetLanguage(ids, descriptors, offsets, lengths);
  }

  static writer::Language english() {
    return {.words = {u"the", u"to", u"and", u"cat", u"car", u"hello", u"sat", u"on"},
            .ngrams = writer::NGramModel{.contexts = {{.words = {u"the"}, .successors = {{3, -0.5f}}}}}};
  }

  void startTyping() {
    restart();
    ASSERT_EQ(setLanguage(english()), ZO_OK);
    ASSERT_EQ(Zo_SetKdb(kQwerty, VEL_KIDNone, 1, 0.5f), ZO_OK);
    Zo_SetMDB(VEL_MDBTYPE_NORMAL);
    Zo_ContextBreak();
  }

  // Needs a keyboard to be set, and matches a key by its first symbol only. A letter without a key
  // fails the test but still gives a point at 0, 0, which `tap` then taps.
  static LUMTracePoint_s centreOf(LUMSYMB letter) {
    for (const LUMKDBKey& key : gIMEInfo.keyboard.pCurrPage->keys()) {
      if (key.symbs().front() == letter) return {key.dwCentreX, key.dwCentreY};
    }
    ADD_FAILURE() << "no such key";
    return {};
  }
  static void tap(SymbView letters) {
    for (const LUMSYMB letter : letters) Zo_ProcessTap(centreOf(letter).x, centreOf(letter).y);
  }

  std::u16string exactWord() { return FakeJvm::textOf(jvm.call<jobject>("nativeGetExactWord")); }
  std::u16string candidate(jint index) { return FakeJvm::textOf(jvm.call<jobject>("nativeGetCandString", index)); }
  Words candidates() {
    Words words;
    for (jint index = 0; index < Zo_GetCandWordCount(); ++index) words.push_back(candidate(index));
    return words;
  }

  jint addWord(SymbView word) { return jvm.call("nativeDLMAddWord", jvm.text(word)); }
  // The call writes over a text of 1000 question marks and returns the length of the listing. For
  // "zorp|cat" that is 8, and the 992 marks left behind it are cut off.
  std::u16string userWords() {
    const jobject listing = jvm.text(std::u16string(1000, u'?'));
    const jint length = jvm.call("nativeDLMGetWordAll", listing);
    return FakeJvm::textOf(listing).substr(0, length);
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(data / name); }
  void put(const std::string& name, const Bytes& bytes) const { writeFile(data / name, bytes); }
  Bytes get(const std::string& name) const { return readFile(data / name); }

  // Googletest captures stderr once at a time, so `action` must not call this or start a capture
  // itself.
  template <typename Action>
  static std::string logOf(Action action) {
    setenv("ZO_LOG", "debug", 1);
    testing::internal::CaptureStderr();
    action();
    setenv("ZO_LOG", "off", 1);
    return testing::internal::GetCapturedStderr();
  }

  ScratchFolder data;
  FakeJvm jvm;

 private:
  // Gives every image its own file, so that a second language in one test does not write over the
  // first one's.
  int imageCount_ = 0;
};

}  // namespace zo::test
