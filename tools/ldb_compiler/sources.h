// The text formats that a language is made from.
#pragma once

#include "ldb_compiler/corpus.h"

namespace zo::writer {

// An ARPA back-off model.
Corpus readArpa(const std::string& path);

// Lines of a word and how often it occurs. The counts of a repeated word add up.
Corpus readWordCounts(const std::string& path);

// Lines of a shortcut and, after white space, the text that replaces it. A line that starts with '#' is a comment.
std::vector<Substitution> readSubstitutions(const std::string& path);

}  // namespace zo::writer
