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

# Any language and sub-language builds, also one that the learned model's check reports as unknown.
printf 'mot 1\n' >few
for language in '160' '12 --sub-language 2'; do
  # shellcheck disable=SC2086
  "$make_ldb" --counts few --language $language --output third.ldb
  [ -s third.ldb ]
done
