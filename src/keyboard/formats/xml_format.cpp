// Loading a page from an XML keyboard: it is parsed, laid out, copied to the host on request, and built.
#include "base/record.h"
#include "keyboard/formats/scanner.h"
#include "keyboard/formats/xml_layout.h"
#include "keyboard/formats/xml_parser.h"
#include "keyboard/page_builder.h"

namespace zo::kdbfile {
namespace {

// Plain assignment copies the pointers too, and they would still aim into the arrays of `from`,
// which the loader clears after the build. So each pointer that is set is moved by its index: one
// to from.sKeys[7] comes to point to to.sKeys[7]. Null pointers stay null, which also covers
// entries that were never filled.
void copyLayout(LUMKDBXmlLayout& to, const LUMKDBXmlLayout& from) {
  to = from;
  to.pRows = to.sRows.data();
  for (LUMKDBXmlRow& row : to.sRows) {
    if (row.pKeys) row.pKeys = to.sKeys.data() + (row.pKeys - from.sKeys.data());
  }
  for (LUMKDBXmlKey& key : to.sKeys) {
    for (XmlSymbList* list : {&key.sNote, &key.sText, &key.sShiftedText, &key.sSymbs, &key.sShiftedSymbs, &key.sExtra,
                              &key.sShiftedExtra, &key.sMultitap, &key.sShiftedMultitap}) {
      if (list->pSymbs) list->pSymbs = to.wPool.data() + (list->pSymbs - from.wPool.data());
    }
  }
}

LUMStatus buildKey(LUMKDBInfo& kdb, const LUMKDBXmlKey& key) {
  // Right and bottom are inclusive: left 10 and width 5 give right 14. The sums are done in 64
  // bits, so large 32-bit values cannot wrap into range. An extent of 0 at place 0 wraps to a huge
  // number instead and is refused below.
  const uint64_t right = uint64_t{key.dwLeft} + key.dwWidth - 1;
  const uint64_t bottom = uint64_t{key.dwTop} + key.dwHeight - 1;
  // An OR is at least as large as each of its operands, so passing this one test means that none
  // of the four exceeds the limit.
  if ((key.dwLeft | key.dwTop | right | bottom) > kMaxCoordinate) return LUMSTATUS_KDB_KEY_OUTSIDE;

  LUMStatus status = LUMKDB_Load_AddKey(&kdb, kNoKeyId, keyTypeOf(key.dwKind), static_cast<uint16_t>(key.dwLeft),
                                        static_cast<uint16_t>(key.dwTop), static_cast<uint16_t>(right),
                                        static_cast<uint16_t>(bottom), key.sSymbs.dwCount, key.sSymbs.pSymbs);
  if (!status) status = LUMKDB_Load_AttachShiftedChars(&kdb, key.sShiftedSymbs.dwCount, key.sShiftedSymbs.pSymbs);
  if (status) return status;
  return LUMKDB_Load_AttachMultitapInfo(&kdb, key.sMultitap.dwCount, key.sMultitap.pSymbs, key.sShiftedMultitap.dwCount,
                                        key.sShiftedMultitap.pSymbs);
}

// Makes one pass over all rows but builds just one of the two groups, in the order of the text.
// The first failure ends the pass and reports the line that the parser stored with the key; keys
// built before it stay in `kdb`.
LUMStatus buildKeys(LUMKDBInfo& kdb, const LUMKDBXmlLayout& layout, bool functionKeys, uint32_t* errorLine) {
  for (const LUMKDBXmlRow& row : layout.rows()) {
    for (const LUMKDBXmlKey& key : row.keys()) {
      if ((key.dwKind == XmlKeyKind::Function) != functionKeys) continue;
      if (const LUMStatus status = buildKey(kdb, key)) {
        if (errorLine) *errorLine = key.dwLine;
        return status;
      }
    }
  }
  return LUMSTATUS_NONE;
}

LUMStatus setProperties(LUMKDBInfo& kdb, const LUMKDBXmlLayout& layout) {
  const LUMStatus status =
      LUMKDB_Load_SetProperties(&kdb, layout.bFormatMajor, layout.bFormatMinor, layout.bIdLow, layout.bIdHigh,
                                layout.wWidth, layout.wHeight, layout.wHighestPage + 1);
  // Without a touch model in the text the setting is left alone, and a protected fraction is then
  // not passed on either.
  if (status || layout.dwTouchModel == XmlTruth::NotGiven) return status;
  return LUMKDB_Load_SetSmartTouch(&kdb, layout.dwTouchModel == XmlTruth::True, layout.fProtectedFraction);
}

// Function keys come last, so that the ids of the others do not depend on where they stand.
LUMStatus buildPage(LUMKDBInfo& kdb, const LUMKDBXmlLayout& layout, uint32_t* errorLine) {
  // A failure here leaves the error line at the 0 stored after parsing, as no single key is to
  // blame.
  if (const LUMStatus status = setProperties(kdb, layout)) return status;
  if (const LUMStatus status = buildKeys(kdb, layout, /*functionKeys=*/false, errorLine)) return status;
  return buildKeys(kdb, layout, /*functionKeys=*/true, errorLine);
}

}  // namespace
}  // namespace zo::kdbfile

using namespace zo;
using namespace zo::kdbfile;

LUMStatus LUMKDB_Load_XmlKDB(LUMKDBInfo* kdb, uint16_t width, uint16_t height, uint32_t pageNum, const uint8_t* text,
                             uint32_t size, LUMKDBXmlLayout* layoutCopy, uint32_t* unknownAttributeCount,
                             uint32_t* errorLine) {
  if (const LUMStatus status = _LUMKDB_CheckLoadState(kdb)) return status;
  if (!text || size == 0) return LUMSTATUS_BAD_PARAM;
  ++kdb->dwTraceGeneration;
  // A caller that looks at its copy after a failure in parsing or layout finds no rows in it.
  if (layoutCopy) layoutCopy->dwRowCount = 0;
  if (startsWithUtf16Mark({text, size})) return LUMSTATUS_KDB_UTF16_TEXT;

  LUMKDBXmlLayout& layout = kdb->sXml;
  // The parser appends by raising counts, and a load that failed earlier leaves its rows here, so
  // it has to start from an empty record.
  clearRecord(layout);
  kdb->sTrace.dwCount = 0;
  const XmlParse parse = parseXmlPage({text, size}, {width, height, pageNum, kdb->pWordSymbInfo->dwLocale}, layout);
  if (errorLine) *errorLine = parse.status ? parse.line : 0;
  if (unknownAttributeCount) *unknownAttributeCount = parse.status ? 0 : parse.unknownAttributes;
  if (parse.status) return parse.status;

  if (const LUMStatus status = computeLayout(layout)) return status;
  // The copy comes before the build, so the host has the layout even when a key is then refused,
  // and before the record is cleared.
  if (layoutCopy) copyLayout(*layoutCopy, layout);
  if (const LUMStatus status = buildPage(*kdb, layout, errorLine)) return status;
  clearRecord(layout);
  return LUMSTATUS_NONE;
}
