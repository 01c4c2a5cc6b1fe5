// Starting the keyboard module, and choosing its keyboards and pages.
#include "keyboard/selection.h"

#include "base/hash.h"
#include "base/record.h"
#include "base/scoped.h"
#include "core/word_symb.h"
#include "keyboard/input_modes.h"
#include "keyboard/page_cache.h"
#include "keyboard/tap.h"

namespace zo {
namespace {

// What the pages of two keyboards must have in common for one key press to mean something on both.
struct PageShape {
  uint32_t keyCount;
  uint32_t signature;

  friend bool operator==(const PageShape&, const PageShape&) = default;
};

uint32_t _LUMKDB_LayoutSignature(const LUMKDBPage& page) {
  uint32_t hash = hashStep(page.wWidth, page.wHeight);
  for (const LUMKDBKey& key : page.keys()) {
    hash = hashStep(hash, key.wKeyId);
    hash = hashStep(hash, static_cast<uint32_t>(key.dwKind));
    hash = hashStep(hash, key.dwRegional);
  }
  return hash;
}

PageShape currentShape(const LUMKDBInfo& kdb) { return {kdb.wKeyCount, _LUMKDB_LayoutSignature(*kdb.pCurrPage)}; }

bool mustBeCompatible(const KeyboardPair& keyboards) {
  return keyboards.first.dwKdbNum != keyboards.second.dwKdbNum && languageId(keyboards.first.dwKdbNum) != 0 &&
         languageId(keyboards.second.dwKdbNum) != 0;
}

void storeKeyboards(LUMKDBInfo& kdb, const KeyboardPair& keyboards) {
  kdb.dwFirstKdbNum = keyboards.first.dwKdbNum;
  kdb.wFirstPageNum = keyboards.first.wPageNum;
  kdb.dwSecondKdbNum = keyboards.second.dwKdbNum;
  kdb.wSecondPageNum = keyboards.second.wPageNum;
}

// The second keyboard goes first, so that the first one's page ends up current.
LUMStatus loadKeyboards(LUMKDBInfo& kdb, const KeyboardPair& keyboards) {
  if (!keyboards.hasSecond()) return _LUMKDB_SelectPage(kdb, keyboards.first);

  if (const LUMStatus status = _LUMKDB_SelectPage(kdb, keyboards.second)) return status;
  const PageShape secondShape = currentShape(kdb);
  const uint16_t secondPageCount = kdb.wTotalPages;

  if (const LUMStatus status = _LUMKDB_SelectPage(kdb, keyboards.first)) return status;
  const bool compatible = kdb.wTotalPages == secondPageCount && currentShape(kdb) == secondShape;
  return compatible || !mustBeCompatible(keyboards) ? LUMSTATUS_NONE : LUMSTATUS_KDB_INCOMPATIBLE;
}

// Turns one keyboard to another page, or back to the one it showed when that fails.
LUMStatus turnPage(LUMKDBInfo& kdb, uint32_t kdbNum, uint16_t& selectedPage, uint16_t newPage) {
  const uint16_t oldPage = selectedPage;
  selectedPage = newPage;
  const LUMStatus status = _LUMKDB_SelectPage(kdb, {kdbNum, newPage});
  if (status) {
    selectedPage = oldPage;
    _LUMKDB_SelectPage(kdb, {kdbNum, oldPage});
  }
  return status;
}

LUMStatus loadEveryPage(LUMKDBInfo& kdb, uint32_t kdbNum) {
  if (const LUMStatus status = _LUMKDB_LoadPage(kdb, {kdbNum, 0})) return status;
  const uint16_t pageCount = kdb.wTotalPages;
  for (uint16_t page = 1; page < pageCount; ++page) {
    if (const LUMStatus status = _LUMKDB_LoadPage(kdb, {kdbNum, page})) return status;
    if (kdb.wTotalPages != pageCount) return LUMSTATUS_KDB_PAGE_COUNT;
  }
  return LUMSTATUS_NONE;
}

LUMStatus checkGetterArguments(LUMKDBInfo* kdb, const void* first, const void* second) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  return !first || (!second && hasSecondKeyboard(*kdb)) ? LUMSTATUS_BAD_POINTER : LUMSTATUS_NONE;
}

}  // namespace

KeyboardPair _LUMKDB_OrderKeyboards(const LUMKDBInfo& kdb) {
  const KeyboardPair selected = selectedKeyboards(kdb);
  if (!hasSecondKeyboard(kdb)) return {selected.first, {}};
  return kdb.pWordSymbInfo->bSecondLanguageActive ? KeyboardPair{selected.second, selected.first} : selected;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMKDB_Init(LUMKDBInfo* kdb, LUMWordSymbInfo* wordSymb, uint32_t firstKdbNum, uint16_t firstPageNum,
                      uint32_t secondKdbNum, uint16_t secondPageNum, LUMKDBLoadCallback load,
                      LUMKDBRequestCallback request, void* publicExtension) {
  if (!kdb || !wordSymb || !load) return LUMSTATUS_BAD_POINTER;
  clearRecord(*kdb);
  if (const LUMStatus status = _LUM_WordSymbInitIfNeeded(*wordSymb)) return status;

  if (wordSymb->bLocaleSetByHost) kdb->dwLocale = wordSymb->dwLocale;
  kdb->pfnLoad = load;
  kdb->pfnRequest = request;
  kdb->pPublicExtension = publicExtension;
  kdb->pWordSymbInfo = wordSymb;
  kdb->wInitMarker = kInitMarker;
  kdb->pCurrPage = kdb->pLastSlot = &kdb->sPages.front();
  forgetSnapPoint(*kdb);

  kdb->dwStateBits = kKdbAmbiguousMode;
  const LUMStatus status = LUMKDB_SetKdbNum(kdb, firstKdbNum, firstPageNum, secondKdbNum, secondPageNum);
  if (status) kdb->dwStateBits = 0;
  return status;
}

LUMStatus LUMKDB_SetKdbNum(LUMKDBInfo* kdb, uint32_t firstKdbNum, uint16_t firstPageNum, uint32_t secondKdbNum,
                           uint16_t secondPageNum) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb, /*requireReady=*/false)) return status;
  const bool secondGiven = languageId(secondKdbNum) != 0;
  if (!secondGiven && secondPageNum != 0) return LUMSTATUS_KDB_NO_SECOND;
  closeMultitapSequence(*kdb);

  const KeyboardPair before = selectedKeyboards(*kdb);
  const KeyboardPair wanted{{firstKdbNum, firstPageNum}, secondGiven ? PageId{secondKdbNum, secondPageNum} : PageId{}};
  storeKeyboards(*kdb, wanted);
  const LUMStatus status = loadKeyboards(*kdb, wanted);
  if (status) storeKeyboards(*kdb, before);
  return status;
}

LUMStatus LUMKDB_SetPageNum(LUMKDBInfo* kdb, uint16_t firstPageNum, uint16_t secondPageNum) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  if (kdb->dwSecondKdbNum == 0 && secondPageNum != 0) return LUMSTATUS_KDB_NO_SECOND;
  closeMultitapSequence(*kdb);

  const KeyboardPair before = selectedKeyboards(*kdb);
  if (const LUMStatus status = turnPage(*kdb, kdb->dwFirstKdbNum, kdb->wFirstPageNum, firstPageNum)) return status;
  if (!hasSecondKeyboard(*kdb)) return LUMSTATUS_NONE;

  const PageShape firstShape = currentShape(*kdb);
  if (const LUMStatus status = turnPage(*kdb, kdb->dwSecondKdbNum, kdb->wSecondPageNum, secondPageNum)) return status;
  if (!mustBeCompatible(before) || currentShape(*kdb) == firstShape) return LUMSTATUS_NONE;

  storeKeyboards(*kdb, before);
  _LUMKDB_SelectPage(*kdb, before.first);
  _LUMKDB_SelectPage(*kdb, before.second);
  return LUMSTATUS_KDB_INCOMPATIBLE;
}

LUMStatus LUMKDB_GetKdbNum(LUMKDBInfo* kdb, uint32_t* firstKdbNum, uint32_t* secondKdbNum) {
  if (const LUMStatus status = checkGetterArguments(kdb, firstKdbNum, secondKdbNum)) return status;
  *firstKdbNum = kdb->dwFirstKdbNum;
  if (secondKdbNum) *secondKdbNum = kdb->dwSecondKdbNum;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_GetPageNum(LUMKDBInfo* kdb, uint16_t* firstPageNum, uint16_t* secondPageNum) {
  if (const LUMStatus status = checkGetterArguments(kdb, firstPageNum, secondPageNum)) return status;
  *firstPageNum = 0;
  if (kdb->wFirstPageNum >= kdb->wTotalPages || kdb->wSecondPageNum >= kdb->wTotalPages) {
    return LUMSTATUS_KDB_BAD_PAGE_NUM;
  }
  *firstPageNum = kdb->wFirstPageNum;
  if (secondPageNum) *secondPageNum = kdb->wSecondPageNum;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_Validate(LUMKDBInfo* kdb, uint32_t kdbNum, LUMKDBLoadCallback load) {
  if (!kdb || !load) return LUMSTATUS_BAD_POINTER;
  if (kdb->wInitMarker != kInitMarker) return LUMSTATUS_NO_INIT;
  if (kdb->bInLoad) return LUMSTATUS_KDB_BUSY;

  // This runs last, so that the page comes back through the keyboard's own loader should it have been evicted.
  const ScopeExit returnToPage{[kdb, hadPage = kdb->bPageLoaded, page = currentPageId(*kdb)] {
    kdb->dwKdbNum = 0;
    if (hadPage) _LUMKDB_SelectPage(*kdb, page);
  }};
  const ScopedValue loader{kdb->pfnLoad, load};
  kdb->bPageLoaded = false;
  return loadEveryPage(*kdb, kdbNum);
}
