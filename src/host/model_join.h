// Reading the learned model's two files in app_db into the model: "dlm_export", the stream that every save rewrites,
// and "dlm_dump", a raw copy of the block that lasts until the next save. Where both are read, the newer wins where
// they differ. A file read later in the run, as one that could not be read at the start, joins in the same way,
// against what the model started from, with this run's own changes laid on top. What became of each file is noted
// with the user's files (user_files.h).
#pragma once

#include <span>

#include "host/heap.h"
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

std::span<uint8_t> modelBytes();

// The attached model as an export stream, in a block that `function` takes.
class ModelStream {
 public:
  explicit ModelStream(const char* function)
      : capacity_{LUMAWDLMGetExportMaxDataSize(kEngine)}, block_{{function, "export_buff"}, capacity_} {
    if (block_) status_ = LUMAWDLMExport(kEngine, block_.data(), capacity_, &written_);
  }

  explicit operator bool() const { return static_cast<bool>(block_) && status_ == LUMSTATUS_NONE; }
  bool hasRoom() const { return static_cast<bool>(block_); }
  LUMStatus status() const { return status_; }  // of the export, once there was room
  std::span<const uint8_t> bytes() const { return block_.bytes().first(written_); }

 private:
  uint32_t capacity_;
  HeapBlock block_;
  uint32_t written_ = 0;
  LUMStatus status_ = LUMSTATUS_NONE;
};

// At start-up: the model's files are read into a new model, and then the copies of them that earlier runs could not
// read, all before any of the old dictionary's words, which join beneath the whole model. Reading the files fails only
// when not even an empty model can be had.
void beginModelStart();
ZoStatus readModelFiles();
void readModelCopies();
// The model as its files made it, for the files that may still be read later in the run, or none when none may.
void rememberStart();

// Before a save: each file of the model that is owed is read again, and joins the model.
void readOwedModelFiles();

// Reads the export file into the model in place of what it held, and leaves the dump owed. A missing, unreadable or
// damaged file leaves the model as it was.
ZoStatus reloadExport();

// The start-up's ways to a model: from the dump, empty (which may give a LUMStatus), and empty with the export read
// into it. These keep no note of the files; start-up only.
LUM_API ZoStatus DLMStart_loadDump();
LUM_API ZoStatus DLMStart_Empty();
LUM_API ZoStatus DLMStart_Import();

// Reads the dump into a new block, which is not attached yet; start-up only.
LUM_API ZoStatus DLM_loadDump();

// Reads the export into the attached model. A damaged one leaves the model empty.
LUM_API ZoStatus DLM_Import();

}  // namespace zo::host
