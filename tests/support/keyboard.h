// A keyboard for tests: pages described as plain values, and a record that loads them and types on them.
//
//   TestKeyboard keyboard{wordSymb};  // QWERTY
//   keyboard.tapText(u"Hello");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lum/keyboard.h"

namespace zo::test {

inline constexpr uint32_t kEnglishKeyboard = 0x0109;
inline constexpr uint32_t kFrenchKeyboard = 0x010C;

// A key's id is its index on the page.
struct TestKey {
  KeyType type;
  Rect rect;
  std::u16string symbs;
  std::u16string shifted = {};
  std::u16string multitap = {};
  std::u16string shiftedMultitap = {};
};

struct TestPage {
  uint16_t width;
  uint16_t height;
  std::vector<TestKey> keys;
  std::optional<float> protectedFraction = {};
};

enum class RowAlignment { Left, Centred };

// One key for each symbol: ambiguous for a letter, a function key for space and the like, else a non-letter key.
TestPage pageOfRows(const std::vector<std::u16string>& rows, uint16_t keyWidth = 30, uint16_t keyHeight = 40,
                    RowAlignment alignment = RowAlignment::Left);

// The 26 letters on keys of 30 by 40, in a page of 300 by 120.
TestPage qwertyPage(RowAlignment alignment = RowAlignment::Left);

using Samples = std::vector<LUMTracePoint_s>;

// What a finger that goes straight from corner to corner leaves: a sample about every `spacing` units.
Samples sampleLines(const Samples& corners, double spacing = 5);

class TestKeyboard {
 public:
  // Starts with `page` as the only page of kEnglishKeyboard. Initialises `wordSymb` if nobody has.
  explicit TestKeyboard(LUMWordSymbInfo& wordSymb, const TestPage& page = qwertyPage());
  TestKeyboard(const TestKeyboard&) = delete;
  TestKeyboard& operator=(const TestKeyboard&) = delete;

  LUMKDBInfo* info() { return info_.get(); }
  const LUMKDBPage& page() const { return *info_->pCurrPage; }

  // Makes a keyboard known to the load callback, without selecting it.
  using PageBuilder = std::function<LUMStatus(LUMKDBInfo* kdb, uint16_t pageNum)>;
  void define(uint32_t kdbNum, std::vector<TestPage> pages);
  void defineBuilder(uint32_t kdbNum, PageBuilder builder) { keyboards_[kdbNum] = std::move(builder); }
  LUMStatus select(uint32_t first, uint32_t second = 0) { return LUMKDB_SetKdbNum(info(), first, 0, second, 0); }

  // Single inputs. A function key that was hit is left in `functionKey`.
  LUMStatus press(uint16_t keyId, uint8_t listIndex = kNoListIndex);
  LUMStatus tap(uint16_t x, uint16_t y, uint8_t listIndex = kNoListIndex);
  LUMStatus trace(const Samples& samples, uint8_t listIndex = kNoListIndex);

  // Enters text by key presses or by taps on the keys' centres. Capitals are shifted, and a symbol that is on no key
  // is added as an explicit one. A refusal fails the test.
  void pressText(SymbView text);
  void tapText(SymbView text);

  // Draws straight lines through the centres of the letters' keys. A refusal fails the test.
  void traceText(SymbView letters);

  // Of the key of the current page that carries the symbol, in screen units.
  LUMTracePoint_s centreOf(LUMSYMB symb);

  static LUMStatus load(LUMKDBInfo* kdb, uint32_t kdbNum, uint16_t pageNum);

  LUMSYMB functionKey = 0;
  std::vector<PageId> loads;            // every call of the load callback
  std::vector<LUMKDBRequest> requests;  // every notice to the host

 private:
  std::optional<LUMKDBKeyPosition> keyOf(LUMSYMB symb);
  void enterText(SymbView text, const std::function<LUMStatus(const LUMKDBKeyPosition&)>& enterKey);

  std::unique_ptr<LUMKDBInfo> info_ = std::make_unique<LUMKDBInfo>();
  std::map<uint32_t, PageBuilder> keyboards_;
};

}  // namespace zo::test
