#!/usr/bin/env bash
# Remakes the README's screenshots: replays make.script with the built game
# (headless, so every run gives the same pictures) and keeps each shot 320
# pixels wide. Needs ImageMagick's convert. BARBERSHOP_BUILD names the build
# folder (default ./build at the top of the repository).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${BARBERSHOP_BUILD:-$here/../../build}"
if ! command -v convert >/dev/null; then
  echo "make.sh: ImageMagick's convert is needed (package imagemagick)" >&2
  exit 1
fi
if [ ! -x "$build/barbershop" ]; then
  echo "make.sh: no $build/barbershop; build it first (./setup.sh)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Shots land in the folder the game runs in.
(cd "$work" && "$build/barbershop" --headless --script "$here/make.script" 2>/dev/null)
for shot in "$work"/*.png; do
  # No time stamps in the files, so an unchanged picture stays byte for byte.
  convert "$shot" -resize 320x -strip -define png:exclude-chunks=date,time \
    "$here/$(basename "$shot")"
  echo "docs/screenshots/$(basename "$shot")"
done
