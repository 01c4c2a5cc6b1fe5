// Loads a keyboard configuration text, and types on the page if one comes of it.
#include <algorithm>
#include <cstdlib>

#include "base/record.h"
#include "fuzz/fuzzer.h"
#include "host/keyboards.h"
#include "host/state.h"
#include "support/files.h"

namespace zo::fuzz {

// Copies the input into the first slot of the global gKdbInfo and restarts the keyboard. If that
// succeeds, each key of the current page is checked, then pressed by its id and tapped at its
// lower left corner. The state is global and outlives a run, so the word symbols are cleared
// before loading and after each key.
std::vector<Input> seeds() {
  return {readFile(sourcePath("app/assets/kyr_raw/kdb_0109.cfg")),
          bytesOf("\n,keyboard,9,1,90,40\r\nKey,65535,3,0,0,9,39,3,2e|63|6f\r\n\nKey,7,2,10,0,89,39,2,31|32,x")};
}

void run(std::span<const uint8_t> input) {
  setenv("ZO_LOG", "off", 0);
  clearRecord(gIMEInfo.wordSymb);
  VEL_KDBInfo& slot = gKdbInfo[0];
  slot.dwKdbNum = 0x0109;
  // Input longer than the slot's text buffer is cut off, which keeps the copy below within it.
  slot.lSize = static_cast<int32_t>(std::min(input.size(), slot.abText.size()));
  std::copy_n(input.begin(), slot.lSize, slot.abText.begin());
  if (host::restartKeyboard() != LUMSTATUS_NONE) return;

  const LUMKDBPage& page = *host::kKeyboard->pCurrPage;
  for (const LUMKDBKey& key : page.keys()) {
    require(key.sRect.wRight < page.wWidth && key.sRect.wBottom < page.wHeight, "every key lies on the page");
    require(!key.symbs().empty() && key.symbs().find(u'\0') == SymbView::npos, "every key has real symbols");
    Zo_ProcessKeyOnly(key.wKeyId);
    Zo_ProcessTapOnly(key.sRect.wLeft, key.sRect.wBottom);
    LUMClearAllSymbs(host::kWordSymb);
  }
}

}  // namespace zo::fuzz
