#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer and pugixml for WebAssembly from Debian's
# own source packages with Debian's emscripten, into a cache outside the
# checkout:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/barbershop/wasm-<key>
# The key covers the source package versions, the emscripten version and the
# build settings below, so a rebuild happens only when one of them changes
# (SDL2's configure alone takes about eight minutes: each of its checks is a
# full emcc link).
#   tools/web/build_libs.sh         build when needed, print the folder
#   tools/web/build_libs.sh --print print the folder the current key names
# The last line of the output is always the install folder.
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/barbershop"
JOBS="${BARBERSHOP_JOBS:-6}"
SOURCE_PACKAGES=(libsdl2 libsdl2-image libsdl2-mixer pugixml)

# emcmake hands node an option node 20 rejects, which makes every try_run
# fail; and emcc's optimiser needs node to find Debian's JavaScript modules.
export NODE_PATH=/usr/share/nodejs
EMULATOR="/usr/bin/node;--no-experimental-fetch"

COMMON_FLAGS=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)
# Only what the game calls, so the program a phone downloads is smaller: no
# joysticks, haptics, sensors, power or locale queries, nor opening URLs.
SDL2_FLAGS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF)
# stb_image and dr_mp3 come with the sources: PNG, JPEG and MP3 need no
# further libraries. The game reads PNG and JPEG pictures and MP3 sounds
# only, and saves no pictures in a browser: every other format is left out.
SDL2_IMAGE_FLAGS=(-DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF)
SDL2_MIXER_FLAGS=(-DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF)
PUGIXML_FLAGS=(-DPUGIXML_BUILD_TESTS=OFF)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}" >&2
}

has_deb_src() {
  grep -rqsE '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/ && return 0
  grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}

# Adds source entries for the suites the machine already uses, in a file of
# its own; nothing is changed when source entries exist.
add_deb_src() {
  if has_deb_src; then
    return 1
  fi
  local target=/etc/apt/sources.list.d/barbershop-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    echo "No deb-src entry in apt's sources: adding $target.sources" >&2
    sed -E 's/^([[:space:]]*Types:).*/\1 deb-src/' /etc/apt/sources.list.d/debian.sources |
      as_root tee "$target.sources" >/dev/null
  else
    echo "No deb-src entry in apt's sources: adding $target.list" >&2
    grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' | as_root tee "$target.list" >/dev/null
  fi
  return 0
}

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '
    $1 == "Package:" { this = ($2 == p) }
    this && $1 == "Version:" { print $2; exit }'
}

# Prints "package=version" for each source package, updating apt's lists
# when a source entry was just added or the versions are not known yet.
source_versions() {
  local updated=0 package version lines=()
  if add_deb_src; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
    updated=1
  fi
  for package in "${SOURCE_PACKAGES[@]}"; do
    version="$(source_version "$package")"
    if [ -z "$version" ] && [ $updated -eq 0 ]; then
      as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
      updated=1
      version="$(source_version "$package")"
    fi
    if [ -z "$version" ]; then
      echo "apt knows no source package $package" >&2
      exit 1
    fi
    lines+=("$package=$version")
  done
  printf '%s\n' "${lines[@]}"
}

cache_key() {
  {
    printf '%s\n' "$1"
    emcc --version | head -n 1
    printf '%s\n' "${COMMON_FLAGS[*]}" "${SDL2_FLAGS[*]}" "${SDL2_IMAGE_FLAGS[*]}" \
      "${SDL2_MIXER_FLAGS[*]}" "${PUGIXML_FLAGS[*]}"
  } | sha256sum | cut -c1-16
}

# Unpacks one source package under $1 and prints its folder.
unpack() {
  local work="$1" package="$2" version="$3" dsc
  mkdir -p "$work/download"
  dsc="$(ls "$work/download/${package}_${version#*:}.dsc" 2>/dev/null || true)"
  if [ -z "$dsc" ]; then
    (cd "$work/download" && apt-get source --download-only "$package=$version" >&2)
    dsc="$work/download/${package}_${version#*:}.dsc"
  fi
  rm -rf "$work/src/$package"
  mkdir -p "$work/src"
  dpkg-source --no-check -x "$dsc" "$work/src/$package" >&2
  echo "$work/src/$package"
}

build_one() {
  local name="$1" src="$2" prefix="$3" work="$4"
  shift 4
  local started=$SECONDS
  echo "== $name: configure" >&2
  emcmake cmake -S "$src" -B "$work/build/$name" "${COMMON_FLAGS[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "$@" >"$work/build/$name.log" 2>&1 ||
    { tail -n 40 "$work/build/$name.log" >&2; exit 1; }
  echo "== $name: build" >&2
  cmake --build "$work/build/$name" --parallel "$JOBS" >>"$work/build/$name.log" 2>&1 &&
    cmake --install "$work/build/$name" >>"$work/build/$name.log" 2>&1 ||
    { tail -n 40 "$work/build/$name.log" >&2; exit 1; }
  echo "== $name: done in $((SECONDS - started)) s" >&2
}

main() {
  install_missing emscripten cmake ninja-build dpkg-dev nodejs
  local versions key prefix
  versions="$(source_versions)"
  key="$(cache_key "$versions")"
  prefix="$CACHE_ROOT/wasm-$key"
  if [ "${1:-}" = "--print" ] || [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return 0
  fi
  echo "Building the WebAssembly libraries into $prefix:" >&2
  printf '  %s\n' $versions >&2
  local started=$SECONDS work="$CACHE_ROOT/work-$key"
  # A folder without its .complete mark is left from an interrupted build.
  rm -rf "$prefix" "$work/build"
  mkdir -p "$work/build" "$prefix"
  declare -A src
  local line
  for line in $versions; do
    src[${line%%=*}]="$(unpack "$work" "${line%%=*}" "${line#*=}")"
  done
  # Installed straight into the final folder: the CMake packages and
  # sdl2-config name the folder they were installed into.
  build_one SDL2 "${src[libsdl2]}" "$prefix" "$work" "${SDL2_FLAGS[@]}"
  build_one SDL2_image "${src[libsdl2-image]}" "$prefix" "$work" "${SDL2_IMAGE_FLAGS[@]}"
  build_one SDL2_mixer "${src[libsdl2-mixer]}" "$prefix" "$work" "${SDL2_MIXER_FLAGS[@]}"
  build_one pugixml "${src[pugixml]}" "$prefix" "$work" "${PUGIXML_FLAGS[@]}"
  printf '%s\n' $versions >"$prefix/.versions"
  touch "$prefix/.complete"
  rm -rf "$work/build" "$work/src"
  echo "WebAssembly libraries built in $((SECONDS - started)) s" >&2
  echo "$prefix"
}

main "$@"
