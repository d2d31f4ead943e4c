#!/usr/bin/env bash
# Records what the game does, to hold a change against: the trace of every
# e2e replay and of the screenshots' script, and the traces and shots of each
# customer's whole road (road_scripts.py).
#   tools/contract/record.sh OUT [BUILD]     BUILD defaults to ./build
# Then compare two recordings with tools/contract/compare.sh A B.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:?usage: record.sh OUT [BUILD]}"
build="$(cd "${2:-$root/build}" && pwd)"
game="$build/barbershop"
assets="$build/assets"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out/traces" "$out/shots" "$out/scripts"
mkdir -p "$out/traces" "$out/shots" "$out/scripts"

replay() {  # replay NAME SCRIPT [ARGS...]: in its own folder, with a fresh store
  local name="$1" script="$2"
  shift 2
  local work
  work="$(mktemp -d)"
  (cd "$work" && "$game" --headless --script "$script" --assets "$assets" \
    --data "$work/data" --trace "$out/traces/$name.jsonl" "$@" >/dev/null 2>&1) || true
  for shot in "$work"/*.png; do
    [ -e "$shot" ] && mv "$shot" "$out/shots/$name-$(basename "$shot")"
  done
  rm -rf "$work"
}

for script in "$root"/tests/e2e/*.script; do
  args=()
  header="$(sed -n 's/^# args: //p' "$script" | head -n 1)"
  [ -n "$header" ] && read -r -a args <<<"$header"
  replay "e2e-$(basename "$script" .script)" "$script" "${args[@]}"
done
replay screenshots "$root/docs/screenshots/make.script"
python3 "$root/tools/contract/road_scripts.py" "$out/scripts"
for script in "$out"/scripts/*.script; do
  replay "$(basename "$script" .script)" "$script"
done
echo "record.sh: $(ls "$out/traces" | wc -l) traces, $(ls "$out/shots" | wc -l) shots in $out"
