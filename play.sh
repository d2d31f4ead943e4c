#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
# Any arguments go to the game, e.g. ./play.sh --window 480x822
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
setup_for_play
exec "$BARBERSHOP_BUILD/barbershop" "$@"
