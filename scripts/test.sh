#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole test suite, runs the tests that start threads again under
# ThreadSanitizer, then builds the optimised program that scripts/play.sh runs
# (so a change that only breaks that build is caught too), and last builds the fuzz
# harnesses with clang 16 and runs each for a short while, so a new crash of a parser of
# outside input fails here (FUZZ_SECONDS, default 20, each; they run side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh asan
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/asan && ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)")
# The tests whose code runs on more than one thread (the sound, the window, the store),
# again under ThreadSanitizer: any data race fails them.
echo "test.sh: the threaded tests under ThreadSanitizer"
scripts/build.sh tsan >/dev/null
(cd build/tsan && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)")
echo "test.sh: building the release program"
scripts/build.sh release >/dev/null
echo "test.sh: fuzzing every parser for ${FUZZ_SECONDS:-20} s"
scripts/setup.sh --clang
scripts/build.sh fuzz >/dev/null
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
