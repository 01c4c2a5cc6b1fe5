// The candidate search of a database with frequency codes, whose words are stems alone or stems with an ending.
#pragma once

#include "ldb/list_builder.h"

namespace zo {

// Collects endings in the second half of the list's storage, and so finds nothing unless that is split.
void _LUMAWLdbBuildHCCandidates(LUMAWEngineInfo& engine, const CandidateRequest& request, PredictionMarks& marks);

}  // namespace zo
