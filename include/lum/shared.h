// The state of the word engine, which one or more handles share: one sub-record per owner. It points into itself, so
// a copy is valid only once it is back at the address it was taken from.
#pragma once

#include <cstdint>

#include "lum/candidate_list.h"
#include "lum/context_buffer.h"
#include "lum/ldb.h"
#include "lum/learned_model.h"
#include "lum/search.h"
#include "lum/selection_list.h"
#include "lum/settings.h"
#include "lum/smart_editor.h"
#include "lum/trace.h"
#include "lum/types.h"
#include "lum/user_stores.h"
#include "lum/word_symb.h"

namespace zo {

struct Languages {
  LdbNum dwCurrentLdbNum;  // whose image is current or being loaded; the host's read callback reads it
  LdbNum dwPrimaryLdbNum;
  LdbNum dwSecondaryLdbNum;
  LdbNum dwActiveLdbNum;        // the language in use, as the running list build found it
  LdbNum dwSelectedLdbNum;      // of the word chosen last
  LdbNum dwPrevSelectedLdbNum;  // and of the one before

  bool hasSecondary() const { return languageId(dwSecondaryLdbNum) != 0; }
};

}  // namespace zo

struct LUMAWSharedInfo {
  LUMWordSymbChangeFlags changes;  // first, since the word-symbol record knows its owners by these
  LUMWordSymbInfo* pWordSymbInfo;
  uint16_t wInitMarker;
  zo::Languages languages;
  zo::Settings settings;

  // Where words come from.
  zo::LdbState ldb;
  zo::UserStores stores;
  zo::ModelState model;

  // The candidates and the search for them.
  zo::CandidateStorage storage;
  zo::SearchState search;

  // The list built from them, and the text around it.
  zo::ListState list;
  LUMAWStemMemory stems;
  LUMAWContextBuffer context;
  zo::SmartEditorState editor;

  zo::TraceArena trace;

  bool modelInUse() const { return model.pDLM && settings.bDlmEnabled; }
};
static_assert(zo::kIsPlainRecord<LUMAWSharedInfo>);
