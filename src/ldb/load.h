// Making a language current, and what can be asked of a database as a whole.
//
// The engine holds one image at a time. Every function of this folder that takes an LDB number first makes that
// language current, so it may replace the image under its caller.
#pragma once

#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

// Obtains and checks the image of `ldbNum`, even if it is current. A number without a language unloads.
LUMStatus _LUMAWLdbLoadLanguage(LUMAWEngineInfo& engine, LdbNum ldbNum);

// Makes `ldbNum` current unless it already is. LUMSTATUS_NO_INIT while the database is switched off. A faulty module
// alone is no failure here: the image is current without it.
LUMStatus _LUMAWLdbEnsureReady(LUMAWEngineInfo& engine, LdbNum ldbNum);

// Whether the handle holds an image that passed the load checks.
bool _LUMAWLdbIsLoaded(const LUMAWEngineInfo& engine);

// Makes `ldbNum` current and tells whether there is an image to read.
bool _LUMAWLdbMakeCurrent(LUMAWEngineInfo& engine, LdbNum ldbNum);

// Forgets all lookups, as is needed whenever a number may come to stand for another image.
void _LUMAWLdbClearCaches(LUMAWEngineInfo& engine);

bool _LUMAWLdbHasHCModule(LUMAWEngineInfo& engine, LdbNum ldbNum);
bool _LUMAWActiveLdbHasHCModule(LUMAWEngineInfo& engine);
bool _LUMAWAnyLdbHasHCModule(LUMAWEngineInfo& engine);

// Context-based prediction is on and the primary database has a language model of either kind.
bool _LUMAWIsContextPredictionAvailable(LUMAWEngineInfo& engine);

// Context-based prediction is on and the active language has an n-gram model.
bool _LUMAWLdbHasNextWordPrediction(LUMAWEngineInfo& engine);

// True for digits and for the symbols of the database's alphabet; without a database, for a to z.
bool _LUMAWLdbIsCharInAlphabet(LUMAWEngineInfo& engine, LdbNum ldbNum, LUMSYMB symbol);

}  // namespace zo
