// Attaches a damaged touch-model dump, then learns and scores taps with it. A dump is too large to mutate well, so an
// input is a list of patches to a sound one, followed by taps.
#include <array>
#include <memory>

#include "core/touch_model.h"
#include "fuzz/fuzzer.h"

namespace zo::fuzz {
namespace {

// Builds a page of three keys, attaches a fresh touch model to it, overwrites parts of that model
// as the input directs and attaches it again. The rest of the input is dealt out as taps, each of
// which is added to the word, scored against the page and cleared again. Word and model live
// through the whole run, so what one tap teaches the model is there for the next. After the last
// tap the ring index of each block is checked.
constexpr SymbView kLetters = u"abc";

void showPage(LUMWordSymbInfo& word) {
  LUMKDBPage& page = word.sPage;
  page.bValid = true;
  page.bSmartTouch = SmartTouchSetting::On;
  page.wWidth = page.wHeight = 256;
  page.dwMedianKeyWidth = page.dwMedianKeyHeight = page.dwTapBoxWidth = page.dwTapBoxHeight = 64;
  for (const LUMSYMB& letter : kLetters) {
    LUMKDBKey& key = page.sKeys[page.dwKeyCount];
    // The increment comes after the key was picked with the old count, so a key's id equals its
    // index on the page.
    key.wKeyId = static_cast<uint16_t>(page.dwKeyCount++);
    key.pSymbs = &letter;
    key.dwSymbCount = 1;
  }
}

// A patch is block, offset, length and bytes. In the second seed 0, 0, 19, 2, 0xFF, 0xFF sets
// bytes 19 and 20 of the first block. An offset may reach into later blocks, and past the end of
// the model it wraps to the start.
void patch(LUMSmartTouchInfo& model, Dealer& dealer) {
  const std::span bytes{reinterpret_cast<uint8_t*>(&model), sizeof model};
  for (uint8_t patches = dealer.u8(); patches > 0; --patches) {
    const size_t blockStart = dealer.u8() % kTouchBlocks * sizeof(LUMSmartTouchBlock);
    size_t offset = blockStart + dealer.u16();
    for (const uint8_t byte : dealer.bytes(dealer.u8())) bytes[offset++ % bytes.size()] = byte;
  }
}

void score(LUMWordSymbInfo& word, uint16_t x, uint16_t y) {
  // One entry more than there are keys: the loop leaves the last without a key, and its score is
  // checked like the others.
  std::array<LUMKDBTapCandidate, kLetters.size() + 1> candidates{};
  for (size_t i = 0; i < kLetters.size(); ++i) candidates[i].pKey = &word.sPage.sKeys[i];
  _LUMSmartTouchAdaptKeys(word, false, false, x, y, candidates);
  for (const LUMKDBTapCandidate& candidate : candidates) {
    // NaN fails both comparisons, so it is caught here too.
    require(candidate.fTouchScore >= 0 && candidate.fTouchScore <= 1, "a touch score is a share of 1");
  }
}

void tap(LUMWordSymbInfo& word, Dealer& dealer) {
  const uint8_t choice = dealer.u8();
  // For 0xC1, which is 193, the remainder by 3 is 1 and picks b. Both high bits are set too, so
  // the text "bc" is noted as the selected word with the last argument true.
  const size_t key = choice % kLetters.size();
  word.sPage.wPageNum = dealer.u8();

  LUMAddExplicitSymb(&word, kLetters[key], 0, ShiftState::None, kNoListIndex);
  LUMSymbInfo& position = word.positions().back();
  position.wHitX = dealer.u8();
  position.wHitY = dealer.u8();
  position.pKey = &word.sPage.sKeys[key];
  position.sFirstKeyboard = word.sPage.id();
  score(word, position.wHitX, position.wHitY);

  if (choice & 0x80) _LUMSmartTouchNoteSelectedWord(word, kLetters.substr(key), choice & 0x40);
  LUMClearOneSymb(&word);
}

}  // namespace

std::vector<Input> seeds() {
  return {
      {0, 0x00, 1, 10, 10, 0xC1, 1, 20, 20, 0x82, 1, 15, 15},
      {1, 0, 0, 19, 2, 0xFF, 0xFF, 0x00, 0, 10, 10},                                    // a ring index beyond the block
      {2, 0, 0, 7, 2, 0xFF, 0xFF, 0, 0, 23, 7, 4, 9, 0, 9, 0, 0xFF, 0xFF, 0, 0, 9, 9},  // the last stamp, a wild key id
  };
}

void run(std::span<const uint8_t> input) {
  const auto word = std::make_unique<LUMWordSymbInfo>();
  const auto model = std::make_unique<LUMSmartTouchInfo>();
  LUMWordSymbInit(word.get(), 0);
  showPage(*word);
  LUMSmartTouchInit(word.get(), model.get(), sizeof *model);
  LUMSmartTouchInit(word.get(), nullptr, 0);

  Dealer dealer{input};
  patch(*model, dealer);
  require(LUMSmartTouchInit(word.get(), model.get(), sizeof *model) == LUMSTATUS_NONE, "any dump can be attached");
  while (!dealer.empty()) tap(*word, dealer);
  for (const LUMSmartTouchBlock& block : model->sBlocks) {
    require(block.wNextTap < kTapsPerTouchBlock, "ring indexes stay inside their block");
  }
}

}  // namespace zo::fuzz
