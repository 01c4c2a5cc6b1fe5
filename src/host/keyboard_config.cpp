#include "host/keyboard_config.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "base/saturate.h"
#include "host/log.h"
#include "host/state.h"

namespace zo::host {
namespace {

// How long a field may be, in characters.
constexpr size_t kNumberWidth = 9;
constexpr size_t kCountWidth = 11;
constexpr size_t kCodesWidth = 255;

constexpr std::array kKeyboardWidths{kNumberWidth, kNumberWidth, kNumberWidth, kNumberWidth};
constexpr std::array kKeyWidths{kNumberWidth, kNumberWidth, kNumberWidth, kNumberWidth,
                                kNumberWidth, kNumberWidth, kCountWidth,  kCodesWidth};

constexpr uint8_t kFormatMajor = 3;
constexpr uint8_t kFormatMinor = 0;
constexpr uint16_t kPageCount = 1;
constexpr int32_t kMaxKeySymbs = kKeySymbTableSize;

// Cutting the text up. Each of these takes its result off the front of `rest`.

std::string_view takeUntil(char separator, std::string_view& rest) {
  const std::string_view piece = rest.substr(0, rest.find(separator));
  rest.remove_prefix(std::min(piece.size() + 1, rest.size()));
  return piece;
}

void skipAll(char separator, std::string_view& rest) {
  rest.remove_prefix(std::min(rest.find_first_not_of(separator), rest.size()));
}

std::string_view getline(std::string_view& rest) { return takeUntil('\n', rest); }

std::string_view getElement(char separator, std::string_view& rest) {
  skipAll(separator, rest);
  return takeUntil(separator, rest);
}

enum class Fields { Complete, Missing, TooLong };

// A field is a run of characters other than the comma, so doubled commas are passed over.
template <size_t kCount>
Fields splitFields(std::string_view rest, const std::array<size_t, kCount>& widths,
                   std::array<std::string_view, kCount>& fields) {
  for (size_t i = 0; i < kCount; ++i) {
    fields[i] = getElement(',', rest);
    if (fields[i].empty()) return Fields::Missing;
    if (fields[i].ends_with('\r')) fields[i].remove_suffix(1);
    if (fields[i].size() > widths[i]) return Fields::TooLong;
  }
  return Fields::Complete;
}

// Numbers are read as the C library reads them: up to the first character that does not belong, and 0 for none.
long long numberOf(std::string_view field, int base) {
  std::array<char, kCodesWidth + 1> text{};
  field.copy(text.data(), kCodesWidth);
  return std::strtoll(text.data(), nullptr, base);
}

uint16_t decimal(std::string_view field) { return static_cast<uint16_t>(numberOf(field, 10)); }

template <typename T>
T hexadecimal(std::string_view field) {
  return static_cast<T>(numberOf(field, 16));
}

// Returns how many of `symbs` the field fills.
size_t readCodes(std::string_view codes, std::span<LUMSYMB> symbs) {
  size_t found = 0;
  for (; found < symbs.size(); ++found) {
    const std::string_view code = getElement('|', codes);
    if (code.empty()) break;
    symbs[found] = hexadecimal<LUMSYMB>(code);
  }
  return found;
}

const char* truth(uint8_t flag) { return flag == 1 ? "TRUE" : "FALSE"; }

class ConfigReader {
 public:
  ConfigReader(LUMKDBInfo* load, uint32_t kdbNum, int slot) : load_{load}, kdbNum_{kdbNum}, slot_{slot} {}

  bool buildPage(std::string_view text) {
    if (!resetPage()) return false;
    skipAll('\n', text);
    for (line_ = 1; !text.empty(); ++line_) {
      std::string_view rest = getline(text);
      const std::string_view kind = getElement(',', rest);
      if (kind == "keyboard" && !readProperties(rest)) return false;
      if (kind == "Key") readKey(rest);
    }
    return applySmartTouch();
  }

 private:
  bool resetPage() const {
    const LUMStatus status = LUMKDB_Load_Reset(load_);
    if (status == LUMSTATUS_NONE) return true;
    kKeyboardLog.error("[Load_ConfigKDBinner] LUMKDB_Load_Reset failed! (status=%d) (KDB#%d, dwKdbNum=%04x)", status,
                       slot_, kdbNum_);
    return false;
  }

  void reportLine(const char* fault) const {
    kKeyboardLog.error("[Load_ConfigKDBinner] %s (KDB#%d, dwKdbNum=%04x, line#%d)", fault, slot_, kdbNum_, line_);
  }

  bool readProperties(std::string_view rest) const {
    std::array<std::string_view, kKeyboardWidths.size()> fields;
    if (const Fields found = splitFields(rest, kKeyboardWidths, fields); found != Fields::Complete) {
      reportLine("Some keyboard's elements are lost!");
      return found == Fields::TooLong;  // such a line is merely skipped
    }
    const auto [language, subLanguage, width, height] = fields;
    const LUMStatus status =
        LUMKDB_Load_SetProperties(load_, kFormatMajor, kFormatMinor, hexadecimal<uint8_t>(language),
                                  hexadecimal<uint8_t>(subLanguage), decimal(width), decimal(height), kPageCount);
    if (status == LUMSTATUS_NONE) return true;
    kKeyboardLog.error(
        "[Load_ConfigKDBinner] LUMKDB_Load_SetProperties failed! (status=%d) (KDB#%d, dwKdbNum=%04x, line#%d)", status,
        slot_, kdbNum_, line_);
    return false;
  }

  void readKey(std::string_view rest) const {
    std::array<std::string_view, kKeyWidths.size()> fields;
    if (splitFields(rest, kKeyWidths, fields) != Fields::Complete) return reportLine("Some key's elements are lost!");
    const auto [idField, type, left, top, right, bottom, countField, codes] = fields;

    const uint16_t id = decimal(idField);
    const int32_t count = saturate<int32_t>(numberOf(countField, 10));
    if (count < 1 || count > kMaxKeySymbs) {
      return kKeyboardLog.error(
          "[Load_ConfigKDBinner] Error in key's value! KeyCodesCount is %d. (KDB#%d, dwKdbNum=%04x, line#%d, keyID=%d)",
          count, slot_, kdbNum_, line_, id);
    }

    std::array<LUMSYMB, kMaxKeySymbs> symbs{};
    if (const size_t found = readCodes(codes, std::span{symbs}.first(count)); std::cmp_less(found, count)) {
      kKeyboardLog.error(
          "[Load_ConfigKDBinner] KeyCodesCount = %d, keyCodes size = %zu. Not match!  "
          "(KDB#%d, dwKdbNum=%04x, line#%d, keyID=%d)",
          count, found, slot_, kdbNum_, line_, id);
    }
    if (const LUMStatus status =
            LUMKDB_Load_AddKey(load_, id, static_cast<KeyType>(numberOf(type, 10)), decimal(left), decimal(top),
                               decimal(right), decimal(bottom), count, symbs.data())) {
      kKeyboardLog.error(
          "[Load_ConfigKDBinner] LUMKDB_Load_AddKey failed! (status=%d) (KDB#%d, dwKdbNum=%04x, line#%d, keyID=%d)",
          status, slot_, kdbNum_, line_, id);
    }
  }

  bool applySmartTouch() const {
    const double fraction = gSTMProtectedKeyFraction;
    if (const LUMStatus status = LUMKDB_Load_SetSmartTouch(load_, gSTMEnable, gSTMProtectedKeyFraction)) {
      kKeyboardLog.error(
          "[Load_ConfigKDBinner] LUMKDB_Load_SetSmartTouch() failed! (status=%d) "
          "(KDB#%d, dwKdbNum=%04x, original STM=%s, STM=%s, STM-PKF=%f)",
          status, slot_, kdbNum_, truth(gSTMIsActived), truth(gSTMEnable), fraction);
      gSTMIsActived = 0;
      return false;
    }
    gSTMIsActived = gSTMEnable;
    kKeyboardLog.info("[Load_ConfigKDBinner] Done (KDB#%d, dwKdbNum=%04x, STM=%s, STM-PKF=%f)", slot_, kdbNum_,
                      truth(gSTMEnable), fraction);
    return true;
  }

  LUMKDBInfo* load_;
  uint32_t kdbNum_;
  int slot_;
  int line_ = 0;
};

}  // namespace

LUMStatus Load_ConfigKDBinner(LUMKDBInfo* load, uint32_t kdbNum, uint16_t /*pageNum*/, int slot) {
  const VEL_KDBInfo& source = gKdbInfo[slot];
  std::string_view file{reinterpret_cast<const char*>(source.abText.data()), static_cast<size_t>(source.lSize)};
  return ConfigReader{load, kdbNum, slot}.buildPage(takeUntil('\0', file)) ? LUMSTATUS_NONE : LUMSTATUS_READ_DB_FAIL;
}

}  // namespace zo::host
