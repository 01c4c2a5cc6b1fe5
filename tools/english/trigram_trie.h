// Reads the binary trigram model of Debian's pocketsphinx-en-us package, whose words are ASCII.
#pragma once

#include "ldb_compiler/corpus.h"

namespace zo::writer {

Corpus readTrigramTrie(const std::string& path);

}  // namespace zo::writer
