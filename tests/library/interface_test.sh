#!/usr/bin/env bash
# The shared library exports the names in exports.txt and no others, and needs only the standard libraries.
# The one argument is the library.
set -euo pipefail
export LC_ALL=C
library=$1

nm --dynamic --defined-only --format=just-symbols "$library" | sort |
  diff --unified=0 --label expected --label exported "$(dirname "$0")/exports.txt" -

needed=$(objdump --private-headers "$library" | awk '$1 == "NEEDED" { print $2 }')
if grep -vE '^(libc|libm|libstdc\+\+|libgcc_s|ld-linux[^.]*)\.so' <<<"$needed"; then
  echo "These are not standard libraries." >&2
  exit 1
fi
