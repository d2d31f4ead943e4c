#!/usr/bin/env bash
# Holds the engine's interface folder to what it promises:
#  - every header in engine/include/engine/ is included by the game, a host
#    or an example (a header none of them includes belongs to the engine's
#    insides);
#  - those headers include no other engine header (so a game that includes
#    them sees nothing of the insides);
#  - the game includes nothing else of the engine;
#  - a host or an example includes, besides them, only what starts a driver:
#    engine/sdl/sdl_engine.h, engine/headless/headless_engine.h and the core
#    those hand it, engine/backend/core.h.
#   tools/ci/engine_interface.sh [ROOT]      ROOT defaults to the checkout
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"
interface=engine/include/engine
drivers='engine/sdl/sdl_engine.h|engine/headless/headless_engine.h|engine/backend/core.h'
faults=0
fault() {
  echo "engine_interface: $*" >&2
  faults=$((faults + 1))
}

# The engine headers each file of the given folders includes: FILE:HEADER lines.
engine_includes() {
  grep -rHoE --include='*.h' --include='*.cpp' '^#include "engine/[^"]+"' "$@" |
    sed -E 's|:#include "(.*)"$|:\1|'
}

public=()
for header in "$interface"/*.h; do public+=("engine/$(basename "$header")"); done
is_public() {
  local name
  for name in "${public[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

users="$(engine_includes game host examples)"
for name in "${public[@]}"; do
  grep -qE ":$name\$" <<<"$users" ||
    fault "$interface/${name#engine/} is included by no game, host or example file"
done

while IFS=: read -r file name; do
  [ -n "$file" ] || continue
  is_public "$name" && continue
  case "$file" in
    "$interface"/*) fault "$file includes $name, which is not part of the interface" ;;
    game/*) fault "$file includes $name: the game includes only $interface" ;;
    *) [[ "$name" =~ ^($drivers)$ ]] ||
      fault "$file includes $name: a host or an example includes only $interface and a driver's header" ;;
  esac
done <<<"$(engine_includes "$interface"; echo "$users")"

if [ "$faults" -gt 0 ]; then
  echo "engine_interface: $faults faults" >&2
  exit 1
fi
echo "engine_interface: ${#public[@]} headers in $interface, each included by the game, a host or an example"
