#!/usr/bin/env bash
# Start-up of the desktop program measured as a whole process: from launch to its first
# presented frame (--exit-after-first-frame), with its peak memory, on a virtual display.
#   scripts/bench_startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh bench >/dev/null
runs="${1:-10}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
program=(build/bench/brindlewick --exit-after-first-frame --store "$data/store.db")
if command -v farm-bench >/dev/null; then
  xvfb-run -a farm-bench -n "$runs" -- "${program[@]}"
else
  for _ in $(seq "$runs"); do
    xvfb-run -a /usr/bin/time -f "wall %e s  peak %M KiB" "${program[@]}" 2>&1 >/dev/null | tail -1
  done
fi
