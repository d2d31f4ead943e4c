#!/usr/bin/env bash
# The reliability checks, as CI runs them:
#   1. everything built with the address and undefined-behaviour sanitizers
#      (build-asan) and every unit test run there;
#   2. the monkey: a short run under the sanitizers, a long one in the
#      normal build;
#   3. when clang is present, the libFuzzer harnesses (build-fuzz), each for
#      a minute from its seed corpus.
# Usage: tools/ci/reliability.sh [SOURCE_DIR]
# Exits non-zero when any step fails; a failing monkey run leaves its replay
# script, a fuzzer the input that broke it, both named in the output.
#
# Knobs (environment): BARBERSHOP_BUILD (the normal build folder, default
# SOURCE_DIR/build, reused when it exists), BARBERSHOP_JOBS, MONKEY_SEED
# (default: taken from the commit, so each commit plays a different run),
# MONKEY_EVENTS (300000), ASAN_MONKEY_EVENTS (20000), FUZZ_SECONDS (60).
set -euo pipefail

SRC="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)"
JOBS="${BARBERSHOP_JOBS:-$(nproc 2>/dev/null || echo 2)}"
NORMAL="${BARBERSHOP_BUILD:-$SRC/build}"
ASAN_BUILD="$SRC/build-asan"
FUZZ_BUILD="$SRC/build-fuzz"
MONKEY_EVENTS="${MONKEY_EVENTS:-300000}"
ASAN_MONKEY_EVENTS="${ASAN_MONKEY_EVENTS:-20000}"
FUZZ_SECONDS="${FUZZ_SECONDS:-60}"
if [ -z "${MONKEY_SEED:-}" ]; then
  commit="$(git -C "$SRC" rev-parse --short=7 HEAD 2>/dev/null || echo 1)"
  MONKEY_SEED=$((16#${commit} % 1000000007))
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$SRC/tests/reliability/lsan.supp:print_suppressions=0"
# The window draws with SDL's software renderer here: the GL driver that SDL
# would load keeps allocations to the end and is unloaded before the leak
# check, which then cannot tell its frames from ours.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

failed=()
step() { echo; echo "=== $*"; }
elapsed() { echo "    ($(( SECONDS - $1 )) s)"; }

# Tests of the real window need a display; without one they get a virtual one.
with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}

run_monkey() {  # BUILD EVENTS LABEL
  local started=$SECONDS
  if ! "$1/barbershop-monkey" --seed "$MONKEY_SEED" --events "$2" \
      --replay "$1/monkey-failure.script"; then
    failed+=("$3 (replay: $1/monkey-failure.script)")
  fi
  elapsed "$started"
}

step "sanitizer build ($ASAN_BUILD)"
started=$SECONDS
cmake -S "$SRC" -B "$ASAN_BUILD" -G Ninja -DBARBERSHOP_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" >/dev/null
cmake --build "$ASAN_BUILD" -j "$JOBS"
elapsed "$started"

step "unit tests under the sanitizers"
started=$SECONDS
if ! with_display ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$JOBS"; then
  failed+=("unit tests under the sanitizers")
fi
elapsed "$started"

step "monkey under the sanitizers: seed $MONKEY_SEED, $ASAN_MONKEY_EVENTS events"
run_monkey "$ASAN_BUILD" "$ASAN_MONKEY_EVENTS" "monkey under the sanitizers"

step "monkey in the normal build ($NORMAL): seed $MONKEY_SEED, $MONKEY_EVENTS events"
started=$SECONDS
if [ ! -f "$NORMAL/CMakeCache.txt" ]; then
  cmake -S "$SRC" -B "$NORMAL" -G Ninja >/dev/null
fi
cmake --build "$NORMAL" -j "$JOBS" --target barbershop-monkey
run_monkey "$NORMAL" "$MONKEY_EVENTS" "monkey"

if command -v clang++ >/dev/null; then
  step "fuzzers ($FUZZ_BUILD), $FUZZ_SECONDS s each"
  started=$SECONDS
  CC=clang CXX=clang++ cmake -S "$SRC" -B "$FUZZ_BUILD" -G Ninja -DBARBERSHOP_FUZZ=ON \
    -DBARBERSHOP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" >/dev/null
  cmake --build "$FUZZ_BUILD" -j "$JOBS" --target fuzzers
  # The store fsyncs every write: a memory-backed folder keeps that quick.
  scratch="${TMPDIR:-/tmp}"
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
  # Forked jobs keep fuzzing after a fault is found, so one known fault does
  # not end the minute: every input that broke something is kept.
  pids=()
  names=(store_reader store_kinds particle_definition replay_script)
  for name in "${names[@]}"; do
    work="$FUZZ_BUILD/fuzz-run/$name"
    rm -rf "$work" && mkdir -p "$work/corpus" "$work/findings"
    cp "$SRC/tests/fuzz/corpus/$name/"* "$work/corpus/"
    TMPDIR="$scratch" "$FUZZ_BUILD/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_ooms=1 \
      -ignore_timeouts=1 -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -timeout=20 \
      -artifact_prefix="$work/findings/" "$work/corpus" >"$work/log.txt" 2>&1 &
    pids+=($!)
  done
  for i in "${!names[@]}"; do
    name="${names[$i]}"
    work="$FUZZ_BUILD/fuzz-run/$name"
    wait "${pids[$i]}" || true
    runs="$(grep -o '^#[0-9]*' "$work/log.txt" | tail -n 1 | tr -d '#')"
    found=("$work/findings/"*)
    if [ -e "${found[0]}" ]; then
      echo "$name: ${runs:-0} runs, ${#found[@]} input(s) that break it:"
      for input in "${found[@]:0:3}"; do
        echo "  $input: $(TMPDIR="$scratch" "$FUZZ_BUILD/fuzz_$name" "$input" 2>&1 |
          grep -m1 -E 'fuzz check failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' || true)"
      done
      failed+=("fuzzer $name (inputs in $work/findings/; once fixed, add them to tests/fuzz/corpus/$name/)")
    elif [ -z "$runs" ]; then
      tail -n 20 "$work/log.txt"
      failed+=("fuzzer $name did not run")
    else
      echo "$name: $runs runs, no fault"
    fi
  done
  elapsed "$started"
else
  step "fuzzers skipped: no clang++"
fi

echo
if [ ${#failed[@]} -eq 0 ]; then
  echo "reliability: all checks passed"
  exit 0
fi
echo "reliability: FAILED:"
printf '  - %s\n' "${failed[@]}"
exit 1
