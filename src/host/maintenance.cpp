#include "host/maintenance.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/encoding.h"
#include "host/dictionary_files.h"
#include "host/files.h"
#include "host/jni/borrowed.h"
#include "host/keyboards.h"
#include "host/languages.h"
#include "host/log.h"
#include "host/state.h"
#include "host/word_lists.h"

namespace zo::host {
namespace {

constexpr SymbView gFOTA_RUDBOldInfo = u"\u0104!VEL_UDB_V0.4_JonasKarr";
constexpr size_t kMaxDumpedKeys = 50;
constexpr LUMSYMB kFirstThreeByteSymb = 0x800;

KeyType declaredType(const LUMKDBKey& key) {
  if (key.isFunctionKey()) return KeyType::Function;
  if (key.dwKind == KeyKind::Sequence) return KeyType::Sequence;
  if (key.dwRegional) return KeyType::Ambiguous;
  return key.dwKind == KeyKind::Letter ? KeyType::Exact : KeyType::NonLetter;
}

void dumpKey(const LUMKDBKey& key) {
  std::string codes;
  for (const LUMSYMB symb : key.symbs()) {
    std::array<char, sizeof "|0xffff"> code;
    std::snprintf(code.data(), code.size(), codes.empty() ? "0x%x" : "|0x%x", unsigned{symb});
    codes += code.data();
  }
  const Rect& rect = key.sRect;
  kLog.debug("Key,%d,%d,%d,%d,%d,%d,%u,%s", key.wKeyId, static_cast<int>(declaredType(key)), rect.wLeft, rect.wTop,
             rect.wRight, rect.wBottom, key.dwSymbCount, codes.c_str());
}

}  // namespace

void checkAlignment() {
  constexpr std::pair<const char*, size_t> kRecords[] = {
      {"gIMEInfo", sizeof gIMEInfo},          {"IMEInfoCompact", sizeof(IMEInfoCompact)},
      {"CacheIMEInfo", sizeof(CacheIMEInfo)}, {"VEL_ASDBInfo", sizeof(VEL_ASDBInfo)},
      {"VEL_LDBInfo", sizeof(VEL_LDBInfo)},   {"VEL_KDBInfo", sizeof(VEL_KDBInfo)},
      {"VEL_MDBInfo", sizeof(VEL_MDBInfo)},
  };
  for (const auto& [name, size] : kRecords) kLog.error("%s=%f", name, static_cast<double>(size) / sizeof(uint32_t));
}

void dumpInfo() {
  kLog.debug("[dumpInfo] active language switch = %s",
             gIMEInfo.shared.settings.bActiveLanguageSwitch ? "true" : "false");
}

void dumpMDBInfo() {
  kLog.info("[dumpMDBInfo] dump...");
  for (size_t type = 0; type < gMDBInfo.size(); ++type) {
    kLog.info("MDB#%zu file=%s, enableDBs=0x%08x", type, gMDBInfo[type].fileName, gMDBInfo[type].dwSources);
  }
  kLog.info("[dumpMDBInfo] end");
}

void dumpKDBInfo() {
  kLog.debug("[dumpKDBInfo] Begin");
  kLog.debug("keyboard,0x%x,0x%x,%d,%d\n", kKeyboard->dwKdbNum & 0xFF, kKeyboard->dwKdbNum >> 8 & 0xFF,
             kKeyboard->wPageWidth, kKeyboard->wPageHeight);
  if (const LUMKDBPage* page = kKeyboard->pCurrPage; page && page->dwKeyCount <= kMaxDumpedKeys) {
    for (const LUMKDBKey& key : page->keys()) dumpKey(key);
  }
  kLog.debug("[dumpKDBInfo] End");
}

void printStrASCII(const LUMSYMB* word, int32_t length) {
  std::string lowBytes;
  for (int32_t i = 0; i < length; ++i) lowBytes += static_cast<char>(word[i]);
  kLog.debug("[printStrASCII] word = [%s]\n", lowBytes.c_str());
}

void printJstring(JNIEnv* env, jstring text) {
  const StringChars chars{env, text};
  if (!chars) return;
  const size_t capacity = 2 * static_cast<size_t>(chars.length()) + 1;
  void* utf8 = std::calloc(capacity, 1);
  if (!utf8) return kBridgeLog.error("[%s] utf8 text buffer len = %zu, malloc() error!", __func__, capacity);
  UTF16toUTF8(chars.data(), chars.length(), static_cast<uint8_t*>(utf8));
  kBridgeLog.debug("[%s] text len = %d, text=[%s]", __func__, chars.length(), static_cast<char*>(utf8));
  std::free(utf8);
}

int32_t UTF16toUTF8(const LUMSYMB* text, int32_t length, uint8_t* out) {
  int32_t written = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] < kFirstThreeByteSymb) written += _LUM_Utf8EncodeChar(text[i], out + written);
  }
  if (written > 0) out[written] = 0;
  return written;
}

void validateLDB(const uint32_t* ids, const int* descriptors, const int32_t* offsets, const int32_t* lengths) {
  registerKYRLDB(ids, descriptors, offsets, lengths);
  if (const LUMStatus status = LUMAWLdbValidate(kEngine, ids[0], LUMAWLdbReadData)) {
    kLog.error("[validateLDB] LDB(id=0x%x) validation failure. (status=%d)\n", ids[0], status);
  } else {
    kLog.info("[validateLDB] LDB(id=0x%x) validation [done]. (status=%d)\n", ids[0], status);
  }
}

void validateKDB(uint32_t kdbNum) {
  registerKYRKDB(kdbNum, VEL_KIDNone, /*smartTouch=*/0, /*protectedFraction=*/1.0f);
  if (const LUMStatus status = LUMKDB_Validate(kKeyboard, kdbNum, LUMKDBLoad)) {
    kLog.error("[validateKDB] validate KDB(id=0x%x) failure returned with status = %d\n", kdbNum, status);
  } else {
    kLog.info("[validateKDB] KDB(id=0x%x) validation [done]. (status=%d)\n", kdbNum, status);
  }
}

void addUDBWord_workaroundBegin() {
  if (currentMdbType == VEL_MDBTYPE_NORMAL) return;
  currentMdbType_backup = currentMdbType;
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
}

void addUDBWord_workaroundEnd() {
  if (currentMdbType_backup != kNoMdbType) Zo_SetMDB(std::exchange(currentMdbType_backup, kNoMdbType));
}

int32_t loadDBFile(uint32_t id, int32_t type) {
  if (type != DB_TYPE_ASDB_USR) return ZO_FAILED;
  if (id > UINT16_MAX) {
    kLog.error("[loadDBFile] case DB_TYPE_ASDB_USR : file_id (0x%x) is larger than 16bit maximum value!", id);
  }
  auto& image = gIMEInfo.asdb.abImage;
  return loadDictionaryFile(image.data(), image.size(), assetPath(numberedName("adb", id, "adb")).c_str());
}

LUMStatus rmRUDBOldInfo() {
  constexpr uint16_t kLength = gFOTA_RUDBOldInfo.size();
  if (const LUMStatus status = LUMAWDLMFindWord(kEngine, gFOTA_RUDBOldInfo.data(), kLength)) return status;
  const LUMStatus status = LUMAWDLMDeleteWord(kEngine, gFOTA_RUDBOldInfo.data(), kLength);
  saveUDBToFile();
  return status;
}

void verify_OD_mechanism() {}
void verify_DLM_import() {}
void verify_DLM_export() {}
void printUnicode() {}
void printTracePoints() {}
void DumpStrNew() {}
void DumpStrAdd() {}

}  // namespace zo::host
