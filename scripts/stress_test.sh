#!/usr/bin/env bash
# Runs the whole test suite several times at once on a machine made busy on purpose, and
# lists every test that failed even once. A test that passes alone but fails here depends
# on how fast the machine is: fix the test (count what the program did, not wall time).
#   scripts/stress_test.sh [RUNS]      RUNS suites side by side (default 3)
# The busy processes (one per core) are started and stopped by the script itself.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
case "$runs" in ''|*[!0-9]*|0) echo "usage: scripts/stress_test.sh [RUNS], RUNS a whole number above 0" >&2; exit 2 ;; esac

scripts/setup.sh
scripts/build.sh asan >/dev/null

cores="$(nproc 2>/dev/null || echo 2)"
logs="$(mktemp -d)"
busy=()
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$logs"
}
trap cleanup EXIT

for _ in $(seq "$cores"); do
  (while :; do :; done) &
  busy+=("$!")
done
echo "stress_test: $runs suites side by side, $cores busy processes"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
suites=()
for i in $(seq "$runs"); do
  (cd build/asan && ctest -j "$cores" --output-on-failure --output-log "$logs/run$i.log" >"$logs/out$i.txt" 2>&1) &
  suites+=("$!")
done
failed_runs=0
for i in "${!suites[@]}"; do
  if ! wait "${suites[$i]}"; then failed_runs=$((failed_runs + 1)); fi
done

# ctest lists its failures as "  NN - Suite.Name (Failed)" at the end of each run.
failures="$(grep -hE '^[[:space:]]*[0-9]+ - .+ \((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|Exception)' \
  "$logs"/out*.txt | sed -E 's/^[[:space:]]*[0-9]+ - //' | sort | uniq -c | sort -rn || true)"
if [ -n "$failures" ] || [ "$failed_runs" -gt 0 ]; then
  echo "stress_test: failed in $failed_runs of $runs runs; times failed, test:"
  if [ -n "$failures" ]; then echo "$failures"; else echo "  (no test named: see a run's output)"; fi
  for f in "$logs"/out*.txt; do
    if grep -q 'tests failed' "$f" && ! grep -q '100% tests passed' "$f"; then
      echo "---- $(basename "$f")"; tail -n 60 "$f"
    fi
  done
  exit 1
fi
echo "stress_test: every test passed in all $runs runs"
