#!/usr/bin/env bash
# The browser tests: installs what is missing (chromium, firefox-esr,
# webkit2gtk-driver, xvfb, node and npm from apt; from npm with the lock
# file into tests/web/node_modules, playwright-core, puppeteer-core,
# selenium-webdriver and pngjs), builds the web site with ./web.sh --build
# and the desktop program whose headless replays the browser's play is held
# against, then runs every case in every engine. The last line says
# 'N passed, N failed'; the exit status is non-zero on any failure.
#   tests/web/run.sh [PATTERN]     only the cases whose name matches PATTERN
# BARBERSHOP_BUILD names the desktop build (default ./build); the site goes to
# $BARBERSHOP_BUILD/web-site, screenshots and traces to $BARBERSHOP_BUILD/web-test.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/setup.sh"

needed=()
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  [ -n "${BARBERSHOP_CHROMIUM:-}" ] || needed+=(chromium)
# A node from elsewhere (with its own npm) is kept as it is.
command -v node >/dev/null || needed+=(nodejs)
command -v npm >/dev/null || needed+=(npm)
# Firefox and WebKit (its WebDriver brings the MiniBrowser it drives), and
# the virtual screen their windows go to.
[ -n "${BARBERSHOP_FIREFOX:-}" ] || needed+=(firefox-esr)
[ -n "${BARBERSHOP_WEBKIT_DRIVER:-}" ] || needed+=(webkit2gtk-driver)
needed+=(xvfb)
if [ ${#needed[@]} -gt 0 ]; then
  install_missing "${needed[@]}"
fi

if [ ! -x "$BARBERSHOP_BUILD/barbershop" ]; then
  setup_for_play
fi
site="$BARBERSHOP_BUILD/web-site"
"$root/web.sh" --build "$site"

cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi

BARBERSHOP_WEB_SITE="$site" BARBERSHOP_NATIVE_BUILD="$BARBERSHOP_BUILD" \
  BARBERSHOP_WEB_OUT="$BARBERSHOP_BUILD/web-test" node browser_test.js "$@"
