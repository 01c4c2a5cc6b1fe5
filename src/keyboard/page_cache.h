// The keyboard record's check and its cache of pages. Every page becomes current through here.
#pragma once

#include "lum/keyboard.h"

namespace zo {

// Refuses a null or uninitialised record, and any call from inside the load callback. After a change of locale it
// drops the cached pages, because their symbols were folded for the old one. Every keyboard call starts with it.
LUMStatus _LUMKDB_CheckInfo(LUMKDBInfo* kdb, bool requireReady = true);

// Makes a page current and has the word-symbol record hold a copy of it. After a failure the keyboard is not ready.
LUMStatus _LUMKDB_SelectPage(LUMKDBInfo& kdb, PageId id);

// Makes a page current, having the host build it unless it is cached. The copy is left as it is.
LUMStatus _LUMKDB_LoadPage(LUMKDBInfo& kdb, PageId id);

inline bool isReady(const LUMKDBInfo& kdb) { return kdb.wReadyMarker == kInitMarker; }

inline PageId currentPageId(const LUMKDBInfo& kdb) { return {kdb.dwKdbNum, kdb.wPageNum}; }

}  // namespace zo
