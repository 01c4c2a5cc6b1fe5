// The user's data across restarts, damaged files and writes that fail.
#include <sys/resource.h>

#include <csignal>

#include "host/files.h"
#include "host/host_fixture.h"
#include "host/user_words.h"
#include "support/store_fixture.h"

namespace zo::test {
namespace {

using Persistence = HostFixture;

constexpr char kExport[] = "app_db/dlm_export";
constexpr char kDump[] = "app_db/dlm_dump";
constexpr char kTouchDump[] = "app_db/stm_dump";

// As good as a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_;
};

template <typename Action>
auto withFileSizeLimit(rlim_t bytes, Action action) {
  const FileSizeLimit limit{bytes};
  return action();
}

TEST_F(Persistence, AddedAndDeletedWordsOutliveTheProcess) {
  restart();
  EXPECT_EQ(addWord(u"zorp"), ZO_OK);
  EXPECT_EQ(get(kExport).size(), 78u);
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
  EXPECT_EQ(addWord(u"zorp"), ZO_ERR_GENERAL);

  restart();
  std::array<LUMSYMB, 65> listing;
  EXPECT_EQ(Zo_DLMGetWordAll(listing.data(), 65), 4);
  EXPECT_EQ(Zo_DLMGetWordAll(listing.data(), 64), -1);
  EXPECT_EQ(Zo_DLMDelWord(u"zorp", 4), ZO_OK);
  restart();
  EXPECT_EQ(Zo_DLMGetWordCount(), 0);
}

TEST_F(Persistence, NeitherAFailedSaveNorADamagedFileCostsAWord) {
  restart();
  addWord(u"zorp");
  Bytes saved = get(kExport);
  EXPECT_EQ(withFileSizeLimit(40, [&] { return addWord(u"blorf"); }), ZO_ERR_FILE_IO);
  EXPECT_EQ(get(kExport), saved);
  EXPECT_FALSE(exists("app_db/dlm_export.tmp"));

  saved[50] ^= 1;
  put(kExport, saved);
  EXPECT_EQ(Zo_DLMReload(), ZO_ERR_ENGINE);
  EXPECT_EQ(Zo_DLMGetWordCount(), 2);

  saved[50] ^= 1;
  put(kExport, saved);
  EXPECT_EQ(Zo_DLMReload(), ZO_OK);
  EXPECT_EQ(userWords(), u"zorp");
}

TEST_F(Persistence, ADumpWinsOnlyWhileItIsSoundAndCurrent) {
  startTyping();
  addWord(u"zorp");
  ASSERT_EQ(Zo_DLMFlush(), ZO_OK);
  const Bytes dump = get(kDump);
  addWord(u"blorf");
  const auto countAfterRestart = [&] {
    startTyping();
    return Zo_DLMGetWordCount();
  };
  EXPECT_EQ(countAfterRestart(), 2);

  put(kDump, dump);
  EXPECT_EQ(countAfterRestart(), 1);
  put(kDump, {dump.begin(), dump.end() - 1});
  EXPECT_EQ(countAfterRestart(), 2);
  put(kDump, Bytes(dump.size(), 0xFF));
  EXPECT_EQ(countAfterRestart(), 2);
}

TEST_F(Persistence, TheListingLeavesMarkerWordsOut) {
  restart();
  const std::u16string marker = u"VEL_RUDB_" + std::u16string(17, u'x');
  for (const std::u16string& word : {marker, marker.substr(0, 25), std::u16string{u"zorp"}}) {
    ASSERT_EQ(LUMAWDLMAddWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())), LUMSTATUS_NONE);
  }
  EXPECT_EQ(Zo_DLMGetWordCount(), 3);
  EXPECT_THAT(userWords(), testing::AnyOf(u"zorp|" + marker.substr(0, 25), marker.substr(0, 25) + u"|zorp",
                                          u"|zorp|" + marker.substr(0, 25), u"|" + marker.substr(0, 25) + u"|zorp"));
}

TEST_F(Persistence, AScanSavesOnlyPlausibleNewWords) {
  startTyping();
  const auto scan = [](SymbView text) {
    return Zo_ScanArticleForCustomWord(text.data(), static_cast<uint16_t>(text.size()));
  };
  EXPECT_EQ(scan(u"the cat zq abc123"), 0);
  EXPECT_FALSE(exists(kExport));
  EXPECT_EQ(scan(SymbView{u"\uFEFFthe zorps"}.substr(0, 9)), 1);
  startTyping();
  EXPECT_EQ(userWords(), u"zorp");

  const auto isValid = [](SymbView word) { return host::isValidWord(word.data(), static_cast<uint16_t>(word.size())); };
  for (const SymbView word : {u"abc", u"e-mail", u"abc12", u"\u00E9t\u00E9"}) EXPECT_TRUE(isValid(word));
  for (const SymbView word : {u"ab", u"e-ma_il", u"abc123", u"don't", u"\u0434\u043E\u043C"}) {
    EXPECT_FALSE(isValid(word));
  }
}

TEST_F(Persistence, TheTouchModelIsSavedOnlyWhileItIsInUse) {
  startTyping();
  ASSERT_EQ(Zo_SetKdb(kQwerty, VEL_KIDNone, 0, 0.5f), ZO_OK);
  EXPECT_EQ(Zo_STMFlush(), ZO_OK);
  EXPECT_FALSE(exists(kTouchDump));

  startTyping();
  const auto flushed = [&] {
    EXPECT_EQ(Zo_STMFlush(), ZO_OK);
    return get(kTouchDump);
  };
  const Bytes untrained = flushed();
  tap(u"cat");
  Zo_NoteCandAccept(Zo_GetActiveWordIndex());
  EXPECT_EQ(withFileSizeLimit(40, Zo_STMFlush), ZO_ERR_FILE_IO);
  EXPECT_TRUE(get(kTouchDump) == untrained);
  const Bytes trained = flushed();
  EXPECT_FALSE(trained == untrained);

  restart();
  EXPECT_TRUE(flushed() == trained);
  put(kTouchDump, {trained.begin(), trained.end() - 1});
  startTyping();
  EXPECT_TRUE(flushed() == untrained);
}

TEST_F(Persistence, APrivateCopyIsUsedWhenItFits) {
  restart();
  const Bytes packaged = readFile(sourcePath("app/assets/kyr_raw/mdb_url"));
  Bytes buffer(packaged.size() + 2, 0xAA);
  int32_t length = -1;
  const auto load = [&](auto loader, const char* name) { return loader(name, buffer.data(), buffer.size(), &length); };

  EXPECT_EQ(load(host::loadDB_NoDef, "mdb_url"), ZO_ERR_FILE_OPEN);
  EXPECT_EQ(buffer.front(), 0xAA);
  put("app_db/mdb_url", Bytes(buffer.size(), 1));
  EXPECT_EQ(load(host::loadDB, "mdb_url"), ZO_OK);
  EXPECT_EQ(buffer, Bytes(buffer.size(), 1));

  put("app_db/mdb_url", Bytes(buffer.size() + 1, 1));
  EXPECT_EQ(load(host::loadDB_NoDef, "mdb_url"), ZO_ERR_GENERAL);
  EXPECT_EQ(load(host::loadDB, "mdb_url"), ZO_OK);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), packaged);
  EXPECT_EQ(buffer.back(), 0);

  EXPECT_EQ(load(host::loadDB, "mdb_none"), ZO_OK);  // empty
  EXPECT_EQ(load(host::loadDB, "nowhere"), ZO_ERR_FILE_IO);
  EXPECT_EQ(length, 0);
}

class Migration : public HostFixture {
 protected:
  static constexpr uint16_t kOldSize = 20480;
  static constexpr uint16_t kNewSize = 64512;

  static Bytes dictionaryOf(uint16_t size, const Words& words = {u"cat", u"zorp"}) {
    TestStores stores;
    stores.attachDictionary(size);
    for (const std::u16string& word : words) stores.addWord(word);
    return stores.dictionary.image;
  }

  void expectBackedUp(const Bytes& image) {
    EXPECT_FALSE(exists("udb"));
    EXPECT_TRUE(get("udb.bak") == image);
  }
};

TEST_F(Migration, MovesTheWordsOfEitherSizeIntoTheModel) {
  for (const uint16_t size : {kNewSize, kOldSize}) {
    std::filesystem::remove(data / kExport);
    put("udb", dictionaryOf(size));
    restart();
    EXPECT_FALSE(exists("udb") || exists("udb.bak"));
    EXPECT_EQ(get("tudb.dat").size(), size == kOldSize ? 39u : 0u);
    restart();
    EXPECT_EQ(userWords(), u"zorp|cat");
  }
}

TEST_F(Migration, TakesAnEmptyDictionaryAndRunsOnlyWithoutAModel) {
  put("udb", dictionaryOf(kOldSize, {}));
  restart();
  EXPECT_FALSE(exists("udb") || exists("udb.bak"));

  put("udb", dictionaryOf(kOldSize));
  put(kExport, {});
  restart();
  EXPECT_TRUE(exists("udb"));
  EXPECT_EQ(Zo_DLMGetWordCount(), 0);
}

TEST_F(Migration, KeepsADamagedDictionary) {
  for (const uint16_t size : {kOldSize, kNewSize}) {
    Bytes image = dictionaryOf(size);
    image[2] ^= 1;
    put("udb", image);
    restart();
    expectBackedUp(image);
    EXPECT_EQ(Zo_DLMGetWordCount(), 0);
  }
}

TEST_F(Migration, KeepsTheDictionaryWhenTheTransferFileCannotBeWritten) {
  const Bytes image = dictionaryOf(kOldSize);
  put("udb", image);
  put("tudb.dat", {});  // a stale one must not be taken instead
  EXPECT_EQ(withFileSizeLimit(20, [&] { return initial(); }), 1);
  expectBackedUp(image);
}

TEST_F(Migration, KeepsTheDictionaryWhenTheModelCannotBeSaved) {
  const Bytes image = dictionaryOf(kNewSize);
  put("udb", image);
  std::filesystem::remove(data / "app_db");
  restart();
  expectBackedUp(image);
  EXPECT_EQ(Zo_DLMGetWordCount(), 2);
}

}  // namespace
}  // namespace zo::test
