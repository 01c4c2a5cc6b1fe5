// What the measuring data does not have: more languages, and a user with a long history. All of it is made from the
// sources of the English database, and is the same at every run.
#pragma once

#include "ldb_writer/language.h"

namespace zo::bench {

// The same image as another language.
writer::Bytes relabelled(writer::Bytes image);

// The most frequent English words and, when they run out, words spliced from them. It has no word pairs.
writer::Bytes imageWithWords(size_t count);

// Fills the running engine's learned model and touch model, and saves both.
void teachUntilFull();

}  // namespace zo::bench
