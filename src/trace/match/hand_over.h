// Passes a finished trace from the path and the IP table to the search DB. An abandoned trace is left alone.
#pragma once

#include "trace/match/search_db.h"

namespace zo {

// Takes the samples and the lists of IPs, and completes the IPs' per-key values for the search.
void _RKCSearchDB_TakeIPTable(RKCSearchDB& searchDB);

// Notes what every word will ask about the trace, and lets the IP table go.
void _RKCSearchDB_PrepareTrace(RKCSearchDB& searchDB);

// The Exit with this index in the table, or the Reentry that follows it; null when there is none.
RKCIPData* _RKCSearchDB_FindExitIP(const RKCSearchDB& searchDB, int exitIndex, IPType type);

}  // namespace zo
