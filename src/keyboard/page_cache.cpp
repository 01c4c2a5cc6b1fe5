#include "keyboard/page_cache.h"

#include <algorithm>
#include <cstring>

#include "base/record.h"
#include "base/scoped.h"
#include "core/word_symb.h"
#include "keyboard/coordinates.h"
#include "keyboard/layout_analysis.h"
#include "keyboard/requests.h"

namespace zo {
namespace {

bool holds(const LUMKDBPage& slot, PageId id) { return slot.bValid && slot.bInUse && slot.id() == id; }

bool isCurrent(const LUMKDBInfo& kdb, PageId id) {
  const LUMKDBPage& page = *kdb.pCurrPage;
  return holds(page, id) && isReady(kdb) && kdb.bPageLoaded && kdb.dwKdbNum == page.dwKdbNum &&
         kdb.wTotalPages == page.wTotalPages;
}

bool isMirrored(const LUMKDBInfo& kdb, PageId id) {
  const LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  return wordSymb.sPage.bValid && wordSymb.sPage.id() == id && wordSymb.pKdbInfo == &kdb;
}

// With two keyboards this runs twice for every input, so it leaves out the unused keys and symbols.
void copyPage(LUMKDBPage& to, const LUMKDBPage& from) {
  std::memcpy(&to, &from, offsetof(LUMKDBPage, sKeys));
  std::copy_n(from.sKeys.begin(), from.dwKeyCount, to.sKeys.begin());
  to.dwPoolUsed = from.dwPoolUsed;
  std::copy_n(from.wPool.begin(), from.dwPoolUsed, to.wPool.begin());

  for (LUMKDBKey& key : to.keys()) {
    for (const LUMSYMB** list : {&key.pSymbs, &key.pShiftedSymbs, &key.pMultitapSymbs, &key.pShiftedMultitapSymbs}) {
      if (*list) *list = to.wPool.data() + (*list - from.wPool.data());
    }
  }
}

void _LUMKDB_SyncPageMirror(const LUMKDBInfo& kdb) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  clearRecord(wordSymb.sKeyCache);
  copyPage(wordSymb.sPage, *kdb.pCurrPage);
  wordSymb.pKdbInfo = &kdb;
  mirrorDisplayedSize(kdb);
}

void _LUMKDB_ResetPageCache(LUMKDBInfo& kdb, bool reload) {
  for (LUMKDBPage& slot : kdb.sPages) slot.bValid = false;
  kdb.bPageLoaded = false;
  if (reload) LUMKDB_SetKdbNum(&kdb, kdb.dwFirstKdbNum, kdb.wFirstPageNum, kdb.dwSecondKdbNum, kdb.wSecondPageNum);
}

void makeCurrent(LUMKDBInfo& kdb, LUMKDBPage& page) {
  kdb.pCurrPage = &page;
  kdb.bPageLoaded = true;
  kdb.dwKdbNum = page.dwKdbNum;
  kdb.wPageNum = page.wPageNum;
  kdb.wTotalPages = page.wTotalPages;
  kdb.wKeyCount = static_cast<uint16_t>(page.dwKeyCount);
  kdb.wPageWidth = page.wWidth;
  kdb.wPageHeight = page.wHeight;
}

LUMKDBPage& takeNextSlot(LUMKDBInfo& kdb, PageId id) {
  LUMKDBPage& slot = kdb.pLastSlot == &kdb.sPages.back() ? kdb.sPages.front() : kdb.pLastSlot[1];
  slot.bValid = false;
  slot.bInUse = true;
  slot.dwKdbNum = id.dwKdbNum;
  slot.wPageNum = id.wPageNum;

  kdb.pLastSlot = kdb.pCurrPage = &slot;
  kdb.dwKdbNum = id.dwKdbNum;
  kdb.bPageLoaded = false;
  return slot;
}

LUMStatus runLoadCallback(LUMKDBInfo& kdb, PageId id) {
  const ScopedValue inLoad{kdb.bInLoad, true};
  if (const LUMStatus status = LUMKDB_Load_Reset(&kdb)) return status;
  return kdb.pfnLoad(&kdb, id.dwKdbNum, id.wPageNum);
}

bool headerMatchesNumber(const LUMKDBPage& page) {
  return page.bIdLow == static_cast<uint8_t>(page.dwKdbNum) && page.bIdHigh == static_cast<uint8_t>(page.dwKdbNum >> 8);
}

}  // namespace

LUMStatus _LUMKDB_CheckInfo(LUMKDBInfo* kdb, bool requireReady) {
  if (!kdb) return LUMSTATUS_BAD_POINTER;
  if (kdb->wInitMarker != kInitMarker) return LUMSTATUS_NO_INIT;
  if (kdb->bInLoad) return LUMSTATUS_KDB_BUSY;
  if (requireReady && !isReady(*kdb)) return LUMSTATUS_NOT_READY;
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(kdb->pWordSymbInfo)) return status;

  const LUMWordSymbInfo& wordSymb = *kdb->pWordSymbInfo;
  if (wordSymb.bLocaleSetByHost && wordSymb.dwLocale != kdb->dwLocale) {
    kdb->dwLocale = wordSymb.dwLocale;
    _LUMKDB_ResetPageCache(*kdb, requireReady);
    if (requireReady && !isReady(*kdb)) return LUMSTATUS_NOT_READY;
  }
  return LUMSTATUS_NONE;
}

LUMStatus _LUMKDB_SelectPage(LUMKDBInfo& kdb, PageId id) {
  if (isCurrent(kdb, id)) {
    if (!isMirrored(kdb, id)) _LUMKDB_SyncPageMirror(kdb);
    return LUMSTATUS_NONE;
  }

  kdb.wReadyMarker = 0;
  kdb.pWordSymbInfo->sPage.bValid = false;
  if (const LUMStatus status = _LUMKDB_LoadPage(kdb, id)) return status;

  kdb.wReadyMarker = kInitMarker;
  _LUMKDB_SyncPageMirror(kdb);
  notifyPageLoaded(kdb, id);
  return LUMSTATUS_NONE;
}

LUMStatus _LUMKDB_LoadPage(LUMKDBInfo& kdb, PageId id) {
  if (!kdb.pfnLoad) return LUMSTATUS_READ_DB_FAIL;
  if (id.dwKdbNum == 0) return LUMSTATUS_KDB_NO_LOADER;

  for (LUMKDBPage& slot : kdb.sPages) {
    if (holds(slot, id)) {
      makeCurrent(kdb, slot);
      return LUMSTATUS_NONE;
    }
  }

  LUMKDBPage& page = takeNextSlot(kdb, id);
  if (const LUMStatus status = runLoadCallback(kdb, id)) return status;
  if (page.dwKeyCount == 0) return LUMSTATUS_KDB_PAGE_EMPTY;
  analyseLayout(page);
  if (!headerMatchesNumber(page)) return LUMSTATUS_KDB_WRONG_NUMBER;

  page.bValid = true;
  makeCurrent(kdb, page);
  return LUMSTATUS_NONE;
}

}  // namespace zo
