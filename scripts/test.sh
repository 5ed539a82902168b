#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole test suite, runs the tests that start threads again under
# ThreadSanitizer, then builds the optimised program that scripts/play.sh runs (so a
# change that only breaks that build is caught too) and its Debian package, which
# scripts/package_test.sh checks as a user would get it, and last builds the fuzz
# harnesses with clang 16 and runs each for a short while, so a new crash of a parser of
# outside input fails here (FUZZ_SECONDS, default 20, each; they run side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh asan
# The ThreadSanitizer build of the tests that start threads is made while the suite runs
# (the suite leaves most cores idle while its longest tests run on one).
mkdir -p build
scripts/build.sh tsan >build/tsan-build.log 2>&1 &
tsan_build=$!
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
suite=0
(cd build/asan && ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)") || suite=$?
tsan_status=0
wait "$tsan_build" || tsan_status=$?
[ "$suite" -eq 0 ] || exit "$suite"
if [ "$tsan_status" -ne 0 ]; then
  tail -n 40 build/tsan-build.log
  echo "test.sh: the ThreadSanitizer build failed" >&2
  exit "$tsan_status"
fi
# Those tests again under ThreadSanitizer (the sound, the window, the store): any data
# race fails them.
echo "test.sh: the threaded tests under ThreadSanitizer"
(cd build/tsan && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)")
echo "test.sh: building the release program and its package"
scripts/build.sh deb >/dev/null
scripts/package_test.sh
echo "test.sh: fuzzing every parser for ${FUZZ_SECONDS:-20} s"
scripts/setup.sh --clang
scripts/build.sh fuzz >/dev/null
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
