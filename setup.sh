#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that are missing and builds the game in
# ./build. play.sh and test.sh start with it; it also runs on its own:
#   ./setup.sh          what playing needs
#   ./setup.sh --tests  what the tests need as well
set -euo pipefail

BARBERSHOP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BARBERSHOP_BUILD="${BARBERSHOP_BUILD:-$BARBERSHOP_ROOT/build}"
BARBERSHOP_JOBS="${BARBERSHOP_JOBS:-$(nproc 2>/dev/null || echo 2)}"

PLAY_PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpugixml-dev
  libcairo2-dev librsvg2-dev libmp3lame-dev libpng-dev libjpeg-dev)
# The tests also check the installed tree and the .deb: desktop-file-utils
# validates the menu entry, dpkg-dev gives the package its dependencies;
# libimagequant-dev makes the web's palette pictures, whose checks run too.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
  desktop-file-utils dpkg-dev libimagequant-dev)

# Installs the named packages that are not installed yet; quick when all are.
install_missing() {
  local missing=() package
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "No apt-get here: install these yourself if the build fails: $*" >&2
    return 0
  fi
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${missing[@]}"
}

# Configures ./build (again only when asked for something new) with the
# given CMake options.
configure() {
  cmake -S "$BARBERSHOP_ROOT" -B "$BARBERSHOP_BUILD" -G Ninja "$@"
}

build() {
  cmake --build "$BARBERSHOP_BUILD" --parallel "$BARBERSHOP_JOBS" "$@"
}

setup_for_play() {
  install_missing "${PLAY_PACKAGES[@]}"
  if [ -f "$BARBERSHOP_BUILD/CMakeCache.txt" ]; then
    configure
  else
    # Playing needs no test framework; test.sh switches the tests on.
    configure -DBARBERSHOP_TESTS=OFF
  fi
  build --target barbershop
}

setup_for_tests() {
  install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  local werror=OFF
  if [ "${CI:-}" = "true" ]; then
    werror=ON
  fi
  configure -DBARBERSHOP_TESTS=ON -DBARBERSHOP_WERROR="$werror"
  build
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  if [ "${1:-}" = "--tests" ]; then
    setup_for_tests
  else
    setup_for_play
  fi
fi
