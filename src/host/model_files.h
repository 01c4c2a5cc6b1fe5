// The learned model's block and its two files in app_db: "dlm_export", the stream that every save rewrites, and
// "dlm_dump", a raw copy of the block that lasts until the next save. Start-up joins the two, the newer winning where
// they differ. A save never replaces or removes a file whose words the model could not take in: it reads the file again
// first, and keeps it aside if that fails too. A damaged file is kept aside as well, even where its sound words are in
// use.
#pragma once

#include <optional>

#include "host/state.h"
#include "zo/facade.h"

namespace zo::host {

// Takes the model off the engine until it ends, and then attaches it again as it was: the engine takes some stores
// only while no model is attached.
class ModelSetAside {
 public:
  ModelSetAside();
  ~ModelSetAside();
  ModelSetAside(const ModelSetAside&) = delete;
  ModelSetAside& operator=(const ModelSetAside&) = delete;

 private:
  ModelState live_;
  uint8_t enabled_;
};

// Whether the model has a file, which rules out moving an old dictionary into it; none when a look at one failed.
std::optional<bool> hasModelFile();

// Attaches a model with the best content that there is. It fails only if not even an empty one can be had.
LUM_API ZoStatus DLMStart();

// The ways to start: from the dump, empty (which may give a LUMStatus), and empty with the export read into it.
LUM_API ZoStatus DLMStart_loadDump();
LUM_API ZoStatus DLMStart_Empty();
LUM_API ZoStatus DLMStart_Import();

// Reads the dump into a new block, which is not attached yet.
LUM_API ZoStatus DLM_loadDump();

// Reads the export into the attached model. A damaged one leaves the model empty.
LUM_API ZoStatus DLM_Import();

}  // namespace zo::host
