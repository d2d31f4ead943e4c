#!/usr/bin/env bash
# The game in a browser. Installs what is missing, builds the assets with the
# native tools, the WebAssembly libraries (cached) and the web program, puts
# the static site together (with precompressed .br and .gz copies) and
# serves it (sending those copies to browsers that take them):
#   ./web.sh               build, then serve on http://127.0.0.1:8000/
#   ./web.sh --port N      the same on port N
#   ./web.sh --build DIR   only build, writing the static site into DIR
# Settings: BARBERSHOP_BUILD (the native build, default ./build),
# BARBERSHOP_WEB_BUILD (default ./build-web), BARBERSHOP_JOBS.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/setup.sh"
WEB_BUILD="${BARBERSHOP_WEB_BUILD:-$ROOT/build-web}"
WEB_PACKAGES=(emscripten nodejs python3 libimagequant-dev brotli)

usage() {
  echo "usage: ./web.sh [--port N] | --build DIR" >&2
  exit 2
}

site=""
port=8000
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build)
      [ $# -ge 2 ] || usage
      site="$2"
      serve=0
      shift 2
      ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || usage
      port="$2"
      shift 2
      ;;
    -h | --help) usage ;;
    *) usage ;;
  esac
done
site="${site:-$WEB_BUILD/site}"

# The pictures and sounds, made by the native tools.
build_assets() {
  install_missing "${PLAY_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  if [ -f "$BARBERSHOP_BUILD/CMakeCache.txt" ]; then
    configure >/dev/null
  else
    configure -DBARBERSHOP_TESTS=OFF >/dev/null
  fi
  build --target assets web_data
}

build_program() {
  local libs="$1" started=$SECONDS
  # emcc's optimiser needs node to find Debian's JavaScript modules; node 20
  # rejects an option emcmake gives it when CMake runs test programs.
  export NODE_PATH=/usr/share/nodejs
  # The packages named one by one: a build made with other libraries (other
  # flags, another cache key) would otherwise keep finding those.
  emcmake cmake -S "$ROOT/host/web" -B "$WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$libs" -DCMAKE_FIND_ROOT_PATH="$libs" \
    -DSDL2_DIR="$libs/lib/cmake/SDL2" -DSDL2_image_DIR="$libs/lib/cmake/SDL2_image" \
    -DSDL2_mixer_DIR="$libs/lib/cmake/SDL2_mixer" -Dpugixml_DIR="$libs/lib/cmake/pugixml" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DBARBERSHOP_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" >/dev/null
  cmake --build "$WEB_BUILD" --target barbershop --parallel "$BARBERSHOP_JOBS"
  echo "web.sh: web program built in $((SECONDS - started)) s"
}

# A folder web.sh made before is emptied; any other folder must be empty.
prepare_site() {
  mkdir -p "$site"
  if [ -f "$site/.barbershop-site" ]; then
    find "$site" -mindepth 1 -delete
  elif [ -n "$(ls -A "$site")" ]; then
    echo "web.sh: $site is not empty and was not made by web.sh; give an empty folder" >&2
    exit 1
  fi
  touch "$site/.barbershop-site"
}

assemble_site() {
  prepare_site
  cp "$WEB_BUILD/barbershop.js" "$WEB_BUILD/barbershop.wasm" "$site/"
  cp "$BARBERSHOP_BUILD"/web-data/site/* "$site/"
  bash "$ROOT/host/web/site/assemble.sh" "$site" "$BARBERSHOP_BUILD/assets"
  precompress
  report_sizes
}

# NAME.gz, and NAME.br where Debian's brotli is installed, beside each file
# that a tenth or more of it compresses away; a host that sends them saves
# that on the wire (see the README), one that does not sends the files.
precompress() {
  local file size
  while IFS= read -r file; do
    size=$(stat -c %s "$file")
    gzip -9 -n -c "$file" > "$file.gz"
    keep_if_smaller "$file.gz" "$size"
    if command -v brotli >/dev/null; then
      brotli -q 11 -c "$file" > "$file.br"
      keep_if_smaller "$file.br" "$size"
    fi
  done < <(find "$site" -type f ! -name '.*' ! -name '*.gz' ! -name '*.br')
}

keep_if_smaller() {
  [ $(($(stat -c %s "$1") * 10)) -le $(($2 * 9)) ] || rm -f "$1"
}

# Each file of the site with its size, the size a browser that takes
# brotli (else gzip) gets, and its share of that on the wire; largest first.
report_sizes() {
  local file wire
  (cd "$site" && find . -type f ! -name '.*' ! -name '*.gz' ! -name '*.br' -printf '%P\n') |
    while IFS= read -r file; do
      wire="$site/$file"
      [ -f "$wire.gz" ] && wire="$wire.gz"
      [ -f "$site/$file.br" ] && wire="$site/$file.br"
      echo "$(stat -c %s "$wire") $(stat -c %s "$site/$file") $file"
    done | sort -rn | awk -v site="$site" '
    { wire[NR] = $1; size[NR] = $2; name[NR] = $3; total += $1; files += $2 }
    END {
      printf "web.sh: the site is in %s (file, its size, on the wire compressed, share of that):\n", site
      for (i = 1; i <= NR; ++i)
        printf "  %-28s %9d bytes %9d bytes %5.1f%%\n", name[i], size[i], wire[i], 100 * wire[i] / total
      printf "  %-28s %9d bytes %9d bytes\n", "in all", files, total
    }'
}

build_assets
libs="$("$ROOT/tools/web/build_libs.sh" | tail -n 1)"
build_program "$libs"
assemble_site
if [ $serve -eq 1 ]; then
  echo "Barbershop is served at http://127.0.0.1:$port/ (Ctrl+C stops it)"
  exec python3 "$ROOT/tools/web/serve.py" "$site" "$port"
fi
