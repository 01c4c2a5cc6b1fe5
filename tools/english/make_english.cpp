// Makes the English database.
#include <iostream>

#include "english/english.h"
#include "ldb_compiler/compile.h"
#include "ldb_compiler/files.h"
#include "ldb_compiler/sources.h"

using namespace zo::writer;

// The try block spans the whole function, so a wrong argument count and any failure while reading,
// compiling or writing end in one message and exit code 1.
int main(int argc, char** argv) try {
  if (argc != 5) throw std::runtime_error{"usage: make_english TRIGRAMS DICTIONARY SUBSTITUTIONS OUTPUT"};
  const Compiled compiled =
      compile(readEnglish(argv[1], argv[2]), {.ldbNum = kEnglish, .substitutions = readSubstitutions(argv[3])});
  // Comes after compiling, so bad sources leave an existing output untouched.
  replaceFile(argv[4], compiled.image);
  std::cout << argv[4] << ": " << compiled.summary();
  return 0;
} catch (const std::exception& error) {
  std::cerr << "make_english: " << error.what() << "\n";
  return 1;
}
