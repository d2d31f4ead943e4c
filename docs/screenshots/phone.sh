#!/usr/bin/env bash
# Remakes phone.png, the README's picture of the game in a phone-sized
# browser: builds the site with ./web.sh --build (into $BARBERSHOP_BUILD/web-site,
# default ./build/web-site) and plays into a wash scene with touch events in
# headless Chromium. Needs what tests/web/run.sh installs.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${BARBERSHOP_BUILD:-$root/build}"
site="$build/web-site"
"$root/web.sh" --build "$site"
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund)
fi
node "$here/phone.js" "$site"
