#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every
# test. Exits non-zero when anything fails. Any arguments go to ctest, e.g.
# ./test.sh -R e2e
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
setup_for_tests
ctest_command=(ctest --test-dir "$BARBERSHOP_BUILD" --output-on-failure -j "$BARBERSHOP_JOBS" "$@")
# Tests of the real window need a display; without one they get a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_command[@]}"
else
  "${ctest_command[@]}"
fi
