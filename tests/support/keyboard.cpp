/*
 * Turns plain page descriptions into keys through the LUMKDB_Load calls, and plays a user who
 * presses, taps and traces on them. A definition is stored as a builder under its keyboard number;
 * the load callback looks the builder up and runs it, finding its TestKeyboard through the pointer
 * that was handed to LUMKDB_Init. Text entry goes the other way: it asks for the key positions of
 * the current page and feeds ids or centres back into the process calls.
 */
#include "support/keyboard.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/symbols.h"

namespace zo::test {
namespace {

uint32_t countOf(const std::u16string& symbs) { return static_cast<uint32_t>(symbs.size()); }

LUMStatus addKey(LUMKDBInfo* kdb, const TestKey& key) {
  const Rect& rect = key.rect;
  LUMStatus status = LUMKDB_Load_AddKey(kdb, kNoKeyId, key.type, rect.wLeft, rect.wTop, rect.wRight, rect.wBottom,
                                        countOf(key.symbs), key.symbs.data());
  if (!status) status = LUMKDB_Load_AttachShiftedChars(kdb, countOf(key.shifted), key.shifted.data());
  if (status) return status;
  return LUMKDB_Load_AttachMultitapInfo(kdb, countOf(key.multitap), key.multitap.data(), countOf(key.shiftedMultitap),
                                        key.shiftedMultitap.data());
}

LUMStatus buildPage(LUMKDBInfo* kdb, uint32_t kdbNum, const TestPage& page, size_t pageCount) {
  LUMStatus status =
      LUMKDB_Load_SetProperties(kdb, 3, 0, static_cast<uint8_t>(kdbNum), static_cast<uint8_t>(kdbNum >> 8), page.width,
                                page.height, static_cast<uint16_t>(pageCount));
  if (!status && page.protectedFraction) status = LUMKDB_Load_SetSmartTouch(kdb, 1, *page.protectedFraction);
  for (const TestKey& key : page.keys) {
    // After the first failure the remaining keys are skipped, so that status is the one returned.
    if (!status) status = addKey(kdb, key);
  }
  return status;
}

TestKeyboard& ownerOf(LUMKDBInfo* kdb) { return *static_cast<TestKeyboard*>(kdb->pPublicExtension); }

LUMStatus recordRequest(LUMKDBInfo* kdb, LUMWordSymbInfo*, LUMKDBRequest* request) {
  ownerOf(kdb).requests.push_back(*request);
  return LUMSTATUS_NONE;
}

KeyType keyTypeFor(LUMSYMB symb) {
  if (isFunctionKeySymb(symb)) return KeyType::Function;
  return isAlphaSymb(symb) ? KeyType::Ambiguous : KeyType::NonLetter;
}

}  // namespace

TestPage pageOfRows(const std::vector<std::u16string>& rows, uint16_t keyWidth, uint16_t keyHeight,
                    RowAlignment alignment) {
  TestPage page{0, 0, {}};
  // The widest row must be known before any key is placed, since centring depends on it.
  for (const auto& row : rows) page.width = std::max(page.width, static_cast<uint16_t>(row.size() * keyWidth));
  for (const auto& row : rows) {
    const uint32_t y = page.height + keyHeight / 2;
    // x and y are key centres. With keys 30 wide, a centred row of 9 in a page of 300 starts at 15
    // + (300 - 270) / 2 = 30.
    uint32_t x = keyWidth / 2 + (alignment == RowAlignment::Centred ? (page.width - countOf(row) * keyWidth) / 2 : 0);
    for (const LUMSYMB symb : row) {
      page.keys.push_back({keyTypeFor(symb), Rect::centredOn(x, y, keyWidth, keyHeight), {symb}});
      x += keyWidth;
    }
    page.height += keyHeight;
  }
  return page;
}

TestPage qwertyPage(RowAlignment alignment) {
  return pageOfRows({u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"}, 30, 40, alignment);
}

Samples sampleLines(const Samples& corners, double spacing) {
  // At least one corner is needed, as front() of an empty vector is undefined.
  Samples samples{corners.front()};
  // Each leg starts at the last sample, held as doubles so that a leg to the left or upwards gives
  // a negative difference instead of wrapping. A leg of 30 units at a spacing of 5 gets 6 steps,
  // the last one on the corner itself. A repeated corner gets 0 steps and adds nothing.
  for (const LUMTracePoint_s& corner : std::span{corners}.subspan(1)) {
    const double x = samples.back().x;
    const double y = samples.back().y;
    const double steps = std::ceil(std::hypot(corner.x - x, corner.y - y) / spacing);
    for (int step = 1; step <= steps; ++step) {
      samples.push_back({static_cast<uint32_t>(std::round(std::lerp(x, corner.x, step / steps))),
                         static_cast<uint32_t>(std::round(std::lerp(y, corner.y, step / steps)))});
    }
  }
  return samples;
}

TestKeyboard::TestKeyboard(LUMWordSymbInfo& wordSymb, const TestPage& page) {
  // Registered before LUMKDB_Init, so that the load callback can find the page from its first call
  // on.
  define(kEnglishKeyboard, {page});
  EXPECT_EQ(LUMKDB_Init(info(), &wordSymb, kEnglishKeyboard, 0, 0, 0, load, recordRequest, this), LUMSTATUS_NONE);
}

void TestKeyboard::define(uint32_t kdbNum, std::vector<TestPage> pages) {
  defineBuilder(kdbNum, [kdbNum, pages = std::move(pages)](LUMKDBInfo* kdb, uint16_t pageNum) {
    return pageNum < pages.size() ? buildPage(kdb, kdbNum, pages[pageNum], pages.size()) : LUMSTATUS_KDB_BAD_PAGE_NUM;
  });
}

LUMStatus TestKeyboard::load(LUMKDBInfo* kdb, uint32_t kdbNum, uint16_t pageNum) {
  TestKeyboard& self = ownerOf(kdb);
  // Noted before the lookup, so a load that fails is listed too.
  self.loads.push_back({kdbNum, pageNum});
  const auto keyboard = self.keyboards_.find(kdbNum);
  return keyboard == self.keyboards_.end() ? LUMSTATUS_READ_DB_FAIL : keyboard->second(kdb, pageNum);
}

LUMStatus TestKeyboard::press(uint16_t keyId, uint8_t listIndex) {
  return LUMKDB_ProcessKey(info(), keyId, 0, listIndex, &functionKey);
}

LUMStatus TestKeyboard::tap(uint16_t x, uint16_t y, uint8_t listIndex) {
  return LUMKDB_ProcessTap(info(), x, y, 0, listIndex, &functionKey);
}

LUMStatus TestKeyboard::trace(const Samples& samples, uint8_t listIndex) {
  return LUMKDB_ProcessTrace(info(), samples.data(), static_cast<uint32_t>(samples.size()), nullptr, listIndex,
                             &functionKey);
}

void TestKeyboard::traceText(SymbView letters) {
  Samples corners;
  for (const LUMSYMB letter : letters) corners.push_back(centreOf(letter));
  ASSERT_EQ(trace(sampleLines(corners)), LUMSTATUS_NONE);
}

void TestKeyboard::pressText(SymbView text) {
  enterText(text, [this](const LUMKDBKeyPosition& key) { return press(key.wKeyId); });
}

void TestKeyboard::tapText(SymbView text) {
  enterText(text, [this](const LUMKDBKeyPosition& key) {
    return tap(static_cast<uint16_t>(key.dwCentreX), static_cast<uint16_t>(key.dwCentreY));
  });
}

LUMTracePoint_s TestKeyboard::centreOf(LUMSYMB symb) {
  // value() throws when no key of the current page carries the symbol.
  const LUMKDBKeyPosition key = keyOf(symb).value();
  return {key.dwCentreX, key.dwCentreY};
}

std::optional<LUMKDBKeyPosition> TestKeyboard::keyOf(LUMSYMB symb) {
  std::array<LUMKDBKeyPosition, kMaxPageKeys> keys;
  int32_t count = 0;
  EXPECT_EQ(LUMKDB_GetKeyPositions(info(), keys.data(), kMaxPageKeys, &count), LUMSTATUS_NONE);
  // Keys are searched by their unshifted symbols, so a capital finds the key of its small letter.
  const LUMSYMB lower = _LUM_SymToLower(symb, info_->pWordSymbInfo->dwLocale);
  for (const LUMKDBKeyPosition& key : std::span{keys}.first(count)) {
    if (SymbView{key.pSymbs, key.dwSymbCount}.find(lower) != SymbView::npos) return key;
  }
  return std::nullopt;
}

void TestKeyboard::enterText(SymbView text, const std::function<LUMStatus(const LUMKDBKeyPosition&)>& enterKey) {
  LUMWordSymbInfo* const wordSymb = info_->pWordSymbInfo;
  for (const LUMSYMB symb : text) {
    const bool capital = _LUM_SymIsUpper(symb, wordSymb->dwLocale);
    // The key is looked up afresh for each symbol, so a page change midway is followed. A failed
    // ASSERT_EQ leaves only this function: the rest of the text is dropped, but the calling test
    // goes on.
    if (const auto key = keyOf(symb)) {
      if (capital) LUMSetShift(wordSymb);
      ASSERT_EQ(enterKey(*key), LUMSTATUS_NONE);
    } else {
      const ShiftState shift = capital ? ShiftState::Shift : ShiftState::None;
      ASSERT_EQ(LUMAddExplicitSymb(wordSymb, symb, 0, shift, kNoListIndex), LUMSTATUS_NONE);
    }
  }
}

}  // namespace zo::test
