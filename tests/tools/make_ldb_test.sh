#!/usr/bin/env bash
# The command as its user meets it. The one argument is the program.
set -eux
make_ldb=$1
cd "$(mktemp -d)"
trap 'rm -r "$PWD"' EXIT

"$make_ldb" --help | grep -q '^usage:'

printf 'le 9\nchat 3\n' >words
printf 'mdr mort de rire\n' >shortcuts
compile() { "$make_ldb" --counts words --substitutions shortcuts --language 12 --output "$1"; }
compile first.ldb | grep -q '2 words, 1 substitutions'
compile second.ldb
cmp first.ldb second.ldb

# A failure names the line and leaves the earlier image alone.
echo 'chien' >>words
if compile first.ldb 2>complaint; then exit 1; fi
grep -q '^make_ldb: words:3: ' complaint
cmp first.ldb second.ldb

# A language whose learned words the engine would not keep is refused before anything is written.
for language in '160' '12 --sub-language 2'; do
  # shellcheck disable=SC2086
  if "$make_ldb" --counts words --language $language --output third.ldb 2>complaint; then exit 1; fi
  grep -q 'keeps no words' complaint
  [ ! -e third.ldb ]
done
