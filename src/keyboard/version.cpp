// The version text of the selected keyboards, made from the headers of their first pages.
#include "base/encoding.h"
#include "keyboard/page_cache.h"
#include "keyboard/selection.h"

namespace zo {
namespace {

// Each pair of equal small letters holds one byte in hex, and the letters must follow the order of
// the bytes in writeHeader. The groups start at 7 and 31, and the whole text has 55 symbols.
constexpr SymbView kVersionTemplate = u"KYR KDB Taa.bb Lcc.dd.ee Vff.gg Taa.bb Lcc.dd.ee Vff.gg";
constexpr size_t kFirstGroup = kVersionTemplate.find(u" T");
constexpr size_t kSecondGroup = kVersionTemplate.rfind(u" T");

// Fills in the group of placeholders that starts at `group`.
LUMStatus writeHeader(LUMKDBInfo& kdb, uint32_t kdbNum, LUMSYMB* text, size_t group) {
  if (const LUMStatus status = _LUMKDB_SelectPage(kdb, {kdbNum, 0})) return status;
  const LUMKDBPage& page = *kdb.pCurrPage;
  LUMSYMB placeholder = u'a';
  for (const uint8_t byte : {page.bTypeMajor, page.bTypeMinor, page.bIdLow, page.bIdHigh, page.bIdExtra,
                             page.bFormatMajor, page.bFormatMinor}) {
    // Searches the template and not the text, where hex digits already written could pass for
    // placeholders. For the second group the search starts at 31 and finds the first letter at 33.
    _LUM_ByteToHex(byte, text + kVersionTemplate.find(placeholder++, group));
  }
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_GetKdbVersion(LUMKDBInfo* kdb, LUMSYMB* buffer, uint16_t bufferLength, uint16_t* textLength) {
  // Cleared ahead of the checks, so a call that they refuse reports no text.
  if (textLength) *textLength = 0;
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (!buffer || !textLength) return LUMSTATUS_BAD_POINTER;
  if (bufferLength < kVersionBufferLength) return LUMSTATUS_VERSION_BUFFER_SMALL;

  // writeHeader selects other pages, so the current one is noted here and selected again at the
  // end.
  const PageId current = currentPageId(*kdb);
  // This adds no terminating zero. With one keyboard the second group stays in the buffer as
  // placeholders, beyond the reported length of 31.
  kVersionTemplate.copy(buffer, kVersionTemplate.size());
  *textLength = kSecondGroup;
  if (const LUMStatus status = writeHeader(*kdb, kdb->dwFirstKdbNum, buffer, kFirstGroup)) return status;
  if (hasSecondKeyboard(*kdb)) {
    if (const LUMStatus status = writeHeader(*kdb, kdb->dwSecondKdbNum, buffer, kSecondGroup)) return status;
    *textLength = kVersionTemplate.size();
  }
  _LUMKDB_SelectPage(*kdb, current);
  return LUMSTATUS_NONE;
}
