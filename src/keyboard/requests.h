// The notices that the keyboard sends to the host. Its answers are ignored.
#pragma once

#include "lum/keyboard.h"

namespace zo {

inline void sendRequest(LUMKDBInfo& kdb, LUMWordSymbInfo* wordSymb, LUMKDBRequest request) {
  if (kdb.pfnRequest) kdb.pfnRequest(&kdb, wordSymb, &request);
}

// A multitap symbol was placed; the host may start the timer that ends in LUMKDB_TimeOut.
inline void _LUMKDB_CallRequest(LUMKDBInfo& kdb, uint16_t keyValue) {
  sendRequest(kdb, kdb.pWordSymbInfo,
              {.dwType = KdbRequestType::MultitapKey, .sMultitap = {.dwStartTimer = 1, .dwTimerId = keyValue + 1U}});
}

inline void notifyPageLoaded(LUMKDBInfo& kdb, PageId id) {
  sendRequest(kdb, nullptr, {.dwType = KdbRequestType::PageLoaded, .sPage = id});
}

inline void notifyGeometryChanged(LUMKDBInfo& kdb) {
  sendRequest(kdb, nullptr, {.dwType = KdbRequestType::GeometryChanged, .sPage = {}});
}

}  // namespace zo
