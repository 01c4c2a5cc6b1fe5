#!/usr/bin/env bash
# A folder of src/ may include only the folders before it in this list. Calls the other way go through a hooks.h.
layers=(base core keyboard language candidates ldb learning trace sellist wordengine platform host)

cd "$(dirname "$0")/../src" || exit
status=0
for i in "${!layers[@]}"; do
  for later in "${layers[@]:i+1}"; do
    grep -rn "#include \"$later/" "${layers[i]}" && status=1
  done
done
[ $status = 0 ] || echo "These includes point the wrong way." >&2
exit $status
