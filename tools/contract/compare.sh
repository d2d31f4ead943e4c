#!/usr/bin/env bash
# Compares two recordings of record.sh: every trace byte for byte, every shot
# byte for byte (and, where ImageMagick's compare is there, how many pixels
# differ in a shot that is not the same). Exit status 1 when anything differs.
#   tools/contract/compare.sh BEFORE AFTER
set -uo pipefail
a="${1:?usage: compare.sh BEFORE AFTER}"
b="${2:?usage: compare.sh BEFORE AFTER}"
status=0
for kind in traces shots; do
  same=0
  while IFS= read -r name; do
    if [ ! -f "$a/$kind/$name" ] || [ ! -f "$b/$kind/$name" ]; then
      echo "only in one: $kind/$name"
      status=1
    elif cmp -s "$a/$kind/$name" "$b/$kind/$name"; then
      same=$((same + 1))
    else
      status=1
      if [ "$kind" = shots ] && command -v compare >/dev/null; then
        pixels=$(compare -metric AE "$a/$kind/$name" "$b/$kind/$name" null: 2>&1)
        echo "differs: $kind/$name ($pixels pixels)"
      else
        echo "differs: $kind/$name"
      fi
    fi
  done < <( (ls "$a/$kind"; ls "$b/$kind") | sort -u)
  echo "$kind: $same the same"
done
exit $status
